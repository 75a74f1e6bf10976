#pragma once
namespace eng {
class Scene;
}

namespace cumulo::content {

// Builds the game's one scene: cameras, menus, the in-run interface and the
// templates they use. The scene then starts with Scene::begin (the engine
// does that on its first step).
void buildScene(eng::Scene& scene);

}  // namespace cumulo::content
