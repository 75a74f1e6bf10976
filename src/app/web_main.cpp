// The browser host: the page's frame callback pumps the page's events, ticks
// the session and draws; the session's console is reachable from the page as
// window.cumulo.command(line), with one host command of its own (where).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/session.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/run/menu_perder.h"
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

// WebGL can be missing (a blocklisted GPU, switched off by the user).
EM_JS(int, cumulo_js_has_webgl, (), {
    try {
        var c = document.createElement("canvas");
        return (c.getContext("webgl2") || c.getContext("webgl")) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// Where the canvas starts on the page, in CSS pixels (a safe area moves it).
EM_JS(double, cumulo_js_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, cumulo_js_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });
EM_JS(char*, cumulo_js_page_title, (), {
    var t = document.title || "Cumulo";
    var n = lengthBytesUTF8(t) + 1;
    var p = _malloc(n);
    stringToUTF8(t, p, n);
    return p;
});
// clang-format on

namespace {

struct WebGame {
    plat::WebPlatform platform;
    app::Session session{platform};
    std::unique_ptr<plat::SceneRenderer> scene;
    std::unique_ptr<plat::Mixer> mixer;
    app::Console* console = nullptr;
    std::ostringstream out;
    std::string answer;  // the last command's answer, alive until the next
    // The loop only draws; the console alone advances the game (scripts that
    // must match the headless game step for step).
    bool consoleDriven = false;
    double last = 0;
    double firstStep = app::Session::kStep;  // the first step and frame come at once
    int frames = 0;
    bool drawn = false;
    bool soundWanted = false;  // the page has had its first touch or key
};

WebGame* game = nullptr;

void draw(WebGame& g) {
    eng::Engine& e = g.session.engine();
    // No rasterising during a run: what it can show is made ahead, between runs.
    bool playing = cumulo::game().partidaActual.jugando;
    plat::drawFrame(*g.scene, g.platform.window(), e, playing);
    g.drawn = true;
    ++g.frames;
    if (g.frames == 1) g.scene->planPrewarm(e);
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
        g.session.holdClock();
        return;
    }
    int steps = 0;
    if (g.consoleDriven) {
        g.platform.window().pumpEvents();
    } else {
        // The engine pumps the page's events as it reads each step's input.
        steps = g.session.tick(now - g.last + g.firstStep);
        g.firstStep = 0;
    }
    g.last = now;
    if (steps > 0 || !g.drawn || g.consoleDriven) {
        draw(g);
        cumulo_js_frame_drawn(g.frames, emscripten_get_now() - start);
    }
    if (!g.mixer && g.frames >= 1 && g.soundWanted) {
        // After the first frame is on screen and the player's first touch:
        // the browser keeps sound silent until then, and opening the device
        // and making the menu's music is the longest work of the start.
        g.mixer = app::makeMixer();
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
    if (g.mixer) g.mixer->sync(g.session.engine());
    return g.answer.c_str();
}

// The page's visibility changed: SDL has queued the window event; acting on
// it now pauses a live run at once, not when the tab shows again (a hidden
// tab gets no frames).
EMSCRIPTEN_KEEPALIVE void cumulo_pump() {
    if (game) game->platform.window().pumpEvents();
}

// The player's first touch or key: the page may make sound from now on.
EMSCRIPTEN_KEEPALIVE void cumulo_sound_allowed() {
    if (game) game->soundWanted = true;
}

// The page is being hidden, frozen or closed: what the player has earned is
// saved now (a hidden page may never run again).
EMSCRIPTEN_KEEPALIVE void cumulo_page_hidden() {
    if (game) cumulo::bankRunCoins();
}

// A card of the page covers the game (a phone held sideways, the game taken
// over by another tab) or uncovers it: a live run pauses as when the window
// loses its focus, and stays paused for the player to resume.
EMSCRIPTEN_KEEPALIVE void cumulo_cover(int covered) {
    if (game) app::windowFocusChanged(covered == 0);
}

// One text of the game's language record (the page's own cards use them), or
// "" for a key it does not have.
EMSCRIPTEN_KEEPALIVE const char* cumulo_text(const char* key) {
    if (!game || !key || !cumulo::GameState::current()) return "";
    const auto& idioma = cumulo::game().config.idioma;
    const std::string* t = idioma ? idioma->find(key) : nullptr;
    return t ? t->c_str() : "";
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

    game = new WebGame;
    WebGame& g = *game;
    eng::Engine& engine = g.session.engine();
    g.consoleDriven = consoleDriven;
    g.platform.android = opts->android;
    std::string err;
    plat::WindowOptions wo;
    // WebGL: the browser composes the canvas anyway; drawing through it is the cheap path.
    wo.renderDriver = "";
    // SDL sets the page's title to the window's: the page's own says more.
    char* title = cumulo_js_page_title();
    wo.title = title;
    std::free(title);
    if (!cumulo_js_has_webgl()) {
        // SDL's software path draws its surface at the window's CSS size, so
        // the canvas keeps that size (the browser scales it up); a canvas at
        // the device's pixel ratio would show the game in its top-left corner.
        wo.renderDriver = "software";
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    }
    wo.vsync = true;
    // The canvas follows the page's size (CSS); SDL keeps it at the pixel ratio the page
    // asks for (the device's, or less when it cannot keep up: library.js).
    // Keys are read from the whole page (SDL's default): the game is the page.
    if (!g.platform.window().open(wo, engine.screenWidth, engine.screenHeight, &err)) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    g.scene = std::make_unique<plat::SceneRenderer>(g.platform.window().renderer());
    if (!g.scene->init(&err)) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    app::SessionSetup setup = app::playerSetup(*opts, g.platform.deviceLanguage());
    setup.assets = "/assets";
    setup.dataDir = plat::WebPlatform::kDataDir;
    // ?now=...: as --now on the command line.
    if (!app::clockStartingAt(opts->now, engine, setup.clock, err)) {
        std::cerr << err << "\n";
        return 2;
    }
    cumulo::setFileReplacedHook(&plat::flushStorage);
    g.platform.language = setup.language;
    g.platform.dataDirectory = plat::WebPlatform::kDataDir;
    g.session.start(setup);
    // A replay being watched goes on: it is not the player's run.
    g.platform.window().onFocusLost = [] { app::windowFocusChanged(false); };
    g.platform.window().onFocusGained = [] { app::windowFocusChanged(true); };
    g.session.addAfterStep([&g] {
        if (g.mixer) g.mixer->sync(g.session.engine());
    });

    g.console = &g.session.openConsole(g.platform, g.out);
    // Where a control is on the page, in CSS pixels from the page's top
    // left, and its size: what a test needs to touch it with real touch events.
    g.console->add("where", [&g](const app::Console::Args& a) {
        if (a.size() != 1) throw app::ScriptError{2, "usage: where NAME"};
        eng::Engine& e = g.session.engine();
        eng::GameObject* o = e.scene().findAnyByName(a[0]);
        if (!o || !o->get<eng::Control>()) throw app::ScriptError{2, "no control named '" + a[0] + "'"};
        eng::Vec3 pos = o->position();
        eng::Vec2 px = e.referenceToScreen({pos.x, pos.y});
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(g.platform.window().renderer(), &ow, &oh);
        plat::Letterbox lb = plat::fitLetterbox(ow, oh, e.screenWidth, e.screenHeight);
        // Output pixels per CSS pixel: the pixel ratio with WebGL, 1 on the software path.
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH);
        double ratio = cssW > 0 && ow > 0 ? ow / cssW : emscripten_get_device_pixel_ratio();
        g.out << app::json{{"x", cumulo_js_canvas_left() + (lb.x + px.x * lb.scale) / ratio},
                           {"y", cumulo_js_canvas_top() + (lb.y + px.y * lb.scale) / ratio},
                           {"w", o->get<eng::Control>()->size.x * e.screenWidth / eng::Engine::kRefWidth *
                                     lb.scale / ratio},
                           {"h", o->get<eng::Control>()->size.y * e.screenHeight / eng::Engine::kRefHeight *
                                     lb.scale / ratio},
                           {"active", o->activeInHierarchy()}}
                     .dump()
              << "\n";
    });

    g.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
