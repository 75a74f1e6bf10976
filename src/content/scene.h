#pragma once
namespace eng {
class Scene;
}

namespace cumulo::content {

// Builds the game's one scene: cameras, menus, the in-run interface and the
// templates they use. The scene then starts with Engine::start (app::startSession
// calls it; otherwise the engine's first step does).
void buildScene(eng::Scene& scene);

}  // namespace cumulo::content
