#include "platform/render/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/scene_renderer.h"
#include "platform/render/svg_raster.h"

namespace plat {

namespace {

// ---- the raster cache on disk ---------------------------------------------
// One file per picture content and asked size, holding the finished raster
// (opacity settled, margins trimmed): a header, then the ARGB pixels row by
// row. A file that does not match in every field, or whose pixels do not add
// up to the header's sum, is removed and the picture rasterised again.
struct RasterHeader {
    char magic[8];
    std::uint64_t content;  // hash of the SVG text and the rasteriser's version
    std::int32_t askW, askH, trim;
    std::int32_t w, h, fullW, fullH, offX, offY, opaque, trimmed;
    std::uint64_t sum;  // of the pixels
};
constexpr char kRasterMagic[8] = {'C', 'U', 'M', 'R', 'A', 'S', '2', '\0'};

std::uint64_t fnv(const void* data, std::size_t n, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    // The analyzer loses track of the bytes of an initialised int array here.
    for (std::size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;  // NOLINT(clang-analyzer-core.UndefinedBinaryOperatorResult)
    return h;
}

// Fletcher-style sums over the rows: cheap enough for every load.
std::uint64_t pixelSum(const void* pixels, int pitch, int w, int h) {
    std::uint64_t a = 1, b = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) + y * pitch);
        for (int x = 0; x < w; ++x) {
            a += row[x];
            b += a;
        }
    }
    return a ^ (b * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::uint64_t contentHash(const std::string& svg) {
    const SDL_version* v = IMG_Linked_Version();
    int ver[3] = {v ? v->major : 0, v ? v->minor : 0, v ? v->patch : 0};
    return fnv(ver, sizeof ver, fnv(svg.data(), svg.size()));
}

std::string cacheFile(const std::string& dir, std::uint64_t content, int w, int h, bool trim) {
    char name[80];
    std::snprintf(name, sizeof name, "/%016llx-%dx%d%s.raster", static_cast<unsigned long long>(content), w, h,
                  trim ? "t" : "");
    return dir + name;
}

void SceneRenderer::writeHeldRasters() {
    holdWrites_ = false;
    for (HeldWrite& w : heldWrites_) {
        writeCached(w.path, w.content, w.askW, w.askH, w.trim, w.e, w.s);
        SDL_FreeSurface(w.s);
    }
    heldWrites_.clear();
}

bool SceneRenderer::readCached(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                               Entry& e) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    RasterHeader hd{};
    bool ok = static_cast<bool>(in.read(reinterpret_cast<char*>(&hd), sizeof hd)) &&
              std::memcmp(hd.magic, kRasterMagic, sizeof kRasterMagic) == 0 && hd.content == content &&
              hd.askW == askW && hd.askH == askH && hd.trim == (trim ? 1 : 0) && hd.w > 0 && hd.h > 0 &&
              hd.w <= kMaxRaster && hd.h <= kMaxRaster && hd.fullW >= hd.w && hd.fullH >= hd.h &&
              hd.fullW <= kMaxRaster && hd.fullH <= kMaxRaster;
    SDL_Texture* t = nullptr;
    if (ok) {
        // Read straight into the texture: no surface, no copy.
        t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, hd.w, hd.h);
        void* px = nullptr;
        int pitch = 0;
        ok = t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0;
        if (ok) {
            for (int y = 0; y < hd.h && ok; ++y)
                ok = static_cast<bool>(in.read(static_cast<char*>(px) + y * pitch, std::streamsize(hd.w) * 4));
            ok = ok && in.peek() == std::char_traits<char>::eof() && pixelSum(px, pitch, hd.w, hd.h) == hd.sum;
            SDL_UnlockTexture(t);
        }
    }
    if (!ok) {
        if (t) SDL_DestroyTexture(t);
        in.close();
        std::remove(path.c_str());  // stale or broken: made again
        return false;
    }
    e.tex = t;
    e.w = hd.w;
    e.h = hd.h;
    e.fullW = hd.fullW;
    e.fullH = hd.fullH;
    e.offX = hd.offX;
    e.offY = hd.offY;
    e.opaque = hd.opaque != 0;
    e.trimmed = hd.trimmed != 0;
    return true;
}

void SceneRenderer::writeCached(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                                const Entry& e, const SDL_Surface* s) {
    RasterHeader hd{};
    std::memcpy(hd.magic, kRasterMagic, sizeof kRasterMagic);
    hd.content = content;
    hd.askW = askW;
    hd.askH = askH;
    hd.trim = trim ? 1 : 0;
    hd.w = s->w;
    hd.h = s->h;
    hd.fullW = e.trimmed ? e.fullW : s->w;
    hd.fullH = e.trimmed ? e.fullH : s->h;
    hd.offX = e.offX;
    hd.offY = e.offY;
    hd.opaque = e.opaque ? 1 : 0;
    hd.trimmed = e.trimmed ? 1 : 0;
    hd.sum = pixelSum(s->pixels, s->pitch, s->w, s->h);
    // A whole file or none: written aside, then renamed over.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(&hd), sizeof hd);
        for (int y = 0; y < s->h; ++y)
            out.write(static_cast<const char*>(s->pixels) + y * s->pitch, std::streamsize(s->w) * 4);
        if (!out.flush()) {
            out.close();
            std::remove(tmp.c_str());
            return;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
}

}  // namespace plat
