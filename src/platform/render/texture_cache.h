#pragma once
// The rasters of pictures and texts as textures of one SDL_Renderer, kept
// across frames: made from the sprite files, read from the cache folder or
// taken from the raster workers, stretched from another size while a run
// holds them, and let go when memory is short or they have been out of sight.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/fonts.h"
#include "platform/render/raster_cache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace plat {

class RasterWorkers;

class TextureCache final : public RasterSource {
public:
    explicit TextureCache(SDL_Renderer* r);
    ~TextureCache() override;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Opens the fonts; false with the reason if they are missing.
    bool openFonts(std::string* error);

    // Where sprite files live; empty looks them up as sprites/<id>.svg under
    // the engine's resource roots.
    void setSpriteDir(std::string dir) { spriteDir_ = std::move(dir); }
    // A folder for rasters kept across launches; empty: none.
    void setRasterCacheDir(std::string dir) { cacheDir_ = std::move(dir); }
    // Rasters made so far go to the cache folder now, with the list of what
    // was drawn until then; later ones are written at once.
    void writeHeldRasters();
    void useWorkers(std::shared_ptr<RasterWorkers> w);

    // While on, a picture wanted at a size not rasterised yet is stretched
    // from the nearest size that is; one with no raster at all is made.
    void holdRasters(bool on) { holdRasters_ = on; }
    bool holdingRasters() const { return holdRasters_; }

    // A frame's asks come between these; the end lets go of what is over budget.
    void beginFrame() { frame_++; }
    void endFrame() { trimCaches(); }
    // A dry run of a frame between these: the pictures it asks for and has
    // not got are given to the workers (and no raster is handed out for
    // them); the finish waits for them and makes their textures.
    void startPlanning();
    void finishPlanning();

    // The pictures the scene and its templates can show, at the size they are
    // drawn at unscaled, for prewarm() to rasterise ahead.
    void planPrewarm(eng::Engine& e, float pixelScale);
    bool prewarm(double budgetMs);
    std::size_t prewarmLeft() const { return plan_.size() - planNext_; }

    const RasterLayout* picture(const std::string& id, int w, int h, bool trim,
                                const PixelRect* visible) override;
    const RasterLayout* text(const eng::TextLabel& l, int px, int outlinePx, float boxW, float boxH) override;

    struct Stats {
        int rasterised = 0;        // SVG rasterisations since start
        int loadedFromCache = 0;   // rasters read from the cache folder instead
        int stretchedInstead = 0;  // asks that took another size's raster (holdRasters)
        int textRendered = 0;
        std::size_t cachedBytes = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct Entry : RasterLayout {
        SDL_Texture* tex = nullptr;  // RasterLayout::texture once kept
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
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
    const Entry* spriteTexture(const std::string& id, int pw, int ph, bool trim,
                               const PixelRect* visible = nullptr);
    const Entry* nearestRaster(const std::string& id, int pw, int ph);
    bool loadSvg(const std::string& id, Svg*& out);
    bool readCached(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Entry& e,
                    const PixelRect* visible);
    // Keeps a fresh raster in the cache folder: now, or after the first frame.
    void keepRaster(const std::string& path, std::uint64_t content, int askW, int askH, bool trim, Raster& r);
    void noteFirstFrame(FirstFrameItem item, const std::string& key);
    void trimCaches();

    SDL_Renderer* r_;
    Fonts fonts_;
    bool fontsOk_ = false;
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
        PixelRect visible;  // w 0: all of it
    };
    std::map<std::string, Planned> planned_;  // by the workers' key, while planning
    std::vector<FirstFrameItem> firstFrame_;
    std::set<std::string> firstFrameKeys_;
    std::map<std::string, Entry> texts_;
    std::size_t bytes_ = 0;
    Stats stats_;
    std::uint64_t planFrame_ = 0;  // the frame count before a dry run
    bool holdRasters_ = false;
    bool holdWrites_ = true;
    bool planning_ = false;
};

}  // namespace plat
