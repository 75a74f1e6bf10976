// Pictures as the scene renderer prepares them: opacity decided from the
// picture, big layers trimmed, one raster per size, the cache on disk, and
// the draw list a frame is made of.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/render/raster_cache.h"
#include "platform/render/raster_workers.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/svg_raster.h"

namespace {
namespace fs = std::filesystem;
using Call = plat::SceneRenderer::DrawCall;

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cumulo_raster_" + std::to_string(::getpid()));
        fs::create_directories(dir / "sprites");
        fs::create_directories(dir / "cache");
        // A full-bleed gradient whose raster size rounds up: its last row is
        // only partly covered by the rasteriser.
        std::ofstream(dir / "sprites" / "sky.svg")
            << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280"><defs>)x"
            << R"x(<linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2060c0"/>)x"
            << R"x(<stop offset="1" stop-color="#c0e0ff"/></linearGradient></defs>)x"
            << R"x(<rect width="720" height="1280" fill="url(#g)"/></svg>)x";
        // A small disc in the middle of a wide transparent canvas.
        std::ofstream(dir / "sprites" / "layer.svg")
            << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">)x"
            << R"x(<circle cx="360" cy="900" r="120" fill="#ffffff"/></svg>)x";
        eng::Resources::setRoots({dir.string()});
        e.screenWidth = 180;
        e.screenHeight = 320;
        auto* cam = e.scene().create("Camera");
        cam->add<eng::Camera>()->orthoSize = 5;
        // 10.4 units tall at 32 px a unit: 333 px, not a whole multiple of the art.
        sprite(cam, "sky", {5.85f, 10.4f}, -100);
        sprite(nullptr, "layer", {5.625f, 10.f}, 0);
        e.step(1.f / 60);
    }
    void TearDown() override {
        eng::Resources::setRoots({});
        fs::remove_all(dir);
    }
    void sprite(eng::GameObject* parent, const char* id, eng::Vec2 size, int order) {
        auto* o = e.scene().create(id, parent);
        auto* s = o->add<eng::Sprite>();
        s->sprite = id;
        s->size = size;
        s->sortingOrder = order;
    }
    // A software renderer on a surface of the screen's size.
    struct Screen {
        explicit Screen(const eng::Engine& e)
            : surf(SDL_CreateRGBSurfaceWithFormat(0, e.screenWidth, e.screenHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888)),
              r(SDL_CreateSoftwareRenderer(surf)) {}
        ~Screen() {
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(surf);
        }
        Screen(const Screen&) = delete;
        Screen& operator=(const Screen&) = delete;
        std::vector<Uint32> pixels() const {
            auto* p = static_cast<Uint32*>(surf->pixels);
            return std::vector<Uint32>(p, p + surf->h * surf->pitch / 4);
        }
        SDL_Surface* surf;
        SDL_Renderer* r;
    };
    // Draws one frame with a fresh renderer; its pixels, calls and counts.
    struct Frame {
        std::vector<Uint32> px;
        std::vector<Call> calls;
        plat::SceneRenderer::Stats stats;
    };
    // ahead: the way the window draws its first frame (read ahead by
    // workers from the last launch's list, the rest planned for them).
    Frame draw(bool cached, bool ahead = false, bool text = false) {
        Frame f;
        Screen screen(e);
        {
            plat::SceneRenderer sr(screen.r);
            if (text) {
                EXPECT_TRUE(sr.init(nullptr));
            }
            if (cached) sr.setRasterCacheDir((dir / "cache").string());
            if (ahead) {
                auto w = std::make_shared<plat::RasterWorkers>(2);
                if (cached)
                    plat::prefetchFirstFrame(
                        *w, (dir / "cache").string(), (dir / "sprites").string(),
                        plat::FirstFrameBudget::forScreen(e.screenWidth, e.screenHeight, 1));
                sr.useWorkers(w);
                sr.prepareFrame(e);
            }
            sr.recordInto(&f.calls);
            sr.draw(e);
            SDL_RenderPresent(screen.r);
            f.stats = sr.stats();
        }
        f.px = screen.pixels();
        return f;
    }
    fs::path dir;
    eng::Engine e;
};

TEST_F(RasterTest, AnOpaquePictureStaysOpaqueAfterRoundingAndReplacesTheClear) {
    Frame f = draw(false);
    ASSERT_GE(f.calls.size(), 2u);
    // No full-screen fill first: the sky covers the screen and is copied.
    EXPECT_NE(f.calls[0].tex, nullptr);
    EXPECT_EQ(f.calls[0].blend, SDL_BLENDMODE_NONE);
}

TEST_F(RasterTest, AnOpaquePictureOverTheWholeScreenHidesWhatIsUnderIt) {
    std::ofstream(dir / "sprites" / "night.svg")
        << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">)x"
        << R"x(<rect width="720" height="1280" fill="#102040"/></svg>)x";
    eng::GameObject* cam = e.scene().find("Camera");
    sprite(cam, "night", {5.85f, 10.4f}, -50);
    eng::GameObject* night = e.scene().find("night");
    auto* look = night->get<eng::Sprite>();
    // Fading in: both skies are drawn.
    look->color.a = 0.5f;
    EXPECT_EQ(draw(false).calls.size(), 3u);
    // At full strength the day sky is not even drawn, and nothing changes.
    look->color.a = 1.f;
    Frame f = draw(false);
    ASSERT_EQ(f.calls.size(), 2u);
    EXPECT_EQ(f.calls[0].blend, SDL_BLENDMODE_NONE);
    EXPECT_EQ(f.stats.rasterised, 2) << "the hidden sky is not rasterised";
    e.scene().find("sky")->get<eng::Sprite>()->visible = false;
    EXPECT_EQ(draw(false).px, f.px);
}

TEST_F(RasterTest, AnOpaqueLayerLargerThanTheScreenIsKeptOnlyWhereItShows) {
    // A sky half as large again as the screen, as the game's is.
    eng::GameObject* sky = e.scene().find("sky");
    sky->get<eng::Sprite>()->size = {9.f, 16.f};  // 288 x 512 px against 180 x 320
    const Frame full = draw(false);
    const Frame cold = draw(true);
    EXPECT_EQ(cold.px, full.px);
    const Frame warm = draw(true, true);
    EXPECT_EQ(warm.px, full.px);
    EXPECT_EQ(warm.stats.loadedFromCache, 2);
    EXPECT_LT(warm.stats.cachedBytes, cold.stats.cachedBytes + 1);
    EXPECT_LT(warm.stats.cachedBytes, std::size_t{288} * 512 * 4) << "the sky is kept in part";

    // Moved further than the margin kept around it: read again, same pixels.
    Screen screen(e);
    std::vector<Uint32> moved;
    {
        plat::SceneRenderer sr(screen.r);
        sr.setRasterCacheDir((dir / "cache").string());
        sr.draw(e);
        sr.holdRasters(true);  // even mid-run: read back, never rasterised
        sky->setLocalPosition({1.5f, 2.f, 0});
        sr.draw(e);
        SDL_RenderPresent(screen.r);
        EXPECT_EQ(sr.stats().rasterised, 0);
        EXPECT_EQ(sr.stats().loadedFromCache, 3);
        moved = screen.pixels();
    }
    EXPECT_EQ(moved, draw(false).px);
}

TEST_F(RasterTest, ABigLayerIsDrawnOnlyWhereItsPictureIs) {
    Frame f = draw(false);
    ASSERT_EQ(f.calls.size(), 2u);
    const SDL_FRect& d = f.calls[1].dst;
    // The disc: 240/720 of the layer's 180 px width, centred at 900/1280 of its height.
    EXPECT_NEAR(d.w, 60, 2);
    EXPECT_NEAR(d.h, 60, 2);
    EXPECT_NEAR(d.x + d.w / 2, 90, 2);
    EXPECT_NEAR(d.y + d.h / 2, 160 - 160 + 320 * 900.f / 1280, 2);
}

TEST_F(RasterTest, ACachedRasterDrawsTheSamePixelsAndABrokenOneIsMadeAgain) {
    Frame cold = draw(true);
    EXPECT_EQ(cold.stats.rasterised, 2);
    EXPECT_EQ(cold.stats.loadedFromCache, 0);
    Frame warm = draw(true);
    EXPECT_EQ(warm.stats.rasterised, 0);
    EXPECT_EQ(warm.stats.loadedFromCache, 2);
    EXPECT_EQ(warm.px, cold.px);

    // One file cut short, one with a changed pixel: both are rasterised again.
    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(dir / "cache"))
        if (f.path().extension() == ".raster") files.push_back(f.path());
    ASSERT_EQ(files.size(), 2u);
    fs::resize_file(files[0], fs::file_size(files[0]) - 7);
    {
        std::fstream io(files[1], std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(-5, std::ios::end);
        io.put('\x5a');
    }
    Frame mended = draw(true);
    EXPECT_EQ(mended.stats.rasterised, 2);
    EXPECT_EQ(mended.px, cold.px);
    EXPECT_EQ(draw(true).stats.loadedFromCache, 2) << "the rebuilt files are good again";
}

TEST_F(RasterTest, AFirstFrameMadeByWorkersIsTheSameFrame) {
    auto* label = e.scene().create("label")->add<eng::TextLabel>();
    label->text = "1000";
    label->fontSize = 30;
    const Frame plain = draw(false, false, true);
    ASSERT_EQ(plain.stats.rasterised, 2);

    // No cache: the workers rasterise what the dry run found.
    Frame cold = draw(false, true, true);
    EXPECT_EQ(cold.px, plain.px);
    EXPECT_EQ(cold.stats.rasterised, 2);
    // Cache, no list yet; then read ahead from the list that launch left.
    Frame first = draw(true, true, true);
    EXPECT_EQ(first.px, plain.px);
    ASSERT_TRUE(fs::exists(plat::firstFrameFile((dir / "cache").string())));
    Frame warm = draw(true, true, true);
    EXPECT_EQ(warm.px, plain.px);
    EXPECT_EQ(warm.stats.rasterised, 0);
    EXPECT_EQ(warm.stats.loadedFromCache, 2);
    EXPECT_EQ(warm.stats.textRendered, 0) << "the first frame's text is kept too";

    // A changed picture read ahead under its old content is not drawn.
    std::ofstream(dir / "sprites" / "layer.svg")
        << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">)x"
        << R"x(<circle cx="360" cy="300" r="120" fill="#ff0000"/></svg>)x";
    label->text = "1001";
    Frame changed = draw(true, true, true);
    EXPECT_EQ(changed.stats.rasterised, 1);
    EXPECT_EQ(changed.stats.textRendered, 1);
    EXPECT_EQ(changed.px, draw(false, false, true).px);
    // The text the first frame no longer shows is not kept.
    int texts = 0;
    for (auto& f : fs::directory_iterator(dir / "cache")) texts += f.path().filename().string()[0] == 't';
    EXPECT_EQ(texts, 1);
}

TEST(FirstFrameList, OnlyWellFormedLinesAreRead) {
    const fs::path dir = fs::temp_directory_path() / ("cumulo_list_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(plat::firstFrameFile(dir.string())) << "s 1 720 1280 sky_day\n"
                                                         "t 00000000000000ff\n"
                                                         "s 0 64 64 ../../etc/passwd\n"  // not a picture id
                                                         "s 0 64 64 a/b\n"
                                                         "s 0 -3 64 cloud\n"
                                                         "s 0 64 99999 cloud\n"
                                                         "s 0 64\n"
                                                         "t 12\n"
                                                         "t 00000000000000FG\n"
                                                         "x 1 2 3 4\n"
                                                         "\n"
                                                         "s 0 90 90 icon-play_2\n";
    auto items = plat::readFirstFrame(dir.string());
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, "sky_day");
    EXPECT_TRUE(items[0].trim);
    EXPECT_EQ(items[0].w, 720);
    EXPECT_TRUE(items[1].text);
    EXPECT_EQ(items[1].hash, 0xffu);
    EXPECT_EQ(items[2].id, "icon-play_2");
    // What is written reads back the same.
    plat::writeFirstFrame(dir.string(), items);
    auto again = plat::readFirstFrame(dir.string());
    ASSERT_EQ(again.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(again[i].id, items[i].id);
        EXPECT_EQ(again[i].hash, items[i].hash);
        EXPECT_EQ(again[i].w, items[i].w);
    }
    fs::remove_all(dir);
}

TEST(RasterWorkers, EveryJobIsTakenOnceAndUntakenOnesAreFreed) {
    for (int threads : {0, 1, 3}) {
        plat::RasterWorkers w(threads);
        for (int i = 0; i < 20; ++i)
            w.add("k" + std::to_string(i), [i] {
                plat::Raster r;
                r.s = SDL_CreateRGBSurfaceWithFormat(0, i + 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
                return r;
            });
        w.add("k3", [] { return plat::Raster{}; });  // the first job under a key stays
        plat::Raster r;
        ASSERT_TRUE(w.take("k3", r));
        ASSERT_NE(r.s, nullptr);
        EXPECT_EQ(r.s->w, 4);
        r.release();
        EXPECT_FALSE(w.take("k3", r)) << "taken already";
        EXPECT_FALSE(w.take("nothing", r));
        ASSERT_TRUE(w.take("k19", r));
        EXPECT_EQ(r.s->w, 20);
        w.dispose(r);
        w.clear();
        EXPECT_FALSE(w.has("k5"));
        // The rest go with the workers (the sanitizer build checks for leaks).
        w.add("late", [] {
            plat::Raster x;
            x.s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
            return x;
        });
    }
}

TEST_F(RasterTest, BetweenRunsAPictureOutOfSightGoesAndComesBackFromTheCache) {
    Screen screen(e);
    {
        plat::SceneRenderer sr(screen.r);
        sr.setRasterCacheDir((dir / "cache").string());
        sr.draw(e);
        sr.writeHeldRasters();
        const std::size_t both = sr.stats().cachedBytes;
        eng::GameObject* layer = e.scene().find("layer");
        ASSERT_NE(layer, nullptr);
        layer->setActive(false);
        for (int i = 0; i < 200; ++i) sr.draw(e);
        EXPECT_LT(sr.stats().cachedBytes, both) << "the hidden layer's raster is let go";
        // During a run nothing goes: it would have to be read back mid-play.
        layer->setActive(true);
        sr.draw(e);
        EXPECT_EQ(sr.stats().loadedFromCache, 1);
        sr.holdRasters(true);
        layer->setActive(false);
        for (int i = 0; i < 200; ++i) sr.draw(e);
        EXPECT_EQ(sr.stats().cachedBytes, both);
        EXPECT_EQ(sr.stats().rasterised, 2);
    }
}

TEST_F(RasterTest, AChangedPictureIsNotTakenFromTheCache) {
    draw(true);
    std::ofstream(dir / "sprites" / "layer.svg")
        << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="720" height="1280">)x"
        << R"x(<circle cx="360" cy="300" r="120" fill="#ff0000"/></svg>)x";
    Frame f = draw(true);
    EXPECT_EQ(f.stats.rasterised, 1);
    EXPECT_EQ(f.stats.loadedFromCache, 1);
}

TEST_F(RasterTest, DuringARunANewSizeIsStretchedFromAnotherAndMadeAfterIt) {
    Screen screen(e);
    {
        plat::SceneRenderer sr(screen.r);
        sr.setRasterCacheDir((dir / "cache").string());
        sr.planPrewarm(e);
        while (sr.prewarm(1000)) {
        }
        int ahead = sr.stats().rasterised;
        EXPECT_GE(ahead, 2);
        sr.draw(e);
        EXPECT_EQ(sr.stats().rasterised, ahead) << "what the scene shows was made ahead";

        sr.holdRasters(true);
        e.scene().find("layer")->setLocalScale({1.3f, 1.3f});  // a size not made yet
        sr.draw(e);
        EXPECT_EQ(sr.stats().rasterised, ahead);
        EXPECT_GT(sr.stats().stretchedInstead, 0);

        sr.holdRasters(false);
        while (sr.prewarm(1000)) {
        }
        EXPECT_EQ(sr.stats().rasterised, ahead + 1) << "the wanted size, once the run is over";
        int stretched = sr.stats().stretchedInstead;
        sr.holdRasters(true);
        sr.draw(e);
        EXPECT_EQ(sr.stats().stretchedInstead, stretched);
    }
}

TEST(RasterPicture, OneRasterGivesWhatAFitThenACoverRasterGave) {
    // The size that fits is computed from the picture's own width and height;
    // the result must be the very raster the two-step way made.
    auto raster = [](const std::string& svg, int w, int h) {
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
        return s;
    };
    const std::pair<int, int> sizes[] = {{64, 64}, {171, 103}, {44, 76}, {90, 30}, {13, 200}, {200, 90}};
    int checked = 0;
    for (auto& f : fs::directory_iterator(fs::path(CUMULO_TEST_ASSETS) / "sprites")) {
        std::ifstream in(f.path(), std::ios::binary);
        std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto [pw, ph] : sizes) {
            SDL_Surface* s = raster(svg, pw, ph);
            ASSERT_NE(s, nullptr) << f.path();
            float fx = static_cast<float>(pw) / static_cast<float>(s->w);
            float fy = static_cast<float>(ph) / static_cast<float>(s->h);
            float cover = std::min(std::max(fx, fy), 4.f);
            if (cover > 1.1f && pw * cover <= 4096 && ph * cover <= 4096) {
                SDL_FreeSurface(s);
                s = raster(svg, static_cast<int>(std::ceil(pw * cover)),
                           static_cast<int>(std::ceil(ph * cover)));
            }
            SDL_Surface* want = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            SDL_Surface* got = plat::rasterPicture(svg, pw, ph);
            ASSERT_NE(got, nullptr);
            ASSERT_EQ(got->w, want->w) << f.path() << " at " << pw << "x" << ph;
            ASSERT_EQ(got->h, want->h) << f.path() << " at " << pw << "x" << ph;
            for (int y = 0; y < got->h; ++y)
                ASSERT_EQ(std::memcmp(static_cast<Uint8*>(got->pixels) + y * got->pitch,
                                      static_cast<Uint8*>(want->pixels) + y * want->pitch, got->w * 4),
                          0)
                    << f.path() << " row " << y;
            SDL_FreeSurface(got);
            SDL_FreeSurface(want);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

// ---- a cache folder someone else has written to ----------------------------
// Whatever is found in the cache folder may have been put there to hurt: it
// is never waited on, never followed, never trusted beyond what it can cost.

std::vector<fs::path> rasterFiles(const fs::path& cache) {
    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(cache))
        if (f.path().extension() == ".raster") files.push_back(f.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::int32_t headerField(const fs::path& file, int at) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(at);
    std::int32_t v = 0;
    in.read(reinterpret_cast<char*>(&v), sizeof v);
    return v;
}

void setHeaderField(const fs::path& file, int at, std::int32_t v) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(at);
    io.write(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// If this hangs, a FIFO is being waited on: the test's CTest timeout ends it.
TEST_F(RasterTest, WhatIsNotARegularFileInTheCacheIsRefusedWithoutWaiting) {
    const fs::path cache = dir / "cache";
    const Frame cold = draw(true, true);
    ASSERT_EQ(rasterFiles(cache).size(), 2u);
    // A good raster elsewhere that a link would lead to.
    const fs::path outside = dir / "outside.raster";
    fs::copy_file(rasterFiles(cache)[0], outside);
    const std::string outsideBytes = contents(outside);
    enum Kind { Fifo, Link, Folder };
    for (Kind kind : {Fifo, Link, Folder}) {
        SCOPED_TRACE(kind);
        draw(true, true);  // a good cache and list again
        std::vector<fs::path> files = rasterFiles(cache);
        files.push_back(plat::firstFrameFile(cache.string()));
        for (const fs::path& f : files) {
            fs::remove(f);
            if (kind == Fifo) {
                ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0);
            } else if (kind == Link) {
                fs::create_symlink(outside, f);
            } else {
                fs::create_directory(f);
            }
        }
        const Frame f = draw(true, true);
        EXPECT_EQ(f.px, cold.px);
        EXPECT_EQ(f.stats.loadedFromCache, 0);
        EXPECT_EQ(f.stats.rasterised, 2);
        if (kind != Folder) {
            // The names are ours again: regular files, read back next time.
            for (const fs::path& r : rasterFiles(cache)) EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(r)));
            EXPECT_EQ(draw(true, true).stats.loadedFromCache, 2);
        }
        for (auto& e : fs::directory_iterator(cache)) fs::remove_all(e.path());
    }
    EXPECT_EQ(contents(outside), outsideBytes);
}

TEST_F(RasterTest, ATemporaryFileIsNeverWrittenThroughWhatIsAtItsName) {
    const fs::path cache = dir / "cache";
    const Frame cold = draw(true);
    std::vector<fs::path> temps;
    for (const fs::path& f : rasterFiles(cache)) temps.push_back(f.string() + ".tmp");
    temps.push_back(plat::firstFrameFile(cache.string()) + ".tmp");
    const fs::path victim = dir / "precious.txt";
    enum Kind { LinkToFile, DanglingLink, Fifo, StaleFile };
    for (Kind kind : {LinkToFile, DanglingLink, Fifo, StaleFile}) {
        SCOPED_TRACE(kind);
        for (auto& e : fs::directory_iterator(cache)) fs::remove_all(e.path());
        std::ofstream(victim) << "coins 1200\n";
        fs::remove(dir / "nowhere");
        for (const fs::path& t : temps) {
            if (kind == LinkToFile) fs::create_symlink(victim, t);
            if (kind == DanglingLink) fs::create_symlink(dir / "nowhere", t);
            if (kind == Fifo) {
                ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0);
            }
            if (kind == StaleFile) std::ofstream(t) << "half a raster";
        }
        draw(true, true);  // writes both rasters and the list
        EXPECT_EQ(contents(victim), "coins 1200\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "nowhere")));
        for (const fs::path& t : temps) EXPECT_FALSE(fs::exists(fs::symlink_status(t))) << t;
        const Frame warm = draw(true, true);
        EXPECT_EQ(warm.stats.loadedFromCache, 2) << "written all the same";
        EXPECT_EQ(warm.px, cold.px);
    }
}

TEST_F(RasterTest, AChangedHeaderIsCaughtAndTheRasterMadeAgain) {
    const fs::path cache = dir / "cache";
    const Frame cold = draw(true);
    // The layer's file: a see-through picture trimmed to its disc.
    fs::path layer;
    for (const fs::path& f : rasterFiles(cache))
        if (headerField(f, 56) == 1) layer = f;
    ASSERT_FALSE(layer.empty());
    const std::string good = contents(layer);
    struct Field {
        const char* name;
        int at;
        std::int32_t delta;
    };
    const Field fields[] = {{"w", 28, -1},   {"h", 32, -1},    {"fullW", 36, 1},  {"fullH", 40, -1},
                            {"offX", 44, 1}, {"offY", 48, -2}, {"opaque", 52, 1}, {"trimmed", 56, -1}};
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        std::ofstream(layer, std::ios::binary | std::ios::trunc) << good;
        setHeaderField(layer, field.at, headerField(layer, field.at) + field.delta);
        const Frame f = draw(true);
        EXPECT_EQ(f.stats.rasterised, 1);
        EXPECT_EQ(f.px, cold.px);
        EXPECT_EQ(contents(layer), good) << "rebuilt";
    }
}

TEST(RasterFile, AHeaderThatDoesNotFitTheAskIsRefusedEvenWithItsSumRight) {
    const fs::path dir = fs::temp_directory_path() / ("cumulo_rfile_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "x.raster").string();
    struct Case {
        int w, h;  // of the raster written
        int askW, askH;
        bool read;
    };
    // The rasteriser covers an ask at most four times over.
    const Case cases[] = {{64, 64, 64, 64, true},    {256, 100, 64, 64, true},
                          {270, 64, 64, 64, false},  {64, 300, 64, 64, false},
                          {2048, 16, 16, 16, false}, {30, 20, plat::kTextAsk, plat::kTextAsk, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        plat::Raster r;
        r.s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(r.s, nullptr);
        SDL_FillRect(r.s, nullptr, 0x80402010u);
        plat::writeRasterFile(file, 7, c.askW, c.askH, false, r);
        r.release();
        plat::Raster back;
        EXPECT_EQ(plat::readRasterFile(file, 7, c.askW, c.askH, false, back), c.read);
        EXPECT_EQ(fs::exists(file), c.read) << "a refused file goes";
        back.release();
        fs::remove(file);
    }
    fs::remove_all(dir);
}

TEST(FirstFrameList, WhatTheListCostsIsBoundedByTheWindow) {
    const fs::path dir = fs::temp_directory_path() / ("cumulo_budget_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites");
    const std::string cache = dir.string();
    const auto budget = plat::FirstFrameBudget::forScreen(180, 320, 1);
    // A text raster wider than any the window draws, with a good sum.
    plat::Raster wide;
    wide.s = SDL_CreateRGBSurfaceWithFormat(0, budget.maxSide + 1, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    plat::writeRasterFile(plat::textCacheFile(cache, 0xabc), 0xabc, plat::kTextAsk, plat::kTextAsk, false, wide);
    wide.release();
    {
        // The window's own first frame (a sky of 187 x 333), then what no
        // window of this size asks for: a picture past the largest side and
        // many that together are far more than the screen holds.
        std::ofstream list(plat::firstFrameFile(cache));
        list << "s 1 187 333 sky\n"
             << "t 0000000000000abc\n"
             << "s 0 " << budget.maxSide + 1 << " 64 huge\n"
             << "s 0 4096 4096 huge\n";
        for (int i = 0; i < 300; ++i) list << "s 0 600 600 big_" << i << "\n";
    }
    ASSERT_EQ(plat::readFirstFrame(cache).size(), 304u);
    plat::RasterWorkers w(1);
    plat::prefetchFirstFrame(w, cache, (dir / "sprites").string(), budget);
    EXPECT_TRUE(w.has(plat::RasterWorkers::spriteKey("sky", 187, 333, true)));
    EXPECT_FALSE(w.has(plat::RasterWorkers::spriteKey("huge", budget.maxSide + 1, 64, false)));
    EXPECT_FALSE(w.has(plat::RasterWorkers::spriteKey("huge", 4096, 4096, false)));
    std::uint64_t pixels = 187 * 333;
    for (int i = 0; i < 300; ++i)
        if (w.has(plat::RasterWorkers::spriteKey("big_" + std::to_string(i), 600, 600, false)))
            pixels += 600 * 600;
    EXPECT_LE(pixels, budget.maxPixels);
    plat::Raster r;
    ASSERT_TRUE(w.take(plat::RasterWorkers::textKey(0xabc), r));
    EXPECT_EQ(r.s, nullptr) << "too wide for this window: not read ahead";
    EXPECT_TRUE(fs::exists(plat::textCacheFile(cache, 0xabc))) << "nor removed: it is not broken";
    w.clear();
    // And no more than so many lines are read ahead at all.
    {
        std::ofstream list(plat::firstFrameFile(cache));
        char hex[20];
        for (int i = 0; i < 600; ++i) {
            std::snprintf(hex, sizeof hex, "%016x", i + 1);
            list << "t " << hex << "\n";
        }
    }
    plat::prefetchFirstFrame(w, cache, (dir / "sprites").string(), budget);
    std::size_t jobs = 0;
    for (int i = 0; i < 600; ++i) jobs += w.has(plat::RasterWorkers::textKey(std::uint64_t(i + 1)));
    EXPECT_LE(jobs, budget.maxItems);
    w.clear();
    fs::remove_all(dir);
}

}  // namespace
