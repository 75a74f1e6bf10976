// Drawing cost of a busy game screen with the software renderer, plus a
// window mode for start-up time and memory:
//   render_bench                       Google Benchmark runs (no display needed):
//                                      whole frames, and the draw list alone
//   render_bench --screenshot F.png    the benchmark scene as a picture
//   render_bench --window [FRAMES]     opens the real window (xvfb-run works),
//                                      prints time to first frame and CPU per frame
//   render_bench --game                the game's own menu and a busy run: the cost
//                                      of a frame through the scene renderer and of
//                                      the same draw list through bare SDL calls,
//                                      their ratio, and rasterisations once the run
//                                      has started
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/commands.h"
#include "app/console.h"
#include "app/session.h"
#include "app/state.h"
#include "content/audio/mix_table.h"
#include "content/audio/synth.h"
#include "content/scene.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/game_state.h"
#include "game/i18n/config.h"
#include "game/run/partida_actual.h"
#include "game/save/config_estatic.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl_drawer.h"
#include "platform/render/texture_cache.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// What a run looks like at its busiest: sky, clouds, a trail of coins,
// hazards (some spinning), the player, and the in-run interface.
struct BenchScene {
    eng::Engine e;
    std::vector<eng::GameObject*> spinning;
    eng::TextLabel* counter = nullptr;
    eng::GameObject* cam = nullptr;

    explicit BenchScene(int coins = 60, int hazards = 20) {
        eng::Resources::setRoots({CUMULO_SOURCE_ASSETS});
        auto& sc = e.scene();
        cam = sc.create("Camera");
        cam->add<eng::Camera>()->orthoSize = 8;
        auto sprite = [&](const char* id, float x, float y, float w, float h, int order) {
            auto* o = sc.create(id);
            o->setLocalPosition({x, y, 0});
            auto* s = o->add<eng::Sprite>();
            s->sprite = id;
            s->size = {w, h};
            s->sortingOrder = order;
            return o;
        };
        sprite("sky_day", 0, 0, 9, 16, -100)->setParent(cam, false);
        for (int i = 0; i < 8; ++i)
            sprite(i % 2 ? "cloud_1" : "cloud_3", -3.5f + static_cast<float>(i % 4) * 2.3f,
                   -7 + static_cast<float>(i) * 2.f, 3, 1.6f, -10);
        for (int i = 0; i < coins; ++i)
            sprite("coin", -3 + static_cast<float>(i % 7), -7 + static_cast<float>(i / 7) * 1.6f, 0.8f, 0.8f, 5);
        for (int i = 0; i < hazards; ++i) {
            auto* o = sprite(i % 3 ? "bad_1" : "missile", -3.5f + static_cast<float>(i % 5) * 1.7f,
                             -6 + static_cast<float>(i) * 0.7f, 1.2f, 1.2f, 8);
            if (i % 2) spinning.push_back(o);
        }
        sprite("player1", 0, -3, 1.6f, 1.6f, 10);

        auto* canvas = sc.create("Canvas");
        canvas->ui = true;
        auto ui = [&](const char* id, float x, float y, float w, float h) {
            auto* o = sc.create(id, canvas);
            o->setLocalPosition({x, y, 0});
            auto* s = o->add<eng::Sprite>();
            s->sprite = id;
            s->size = {w, h};
            return o;
        };
        ui("icon_pause", 650, 70, 90, 90)->add<eng::Control>()->size = {90, 90};
        ui("icon_coin", 60, 70, 60, 60);
        auto* lab = sc.create("ImageContador", canvas);
        lab->setLocalPosition({360, 80, 0});
        counter = lab->add<eng::TextLabel>();
        counter->text = "0 m";
        counter->fontSize = 56;
        auto* coinsLab = sc.create("Coins", canvas);
        coinsLab->setLocalPosition({200, 70, 0});
        auto* cl = coinsLab->add<eng::TextLabel>();
        cl->text = "1.250";
        cl->align = eng::TextAlign::Left;
        cl->box = {200, 60};
        auto* hint = sc.create("Hint", canvas);
        hint->setLocalPosition({360, 1100, 0});
        auto* hl = hint->add<eng::TextLabel>();
        hl->text = "¡Toca dos veces para usar el poder! ¿Listo?";
        hl->box = {600, 140};
        e.step(1.f / 60);
    }

    // One frame's worth of change: spinning hazards, a rising camera, the
    // distance counter ticking up.
    void advance(int frame) {
        for (auto* o : spinning) o->setLocalRotation(o->localRotation() + 3);
        eng::Vec3 p = cam->localPosition();
        p.y = static_cast<float>(frame % 120) * 0.02f;
        cam->setLocalPosition(p);
        counter->text = std::to_string(frame / 6) + " m";
    }
};

struct SoftwareTarget {
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ~SoftwareTarget() {
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(surf);
    }
};

void BM_DrawFrame(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SoftwareTarget t;
    plat::SceneRenderer sr(t.r);
    std::string err;
    if (!sr.init(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    int frame = 0;
    sr.draw(scene.e);  // rasterise once, as the game does on its first frame
    for (auto _ : state) {
        scene.advance(++frame);
        sr.draw(scene.e);
        SDL_RenderPresent(t.r);
    }
    state.counters["sprites"] = sr.stats().spritesDrawn;
    state.counters["cacheMB"] = static_cast<double>(sr.stats().cachedBytes) / (1 << 20);
}
BENCHMARK(BM_DrawFrame)->Args({0, 0})->Args({60, 20})->Args({300, 100})->Unit(benchmark::kMillisecond);

// The draw list alone against a warm texture cache: walking, sorting and
// placing, no pixel drawn. What is left of a frame's cost is the drawing.
void BM_BuildDrawList(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SoftwareTarget t;
    plat::TextureCache cache(t.r);
    std::string err;
    if (!cache.openFonts(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    plat::DrawListOptions o;
    std::vector<plat::DrawItem> list;
    auto build = [&] {
        cache.beginFrame();
        plat::buildDrawList(scene.e, cache, o, list);
        cache.endFrame();
    };
    int frame = 0;
    build();  // rasterise once
    for (auto _ : state) {
        scene.advance(++frame);
        build();
    }
    state.counters["items"] = static_cast<double>(list.size());
}
BENCHMARK(BM_BuildDrawList)->Args({0, 0})->Args({60, 20})->Args({300, 100})->Unit(benchmark::kMicrosecond);

void BM_Screenshot(benchmark::State& state) {
    BenchScene scene;
    std::string path = "/tmp/cumulo_bench_shot.png", err;
    for (auto _ : state)
        if (!plat::saveScreenshot(scene.e, path, &err)) state.SkipWithError(err.c_str());
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int windowMode(int frames, const std::string& driver) {
    auto t0 = std::chrono::steady_clock::now();
    BenchScene scene;
    auto lap = [&](const char* what) {
        std::fprintf(stderr, "  %-14s %.1f ms\n", what,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    lap("scene built");
    plat::SdlPlatform platform;
    plat::WindowOptions wo;
    wo.renderDriver = driver;
    std::string err;
    if (!platform.open(wo, scene.e.screenWidth, scene.e.screenHeight, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    lap("window open");
    plat::Mixer mixer(
        [](const std::string& id) {
            auto c = cumulo::synth::render(id);
            return plat::ClipData{std::move(c.samples), c.sampleRate, c.channels};
        },
        cumulo::content::mixSettings());
    mixer.openInBackground();
    mixer.preloadInBackground(cumulo::synth::clipIds());
    lap("sound open");
    double cpuAtFirst = 0;
    int frameNo = 0;
    scene.e.setPlatform(&platform);
    plat::RunOptions ro;
    ro.maxFrames = frames;
    // One step a frame: the picture, not the game's pace, is measured.
    ro.tick = [&](double) {
        scene.e.step(ro.stepSeconds);
        mixer.sync(scene.e);
        return 1;
    };
    ro.afterPresent = [&](int n) {
        frameNo = n;
        scene.advance(n);
        if (n == 1) {
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            SDL_RendererInfo info;
            SDL_GetRendererInfo(platform.renderer(), &info);
            std::printf("renderer %s, vsync %d, first frame after %.1f ms\n", info.name,
                        platform.vsync() ? 1 : 0, ms);
            cpuAtFirst = cpuSeconds();
        }
    };
    int rc = plat::runWindow(scene.e, platform, ro);
    if (frameNo > 1)
        std::printf("%d frames, %.2f ms CPU a frame after the first\n", frameNo,
                    (cpuSeconds() - cpuAtFirst) * 1000.0 / (frameNo - 1));
    return rc;
}

// The game as the headless build starts it, driven by console lines.
struct GameScene {
    cumulo::GameState gameState;  // made first, gone last
    std::string dataDir;
    plat::HeadlessPlatform platform;
    app::Session session{platform};
    eng::Engine& engine = session.engine();
    std::ostringstream out;
    app::Console* console = nullptr;

    GameScene() {
        char tmpl[] = "/tmp/cumulo-bench-XXXXXX";
        if (char* d = mkdtemp(tmpl)) dataDir = d;
        eng::Resources::setRoots({CUMULO_SOURCE_ASSETS});
        eng::Random::seed(1);
        platform.dataDirectory = dataDir;
        cumulo::game().saveLoad.setDataDir(dataDir);
        cumulo::game().deviceLanguage.set("en");
        cumulo::game().config.Load();
        cumulo::content::buildScene(engine.scene());
        console = &session.openConsole(platform, out);
    }
    ~GameScene() {
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
    void run(const std::string& line) { console->runLine(line); }
};

// Microseconds a call of f takes, the median of a few timed batches.
template <class F>
double usPerCall(F&& f, int batch = 100) {
    std::vector<double> t;
    for (int k = 0; k < 7; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) f();
        t.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                    batch);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// One frame as it stands: drawn by the scene renderer, and its recorded
// draw list issued through plain SDL calls on the same target.
void compareFrame(const char* what, eng::Engine& e, plat::SceneRenderer& sr, SoftwareTarget& t) {
    sr.draw(e);  // warm: every picture and text of this frame in the caches
    std::vector<plat::DrawCall> calls;
    sr.recordInto(&calls);
    sr.draw(e);
    sr.recordInto(nullptr);
    double game = usPerCall([&] {
        sr.draw(e);
        SDL_RenderPresent(t.r);
    });
    double bare = usPerCall([&] {
        for (auto& c : calls) plat::SdlDrawer::issue(t.r, c);
        SDL_RenderPresent(t.r);
    });
    std::printf("%-10s %3zu calls   scene renderer %7.1f us   bare SDL %7.1f us   ratio %.2f\n", what,
                calls.size(), game, bare, game / bare);
}

int gameMode() {
    GameScene g;
    SoftwareTarget t;
    plat::SceneRenderer sr(t.r);
    // A cold raster cache, as on a first launch.
    std::string cache = g.dataDir + "/rasters";
    std::filesystem::create_directories(cache);
    sr.setRasterCacheDir(cache);
    std::string err;
    if (!sr.init(&err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // Frame by frame as the window does: step, then draw.
    auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            g.run("frames 1");
            sr.draw(g.engine);
        }
    };
    try {
        play(0.1);
        g.run("tap BotonConfirmarIntro");
        play(1);
        int atMenu = sr.stats().rasterised;
        compareFrame("menu", g.engine, sr, t);
        // What the window does while the menu shows: the run's pictures ahead.
        sr.planPrewarm(g.engine);
        std::size_t planned = sr.prewarmLeft();
        while (sr.prewarm(4)) {
        }
        g.run("tap BotonJugar");
        g.run("bot on");
        sr.holdRasters(true);
        play(0.1);
        if (!cumulo::game().partidaActual.jugando) {
            std::fprintf(stderr, "the run did not start\n");
            return 1;
        }
        int atStart = sr.stats().rasterised;
        int loadsAtStart = sr.stats().loadedFromCache;
        play(45);
        compareFrame("busy run", g.engine, sr, t);
        int busy = sr.stats().spritesDrawn;
        play(45);
        std::printf(
            "rasterisations: %d for the menu's first second, %d more up to the run's start (%zu planned "
            "ahead), %d after the run started (90 s of play, %d sprites on the busy frame, %d draws "
            "stretched from another size, %d rasters read back from the cache folder, %.1f MB of "
            "rasters and texts held)\n",
            atMenu, atStart - atMenu, planned, sr.stats().rasterised - atStart, busy,
            sr.stats().stretchedInstead, sr.stats().loadedFromCache - loadsAtStart,
            static_cast<double>(sr.stats().cachedBytes) / (1 << 20));
    } catch (const app::ScriptError& e) {
        std::fprintf(stderr, "%s\n", e.message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--game") == 0) return gameMode();
    if (argc >= 2 && std::strcmp(argv[1], "--window") == 0) {
        int frames = argc >= 3 ? std::atoi(argv[2]) : 300;
        return windowMode(frames, argc >= 4 ? argv[3] : "software");
    }
    if (argc >= 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        BenchScene scene;
        std::string err;
        if (!plat::saveScreenshot(scene.e, argv[2], &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
