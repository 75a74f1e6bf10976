#pragma once
// Draws an engine's scene into any SDL_Renderer: the window's, or a software
// renderer on a surface for screenshots. One code path for both, so a
// headless screenshot shows what a player sees.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/render/fonts.h"
#include "platform/render/raster_cache.h"

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace plat {

class RasterWorkers;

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

    // A folder for rasters kept across launches (keyed by picture content and
    // size; a stale or broken file is made again); empty: none.
    void setRasterCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
    // Rasters made before this call are written to the cache folder here, not
    // while they are made: writing them would delay the first frame. Later
    // ones are written at once. Also done when the renderer goes. The list of
    // what was drawn until then is written too, for the next launch to read
    // ahead (see prefetchFirstFrame), and rasters read ahead but not drawn go.
    void writeHeldRasters();

    // Worker threads that make or read rasters for this renderer (shared
    // with whoever started them before the renderer was made).
    void useWorkers(std::shared_ptr<RasterWorkers> w);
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
    void holdRasters(bool on) { holdRasters_ = on; }

    // A picture at (w, h) raster pixels, for pictures the scene will draw
    // later; the size comes from the picture's own aspect as in drawing.
    static SDL_Surface* rasterPicture(const std::string& svg, int w, int h);

    // Lists every picture the scene and its templates can show, at the size
    // it is drawn at unscaled (and the numbered variants of a picture, such as
    // cloud_1..cloud_8, at the same size), for prewarm() to rasterise ahead.
    void planPrewarm(eng::Engine& e);
    // Rasterises planned pictures for about `budgetMs` milliseconds; false
    // once nothing is left to do.
    bool prewarm(double budgetMs);
    std::size_t prewarmLeft() const { return plan_.size() - planNext_; }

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
    const Stats& stats() const { return stats_; }

    // One drawing call of a frame as SDL is asked for it, so that the same
    // frame can be replayed through bare SDL calls for comparison.
    struct DrawCall {
        SDL_Texture* tex = nullptr;  // null: a filled rectangle in the colour
        bool hasSrc = false;
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        bool ex = false;  // drawn with SDL_RenderCopyExF
        bool hasCenter = false;
        SDL_FPoint center{};
        int flip = 0;
        int blend = 0;  // SDL_BlendMode
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // While set, every call of draw() is appended here too (nullptr: off).
    void recordInto(std::vector<DrawCall>* list) { record_ = list; }
    // One call through plain SDL functions: what draw() does for each call.
    static void issue(SDL_Renderer* r, const DrawCall& c);

    // Sky colour behind everything (the scene's sky sprites draw over it).
    std::uint8_t clearR = 0x8e, clearG = 0xd1, clearB = 0xf5;

private:
    struct Entry {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
        bool opaque = false;       // no transparent pixel: may be copied without blending
        bool trimmed = false;      // holds only the visible part of the raster, which is
        int offX = 0, offY = 0;    // at this offset in the whole raster
        int fullW = 0, fullH = 0;  // of fullW x fullH pixels
        void layoutOf(const Raster& r) {
            opaque = r.opaque;
            trimmed = r.trimmed;
            offX = r.offX;
            offY = r.offY;
            fullW = r.fullW;
            fullH = r.fullH;
        }
    };
    struct Svg {
        bool missing = false;
        bool hashed = false;
        std::uint64_t content = 0;  // for the raster cache on disk
        std::string data;
    };
    // (picture, raster width, raster height, trimmed to its visible part)
    using SpriteKey = std::tuple<std::string, int, int, bool>;
    // `visible`: the raster pixels the screen shows now, for an opaque layer
    // larger than the screen to be kept only there (null: all of it).
    const Entry* spriteTexture(const std::string& id, int pw, int ph, bool trim,
                               const SDL_Rect* visible = nullptr);
    const Entry* nearestRaster(const std::string& id, int pw, int ph);
    bool loadSvg(const std::string& id, Svg*& out);
    bool readCached(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Entry& e,
                    const SDL_Rect* visible);
    // Keeps a fresh raster in the cache folder: now, or after the first frame.
    void keepRaster(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& r);
    void noteFirstFrame(FirstFrameItem item, const std::string& key);
    SDL_Texture* placeholderTexture();
    const Entry* textTexture(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH);
    SDL_Surface* renderText(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH);
    struct Placed {
        SDL_FRect dst;
        int rw = 0, rh = 0, flip = 0;
        float angle = 0;
        const Entry* entry = nullptr;  // null: draw the placeholder
        bool solid = false;            // no picture: a rectangle in the sprite's colour
        bool hasPivot = false;         // trimmed: turns about this point of dst
        SDL_FPoint pivot{};
    };
    bool placeSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui, eng::Camera* cam,
                     Placed& p);
    bool coversScreen(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, eng::Camera* cam);
    void drawSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui, eng::Camera* cam);
    void drawLabel(eng::Engine& e, const eng::GameObject& o, const eng::TextLabel& l, bool ui, eng::Camera* cam);
    void trimCaches();
    void fill(const SDL_FRect& dst, int blend, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void copy(DrawCall c);

    SDL_Renderer* r_;
    Fonts fonts_;
    std::string spriteDir_;
    std::string cacheDir_;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Svg> svgs_;
    std::map<SpriteKey, Entry> sprites_;
    std::vector<SpriteKey> plan_;
    std::set<SpriteKey> missed_;  // wanted during a run, stretched instead
    std::map<std::string, std::vector<std::tuple<int, int, bool>>> onDisk_;  // keys in the cache folder
    std::size_t planNext_ = 0;
    struct HeldWrite {
        std::string path;
        std::uint64_t content;
        int askW, askH;
        bool trim;
        Raster r;
    };
    std::vector<HeldWrite> heldWrites_;
    std::shared_ptr<RasterWorkers> workers_;
    struct Planned {
        SpriteKey key;
        SDL_Rect visible;  // w 0: all of it
    };
    std::map<std::string, Planned> planned_;  // by the workers' key, inside prepareFrame()
    std::vector<FirstFrameItem> firstFrame_;
    std::set<std::string> firstFrameKeys_;
    std::map<std::string, Entry> texts_;
    Entry placeholder_;
    std::size_t bytes_ = 0;
    Stats stats_;
    std::vector<DrawCall>* record_ = nullptr;
    float pixelScale_ = 1;
    bool fontsOk_ = false;
    bool holdRasters_ = false;
    bool holdWrites_ = true;
    bool planning_ = false;  // inside prepareFrame()
};

// Draws the current frame into a software surface of the engine's screen
// size and writes it as PNG. Needs no display and no SDL video subsystem.
bool saveScreenshot(eng::Engine& e, const std::string& pngPath, std::string* error);

// Rounds a drawn pixel size up to the size it is rasterised at, so that a
// picture that is slowly growing is not rasterised again on every frame.
int rasterSize(float px);

}  // namespace plat
