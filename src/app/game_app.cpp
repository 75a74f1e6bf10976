#include "app/game_app.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/ads_state.h"
#include "app/audio_out.h"
#include "app/commands.h"
#include "app/console.h"
#include "app/session.h"
#include "app/state.h"
#include "content/audio/mix_table.h"
#include "content/audio/synth.h"
#include "engine/datetime.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "game/menus/pausa.h"
#include "game/replay/recording_platform.h"
#include "game/replay/replay_state.h"
#include "game/run/partida_actual.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/fonts.h"
#include "platform/render/raster_workers.h"
#include "platform/sdl/mixer.h"
#include "platform/sdl/sdl_platform.h"

namespace fs = std::filesystem;

namespace app {

std::string findAssets() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "cumulo" / "assets");
    }
    candidates.push_back(CUMULO_INSTALL_ASSETS);
    candidates.push_back(CUMULO_SOURCE_ASSETS);
    for (auto& c : candidates)
        if (fs::is_directory(c / "sprites", ec)) return c.string();
    return {};
}

namespace {

// A fresh private directory for one headless run, removed at the end.
struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "cumulo-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path = p;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

bool prepareDataDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        error = "cumulo: cannot use data directory '" + eng::quoteForMessage(dir, 200) + "'";
        return false;
    }
    return true;
}

}  // namespace

int runHeadless(const Options& o) {
    std::string assets = findAssets();
    if (assets.empty()) {
        std::cerr << "cumulo: cannot find the game's assets folder\n";
        return 1;
    }
    TempDir temp;
    std::string dataDir = o.dataDir.empty() ? temp.path : o.dataDir;
    std::string err;
    if (dataDir.empty() || !prepareDataDir(dataDir, err)) {
        std::cerr << (err.empty() ? "cumulo: cannot make a temporary data directory" : err) << "\n";
        return 1;
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    if (!o.script.empty() && o.script != "-") {
        // A directory opens as a stream that reads nothing: refuse it as unreadable.
        std::error_code dirEc;
        if (!fs::is_directory(o.script, dirEc)) file.open(o.script);
        if (!file.is_open() || !file) {
            std::cerr << "cumulo: cannot read script '" << eng::quoteForMessage(o.script, 200) << "'\n";
            return 2;
        }
        in = &file;
    }

    eng::Engine engine;
    plat::HeadlessPlatform platform;
    platform.android = o.android;
    platform.language = o.lang.empty() ? "en" : o.lang;
    platform.dataDirectory = dataDir;
    // Every frame's input passes the replay recorder on its way in.
    cumulo::RecordingPlatform grabadora(platform);
    engine.setPlatform(&grabadora);
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    double dt = 1.0 / o.fps;
    cumulo::replayState().recorder.setStep(dt);

    SessionSetup setup;
    setup.assets = assets;
    setup.dataDir = dataDir;
    setup.language = platform.language;
    setup.ads = o.ads;
    setup.seed = o.seed;
    if (!o.now.empty()) {
        auto start = eng::DateTime::parseLocal(o.now);
        if (!start) {
            std::cerr << "cumulo: --now needs YYYY-MM-DDTHH:MM:SS, not '" << eng::quoteForMessage(o.now)
                      << "'\n";
            return 2;
        }
        auto startTicks = start->toUnixTicks();
        if (!startTicks) {
            std::cerr << "cumulo: --now '" << eng::quoteForMessage(o.now) << "' is not a valid local time\n";
            return 2;
        }
        std::int64_t startUnix = *startTicks;
        setup.clock = [startUnix, &engine] {
            return startUnix + static_cast<std::int64_t>(engine.time().realtime * 1e7);
        };
    }
    startSession(engine, setup);

    StateView view(engine);
    addCoreState(view, engine);
    addAudioState(view, engine);
    addAdsState(view, engine, platform);
    // What the game asked of the machine that no other section shows.
    view.addSection("platform", [&platform] {
        return json{{"screenKeptOn", platform.screenKeptOn},
                    {"quitRequested", platform.quitRequested},
                    {"android", platform.android},
                    {"language", platform.language}};
    });
    Console console(engine, platform, view, std::cout, dt);
    addSaveCommands(console);
    addRunCommands(console);
    addMenuCommands(console);
    addScreenshotCommand(console);
    addSoakCommands(console);
    addAudioCommands(console);
    AudioOut audioOut;
    if (!o.audioOut.empty()) {
        if (!audioOut.open(o.audioOut, o.fps, err)) {
            std::cerr << err << "\n";
            resetProcessState();
            return 2;
        }
        console.afterFrame.push_back([&audioOut, &engine] { audioOut.frame(engine); });
        // Only with a mix to show: the state of a plain headless run stays as it was.
        view.addSection("mix", [&audioOut] {
            const eng::SoftMixer& m = *audioOut.mixer();
            return json{{"sounding", m.sounding()}, {"stolen", m.stolen()}};
        });
    }
    addReplayCommands(console, view);
    int rc = o.replay.empty() ? console.run(*in, o.script == "-") : playReplayHeadless(console, o.replay);
    if (!audioOut.close(err)) {
        std::cerr << err << "\n";
        if (rc == 0) rc = 1;
    }
    resetProcessState();  // nothing of this session (the clock holds the engine) outlives it
    return rc;
}

int runWindowed(const Options& o) {
    std::string assets = findAssets();
    if (assets.empty()) {
        std::cerr << "cumulo: cannot find the game's assets folder\n";
        return 1;
    }
    std::string err;
    if (plat::findFontFile(false, &err).empty() || plat::findFontFile(true, &err).empty()) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    eng::Engine engine;
    plat::SdlPlatform platform;
    plat::WindowOptions wo;
    wo.fullscreen = o.fullscreen;
    if (!platform.open(wo, engine.screenWidth, engine.screenHeight, &err)) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    // What the last launch's first frame drew is read by worker threads
    // while the game starts. Not before the window is open: with threads
    // about, every stdio read takes a lock, and SDL's video start-up reads
    // the X input method's tables a character at a time (10 ms more).
    const std::string rasterCache = plat::rasterCacheDir();
    auto rasterWorkers = std::make_shared<plat::RasterWorkers>();
    plat::prefetchFirstFrame(*rasterWorkers, rasterCache, assets + "/sprites");
    cumulo::RecordingPlatform grabadora(platform);
    engine.setPlatform(&grabadora);
    plat::Mixer mixer(
        [](const std::string& id) {
            if (!cumulo::synth::hasClip(id)) return plat::ClipData{};
            auto c = cumulo::synth::render(id);
            return plat::ClipData{std::move(c.samples), c.sampleRate, c.channels};
        },
        cumulo::content::mixSettings());
    mixer.openInBackground();  // opening the device is slow: keep it off the first frame
    mixer.preloadInBackground(cumulo::synth::clipIds());

    std::string dataDir = o.dataDir.empty() ? platform.dataDir() : o.dataDir;
    if (dataDir.empty() || !prepareDataDir(dataDir, err)) {
        std::cerr << (err.empty() ? "cumulo: no private data directory" : err) << "\n";
        return 1;
    }
    SessionSetup setup;
    setup.assets = assets;
    setup.dataDir = dataDir;
    setup.language = o.lang.empty() ? platform.deviceLanguage() : o.lang;
    setup.ads = o.ads;
    setup.seed = o.seedGiven ? o.seed : static_cast<std::uint64_t>(std::time(nullptr));
    setup.logEcho = [](const std::string& l) { std::cerr << l << '\n'; };
    startSession(engine, setup);
    // Losing focus during a run pauses it as the pause button would (a
    // replay being watched goes on: it is not the player's run).
    platform.onFocusLost = [] { app::windowFocusChanged(false); };
    platform.onFocusGained = [] { app::windowFocusChanged(true); };
    plat::RunOptions ro;
    ro.inPlay = [] { return cumulo::PartidaActual::jugando; };
    ro.rasterCacheDir = rasterCache;
    ro.rasterWorkers = rasterWorkers;
    ro.enginePlatform = &grabadora;
    // The step the loop has always taken (1/60 through a float).
    ro.engineStep = static_cast<double>(static_cast<float>(1.0 / 60.0));
    cumulo::replay::Recording aVer;
    if (!o.replay.empty()) {
        std::string why;
        if (!cumulo::replay::readFile(o.replay, aVer, why)) {
            std::cerr << "cumulo: " << why << "\n";
            return 2;
        }
        ro.engineStep = aVer.step;  // the recording's own step, for the same run
        ro.afterPresent = [&aVer](int frame) {
            if (frame != 1) return;
            std::string w;
            if (!cumulo::replayState().play(aVer, w)) std::cerr << "cumulo: replay: " << w << "\n";
        };
    }
    cumulo::replayState().recorder.setStep(ro.engineStep);
    return plat::runWindow(engine, platform, &mixer, ro);
}

}  // namespace app
