#include "platform/render/svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace plat {

SDL_Surface* rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

float rootAttribute(const std::string& svg, const char* name) {
    std::size_t root = svg.find("<svg");
    if (root == std::string::npos) return 0;
    std::size_t close = svg.find('>', root);
    std::string key = std::string(" ") + name + "=\"";
    std::size_t at = svg.find(key, root);
    if (at == std::string::npos || at > close) return 0;
    const char* p = svg.c_str() + at + key.size();
    char* endp = nullptr;
    float v = std::strtof(p, &endp);
    if (endp == p || !(v > 0) || (*endp != '"' && std::strncmp(endp, "px\"", 3) != 0)) return 0;
    return v;
}

bool settleOpacity(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 a = s->format->Amask;
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
    };
    for (int y = 0; y < s->h; ++y) {
        const Uint32* px = row(y);
        bool edgeRow = y == s->h - 1;
        for (int x = 0; x < s->w; ++x) {
            if ((px[x] & a) == a) continue;
            if (!(edgeRow || x == s->w - 1) || (px[x] & a) == 0) return false;
        }
    }
    for (int y = 0; y < s->h; ++y) {
        Uint32* px = row(y);
        px[s->w - 1] |= a;
        if (y == s->h - 1)
            for (int x = 0; x < s->w; ++x) px[x] |= a;
    }
    return true;
}

SDL_Rect visibleBox(SDL_Surface* s) {
    const Uint32 a = s->format->Amask;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (px[x] & a) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = y;
            }
    }
    if (x1 < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

SDL_Surface* rasterPicture(const std::string& svg, int pw, int ph) {
    // The picture keeps its own proportions when rasterised; a sprite drawn
    // at other proportions is stretched, so it is rasterised large enough to
    // cover the drawn size in both directions. The size that fits comes from
    // the picture's own width and height (as the rasteriser computes it), so
    // that a covering raster is made once, not after a first one.
    float W = rootAttribute(svg, "width"), H = rootAttribute(svg, "height");
    int fitW = 0, fitH = 0;
    SDL_Surface* s = nullptr;
    if (W > 0 && H > 0) {
        float k = std::min(static_cast<float>(pw) / W, static_cast<float>(ph) / H);
        fitW = static_cast<int>(std::ceil(W * k));
        fitH = static_cast<int>(std::ceil(H * k));
    } else {
        s = rasterise(svg, pw, ph);
        if (!s) return nullptr;
        fitW = s->w;
        fitH = s->h;
    }
    if (fitW > 0 && fitH > 0) {
        float fx = static_cast<float>(pw) / static_cast<float>(fitW);
        float fy = static_cast<float>(ph) / static_cast<float>(fitH);
        float cover = std::min(std::max(fx, fy), 4.f);
        if (cover > 1.1f && pw * cover <= kMaxRaster && ph * cover <= kMaxRaster) {
            if (SDL_Surface* big = rasterise(svg, static_cast<int>(std::ceil(pw * cover)),
                                             static_cast<int>(std::ceil(ph * cover)))) {
                if (s) SDL_FreeSurface(s);
                s = big;
            }
        }
    }
    if (!s) s = rasterise(svg, pw, ph);
    // SVG rasters come as ABGR; blits from another format than the target's
    // take SDL's slow converting path on every frame. Red and blue swap in
    // place: a big picture is not held twice.
    if (s && s->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(s)) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                Uint32 v = row[x];
                row[x] = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
            }
        }
        // The surface is fresh (never blitted, so no blit mapping made from
        // its old format): it may take the new format description.
        if (SDL_PixelFormat* f = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)) {
            SDL_FreeFormat(s->format);
            s->format = f;
            return s;
        }
        SDL_FreeSurface(s);
        return nullptr;
    }
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = conv;
    }
    return s;
}

}  // namespace plat
