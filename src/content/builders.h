#pragma once
// Shared pieces for building the scene: where each part of the scene hangs,
// and a small toolkit for interface objects in the game's one look.
//
// Interface objects live under the canvas (GameObject::ui): positions are the
// centre in 720x1280 reference pixels, origin top-left, y down; sizes are in
// reference pixels. World objects use world units, y up.
#include <functional>
#include <string>

#include "engine/components.h"
#include "engine/object.h"
#include "engine/panels.h"
#include "engine/scene.h"

namespace cumulo::content {

// Creates objects in the scene or inside a template with the same code.
struct Maker {
    std::function<eng::GameObject*(std::string, eng::GameObject*)> create;
    static Maker of(eng::Scene& s) {
        return {[&s](std::string n, eng::GameObject* p) { return s.create(std::move(n), p); }};
    }
    static Maker of(eng::Template& t) {
        return {[&t](std::string n, eng::GameObject* p) { return t.create(std::move(n), p); }};
    }
    eng::GameObject* operator()(std::string n, eng::GameObject* parent) const {
        return create(std::move(n), parent);
    }
};

// Where the parts of the scene hang. Each screen's builder returns handles to
// what the others need, and buildScene hands them on: no builder looks
// another's objects up by name.
struct SceneParts {
    explicit SceneParts(eng::Scene& s) : scene(s), make(Maker::of(s)) {}
    eng::Scene& scene;
    Maker make;
    eng::GameObject* camaras13 = nullptr;  // sky and background root
    eng::GameObject* followCam = nullptr;  // the main camera
    eng::GameObject* canvas = nullptr;     // interface root
    // For the settings built without the rest of the scene (buildAudio): the
    // main menu they open from, and the settings panel once built.
    eng::GameObject* panelInicio = nullptr;
    eng::GameObject* panelConfiguracion = nullptr;
};

// ---- the look --------------------------------------------------------------

namespace look {
inline const eng::Color kInk{0.137f, 0.224f, 0.357f, 1};  // navy outline and dark text
inline const eng::Color kWhite{1, 1, 1, 1};
inline const eng::Color kGold{1.0f, 0.82f, 0.25f, 1};
inline const eng::Color kShade{0.05f, 0.08f, 0.16f, 0.55f};  // dims the game behind a dialog
constexpr float kTitleSize = 64;
constexpr float kTextSize = 44;
constexpr float kSmallSize = 34;
}  // namespace look

// A picture (Sprite) on a new interface object.
eng::GameObject* image(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                       eng::Vec2 size, const std::string& sprite, int order = 0);
// A text label. Dark text has no outline; light text gets the navy outline.
eng::GameObject* label(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                       const std::string& text, float fontSize = look::kTextSize, eng::Vec2 box = {600, 80},
                       eng::Color color = look::kWhite);
// A panel: a full-screen dimmer (optional) and a framed card (none when the
// sprite is empty).
eng::GameObject* panel(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 cardCenter,
                       eng::Vec2 cardSize, bool dimmer = true, const std::string& sprite = "panel");
// A tappable button with its picture and an optional caption and icon.
// The caption's label object is named NAME + "Texto".
eng::GameObject* button(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 center,
                        eng::Vec2 size, const std::string& sprite, const std::string& caption = {},
                        const std::string& icon = {});

}  // namespace cumulo::content
