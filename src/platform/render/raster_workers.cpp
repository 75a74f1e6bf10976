/*
 * Runs jobs that read or make rasters, on worker threads where there are some, and hands each
 * result to whoever asks for its key. add() puts a job in slots_ and its key in queue_, work()
 * picks the key up, run() fills the slot, and take() hands the raster over, doing the job itself
 * if it has not begun. One mutex guards this state and is released while a job runs.
 * prefetchFirstFrame() queues the listed pictures and texts within a budget of sides, items and
 * pixels.
 */
#include "platform/render/raster_workers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/resources.h"
#include "platform/render/raster_size.h"

namespace plat {

RasterWorkers::RasterWorkers(int threads) {
#ifndef __EMSCRIPTEN__
    // One core is left for the calling thread: 8 cores give 7, clamped to 4, and a single core
    // gives 0, raised to 1.
    if (threads <= 0) threads = std::clamp(SDL_GetCPUCount() - 1, 1, 4);
    for (int i = 0; i < threads; ++i) {
        auto body = [](void* self) -> int {
            static_cast<RasterWorkers*>(self)->work();
            return 0;
        };
        if (SDL_Thread* t = SDL_CreateThread(body, "cumulo-raster", this)) threads_.push_back(t);
    }
#else
    (void)threads;
#endif
}

RasterWorkers::~RasterWorkers() {
    {
        std::lock_guard<std::mutex> lk(m_);
        stop_ = true;
    }
    cv_.notify_all();
    // Joined before the slots are freed without the lock: a worker in the middle of a job still
    // writes to its slot. Jobs not begun are dropped.
    for (SDL_Thread* t : threads_) SDL_WaitThread(t, nullptr);
    for (auto& [k, s] : slots_) s.r.release();
    for (Raster& r : trash_) r.release();
}

std::string RasterWorkers::spriteKey(const std::string& id, int w, int h, bool trim) {
    return "s " + id + ' ' + std::to_string(w) + ' ' + std::to_string(h) + (trim ? " t" : "");
}

std::string RasterWorkers::textKey(std::uint64_t hash) {
    char k[24];
    std::snprintf(k, sizeof k, "t %016llx", static_cast<unsigned long long>(hash));
    return k;
}

void RasterWorkers::add(const std::string& key, Job job) {
    {
        std::lock_guard<std::mutex> lk(m_);
        auto [it, fresh] = slots_.try_emplace(key);
        if (!fresh) return;
        it->second.job = std::move(job);
        queue_.push_back(key);
    }
    cv_.notify_one();
}

bool RasterWorkers::has(const std::string& key) const {
    std::lock_guard<std::mutex> lk(m_);
    return slots_.count(key) != 0;
}

bool RasterWorkers::take(const std::string& key, Raster& out) {
    std::unique_lock<std::mutex> lk(m_);
    auto it = slots_.find(key);
    if (it == slots_.end()) return false;
    if (!it->second.started) run(lk, key);  // not begun yet: done here rather than waited for
    it = slots_.find(key);
    doneCv_.wait(lk, [&] { return it->second.done; });
    // Raster has no destructor, so this copies the surface pointer and erasing the slot frees
    // nothing: the caller now owns the surface.
    out = it->second.r;
    slots_.erase(it);
    return true;
}

std::string RasterWorkers::firstDone(const std::vector<std::string>& keys) {
    std::unique_lock<std::mutex> lk(m_);
    std::string found;
    // An empty list returns an empty string at once; otherwise the earliest ready key wins, so the
    // caller's order sets the preference.
    doneCv_.wait(lk, [&] {
        for (const std::string& k : keys) {
            auto it = slots_.find(k);
            // Not begun: take() will do it at once rather than wait.
            if (it == slots_.end() || it->second.done || !it->second.started || threads_.empty()) {
                found = k;
                return true;
            }
        }
        return keys.empty();
    });
    return found;
}

void RasterWorkers::clear() {
    std::unique_lock<std::mutex> lk(m_);
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (it->second.started && !it->second.done) {
            doneCv_.wait(lk, [&] { return it->second.done; });
        }
        it->second.r.release();
        it = slots_.erase(it);
    }
    // Reset together: a next_ left at its old place would pass over keys added afterwards.
    queue_.clear();
    next_ = 0;
}

void RasterWorkers::dispose(Raster r) {
    if (threads_.empty()) {
        r.release();
        return;
    }
    {
        std::lock_guard<std::mutex> lk(m_);
        trash_.push_back(r);
    }
    cv_.notify_one();
}

void RasterWorkers::work() {
    std::unique_lock<std::mutex> lk(m_);
    for (;;) {
        cv_.wait(lk, [&] { return stop_ || next_ < queue_.size() || !trash_.empty(); });
        if (stop_) return;
        if (!trash_.empty()) {
            std::vector<Raster> t;
            // Swapped out so that the surfaces are freed with the lock released and add() or
            // take() need not wait.
            t.swap(trash_);
            lk.unlock();
            for (Raster& r : t) r.release();
            lk.lock();
            continue;
        }
        // A copy, not a reference: add() may grow queue_ and move its strings while run() has the
        // lock released.
        const std::string key = queue_[next_++];
        auto it = slots_.find(key);
        // A key stays in the queue when take() runs its job first, so its slot may be gone or
        // already started.
        if (it != slots_.end() && !it->second.started) run(lk, key);
    }
}

void RasterWorkers::run(std::unique_lock<std::mutex>& lk, const std::string& key) {
    Slot& slot = slots_.at(key);
    // Set before the lock is let go, so that no other thread starts the same job.
    slot.started = true;
    Job job = std::move(slot.job);
    lk.unlock();
    Raster r = job();
    lk.lock();
    // The slot is still there: neither take() nor clear() drops a started
    // job before it is done.
    Slot& s = slots_.at(key);
    s.r = r;
    s.done = true;
    doneCv_.notify_all();
}

namespace {
// Takes `px` from what is left, or nothing if that is not enough.
bool takePixels(std::atomic<std::int64_t>& left, std::int64_t px) {
    std::int64_t have = left.load();
    // A failed exchange reloads `have`, so the test is made again on the fresh value: with 100
    // left, asks of 60 and 50 at once let only one through.
    while (have >= px)
        if (left.compare_exchange_weak(have, have - px)) return true;
    return false;
}
}  // namespace

FirstFrameBudget FirstFrameBudget::forScreen(int w, int h, float pixelScale) {
    const double k = pixelScale > 0 ? pixelScale : 1.0;
    const double side = std::max(1, std::max(w, h)) * k;
    FirstFrameBudget b;
    // The largest sprite (a sky) is a little over the screen's longest side;
    // twice that leaves room for a picture drawn larger.
    b.maxSide = static_cast<int>(std::min<double>(kMaxRaster, std::ceil(side * 2)));
    // A first frame draws a few dozen rasters of about four screens in all.
    b.maxItems = 256;
    // For 1280 x 720 at scale 1 this gives 14,745,600 pixels and a maxSide of 2560; at scale 2 the
    // side would be 5120 and is held to 4096.
    b.maxPixels =
        static_cast<std::uint64_t>(std::max(1, w) * k) * static_cast<std::uint64_t>(std::max(1, h) * k) * 16;
    return b;
}

void prefetchFirstFrame(RasterWorkers& w, const std::string& cacheDir, const std::string& spriteDir,
                        const FirstFrameBudget& budget) {
    // Pixels still to be had; the texts' sizes are known only from their
    // files, so they take their share when read.
    auto left = std::make_shared<std::atomic<std::int64_t>>(static_cast<std::int64_t>(budget.maxPixels));
    std::size_t count = 0;
    for (const FirstFrameItem& it : readFirstFrame(cacheDir)) {
        if (++count > budget.maxItems) break;
        if (it.text) {
            std::string file = textCacheFile(cacheDir, it.hash);
            std::uint64_t hash = it.hash;
            const int maxSide = budget.maxSide;
            // The job may run after this function has returned, so the limits are captured by
            // value and `left` is shared.
            w.add(RasterWorkers::textKey(it.hash), [file, hash, maxSide, left] {
                struct Ctx {
                    Raster* r;
                    int maxSide;
                    std::atomic<std::int64_t>* left;
                };
                auto dest = [](void* c, int tw, int th, int* pitch) -> void* {
                    auto* x = static_cast<Ctx*>(c);
                    const std::int64_t px = std::int64_t(tw) * th;
                    // Sides are tested first, so an oversized text takes no pixels; the null makes
                    // readRasterFile() give up but keep the file.
                    if (tw > x->maxSide || th > x->maxSide || !takePixels(*x->left, px)) return nullptr;
                    x->r->s = SDL_CreateRGBSurfaceWithFormat(0, tw, th, 32, SDL_PIXELFORMAT_ARGB8888);
                    if (!x->r->s) return nullptr;
                    *pitch = x->r->s->pitch;
                    return x->r->s->pixels;
                };
                Raster r;
                Ctx ctx{&r, maxSide, left.get()};
                if (!readRasterFile(file, hash, kTextAsk, kTextAsk, false, r, dest, &ctx)) r.release();
                return r;
            });
            continue;
        }
        const std::int64_t px = std::int64_t(it.w) * it.h;
        if (it.w > budget.maxSide || it.h > budget.maxSide || !takePixels(*left, px)) continue;
        std::string svgPath = spriteDir + "/" + it.id + ".svg";
        w.add(RasterWorkers::spriteKey(it.id, it.w, it.h, it.trim), [svgPath, cacheDir, it] {
            Raster r;
            std::string svg, why;
            if (eng::readRegularFile(svgPath, svg, why, std::size_t{8} << 20) != eng::FileRead::Ok ||
                svg.empty())
                return r;
            std::uint64_t content = contentHash(svg);
            if (!readRasterFile(cacheFile(cacheDir, content, it.w, it.h, it.trim), content, it.w, it.h, it.trim,
                                r))
                r = makeRaster(svg, it.w, it.h, it.trim);
            // makeRaster() leaves content at 0, so it is set here for both ways.
            r.content = content;
            return r;
        });
    }
}

}  // namespace plat
