#pragma once
// Draws an engine's scene into any SDL_Renderer: the window's, or a software
// renderer on a surface for screenshots. One code path for both, so a
// headless screenshot shows what a player sees.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/render/fonts.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* r);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Opens the fonts; false with the reason (naming fonts-dejavu-core) if
    // they are missing. Drawing without fonts still draws everything else.
    bool init(std::string* error);

    // Where sprite files live; empty looks them up as sprites/<id>.svg under
    // the engine's resource roots.
    void setSpriteDir(std::string dir) { spriteDir_ = std::move(dir); }

    // Output pixels per logical pixel (2 on a high-DPI screen): pictures and
    // text are rasterised at that resolution and drawn at logical size.
    void setPixelScale(float s) { pixelScale_ = s > 0 ? s : 1; }
    float pixelScale() const { return pixelScale_; }

    // Clears and draws the frame at the engine's screen size (logical pixels).
    void draw(eng::Engine& e);

    struct Stats {
        int spritesDrawn = 0;
        int labelsDrawn = 0;
        int placeholders = 0;
        int rasterised = 0;  // SVG rasterisations since start
        int textRendered = 0;
        std::size_t cachedBytes = 0;
    };
    const Stats& stats() const { return stats_; }

    // Sky colour behind everything (the scene's sky sprites draw over it).
    std::uint8_t clearR = 0x8e, clearG = 0xd1, clearB = 0xf5;

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
        bool opaque = false;  // no transparent pixel: may be copied without blending
    };
    struct Svg {
        bool missing = false;
        std::string data;
    };
    const Entry* spriteTexture(const std::string& id, int pw, int ph);
    SDL_Texture* placeholderTexture();
    const Entry* textTexture(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH);
    struct Placed {
        SDL_FRect dst;
        int rw = 0, rh = 0, flip = 0;
        float angle = 0;
        const Entry* entry = nullptr;  // null: draw the placeholder
        bool solid = false;            // no picture: a rectangle in the sprite's colour
    };
    bool placeSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui, eng::Camera* cam,
                     Placed& p);
    bool coversScreen(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, eng::Camera* cam);
    void drawSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui, eng::Camera* cam);
    void drawLabel(eng::Engine& e, const eng::GameObject& o, const eng::TextLabel& l, bool ui, eng::Camera* cam);
    void trimCaches();

    SDL_Renderer* r_;
    Fonts fonts_;
    bool fontsOk_ = false;
    std::string spriteDir_;
    float pixelScale_ = 1;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Svg> svgs_;
    std::map<std::tuple<std::string, int, int>, Entry> sprites_;
    std::map<std::string, Entry> texts_;
    Entry placeholder_;
    std::size_t bytes_ = 0;
    Stats stats_;
};

// Draws the current frame into a software surface of the engine's screen
// size and writes it as PNG. Needs no display and no SDL video subsystem.
bool saveScreenshot(eng::Engine& e, const std::string& pngPath, std::string* error);

// Rounds a drawn pixel size up to the size it is rasterised at, so that a
// picture that is slowly growing is not rasterised again on every frame.
int rasterSize(float px);

}  // namespace plat
