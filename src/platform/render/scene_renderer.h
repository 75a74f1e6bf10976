#pragma once
// Draws an engine's scene into any SDL_Renderer: the window's, or a software
// renderer on a surface for screenshots. One code path for both, so a
// headless screenshot shows what a player sees. A frame is a draw list
// (draw_list.h) built against the texture cache and drawn by SdlDrawer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/sdl_drawer.h"
#include "platform/render/texture_cache.h"

struct SDL_Renderer;

namespace plat {

class RasterWorkers;

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* r) : cache_(r), drawer_(r) {}
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Opens the fonts; false with the reason (naming fonts-dejavu-core) if
    // they are missing. Drawing without fonts still draws everything else.
    bool init(std::string* error) { return cache_.openFonts(error); }

    // Where sprite files live; empty looks them up as sprites/<id>.svg under
    // the engine's resource roots.
    void setSpriteDir(std::string dir) { cache_.setSpriteDir(std::move(dir)); }

    // A folder for rasters kept across launches (keyed by picture content and
    // size; a stale or broken file is made again); empty: none.
    void setRasterCacheDir(std::string dir) { cache_.setRasterCacheDir(std::move(dir)); }
    // Rasters made before this call are written to the cache folder here, not
    // while they are made: writing them would delay the first frame. Later
    // ones are written at once. Also done when the renderer goes. The list of
    // what was drawn until then is written too, for the next launch to read
    // ahead (see prefetchFirstFrame), and rasters read ahead but not drawn go.
    void writeHeldRasters() { cache_.writeHeldRasters(); }

    // Worker threads that make or read rasters for this renderer (shared
    // with whoever started them before the renderer was made).
    void useWorkers(std::shared_ptr<RasterWorkers> w) { cache_.useWorkers(std::move(w)); }
    // A dry run of the next frame: every picture it needs and has not got is
    // given to the workers, and its texts are laid out meanwhile here, so
    // that the frame then waits only for the slowest picture.
    void prepareFrame(eng::Engine& e);

    // Output pixels per logical pixel (2 on a high-DPI screen): pictures and
    // text are rasterised at that resolution and drawn at logical size.
    void setPixelScale(float s) { pixelScale_ = s > 0 ? s : 1; }
    float pixelScale() const { return pixelScale_; }

    // While on, a picture wanted at a size not rasterised yet is stretched
    // from the nearest size that is (during a run: no rasterising mid-play).
    // A picture with no raster at all is still rasterised.
    void holdRasters(bool on) { cache_.holdRasters(on); }

    // Lists every picture the scene and its templates can show, at the size
    // it is drawn at unscaled (and the numbered variants of a picture, such as
    // cloud_1..cloud_8, at the same size), for prewarm() to rasterise ahead.
    void planPrewarm(eng::Engine& e) { cache_.planPrewarm(e, pixelScale_); }
    // Rasterises planned pictures for about `budgetMs` milliseconds; false
    // once nothing is left to do.
    bool prewarm(double budgetMs) { return cache_.prewarm(budgetMs); }
    std::size_t prewarmLeft() const { return cache_.prewarmLeft(); }

    // Clears and draws the frame at the engine's screen size (logical pixels).
    void draw(eng::Engine& e);

    struct Stats {
        int spritesDrawn = 0;
        int labelsDrawn = 0;
        int placeholders = 0;
        int rasterised = 0;        // SVG rasterisations since start
        int loadedFromCache = 0;   // rasters read from the cache folder instead
        int stretchedInstead = 0;  // draws that took another size's raster (holdRasters)
        int textRendered = 0;
        std::size_t cachedBytes = 0;
    };
    const Stats& stats() const;

    using DrawCall = plat::DrawCall;
    // While set, every call of draw() is appended here too (nullptr: off).
    void recordInto(std::vector<DrawCall>* list) { drawer_.recordInto(list); }
    // One call through plain SDL functions: what draw() does for each call.
    static void issue(SDL_Renderer* r, const DrawCall& c) { SdlDrawer::issue(r, c); }

    // Sky colour behind everything (the scene's sky sprites draw over it).
    std::uint8_t clearR = 0x8e, clearG = 0xd1, clearB = 0xf5;

private:
    // One frame's draw list against the cache; drawn unless it is a dry run.
    void frame(eng::Engine& e, bool drawIt);

    TextureCache cache_;
    SdlDrawer drawer_;
    float pixelScale_ = 1;
    mutable Stats stats_;
};

// Draws the current frame into a software surface of the engine's screen
// size and writes it as PNG. Needs no display and no SDL video subsystem.
bool saveScreenshot(eng::Engine& e, const std::string& pngPath, std::string* error);

}  // namespace plat
