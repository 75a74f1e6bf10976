#include "platform/render/scene_renderer.h"

namespace plat {

void SceneRenderer::frame(eng::Engine& e, bool drawIt) {
    cache_.beginFrame();
    DrawListOptions o;
    o.pixelScale = pixelScale_;
    o.clearR = clearR;
    o.clearG = clearG;
    o.clearB = clearB;
    // Each item is drawn as soon as it is placed, as a frame has always
    // been drawn; a dry run drops them.
    struct Discard final : DrawSink {
        void add(const DrawItem&) override {}
    } discard;
    if (drawIt) drawer_.begin();
    buildDrawList(e, cache_, o, drawIt ? static_cast<DrawSink&>(drawer_) : discard);
    cache_.endFrame();
}

void SceneRenderer::draw(eng::Engine& e) { frame(e, true); }

void SceneRenderer::prepareFrame(eng::Engine& e) {
    if (cache_.holdingRasters()) return;  // mid-run nothing is rasterised anyway
    cache_.startPlanning();
    frame(e, false);
    cache_.finishPlanning();
}

const SceneRenderer::Stats& SceneRenderer::stats() const {
    const SdlDrawer::Counts& d = drawer_.counts();
    const TextureCache::Stats& c = cache_.stats();
    stats_.spritesDrawn = d.spritesDrawn;
    stats_.labelsDrawn = d.labelsDrawn;
    stats_.placeholders = d.placeholders;
    stats_.rasterised = c.rasterised;
    stats_.loadedFromCache = c.loadedFromCache;
    stats_.stretchedInstead = c.stretchedInstead;
    stats_.textRendered = c.textRendered;
    stats_.cachedBytes = c.cachedBytes;
    return stats_;
}

}  // namespace plat
