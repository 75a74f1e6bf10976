// The browser build's entry: the same start-up as the other builds, a main
// loop on the browser's frame callback with fixed 60 steps a second, and the
// console reachable from the page as window.cumulo.command(line).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ads_state.h"
#include "app/commands.h"
#include "app/console.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/session.h"
#include "app/state.h"
#include "content/audio/mix_table.h"
#include "content/audio/synth.h"
#include "engine/datetime.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "game/menus/pausa.h"
#include "game/replay/recording_platform.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"
#include "game/save/file_io.h"
#include "platform/render/letterbox.h"
#include "platform/render/scene_renderer.h"
#include "platform/sdl/mixer.h"
#include "platform/web/web_platform.h"

// clang-format off
EM_JS(void, cumulo_js_frame_drawn, (int frame, double workMs), {
    if (window.cumulo && window.cumulo.frameDrawn) window.cumulo.frameDrawn(frame, workMs);
});
// clang-format on

namespace {

struct WebGame {
    eng::Engine engine;
    plat::WebPlatform platform;
    // What the engine sees: the page, with every frame's input passing the replay recorder.
    cumulo::RecordingPlatform grabadora{platform};
    std::unique_ptr<plat::SceneRenderer> scene;
    std::unique_ptr<plat::Mixer> mixer;
    std::unique_ptr<app::StateView> view;
    std::unique_ptr<app::Console> console;
    std::ostringstream out;
    std::string answer;  // the last command's answer, alive until the next
    // The loop only draws; the console alone advances the game (scripts that
    // must match the headless game step for step).
    bool consoleDriven = false;
    double last = 0;
    double acc = 0;
    int frames = 0;
    bool drawn = false;
};

WebGame* game = nullptr;
constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxCatchUp = 4;

void draw(WebGame& g) {
    SDL_Renderer* r = g.platform.window().renderer();
    g.scene->setPixelScale(g.platform.window().pixelScale());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    plat::Letterbox lb = plat::fitLetterbox(ow, oh, g.engine.screenWidth, g.engine.screenHeight);
    if (lb.x >= 0.5f || lb.y >= 0.5f) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    // No rasterising during a run: what it can show is made ahead, between runs.
    bool playing = cumulo::PartidaActual::jugando;
    g.scene->holdRasters(playing);
    g.scene->draw(g.engine);
    SDL_RenderPresent(r);
    g.drawn = true;
    ++g.frames;
    if (g.frames == 1) g.scene->planPrewarm(g.engine);
    if (!playing && g.scene->prewarmLeft() > 0) g.scene->prewarm(4.0);
}

void frame() {
    WebGame& g = *game;
    double start = emscripten_get_now();
    double now = start / 1000.0;
    if (g.platform.window().minimized()) {
        // A hidden tab: the run is paused (a lost focus); nothing to catch up on.
        g.platform.window().pumpEvents();
        g.last = now;
        g.acc = 0;
        return;
    }
    int steps = 0;
    if (g.consoleDriven) {
        g.platform.window().pumpEvents();
    } else {
        g.acc += now - g.last;
        while (g.acc >= kStep && steps < kMaxCatchUp) {
            g.engine.step(static_cast<float>(kStep));
            if (g.mixer) g.mixer->sync(g.engine);
            g.acc -= kStep;
            ++steps;
        }
        // A long stall (a background tab the browser throttled) is dropped, not replayed.
        if (steps == kMaxCatchUp && g.acc > kStep) g.acc = 0;
    }
    g.last = now;
    if (steps > 0 || !g.drawn || g.consoleDriven) {
        draw(g);
        cumulo_js_frame_drawn(g.frames, emscripten_get_now() - start);
    }
    if (!g.mixer && g.frames >= 1) {
        // After the first frame is on screen: the page must not wait for sound.
        // The browser keeps it silent until the first touch (the page resumes it then).
        g.mixer = std::make_unique<plat::Mixer>(
            [](const std::string& id) {
                if (!cumulo::synth::hasClip(id)) return plat::ClipData{};
                auto c = cumulo::synth::render(id);
                return plat::ClipData{std::move(c.samples), c.sampleRate, c.channels};
            },
            cumulo::content::mixSettings());
        // No worker threads here: the device opens at once, clips render when first played.
        g.mixer->open();
    }
}

// Options from the page's address (?seed=7&lang=es...), checked by the same parser as the command line.
std::vector<std::string> pageArguments(int argc, char** argv, bool& consoleDriven) {
    std::vector<std::string> out{"cumulo"};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--console-driven") == 0)
            consoleDriven = true;
        else
            out.emplace_back(argv[i]);
    }
    return out;
}

}  // namespace

extern "C" {

// One console line; the answer is what the headless console prints, or
// "error: ..." for a line it would stop at.
EMSCRIPTEN_KEEPALIVE const char* cumulo_command(const char* line) {
    if (!game || !game->console) return "error: the game has not started";
    WebGame& g = *game;
    g.out.str({});
    g.out.clear();
    g.platform.scripted = true;
    try {
        g.console->runLine(line ? line : "");
        // A live page keeps its input; queued console input is finished first.
        while (!g.consoleDriven && g.platform.hasPending()) g.console->frames(1);
        g.answer = g.out.str();
    } catch (const app::ScriptError& e) {
        g.answer = "error: " + e.message + "\n";
    }
    g.platform.scripted = false;
    if (g.mixer) g.mixer->sync(g.engine);
    return g.answer.c_str();
}

// The page's visibility changed: SDL has queued the window event; acting on
// it now pauses a live run at once, not when the tab shows again (a hidden
// tab gets no frames).
EMSCRIPTEN_KEEPALIVE void cumulo_pump() {
    if (game) game->platform.window().pumpEvents();
}

// The phone's back gesture or button (the page turns it into this): the game's back key.
EMSCRIPTEN_KEEPALIVE void cumulo_back() {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_AC_BACK;
    ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    ev.key.state = SDL_PRESSED;
    SDL_PushEvent(&ev);
    ev.type = SDL_KEYUP;
    ev.key.state = SDL_RELEASED;
    SDL_PushEvent(&ev);
}
}

int main(int argc, char** argv) {
    bool consoleDriven = false;
    std::vector<std::string> args = pageArguments(argc, argv, consoleDriven);
    std::vector<char*> argp;
    for (auto& a : args) argp.push_back(a.data());
    std::string error;
    auto opts = app::parseOptions(static_cast<int>(argp.size()), argp.data(), error);
    if (!opts) {
        std::cerr << error << "\n";
        return 2;
    }
    eng::Resources::setRoots({"/assets"});
    eng::Random::seed(opts->seedGiven ? opts->seed : static_cast<std::uint64_t>(std::time(nullptr)));
    eng::Log::setEcho([](const std::string& l) { std::cerr << l << '\n'; });

    game = new WebGame;
    WebGame& g = *game;
    g.consoleDriven = consoleDriven;
    g.platform.android = opts->android;
    std::string err;
    plat::WindowOptions wo;
    // WebGL: the browser composes the canvas anyway; drawing through it is the cheap path.
    wo.renderDriver = "";
    wo.vsync = true;
    // The canvas follows the page's size (CSS); SDL keeps it at devicePixelRatio.
    // Keys are read from the whole page (SDL's default): the game is the page.
    if (!g.platform.window().open(wo, g.engine.screenWidth, g.engine.screenHeight, &err)) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    g.engine.setPlatform(&g.grabadora);
    // The step the loop takes (1/60 through a float, as the window's).
    cumulo::replayState().recorder.setStep(static_cast<double>(static_cast<float>(kStep)));
    g.scene = std::make_unique<plat::SceneRenderer>(g.platform.window().renderer());
    if (!g.scene->init(&err)) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    app::SessionSetup setup;
    setup.assets = "/assets";
    setup.dataDir = plat::WebPlatform::kDataDir;
    setup.ads = opts->ads;
    setup.seed = opts->seedGiven ? opts->seed : static_cast<std::uint64_t>(std::time(nullptr));
    setup.logEcho = [](const std::string& l) { std::cerr << l << '\n'; };
    if (!opts->now.empty()) {
        // ?now=...: the local clock starts there and runs with the game's real time, as headless.
        auto start = eng::DateTime::parseLocal(opts->now);
        auto ticks = start ? start->toUnixTicks() : std::nullopt;
        if (!ticks) {
            std::cerr << "cumulo: now needs YYYY-MM-DDTHH:MM:SS, not '" << opts->now << "'\n";
            return 2;
        }
        std::int64_t startUnix = *ticks;
        eng::Engine* e = &g.engine;
        setup.clock = [startUnix, e] { return startUnix + static_cast<std::int64_t>(e->time().realtime * 1e7); };
    }
    cumulo::setFileReplacedHook(&plat::flushStorage);
    std::string language = opts->lang.empty() ? g.platform.deviceLanguage() : opts->lang;
    g.platform.language = language;
    g.platform.dataDirectory = plat::WebPlatform::kDataDir;
    setup.language = language;
    app::startSession(g.engine, setup);
    // A replay being watched goes on: it is not the player's run.
    g.platform.window().onFocusLost = [] { app::windowFocusChanged(false); };
    g.platform.window().onFocusGained = [] { app::windowFocusChanged(true); };

    g.view = std::make_unique<app::StateView>(g.engine);
    app::addCoreState(*g.view, g.engine);
    app::addAudioState(*g.view, g.engine);
    app::addAdsState(*g.view, g.engine, g.platform);
    plat::WebPlatform* p = &g.platform;
    g.view->addSection("platform", [p] {
        return app::json{{"screenKeptOn", p->screenKeptOn},
                         {"quitRequested", p->quitRequested},
                         {"android", p->android},
                         {"language", p->language}};
    });
    g.console = std::make_unique<app::Console>(g.engine, g.platform, *g.view, g.out, kStep);
    app::addSaveCommands(*g.console);
    app::addRunCommands(*g.console);
    app::addMenuCommands(*g.console);
    app::addScreenshotCommand(*g.console);
    app::addSoakCommands(*g.console);
    app::addAudioCommands(*g.console);
    app::addReplayCommands(*g.console, *g.view);
    // Where a control is on the page, in CSS pixels from the canvas's top
    // left: what a test needs to touch it with real touch events.
    g.console->add("where", [&g](const app::Console::Args& a) {
        if (a.size() != 1) throw app::ScriptError{2, "usage: where NAME"};
        eng::GameObject* o = g.engine.scene().findAnyByName(a[0]);
        if (!o || !o->get<eng::Control>()) throw app::ScriptError{2, "no control named '" + a[0] + "'"};
        eng::Vec3 pos = o->position();
        eng::Vec2 px = g.engine.referenceToScreen({pos.x, pos.y});
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(g.platform.window().renderer(), &ow, &oh);
        plat::Letterbox lb = plat::fitLetterbox(ow, oh, g.engine.screenWidth, g.engine.screenHeight);
        double dpr = emscripten_get_device_pixel_ratio();
        g.out << app::json{{"x", (lb.x + px.x * lb.scale) / dpr},
                           {"y", (lb.y + px.y * lb.scale) / dpr},
                           {"active", o->activeInHierarchy()}}
                     .dump()
              << "\n";
    });

    g.last = emscripten_get_now() / 1000.0;
    g.acc = kStep;  // the first step and frame come at once
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
