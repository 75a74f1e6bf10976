#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/log.h"
#include "platform/render/letterbox.h"
#include "platform/render/raster_workers.h"
#include "platform/render/scene_renderer.h"

namespace plat {

std::string languagePart(const char* locale) {
    std::string out;
    if (!locale) return out;
    for (const char* c = locale; *c && *c != '_' && *c != '-' && *c != '.' && *c != '@'; ++c)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return out;
}

bool isWebAddress(const std::string& url) {
    auto starts = [&](const char* p) {
        std::size_t n = std::char_traits<char>::length(p);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // No spaces or control characters: the address goes to another program.
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
    for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
    if (padInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::open(const WindowOptions& o, int logicalW, int logicalH, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return false;
    };
    logicalW_ = logicalW;
    logicalH_ = logicalH;
    // The game decides when the screen must stay on (keepScreenOn).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The mouse is reported as touch 0 by us; fingers are not mice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (!o.renderDriver.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, o.renderDriver.c_str());
        // Without this the software renderer still presents through OpenGL:
        // slower to start, more memory, more time per frame.
        if (o.renderDriver == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    videoInit_ = true;
    // Pads are a bonus: without the subsystem the keyboard and mouse still play.
    // Pads already plugged in arrive as "added" events, like later ones.
    padInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padInit_) eng::debugLog(std::string("no game controllers: ") + SDL_GetError());
    // With no display SDL falls back to drivers that show nothing; a player
    // would stare at a silent terminal. Say so, unless the driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string d = driver ? driver : "";
    if ((d == "offscreen" || d == "dummy" || d == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
        if (error)
            *error =
                "no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set); "
                "use --headless --script FILE to play without one";
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(1, o.width), h = std::max(1, o.height);
    // A window taller than the screen (a laptop's 768 rows) would hide the
    // counters and the bottom bar: shrink it, same shape, to the usable area
    // less a title bar.
    constexpr int kTitleBar = 40;
    SDL_Rect usable;
    if (!o.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > kTitleBar) {
        const float s = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(w),
                                  static_cast<float>(usable.h - kTitleBar) / static_cast<float>(h)});
        w = std::max(1, static_cast<int>(static_cast<float>(w) * s));
        h = std::max(1, static_cast<int>(static_cast<float>(h) * s));
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) return fail("cannot open the window");
    fullscreen_ = o.fullscreen;
    SDL_SetWindowMinimumSize(window_, 180, 320);
    Uint32 rflags = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_ && !o.renderDriver.empty()) {
        // The asked-for driver is missing: take whatever SDL has.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    }
    if (!renderer_) return fail("cannot create a renderer");
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
             std::string(info.name) != "software";
    SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
    refreshView();
    return true;
}

float SdlPlatform::pixelScale() const {
    if (!renderer_) return 1;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    float s = std::min(sx, sy);
    return s > 0 ? s : 1;
}

void SdlPlatform::refreshView() { input_.setView(logicalW_, logicalH_); }

void SdlPlatform::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    refreshView();
}

void SdlPlatform::handleEvent(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_QUIT:
            quit_ = true;
            return;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (ev.window.event != SDL_WINDOWEVENT_FOCUS_LOST) minimized_ = true;
                    releaseInput_ = true;
                    if (!focusLostReported_) {
                        focusLostReported_ = true;
                        if (onFocusLost) onFocusLost();
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    minimized_ = false;
                    if (focusLostReported_) {
                        focusLostReported_ = false;
                        if (onFocusGained) onFocusGained();
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    refreshView();
                    break;
                default:
                    break;
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                if (std::none_of(pads_.begin(), pads_.end(), [&](SDL_GameController* p) {
                        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id;
                    }))
                    pads_.push_back(c);
                else
                    SDL_GameControllerClose(c);  // opened twice: one reference is enough
            }
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(pads_, [&](SDL_GameController* p) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != ev.cdevice.which) return false;
                SDL_GameControllerClose(p);
                return true;
            });
            if (lastPad_ == ev.cdevice.which) lastPad_ = -1;
            // A button held on a pad that went away must not stay held.
            releaseInput_ = true;
            return;
        case SDL_CONTROLLERBUTTONDOWN:
            lastPad_ = ev.cbutton.which;
            input_.queue(ev);
            return;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) setFullscreen(!fullscreen_);
            input_.queue(ev);
            return;
        default:
            input_.queue(ev);
            return;
    }
}

void SdlPlatform::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) handleEvent(ev);
}

void SdlPlatform::pollInput(eng::InputState& in) {
    // Before any input the prompts speak to the pointer the machine has: a
    // mouse on a desktop, a finger where there is a touch screen.
    if (in.device == eng::Device::None)
        in.device = SDL_GetNumTouchDevices() > 0 ? eng::Device::Touch : eng::Device::Mouse;
    pumpEvents();
    if (releaseInput_) {
        releaseInput_ = false;
        input_.releaseAll(in);
    }
    input_.apply(in);
}

std::string SdlPlatform::deviceLanguage() const {
    std::string lang;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = list; l->language && lang.empty(); ++l) lang = languagePart(l->language);
        SDL_free(list);
    }
    return lang.empty() ? "en" : lang;
}

void SdlPlatform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) {
        eng::debugLog("openUrl: not a web address, not opened: " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) eng::debugLog("openUrl: cannot open " + url + ": " + SDL_GetError());
}

void SdlPlatform::rumble(float strength, int milliseconds) {
    for (SDL_GameController* c : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != lastPad_) continue;
        auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
        // A pad with no motor says so; nothing to do then.
        if (SDL_GameControllerHasRumble(c))
            SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
    }
}

void SdlPlatform::keepScreenOn(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

std::string SdlPlatform::dataDir() const {
    char* p = SDL_GetPrefPath("cumulo", "Cumulo");
    if (!p) {
        eng::debugLog(std::string("no private data folder (") + SDL_GetError() + "), using the current folder");
        return ".";
    }
    std::string s = p;
    SDL_free(p);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string rasterCacheDir() {
    namespace fs = std::filesystem;
    fs::path base;
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (home && *home && fs::path(home).is_absolute())
        base = fs::path(home) / ".cache";
    else
        return {};
    fs::path dir = base / "cumulo" / "rasters";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return {};
    return dir.string();
}

void drawFrame(SceneRenderer& scene, SdlPlatform& window, eng::Engine& e, bool playing, bool first) {
    SDL_Renderer* r = window.renderer();
    scene.setPixelScale(window.pixelScale());
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    Letterbox lb = fitLetterbox(ow, oh, e.screenWidth, e.screenHeight);
    if (lb.x >= 0.5f || lb.y >= 0.5f) {  // the bars; the scene covers the rest
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
    }
    scene.holdRasters(playing);
    if (first) scene.prepareFrame(e);
    scene.draw(e);
    SDL_RenderPresent(r);
}

int runWindow(eng::Engine& e, SdlPlatform& p, const RunOptions& o) {
    SDL_Renderer* r = p.renderer();
    if (!r) {
        std::fprintf(stderr, "cumulo: the window is not open\n");
        return 1;
    }
    SceneRenderer scene(r);
    scene.setRasterCacheDir(o.rasterCacheDir);
    if (o.rasterWorkers) scene.useWorkers(o.rasterWorkers);
    std::string why;
    if (!scene.init(&why)) {
        std::fprintf(stderr, "cumulo: %s\n", why.c_str());
        return 1;
    }

    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double firstStep = o.stepSeconds;  // the first step and frame come at once
    int frames = 0;
    bool drawn = false;

    while (!p.quitRequested()) {
        if (p.minimized()) {
            // Nothing to see: sleep on the event queue instead of spinning.
            SDL_Event ev;
            if (SDL_WaitEventTimeout(&ev, 250)) p.handleEvent(ev);
            last = SDL_GetPerformanceCounter();
            if (o.holdClock) o.holdClock();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        // The engine pumps the window's events as it reads each step's input.
        const int steps = o.tick ? o.tick(static_cast<double>(now - last) / freq + firstStep) : 0;
        firstStep = 0;
        last = now;
        if (p.quitRequested()) break;

        if (steps > 0 || !drawn) {
            const bool playing = o.inPlay && o.inPlay();
            drawFrame(scene, p, e, playing, !drawn);
            drawn = true;
            ++frames;
            if (o.afterPresent) o.afterPresent(frames);
            if (o.maxFrames > 0 && frames >= o.maxFrames) break;
            // The first frame shows only what it needs; the pictures a run
            // can show are rasterised after it, a few milliseconds a frame.
            if (frames == 1) {
                scene.writeHeldRasters();
                scene.planPrewarm(e);
            }
            if (!playing && scene.prewarmLeft() > 0) scene.prewarm(4.0);
        }
        if (!p.vsync()) {
            // No vsync to pace us: sleep until the next step is due.
            const double due = o.untilNextStep ? o.untilNextStep() : o.stepSeconds;
            double left = due - static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        } else if (steps == 0) {
            SDL_Delay(1);
        }
    }
    return 0;
}

}  // namespace plat
