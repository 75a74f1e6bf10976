#pragma once
// Rasters made off the main thread. The first frame's pictures are read from
// the cache folder (or rasterised) by a few worker threads while the window
// opens and while the main thread lays out text; the renderer takes each one
// when it first draws it. Where there are no threads (the browser) a job runs
// when it is taken.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/render/raster_cache.h"

struct SDL_Thread;

namespace plat {

class RasterWorkers {
public:
    using Job = std::function<Raster()>;
    // At most `threads` workers (0: one less than the machine's cores, 1 to 4).
    explicit RasterWorkers(int threads = 0);
    ~RasterWorkers();
    RasterWorkers(const RasterWorkers&) = delete;
    RasterWorkers& operator=(const RasterWorkers&) = delete;

    // A job under a key; a key already given keeps its first job.
    void add(const std::string& key, Job job);
    bool has(const std::string& key) const;
    // Waits for the job under `key` and hands over its raster; false if there
    // is no such job (or it was taken).
    bool take(const std::string& key, Raster& out);
    // Waits until one of `keys` is done (or is no job at all) and names it.
    std::string firstDone(const std::vector<std::string>& keys);
    // Drops every job not taken (running ones finish first).
    void clear();
    // Frees a raster on a worker: giving big blocks back to the system is
    // a good part of a millisecond the first frame need not wait for.
    void dispose(Raster r);

    static std::string spriteKey(const std::string& id, int w, int h, bool trim);
    static std::string textKey(std::uint64_t hash);

private:
    struct Slot {
        Job job;
        bool started = false, done = false;
        Raster r;
    };
    void work();
    // Runs the job under `key` with the lock released meanwhile.
    void run(std::unique_lock<std::mutex>& lk, const std::string& key);
    mutable std::mutex m_;
    std::condition_variable cv_;      // a job added, or stopping
    std::condition_variable doneCv_;  // a job done
    std::map<std::string, Slot> slots_;
    std::vector<std::string> queue_;  // keys in the order given
    std::vector<Raster> trash_;       // for dispose()
    std::size_t next_ = 0;
    bool stop_ = false;
    // SDL threads, not std::threads: SDL frees its per-thread error buffer
    // only for threads it made, and rasterising may set an error.
    std::vector<SDL_Thread*> threads_;
};

// What a launch reads or makes ahead from the last one's list: the list is
// the cache folder's, so what it costs is bounded by what this window can
// draw, not by what the list names.
struct FirstFrameBudget {
    int maxSide = 0;              // a raster side no sprite of the window needs
    std::size_t maxItems = 0;     // pictures and texts
    std::uint64_t maxPixels = 0;  // of all of them together
    // A window of w x h logical pixels at `pixelScale` raster pixels each.
    static FirstFrameBudget forScreen(int w, int h, float pixelScale);
};

// Starts reading what the last launch's first frame used (its list in the
// cache folder), with pictures from `spriteDir`, within `budget`; the rest
// is made when the frame first draws it.
void prefetchFirstFrame(RasterWorkers& w, const std::string& cacheDir, const std::string& spriteDir,
                        const FirstFrameBudget& budget);

}  // namespace plat
