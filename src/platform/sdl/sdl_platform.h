#pragma once
// The desktop window: SDL2 window and renderer, input, and what the game asks
// of the machine (language, web pages, data folder, screen saver, quit).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform.h"
#include "platform/sdl/input_translator.h"

struct SDL_Window;
struct SDL_Renderer;

namespace plat {

class SceneRenderer;
class RasterWorkers;

struct WindowOptions {
    int width = 540;  // window size in screen coordinates; the game is letterboxed to 9:16
    int height = 960;
    bool fullscreen = false;  // desktop-sized borderless fullscreen
    std::string title = "Cumulo";
    // The software renderer presenting straight to the window surface starts
    // fastest and uses the least memory for this game's load; "" lets SDL
    // choose (usually OpenGL).
    std::string renderDriver = "software";
    bool vsync = true;
};

class SdlPlatform : public eng::Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL video and opens the window; false with the reason.
    // `logicalW` x `logicalH` is the engine's screen size.
    bool open(const WindowOptions& o, int logicalW, int logicalH, std::string* error);

    void pollInput(eng::InputState& in) override;
    std::string deviceLanguage() const override;
    void openUrl(const std::string& url) override;
    void quit() override { quit_ = true; }
    void keepScreenOn(bool on) override;
    std::string dataDir() const override;
    void rumble(float strength, int milliseconds) override;
    void swapPadButtons(bool on) override { input_.swapPadButtons(on); }

    // Called when the window loses focus or is minimised (the game pauses).
    std::function<void()> onFocusLost;
    // Called when the window has the focus again after a loss was reported.
    std::function<void()> onFocusGained;

    // One window or system event; input events are queued for pollInput.
    void handleEvent(const SDL_Event& ev);
    void pumpEvents();

    bool quitRequested() const { return quit_; }
    bool minimized() const { return minimized_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    bool vsync() const { return vsync_; }
    // Output pixels per logical pixel (window scale and high-DPI together).
    float pixelScale() const;
    void refreshView();

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool videoInit_ = false;
    bool quit_ = false;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool focusLostReported_ = false;
    int logicalW_ = 540, logicalH_ = 960;
    InputTranslator input_;
    bool releaseInput_ = false;
    bool padInit_ = false;
    std::vector<SDL_GameController*> pads_;  // open, hot-plugged
    SDL_JoystickID lastPad_ = -1;            // the one a crash shakes
};

struct RunOptions {
    int maxFrames = 0;  // stop after this many drawn frames (0: until quit)
    // After each presented frame, with its number (from 1); for measurements.
    std::function<void(int)> afterPresent;
    // True while a run is being played: no picture is rasterised then (the
    // run's pictures are rasterised ahead while the menus show).
    std::function<bool()> inPlay;
    // Where rasters are kept across launches; empty: not kept.
    std::string rasterCacheDir;
    // Workers already reading what the first frame will want (see
    // prefetchFirstFrame); null: the renderer starts its own.
    std::shared_ptr<RasterWorkers> rasterWorkers;
    // The game's clock: advances it by the real seconds since the last call
    // and returns the fixed steps that ran (a frame is drawn after any).
    std::function<int(double)> tick;
    // Real time stood still for the game (a minimised window). May be empty.
    std::function<void()> holdClock;
    // Seconds until the next step is due, to sleep on when no vsync paces
    // the loop; empty: a whole step after the last tick.
    std::function<double()> untilNextStep;
    // Seconds per fixed step.
    double stepSeconds = 1.0 / 60.0;
};

// The user's cache folder for rasters ($XDG_CACHE_HOME or ~/.cache, then
// cumulo/rasters), made if missing; empty if there is none.
std::string rasterCacheDir();

// One frame on the window: the letterbox bars, the scene (no picture is
// rasterised while `playing`; `first` lays out the first frame's pictures
// before it), presented.
void drawFrame(SceneRenderer& scene, SdlPlatform& window, eng::Engine& e, bool playing, bool first = false);

// The window's host loop: events, the game's tick, a frame drawn after the
// ticks that stepped; returns the exit code. Font trouble is reported and
// returns 1 before the window shows anything.
int runWindow(eng::Engine& e, SdlPlatform& p, const RunOptions& o);

// Canonical device language from a locale list entry ("es_ES" -> "es").
std::string languagePart(const char* locale);
// True for addresses the game may hand to the system browser.
bool isWebAddress(const std::string& url);

}  // namespace plat
