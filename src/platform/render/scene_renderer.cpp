#include "platform/render/scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/resources.h"
#include "platform/render/raster_cache.h"
#include "platform/render/raster_workers.h"
#include "platform/render/svg_raster.h"

namespace plat {

namespace {
// Rasterised pictures and text kept across frames; past this the least
// recently used of those a frame did not draw go. A frame draws at most about
// 11 MB (a sky is 3.7 MB, two while they cross-fade); what goes is read back
// from the cache folder when it shows again.
constexpr std::size_t kCacheBudget = 12u << 20;
// A text not drawn for this many frames goes anyway: counters and timers
// make a new string most frames and none of the old ones comes back.
constexpr std::uint64_t kTextIdleFrames = 120;

Uint8 to8(float v) { return static_cast<Uint8>(std::lround(eng::clamp01(v) * 255.f)); }

// Sprites are a few kilobytes; a FIFO or a huge file in their place is refused.
bool readFile(const std::string& path, std::string& out) {
    std::string why;
    return eng::readRegularFile(path, out, why, std::size_t{8} << 20) == eng::FileRead::Ok;
}

// The camera's own mapping, but with this engine's screen (the camera reads
// the current engine's, which may be another one while a screenshot is taken).
eng::Vec2 worldToScreen(const eng::Engine& e, const eng::Camera& cam, eng::Vec2 w) {
    float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    float k = sh / (cam.orthoSize * 2);
    eng::Vec2 c = cam.center();
    return {sw / 2 + (w.x - c.x) * k, sh / 2 - (w.y - c.y) * k};
}

// Visibility: exact for an upright rectangle, so that a layer just off the
// screen (a background tile touching its edge) is not even loaded; a turned
// one is taken as the circle around it. An edge on the screen's edge covers
// no pixel there, whatever the scale: SDL truncates towards zero.
bool offScreen(const SDL_FRect& d, float sw, float sh, float angle) {
    if (std::fmod(angle, 360.f) == 0.f) return d.x + d.w <= 0 || d.y + d.h <= 0 || d.x >= sw || d.y >= sh;
    float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
    float r = 0.5f * std::sqrt(d.w * d.w + d.h * d.h);
    return cx + r < 0 || cy + r < 0 || cx - r > sw || cy - r > sh;
}
}  // namespace

int rasterSize(float px) {
    if (!(px > 0)) return 1;
    int p = static_cast<int>(std::ceil(px - 1e-3f));
    if (p <= 16) return std::max(1, p);
    // Steps of about 1/16 of the size: at most ~6% larger than drawn.
    int step = 1;
    while (step * 32 <= p) step *= 2;
    p = (p + step - 1) / step * step;
    return std::min(p, kMaxRaster);
}

SceneRenderer::SceneRenderer(SDL_Renderer* r) : r_(r) {}

SceneRenderer::~SceneRenderer() {
    writeHeldRasters();
    for (auto& [k, e] : sprites_) SDL_DestroyTexture(e.tex);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.tex);
    if (placeholder_.tex) SDL_DestroyTexture(placeholder_.tex);
}

bool SceneRenderer::init(std::string* error) {
    fontsOk_ = fonts_.open(error);
    return fontsOk_;
}

SDL_Texture* SceneRenderer::placeholderTexture() {
    if (placeholder_.tex) return placeholder_.tex;
    // A magenta rounded rectangle: impossible to miss, never fatal.
    const int n = 64, rad = 14;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            int dx = std::max({rad - x, x - (n - 1 - rad), 0});
            int dy = std::max({rad - y, y - (n - 1 - rad), 0});
            if (dx * dx + dy * dy <= rad * rad)
                px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 0xff, 0x00, 0xff, 0xff);
        }
    placeholder_.tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    if (placeholder_.tex) SDL_SetTextureBlendMode(placeholder_.tex, SDL_BLENDMODE_BLEND);
    placeholder_.w = placeholder_.h = n;
    return placeholder_.tex;
}

bool SceneRenderer::loadSvg(const std::string& id, Svg*& out) {
    auto [svgIt, fresh] = svgs_.try_emplace(id);
    Svg& svg = svgIt->second;
    out = &svg;
    if (fresh) {
        std::string path = spriteDir_.empty() ? eng::Resources::locate("sprites/" + id + ".svg")
                                              : spriteDir_ + "/" + id + ".svg";
        if (path.empty() || !readFile(path, svg.data) || svg.data.empty()) {
            svg.missing = true;
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sprite '%s' not found; drawing a placeholder",
                        id.c_str());
        }
    }
    return !svg.missing;
}

const SceneRenderer::Entry* SceneRenderer::spriteTexture(const std::string& id, int pw, int ph, bool trim,
                                                         const SDL_Rect* visible) {
    auto key = SpriteKey(id, pw, ph, trim);
    // Only with a cache folder: a part gone out of sight is read back there.
    if (cacheDir_.empty()) visible = nullptr;
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        const Entry& k = it->second;
        const bool kept = !visible || !k.opaque || !k.trimmed ||
                          (visible->x >= k.offX && visible->y >= k.offY &&
                           visible->x + visible->w <= k.offX + k.w && visible->y + visible->h <= k.offY + k.h);
        if (kept) {
            it->second.lastUsed = frame_;
            return &it->second;
        }
        // The layer moved past the part kept of it: read again, kept anew.
        bytes_ -= k.bytes;
        SDL_DestroyTexture(k.tex);
        sprites_.erase(it);
    }
    Svg* svg = nullptr;
    if (!loadSvg(id, svg)) return nullptr;
    if (!svg->hashed) {
        svg->content = contentHash(svg->data);
        svg->hashed = true;
    }
    std::string file = cacheDir_.empty() ? std::string() : cacheFile(cacheDir_, svg->content, pw, ph, trim);
    const std::string jobKey = RasterWorkers::spriteKey(id, pw, ph, trim);
    noteFirstFrame(FirstFrameItem{false, id, pw, ph, trim, 0}, jobKey);
    if (planning_ && !holdRasters_) {
        // Made by a worker while the rest of the frame is planned.
        if (planned_.emplace(jobKey, Planned{key, visible ? *visible : SDL_Rect{0, 0, 0, 0}}).second &&
            !workers_->has(jobKey))
            workers_->add(jobKey, [data = svg->data, content = svg->content, file, pw, ph, trim] {
                Raster r;
                if (file.empty() || !readRasterFile(file, content, pw, ph, trim, r))
                    r = makeRaster(data, pw, ph, trim);
                r.content = content;
                return r;
            });
        return nullptr;
    }
    Entry e;
    Raster made;
    // Read or made ahead by a worker, for this very picture.
    if (workers_ && workers_->take(jobKey, made) && made.s && made.content != svg->content) made.release();
    if (!made.s && !file.empty() && readCached(file, svg->content, pw, ph, trim, e, visible)) {
        stats_.loadedFromCache++;
        onDisk_[id].emplace_back(pw, ph, trim);
    }
    if (!made.s && !e.tex && holdRasters_) {
        // Mid-run: the nearest size there is, and this size after the run.
        const Entry* near = nearestRaster(id, pw, ph);
        if (!near)
            if (auto d = onDisk_.find(id); d != onDisk_.end() && !d->second.empty()) {
                auto [dw, dh, dt] = *std::min_element(d->second.begin(), d->second.end(), [&](auto a, auto b) {
                    auto miss = [&](const std::tuple<int, int, bool>& k) {
                        return std::abs(std::get<0>(k) - pw) + std::abs(std::get<1>(k) - ph);
                    };
                    return miss(a) < miss(b);
                });
                near = spriteTexture(id, dw, dh, dt);
            }
        if (near) {
            stats_.stretchedInstead++;
            missed_.insert(key);
            return near;
        }
    }
    if (!made.s && !e.tex) made = makeRaster(svg->data, pw, ph, trim);
    if (made.s) {
        if (made.fromCache) {
            stats_.loadedFromCache++;
            onDisk_[id].emplace_back(pw, ph, trim);
        } else {
            stats_.rasterised++;
        }
        e.layoutOf(made);
        SDL_Rect part{0, 0, made.s->w, made.s->h};
        if (visible && made.opaque && !made.trimmed) part = keptPart(*visible, made.s->w, made.s->h);
        if (part.w < made.s->w || part.h < made.s->h) {
            // An opaque layer larger than the screen: only the part it can show.
            e.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, part.w, part.h);
            if (e.tex)
                SDL_UpdateTexture(
                    e.tex, nullptr,
                    static_cast<const Uint8*>(made.s->pixels) + part.y * made.s->pitch + part.x * 4,
                    made.s->pitch);
            e.trimmed = true;
            e.offX = part.x;
            e.offY = part.y;
            e.fullW = made.s->w;
            e.fullH = made.s->h;
        } else {
            e.tex = SDL_CreateTextureFromSurface(r_, made.s);
        }
        if (e.tex && !made.fromCache && !file.empty()) {
            keepRaster(file, svg->content, pw, ph, trim, made);
            onDisk_[id].emplace_back(pw, ph, trim);
        }
        if (workers_ && made.s)
            workers_->dispose(made);
        else
            made.release();
    }
    if (!e.tex) {
        svg->missing = true;
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "sprite '%s' cannot be drawn (%s); drawing a placeholder",
                    id.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
    SDL_QueryTexture(e.tex, nullptr, nullptr, &e.w, &e.h);
    if (!e.trimmed) {
        e.fullW = e.w;
        e.fullH = e.h;
    }
    e.lastUsed = frame_;
    e.bytes = static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4;
    bytes_ += e.bytes;
    return &sprites_.emplace(key, e).first->second;
}

SDL_Surface* SceneRenderer::renderText(const eng::TextLabel& l, int px, int ow, float boxW, float boxH) {
    TextLayout lay = layoutText(fonts_, l.text, boxW, boxH, px, l.bold, ow);
    if (lay.lines.empty() || lay.width <= 0) return nullptr;
    int W = lay.width + 2 * ow, H = lay.height + 2 * ow;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return nullptr;
    // Transparent in the colour of the lowest layer, so that blended
    // glyph edges keep their colour instead of darkening.
    const eng::Color& base = ow > 0 ? l.outline : l.color;
    SDL_FillRect(dst, nullptr, SDL_MapRGBA(dst->format, to8(base.r), to8(base.g), to8(base.b), 0));
    SDL_Color fill{to8(l.color.r), to8(l.color.g), to8(l.color.b), 255};
    SDL_Color line{to8(l.outline.r), to8(l.outline.g), to8(l.outline.b), 255};
    TTF_Font* f = fonts_.get(l.bold, lay.fontPx);
    TTF_Font* fo = ow > 0 ? fonts_.get(l.bold, lay.fontPx, ow) : nullptr;
    for (std::size_t i = 0; i < lay.lines.size(); ++i) {
        if (lay.lines[i].empty()) continue;
        int x = 0;
        if (l.align == eng::TextAlign::Center) x = (lay.width - lay.widths[i]) / 2;
        if (l.align == eng::TextAlign::Right) x = lay.width - lay.widths[i];
        int y = static_cast<int>(i) * lay.lineHeight;
        if (fo) {
            if (SDL_Surface* so = TTF_RenderUTF8_Blended(fo, lay.lines[i].c_str(), line)) {
                SDL_Rect at{x, y, so->w, so->h};
                SDL_SetSurfaceBlendMode(so, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(so, nullptr, dst, &at);
                SDL_FreeSurface(so);
            }
        }
        if (f) {
            if (SDL_Surface* sf = TTF_RenderUTF8_Blended(f, lay.lines[i].c_str(), fill)) {
                SDL_Rect at{x + ow, y + ow, sf->w, sf->h};
                SDL_SetSurfaceBlendMode(sf, SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(sf, nullptr, dst, &at);
                SDL_FreeSurface(sf);
            }
        }
    }
    return dst;
}

const SceneRenderer::Entry* SceneRenderer::textTexture(const eng::TextLabel& l, int px, int ow, float boxW,
                                                       float boxH) {
    std::ostringstream k;
    k << l.text << '\x1f' << px << ',' << ow << ',' << int(to8(l.color.r)) << ',' << int(to8(l.color.g)) << ','
      << int(to8(l.color.b)) << ',' << int(to8(l.outline.r)) << ',' << int(to8(l.outline.g)) << ','
      << int(to8(l.outline.b)) << ',' << static_cast<int>(l.align) << ',' << std::lround(boxW) << ','
      << std::lround(boxH) << ',' << l.bold;
    std::string key = k.str();
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Entry e;
    e.lastUsed = frame_;
    // The first frame's texts are kept across launches: laying out and
    // rendering them is a good part of that frame.
    Raster made;
    std::uint64_t hash = 0;
    std::string file;
    if (holdWrites_ && !cacheDir_.empty()) {
        hash = textHash(key, fonts_.identity());
        file = textCacheFile(cacheDir_, hash);
        const std::string jobKey = RasterWorkers::textKey(hash);
        noteFirstFrame(FirstFrameItem{true, {}, 0, 0, false, hash}, jobKey);
        if (!(workers_ && workers_->take(jobKey, made) && made.s))
            readRasterFile(file, hash, kTextAsk, kTextAsk, false, made);
    }
    bool fresh = false;
    if (!made.s) {
        made.s = renderText(l, px, ow, boxW, boxH);
        fresh = made.s != nullptr;
        if (fresh) stats_.textRendered++;
    }
    if (made.s) {
        e.tex = SDL_CreateTextureFromSurface(r_, made.s);
        if (e.tex) {
            SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
            e.w = made.s->w;
            e.h = made.s->h;
            e.bytes = static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4;
            bytes_ += e.bytes;
            if (fresh && !file.empty()) {
                made.fullW = e.w;
                made.fullH = e.h;
                keepRaster(file, hash, kTextAsk, kTextAsk, false, made);
            }
        }
        made.release();
    }
    return &texts_.emplace(std::move(key), e).first->second;
}

bool SceneRenderer::placeSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui,
                                eng::Camera* cam, Placed& p) {
    if (s.color.a <= 0.002f) return false;
    eng::Vec2 c, perUnit;
    if (ui) {
        c = e.referenceToScreen(o.position().xy());
        perUnit = {static_cast<float>(e.screenWidth) / eng::Engine::kRefWidth,
                   static_cast<float>(e.screenHeight) / eng::Engine::kRefHeight};
    } else {
        if (!cam || cam->orthoSize <= 0) return false;
        c = worldToScreen(e, *cam, o.position().xy());
        float k = static_cast<float>(e.screenHeight) / (cam->orthoSize * 2);
        perUnit = {k, k};
    }
    eng::Vec2 sc = o.scale();
    float w = s.size.x * sc.x * perUnit.x, h = s.size.y * sc.y * perUnit.y;
    p.flip = SDL_FLIP_NONE;
    if (s.flipX != (w < 0)) p.flip |= SDL_FLIP_HORIZONTAL;
    if (h < 0) p.flip |= SDL_FLIP_VERTICAL;
    w = std::fabs(w);
    h = std::fabs(h);
    if (w < 0.5f || h < 0.5f) return false;
    p.dst = SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
    if (offScreen(p.dst, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight), o.rotation()))
        return false;
    // A sprite at its own size is rasterised to the pixel and copied 1:1
    // (stretching is the costly part of software drawing); one whose scale is
    // animated is rasterised in coarse steps and stretched a little.
    bool scaled = sc.x != 1.f || sc.y != 1.f;
    p.rw = scaled ? rasterSize(w * pixelScale_) : std::max(1, static_cast<int>(std::lround(w * pixelScale_)));
    p.rh = scaled ? rasterSize(h * pixelScale_) : std::max(1, static_cast<int>(std::lround(h * pixelScale_)));
    if (!scaled && pixelScale_ == 1.f) {
        p.dst.w = static_cast<float>(p.rw);
        p.dst.h = static_cast<float>(p.rh);
        p.dst.x = std::round(c.x - p.dst.w / 2);
        p.dst.y = std::round(c.y - p.dst.h / 2);
    }
    p.angle = -o.rotation();
    // A sprite with no picture is a plain tinted rectangle (dimmers, bars).
    p.solid = s.sprite.empty();
    // A big layer copied 1:1 is trimmed to its visible part.
    bool trim = !scaled && pixelScale_ == 1.f && p.angle == 0.f && p.flip == SDL_FLIP_NONE &&
                p.dst.w * p.dst.h * 8 >= static_cast<float>(e.screenWidth) * static_cast<float>(e.screenHeight);
    // What of it the screen shows (a trimmed layer is drawn 1:1: raster
    // pixels are screen pixels).
    SDL_Rect visible{0, 0, 0, 0};
    if (trim) {
        const int dx = static_cast<int>(p.dst.x), dy = static_cast<int>(p.dst.y);
        const int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
        const int x1 = std::min(p.rw, e.screenWidth - dx), y1 = std::min(p.rh, e.screenHeight - dy);
        visible = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    p.entry = p.solid ? nullptr
                      : spriteTexture(s.sprite, p.rw, p.rh, trim,
                                      trim && visible.w > 0 && visible.h > 0 ? &visible : nullptr);
    if (p.entry && p.entry->trimmed) {
        // Only the visible part is drawn, where it lies in the whole picture
        // (mirrored when flipped), turning about the whole picture's centre.
        const Entry& t = *p.entry;
        float kx = p.dst.w / static_cast<float>(t.fullW), ky = p.dst.h / static_cast<float>(t.fullH);
        int ox = (p.flip & SDL_FLIP_HORIZONTAL) ? t.fullW - t.offX - t.w : t.offX;
        int oy = (p.flip & SDL_FLIP_VERTICAL) ? t.fullH - t.offY - t.h : t.offY;
        SDL_FRect part{p.dst.x + static_cast<float>(ox) * kx, p.dst.y + static_cast<float>(oy) * ky,
                       static_cast<float>(t.w) * kx, static_cast<float>(t.h) * ky};
        p.pivot = SDL_FPoint{p.dst.x + p.dst.w / 2 - part.x, p.dst.y + p.dst.h / 2 - part.y};
        p.hasPivot = true;
        p.dst = part;
    }
    return true;
}

bool SceneRenderer::coversScreen(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s,
                                 eng::Camera* cam) {
    Placed p;
    if (!placeSprite(e, o, s, false, cam, p) || p.solid || !p.entry || !p.entry->opaque) return false;
    return s.color.a >= 1.f && std::fmod(p.angle, 360.f) == 0.f && p.dst.x <= 0 && p.dst.y <= 0 &&
           p.dst.x + p.dst.w >= static_cast<float>(e.screenWidth) &&
           p.dst.y + p.dst.h >= static_cast<float>(e.screenHeight);
}

void SceneRenderer::drawSprite(eng::Engine& e, const eng::GameObject& o, const eng::Sprite& s, bool ui,
                               eng::Camera* cam) {
    Placed p;
    if (!placeSprite(e, o, s, ui, cam, p) || planning_) return;
    if (p.solid) {
        fill(p.dst, SDL_BLENDMODE_BLEND, to8(s.color.r), to8(s.color.g), to8(s.color.b), to8(s.color.a));
        stats_.spritesDrawn++;
        return;
    }
    const Entry* ent = p.entry;
    SDL_Texture* t = ent ? ent->tex : placeholderTexture();
    if (!t) return;
    DrawCall c;
    c.tex = t;
    c.dst = p.dst;
    if (ent) {
        // Colour modulation takes SDL's slow blitter even when it is white:
        // only ask for it when it changes something.
        c.r = to8(s.color.r);
        c.g = to8(s.color.g);
        c.b = to8(s.color.b);
        // Opaque pictures (skies) are copied, not blended: much cheaper in software.
        bool copyOnly = ent->opaque && s.color.a >= 1.f && std::fmod(p.angle, 360.f) == 0.f;
        c.blend = copyOnly ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    } else {
        c.blend = SDL_BLENDMODE_BLEND;
        stats_.placeholders++;
    }
    c.a = to8(s.color.a);
    if (p.angle != 0.f || p.flip != SDL_FLIP_NONE) {
        c.ex = true;
        c.angle = p.angle;
        c.flip = p.flip;
        c.hasCenter = p.hasPivot;
        c.center = p.pivot;
    }
    copy(c);
    stats_.spritesDrawn++;
}

void SceneRenderer::fill(const SDL_FRect& dst, int blend, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         std::uint8_t a) {
    DrawCall c;
    c.dst = dst;
    c.blend = blend;
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    copy(c);
}

void SceneRenderer::copy(DrawCall c) {
    if (planning_) return;
    if (record_) record_->push_back(c);
    issue(r_, c);
}

void SceneRenderer::issue(SDL_Renderer* r, const DrawCall& c) {
    if (!c.tex) {
        SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(c.blend));
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &c.dst);
        return;
    }
    SDL_SetTextureColorMod(c.tex, c.r, c.g, c.b);
    SDL_SetTextureBlendMode(c.tex, static_cast<SDL_BlendMode>(c.blend));
    SDL_SetTextureAlphaMod(c.tex, c.a);
    const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
    if (c.ex)
        SDL_RenderCopyExF(r, c.tex, src, &c.dst, c.angle, c.hasCenter ? &c.center : nullptr,
                          static_cast<SDL_RendererFlip>(c.flip));
    else
        SDL_RenderCopyF(r, c.tex, src, &c.dst);
}

void SceneRenderer::drawLabel(eng::Engine& e, const eng::GameObject& o, const eng::TextLabel& l, bool ui,
                              eng::Camera* cam) {
    if (!fontsOk_ || l.text.empty() || l.color.a <= 0.002f) return;
    eng::Vec2 c;
    if (ui) {
        c = e.referenceToScreen(o.position().xy());
    } else {
        if (!cam || cam->orthoSize <= 0) return;
        c = worldToScreen(e, *cam, o.position().xy());
    }
    // Labels are sized in reference pixels wherever they sit.
    float ref = static_cast<float>(e.screenHeight) / eng::Engine::kRefHeight;
    float k = ref * pixelScale_;
    int px = std::max(1, static_cast<int>(std::lround(l.fontSize * k)));
    int ow = l.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(l.outlineWidth * k))) : 0;
    const Entry* t = textTexture(l, px, ow, l.box.x * k, l.box.y * k);
    if (!t || !t->tex) return;
    eng::Vec2 sc = o.scale();
    float sx = std::fabs(sc.x), sy = std::fabs(sc.y);
    float w = static_cast<float>(t->w) / pixelScale_ * sx, h = static_cast<float>(t->h) / pixelScale_ * sy;
    float halfBox = l.box.x * ref * sx / 2;
    float x = c.x - w / 2;
    if (l.align == eng::TextAlign::Left) x = c.x - halfBox;
    if (l.align == eng::TextAlign::Right) x = c.x + halfBox - w;
    SDL_FRect dst{x, c.y - h / 2, w, h};
    if (offScreen(dst, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight), o.rotation()))
        return;
    DrawCall dc;
    dc.tex = t->tex;
    dc.dst = dst;
    dc.blend = SDL_BLENDMODE_BLEND;
    dc.a = to8(l.color.a);
    dc.ex = true;
    dc.angle = -o.rotation();
    dc.hasCenter = true;
    dc.center = SDL_FPoint{c.x - dst.x, c.y - dst.y};
    copy(dc);
    stats_.labelsDrawn++;
}

void SceneRenderer::draw(eng::Engine& e) {
    frame_++;
    stats_.spritesDrawn = stats_.labelsDrawn = stats_.placeholders = 0;
    // The camera and transforms read the current engine.
    eng::Camera* cam = e.mainCamera();

    struct WorldItem {
        int order;
        const eng::GameObject* obj;
        const eng::Sprite* sprite;
    };
    std::vector<WorldItem> world;
    std::vector<std::pair<const eng::GameObject*, const eng::TextLabel*>> worldLabels;
    std::vector<const eng::GameObject*> ui;
    world.reserve(256);

    // Pre-order: tree order. Inactive subtrees are skipped whole.
    auto walk = [&](auto&& self, const eng::GameObject& o, bool isUi) -> void {
        if (!o.activeInHierarchy()) return;
        isUi = isUi || o.ui;
        if (isUi) {
            ui.push_back(&o);
        } else {
            for (auto& comp : o.components()) {
                if (comp->isDead()) continue;
                if (auto* s = eng::componentAs<eng::Sprite>(comp.get()); s && s->visible)
                    world.push_back({s->sortingOrder, &o, s});
                else if (auto* l = eng::componentAs<eng::TextLabel>(comp.get()); l && l->visible)
                    worldLabels.emplace_back(&o, l);
            }
        }
        for (auto& ch : o.children()) self(self, *ch, isUi);
    };
    for (auto& r : e.scene().roots()) walk(walk, *r, false);

    std::stable_sort(world.begin(), world.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
    // An opaque picture over the whole screen (a sky at full strength) hides
    // all that is under it: drawing starts there, and what it hides is
    // neither drawn nor kept for this frame. Only pictures at least the
    // screen's size are looked at.
    std::size_t first = world.size();
    const float sw = static_cast<float>(e.screenWidth), sh = static_cast<float>(e.screenHeight);
    const float perUnit = cam && cam->orthoSize > 0 ? sh / (cam->orthoSize * 2) : 0;
    for (std::size_t i = world.size(); i-- > 0;) {
        const eng::Sprite& s = *world[i].sprite;
        const eng::Vec2 sc = world[i].obj->scale();
        if (std::fabs(s.size.x * sc.x) * perUnit >= sw && std::fabs(s.size.y * sc.y) * perUnit >= sh &&
            coversScreen(e, *world[i].obj, s, cam)) {
            first = i;
            break;
        }
    }
    // Else the sky colour first (only the game area: in a window the
    // letterbox bars stay as they are).
    if (first == world.size()) {
        first = 0;
        fill(SDL_FRect{0, 0, sw, sh}, SDL_BLENDMODE_NONE, clearR, clearG, clearB, 255);
    }
    for (std::size_t i = first; i < world.size(); ++i)
        drawSprite(e, *world[i].obj, *world[i].sprite, false, cam);
    for (auto& [o, l] : worldLabels) drawLabel(e, *o, *l, false, cam);

    // The interface on top, later objects over earlier ones.
    for (const eng::GameObject* o : ui)
        for (auto& comp : o->components()) {
            if (comp->isDead()) continue;
            if (auto* s = eng::componentAs<eng::Sprite>(comp.get()); s && s->visible)
                drawSprite(e, *o, *s, true, cam);
            else if (auto* l = eng::componentAs<eng::TextLabel>(comp.get()); l && l->visible)
                drawLabel(e, *o, *l, true, cam);
        }
    trimCaches();
}

void SceneRenderer::prepareFrame(eng::Engine& e) {
    if (holdRasters_) return;  // mid-run nothing is rasterised anyway
    if (!workers_) workers_ = std::make_shared<RasterWorkers>();
    const Stats before = stats_;
    const std::uint64_t frame = frame_;
    planning_ = true;
    planned_.clear();
    draw(e);
    planning_ = false;
    frame_ = frame;
    // Each picture goes into its texture as soon as it is ready, whatever
    // the order the frame draws them in.
    std::vector<std::string> left;
    for (auto& [k, v] : planned_) left.push_back(k);
    while (!left.empty()) {
        std::string k = workers_->firstDone(left);
        left.erase(std::find(left.begin(), left.end(), k));
        const Planned& p = planned_[k];
        const auto& [id, w, h, trim] = p.key;
        spriteTexture(id, w, h, trim, p.visible.w > 0 ? &p.visible : nullptr);
    }
    planned_.clear();
    stats_.spritesDrawn = before.spritesDrawn;
    stats_.labelsDrawn = before.labelsDrawn;
    stats_.placeholders = before.placeholders;
}

void SceneRenderer::trimCaches() {
    auto dropIdle = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > kTextIdleFrames) {
                bytes_ -= it->second.bytes;
                SDL_DestroyTexture(it->second.tex);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    if (frame_ % 30 == 0) {
        dropIdle(texts_);
        // Between runs a picture out of sight for a while goes too when the
        // cache folder can give it back (the last run's layers, a closed
        // card): memory holds what the screen shows, not what it showed.
        if (!holdRasters_ && !cacheDir_.empty()) dropIdle(sprites_);
    }
    stats_.cachedBytes = bytes_;
    if (bytes_ <= kCacheBudget) return;
    // Drop what this frame did not use, oldest first, until under budget.
    struct Victim {
        std::uint64_t used;
        bool sprite;
        const void* key;
    };
    std::vector<Victim> v;
    // During a run the pictures stay unless the cache folder can give them
    // back: each one dropped would be rasterised again mid-play.
    if (!holdRasters_ || !cacheDir_.empty())
        for (auto& [k, e] : sprites_)
            if (e.lastUsed != frame_) v.push_back({e.lastUsed, true, &k});
    for (auto& [k, e] : texts_)
        if (e.lastUsed != frame_) v.push_back({e.lastUsed, false, &k});
    std::sort(v.begin(), v.end(), [](const Victim& a, const Victim& b) { return a.used < b.used; });
    for (auto& x : v) {
        if (bytes_ <= kCacheBudget * 3 / 4) break;
        if (x.sprite) {
            auto it = sprites_.find(*static_cast<const SpriteKey*>(x.key));
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.tex);
            sprites_.erase(it);
        } else {
            auto it = texts_.find(*static_cast<const std::string*>(x.key));
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.tex);
            texts_.erase(it);
        }
    }
    stats_.cachedBytes = bytes_;
}

bool saveScreenshot(eng::Engine& e, const std::string& pngPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (e.screenWidth <= 0 || e.screenHeight <= 0) return fail("screen size is zero");
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, e.screenWidth, e.screenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return fail(std::string("cannot create a surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    if (!r) {
        SDL_FreeSurface(surf);
        return fail(std::string("cannot create a software renderer: ") + SDL_GetError());
    }
    bool ok = true;
    {
        SceneRenderer sr(r);
        std::string why;
        if (!sr.init(&why)) ok = fail(why);
        if (ok) {
            sr.draw(e);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    if (ok && IMG_SavePNG(surf, pngPath.c_str()) != 0)
        ok = fail("cannot write " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace plat
