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

namespace plat {

namespace {
// Rasterised pictures and text kept across frames; past this the least
// recently used go (a run with its pictures rasterised ahead holds about
// 18 MB; this bounds a long session).
constexpr std::size_t kCacheBudget = 16u << 20;
// A text not drawn for this many frames goes anyway: counters and timers
// make a new string most frames and none of the old ones comes back.
constexpr std::uint64_t kTextIdleFrames = 120;
constexpr int kMaxRaster = 4096;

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

// Rough visibility: the rectangle grown to cover any rotation.
bool offScreen(const SDL_FRect& d, float sw, float sh) {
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

namespace {
SDL_Surface* rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// A number attribute of the root <svg> element in plain pixels, or 0.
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

// Opacity of a raster, decided from the picture: a picture whose every pixel
// is opaque except a partly covered last row or column (the raster's size is
// rounded up) is opaque, and those edge pixels are made so.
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
}  // namespace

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

namespace {
// The smallest rectangle holding every pixel that is not fully transparent.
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
}  // namespace

SDL_Surface* SceneRenderer::rasterPicture(const std::string& svg, int pw, int ph) {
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

const SceneRenderer::Entry* SceneRenderer::spriteTexture(const std::string& id, int pw, int ph, bool trim) {
    auto key = SpriteKey(id, pw, ph, trim);
    if (auto it = sprites_.find(key); it != sprites_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    Svg* svg = nullptr;
    if (!loadSvg(id, svg)) return nullptr;
    Entry e;
    std::string file;
    if (!cacheDir_.empty()) {
        if (!svg->hashed) {
            svg->content = contentHash(svg->data);
            svg->hashed = true;
        }
        file = cacheFile(cacheDir_, svg->content, pw, ph, trim);
        if (readCached(file, svg->content, pw, ph, trim, e)) {
            stats_.loadedFromCache++;
            onDisk_[id].emplace_back(pw, ph, trim);
        }
    }
    if (!e.tex && holdRasters_) {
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
    if (!e.tex) {
        SDL_Surface* s = rasterPicture(svg->data, pw, ph);
        if (s) {
            stats_.rasterised++;
            e.opaque = settleOpacity(s);
            e.fullW = s->w;
            e.fullH = s->h;
            // Big layers lose their transparent margins: nothing to blend there.
            SDL_Rect box{0, 0, s->w, s->h};
            if (trim && !e.opaque && s->w == pw && s->h == ph) box = visibleBox(s);
            if (box.w > 0 && box.h > 0 && (box.w < s->w || box.h < s->h)) {
                SDL_Surface* part =
                    SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888);
                if (part) {
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                    SDL_BlitSurface(s, &box, part, nullptr);
                    SDL_FreeSurface(s);
                    s = part;
                    e.trimmed = true;
                    e.offX = box.x;
                    e.offY = box.y;
                }
            }
            e.tex = SDL_CreateTextureFromSurface(r_, s);
            if (e.tex && !file.empty()) {
                if (holdWrites_) {
                    heldWrites_.push_back({file, svg->content, pw, ph, trim, e, s});
                    s = nullptr;  // kept for the write
                } else {
                    writeCached(file, svg->content, pw, ph, trim, e, s);
                }
                onDisk_[id].emplace_back(pw, ph, trim);
            }
            if (s) SDL_FreeSurface(s);
        }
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

void SceneRenderer::planPrewarm(eng::Engine& e) {
    eng::Camera* cam = e.mainCamera();
    std::set<SpriteKey> want;
    auto add = [&](const eng::GameObject& o, const eng::Sprite& s) {
        if (s.sprite.empty()) return;
        bool ui = o.isUi();
        if (!ui && (!cam || cam->orthoSize <= 0)) return;
        float kx = ui ? static_cast<float>(e.screenWidth) / eng::Engine::kRefWidth
                      : static_cast<float>(e.screenHeight) / (cam->orthoSize * 2);
        float ky = ui ? static_cast<float>(e.screenHeight) / eng::Engine::kRefHeight : kx;
        eng::Vec2 sc = o.scale();
        float w = std::fabs(s.size.x * sc.x * kx), h = std::fabs(s.size.y * sc.y * ky);
        if (w < 0.5f || h < 0.5f) return;
        // As placeSprite sizes it.
        bool scaled = sc.x != 1.f || sc.y != 1.f;
        int rw =
            scaled ? rasterSize(w * pixelScale_) : std::max(1, static_cast<int>(std::lround(w * pixelScale_)));
        int rh =
            scaled ? rasterSize(h * pixelScale_) : std::max(1, static_cast<int>(std::lround(h * pixelScale_)));
        bool trim = !scaled && pixelScale_ == 1.f && o.rotation() == 0.f && !s.flipX &&
                    w * h * 8 >= static_cast<float>(e.screenWidth) * static_cast<float>(e.screenHeight);
        want.emplace(s.sprite, rw, rh, trim);
        // Numbered looks a behaviour picks at run time share the first one's size.
        std::size_t digits = s.sprite.find_last_not_of("0123456789");
        if (digits != std::string::npos && digits + 1 < s.sprite.size() && s.sprite[digits] == '_') {
            std::string stem = s.sprite.substr(0, digits + 1);
            for (int n = 1; n <= 16; ++n) {
                std::string id = stem + std::to_string(n);
                std::string path = spriteDir_.empty() ? eng::Resources::locate("sprites/" + id + ".svg")
                                                      : spriteDir_ + "/" + id + ".svg";
                if (!path.empty() && std::ifstream(path)) want.emplace(id, rw, rh, trim);
            }
        }
    };
    auto visit = [&](auto&& self, const eng::GameObject& o) -> void {
        for (auto& c : o.components())
            if (auto* s = eng::componentAs<eng::Sprite>(c.get())) add(o, *s);
        for (auto& ch : o.children()) self(self, *ch);
    };
    for (auto& r : e.scene().roots()) visit(visit, *r);
    for (const eng::Template* t : eng::Template::all())
        if (t->root()) visit(visit, *t->root());
    // A picture only a behaviour names (a hit look, an effect) is not in any
    // template: each one gets a raster of 96 px so that a run has a size to
    // stretch; the size it is drawn at is made after that run.
    std::string folder = spriteDir_;
    if (folder.empty() && !want.empty())
        folder = std::filesystem::path(eng::Resources::locate("sprites/" + std::get<0>(*want.begin()) + ".svg"))
                     .parent_path()
                     .string();
    std::error_code ec;
    if (!folder.empty())
        for (auto& f : std::filesystem::directory_iterator(folder, ec)) {
            if (f.path().extension() != ".svg") continue;
            std::string id = f.path().stem().string();
            auto it = want.lower_bound(SpriteKey(id, 0, 0, false));
            if (it == want.end() || std::get<0>(*it) != id) want.emplace(id, 96, 96, false);
        }
    plan_.clear();
    planNext_ = 0;
    for (auto& k : want)
        if (!sprites_.count(k)) plan_.push_back(k);
}

bool SceneRenderer::prewarm(double budgetMs) {
    if (!holdRasters_ && !missed_.empty()) {
        // Sizes a run wanted and got stretched: made now, kept for the next run.
        plan_.insert(plan_.end(), missed_.begin(), missed_.end());
        missed_.clear();
    }
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 t0 = SDL_GetPerformanceCounter();
    writeHeldRasters();  // after the first frame: what it made is on disk before more is made
    bool hold = holdRasters_;
    holdRasters_ = false;
    while (planNext_ < plan_.size()) {
        const SpriteKey key = plan_[planNext_++];
        const auto& [id, w, h, trim] = key;
        if (sprites_.count(key)) continue;
        if (cacheDir_.empty()) {
            // Nowhere to keep it but here.
            if (const Entry* e = spriteTexture(id, w, h, trim)) const_cast<Entry*>(e)->lastUsed = frame_;
        } else {
            // Into the cache folder only: a run reads it back when it first
            // shows it, and memory holds only what is being drawn.
            Svg* svg = nullptr;
            if (!loadSvg(id, svg)) continue;
            if (!svg->hashed) {
                svg->content = contentHash(svg->data);
                svg->hashed = true;
            }
            std::error_code ec;
            if (std::filesystem::is_regular_file(cacheFile(cacheDir_, svg->content, w, h, trim), ec)) {
                onDisk_[id].emplace_back(w, h, trim);
            } else if (spriteTexture(id, w, h, trim)) {
                auto it = sprites_.find(key);
                bytes_ -= it->second.bytes;
                SDL_DestroyTexture(it->second.tex);
                sprites_.erase(it);
            }
        }
        if (static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / static_cast<double>(freq) >=
            budgetMs)
            break;
    }
    holdRasters_ = hold;
    return planNext_ < plan_.size();
}

const SceneRenderer::Entry* SceneRenderer::nearestRaster(const std::string& id, int pw, int ph) {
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
    TextLayout lay = layoutText(fonts_, l.text, boxW, boxH, px, l.bold, ow);
    Entry e;
    e.lastUsed = frame_;
    if (!lay.lines.empty() && lay.width > 0) {
        int W = lay.width + 2 * ow, H = lay.height + 2 * ow;
        SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        if (dst) {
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
            e.tex = SDL_CreateTextureFromSurface(r_, dst);
            SDL_FreeSurface(dst);
            if (e.tex) {
                SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeLinear);
                e.w = W;
                e.h = H;
                e.bytes = static_cast<std::size_t>(W) * static_cast<std::size_t>(H) * 4;
                bytes_ += e.bytes;
            }
            stats_.textRendered++;
        }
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
    if (offScreen(p.dst, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight))) return false;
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
    p.entry = p.solid ? nullptr : spriteTexture(s.sprite, p.rw, p.rh, trim);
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
    if (!placeSprite(e, o, s, ui, cam, p)) return;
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
    if (offScreen(dst, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight))) return;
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
    // The sky colour first, unless an opaque picture covers the whole screen
    // anyway (a full-screen fill is a third of a millisecond in software).
    if (world.empty() || !coversScreen(e, *world.front().obj, *world.front().sprite, cam)) {
        // Only the game area: in a window the letterbox bars stay as they are.
        SDL_FRect all{0, 0, static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)};
        fill(all, SDL_BLENDMODE_NONE, clearR, clearG, clearB, 255);
    }
    for (auto& it : world) drawSprite(e, *it.obj, *it.sprite, false, cam);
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

void SceneRenderer::trimCaches() {
    if (frame_ % 30 == 0)
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.lastUsed > kTextIdleFrames) {
                bytes_ -= it->second.bytes;
                SDL_DestroyTexture(it->second.tex);
                it = texts_.erase(it);
            } else {
                ++it;
            }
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
