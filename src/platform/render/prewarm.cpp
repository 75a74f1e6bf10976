// Rasters made ahead: the pictures a run can show, rasterised between runs
// so that none is made while one is being played.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/render/raster_cache.h"
#include "platform/render/svg_raster.h"
#include "platform/render/texture_cache.h"

namespace plat {

void TextureCache::planPrewarm(eng::Engine& e, float pixelScale) {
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
        // As the draw list sizes it.
        bool scaled = sc.x != 1.f || sc.y != 1.f;
        int rw = rasterSide(w * pixelScale, scaled);
        int rh = rasterSide(h * pixelScale, scaled);
        bool trim = !scaled && pixelScale == 1.f && o.rotation() == 0.f && !s.flipX &&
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

bool TextureCache::prewarm(double budgetMs) {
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
            const std::string file = cacheFile(cacheDir_, svg->content, w, h, trim);
            // A link there is not ours: made again (and the link replaced).
            if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) {
                // Straight to the file: no texture, so a big picture is held
                // once, not twice, while it is made.
                Raster r = makeRaster(svg->data, w, h, trim);
                if (r.s) {
                    stats_.rasterised++;
                    writeRasterFile(file, svg->content, w, h, trim, r);
                    onDisk_[id].emplace_back(w, h, trim);
                }
                r.release();
            } else {
                onDisk_[id].emplace_back(w, h, trim);
            }
        }
        if (static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 / static_cast<double>(freq) >=
            budgetMs)
            break;
    }
    holdRasters_ = hold;
    return planNext_ < plan_.size();
}

}  // namespace plat
