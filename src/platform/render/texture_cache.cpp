#include "platform/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/resources.h"
#include "platform/render/raster_workers.h"
#include "platform/render/svg_raster.h"
#include "platform/render/text_raster.h"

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

// Sprites are a few kilobytes; a FIFO or a huge file in their place is refused.
bool readFile(const std::string& path, std::string& out) {
    std::string why;
    return eng::readRegularFile(path, out, why, std::size_t{8} << 20) == eng::FileRead::Ok;
}

SDL_Rect sdlRect(const PixelRect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }
}  // namespace

TextureCache::TextureCache(SDL_Renderer* r) : r_(r) {}

TextureCache::~TextureCache() {
    writeHeldRasters();
    for (auto& [k, e] : sprites_) SDL_DestroyTexture(e.tex);
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.tex);
}

bool TextureCache::openFonts(std::string* error) {
    fontsOk_ = fonts_.open(error);
    return fontsOk_;
}

bool TextureCache::loadSvg(const std::string& id, Svg*& out) {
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

const RasterLayout* TextureCache::picture(const std::string& id, int w, int h, bool trim,
                                          const PixelRect* visible) {
    return spriteTexture(id, w, h, trim, visible);
}

const TextureCache::Entry* TextureCache::spriteTexture(const std::string& id, int pw, int ph, bool trim,
                                                       const PixelRect* visible) {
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
        if (planned_.emplace(jobKey, Planned{key, visible ? *visible : PixelRect{}}).second &&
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
        if (visible && made.opaque && !made.trimmed) part = keptPart(sdlRect(*visible), made.s->w, made.s->h);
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
    e.texture = e.tex;
    e.lastUsed = frame_;
    e.bytes = static_cast<std::size_t>(e.w) * static_cast<std::size_t>(e.h) * 4;
    bytes_ += e.bytes;
    return &sprites_.emplace(key, e).first->second;
}

const TextureCache::Entry* TextureCache::nearestRaster(const std::string& id, int pw, int ph) {
    // The smallest raster of the picture that covers the drawn size, else the
    // largest one.
    Entry* best = nullptr;
    Entry* largest = nullptr;
    long bestArea = 0, largestArea = 0;
    for (auto it = sprites_.lower_bound(SpriteKey(id, 0, 0, false)); it != sprites_.end(); ++it) {
        const auto& [kid, kw, kh, ktrim] = it->first;
        if (kid != id) break;
        long area = static_cast<long>(kw) * kh;
        if (kw >= pw && kh >= ph && (!best || area < bestArea)) {
            best = &it->second;
            bestArea = area;
        }
        if (!largest || area > largestArea) {
            largest = &it->second;
            largestArea = area;
        }
    }
    Entry* e = best ? best : largest;
    if (e) e->lastUsed = frame_;
    return e;
}

const RasterLayout* TextureCache::text(const eng::TextLabel& l, int px, int ow, float boxW, float boxH) {
    if (!fontsOk_) return nullptr;
    std::string key = textStyleKey(l, px, ow, boxW, boxH);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex ? &it->second : nullptr;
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
        made.s = rasterText(fonts_, l, px, ow, boxW, boxH);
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
    e.texture = e.tex;
    const Entry& kept = texts_.emplace(std::move(key), e).first->second;
    return kept.tex ? &kept : nullptr;
}

void TextureCache::startPlanning() {
    if (!workers_) workers_ = std::make_shared<RasterWorkers>();
    planFrame_ = frame_;
    planning_ = true;
    planned_.clear();
}

void TextureCache::finishPlanning() {
    planning_ = false;
    frame_ = planFrame_;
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
}

void TextureCache::trimCaches() {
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

// ---- the cache folder ---------------------------------------------------------

bool TextureCache::readCached(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                              Entry& e, const PixelRect* visible) {
    // Read straight into the texture: no surface, no copy.
    struct Ctx {
        SDL_Renderer* r;
        SDL_Texture* t = nullptr;
    } ctx{r_};
    auto dest = [](void* c, int w, int h, int* pitch) -> void* {
        auto* x = static_cast<Ctx*>(c);
        x->t = SDL_CreateTexture(x->r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* px = nullptr;
        if (!x->t || SDL_LockTexture(x->t, nullptr, &px, pitch) != 0) return nullptr;
        return px;
    };
    Raster info;
    SDL_Rect shown = visible ? sdlRect(*visible) : SDL_Rect{};
    bool ok = readRasterFile(path, content, askW, askH, trim, info, dest, &ctx, visible ? &shown : nullptr);
    if (ctx.t) SDL_UnlockTexture(ctx.t);
    if (!ok) {
        if (ctx.t) SDL_DestroyTexture(ctx.t);
        return false;
    }
    e.tex = ctx.t;
    SDL_QueryTexture(e.tex, nullptr, nullptr, &e.w, &e.h);
    e.layoutOf(info);
    return true;
}

void TextureCache::keepRaster(const std::string& path, std::uint64_t content, int askW, int askH, bool trim,
                              Raster& r) {
    if (holdWrites_) {
        heldWrites_.push_back({path, content, askW, askH, trim, r});
        r.s = nullptr;  // the held write has it now
    } else {
        writeRasterFile(path, content, askW, askH, trim, r);
    }
}

void TextureCache::noteFirstFrame(FirstFrameItem item, const std::string& key) {
    if (!holdWrites_ || cacheDir_.empty() || !firstFrameKeys_.insert(key).second) return;
    firstFrame_.push_back(std::move(item));
}

void TextureCache::writeHeldRasters() {
    const bool first = holdWrites_;
    holdWrites_ = false;
    for (HeldWrite& w : heldWrites_) {
        writeRasterFile(w.path, w.content, w.askW, w.askH, w.trim, w.r);
        w.r.release();
    }
    heldWrites_.clear();
    if (workers_) workers_->clear();  // read ahead for a frame that did not want them
    if (!first || cacheDir_.empty() || firstFrame_.empty()) return;
    writeFirstFrame(cacheDir_, firstFrame_);
    // Text rasters serve the first frame only: the ones it no longer shows
    // (yesterday's coin count) go.
    std::set<std::string> keep;
    for (const FirstFrameItem& it : firstFrame_)
        if (it.text) keep.insert(std::filesystem::path(textCacheFile(cacheDir_, it.hash)).filename().string());
    std::error_code ec;
    for (auto& f : std::filesystem::directory_iterator(cacheDir_, ec)) {
        std::string name = f.path().filename().string();
        if (name.size() == 24 && name[0] == 't' && f.path().extension() == ".raster" && !keep.count(name))
            std::filesystem::remove(f.path(), ec);
    }
    firstFrame_.clear();
    firstFrameKeys_.clear();
}

void TextureCache::useWorkers(std::shared_ptr<RasterWorkers> w) { workers_ = std::move(w); }

}  // namespace plat
