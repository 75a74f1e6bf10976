/*
 * Runs the game in one of two hosts: headless, where a script or a replay drives the console, or
 * in an SDL window, where plat::runWindow owns the loop and calls back into the session for time
 * and steps. Both find the assets, prepare a data folder and fill a SessionSetup before starting
 * the session, and nothing is played before that. Exit code 1 stands for something the machine
 * lacks or fails at, such as assets, folder, fonts or window, and 2 for input that cannot be used,
 * such as a script, clock or replay. Objects are declared so that those others refer to live
 * longer.
 */
#include "app/game_app.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/audio_out.h"
#include "app/commands.h"
#include "app/console.h"
#include "app/session.h"
#include "content/audio/synth.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "game/game_state.h"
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

// Beside the binary (the build tree links its assets there), or the installed
// place: PREFIX/games/cumulo or PREFIX/bin/cumulo read PREFIX/share/cumulo/assets.
// No source or build path is compiled in, so a packaged binary carries none.
std::string findAssets() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    // Follows the link to the real binary, so starting the game through a symlink still finds the
    // assets beside it. If this fails, only the installed folder is tried.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path().parent_path() / "share" / "cumulo" / "assets");
    }
    candidates.push_back(CUMULO_INSTALL_ASSETS);
    // The first folder that holds `sprites` wins, so an empty assets folder beside the binary does
    // not hide the installed one. The error code keeps a missing path from throwing.
    for (auto& c : candidates)
        if (fs::is_directory(c / "sprites", ec)) return c.string();
    return {};
}

namespace {

// A fresh private directory for one headless run, removed at the end.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the final name over the X's, so it needs a string of its own to change.
        // On failure `path` stays empty, which runHeadless checks.
        std::string tmpl = (fs::temp_directory_path() / "cumulo-XXXXXX").string();
        if (char* p = mkdtemp(tmpl.data())) path = p;
    }
    ~TempDir() {
        // A destructor must not throw, so a folder that cannot be removed is left without a word.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// The result of create_directories is not used, as it is also false when the folder already
// exists. What counts is whether a directory is there afterwards, which also refuses a plain file
// of that name.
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

SessionSetup playerSetup(const Options& o, const std::string& deviceLanguage) {
    SessionSetup setup;
    setup.language = o.lang.empty() ? deviceLanguage : o.lang;
    setup.ads = o.ads;
    // The time in whole seconds, so two starts within the same second get the same seed.
    setup.seed = o.seedGiven ? o.seed : static_cast<std::uint64_t>(std::time(nullptr));
    setup.logEcho = [](const std::string& l) { std::cerr << l << '\n'; };
    return setup;
}

int runHeadless(const Options& o) {
    std::string assets = findAssets();
    if (assets.empty()) {
        std::cerr << "cumulo: cannot find the game's assets folder\n";
        return 1;
    }
    // Declared before the session, so it is destroyed after it and the folder is still there while
    // the session ends. A folder given with --data-dir is used instead and never removed.
    TempDir temp;
    std::string dataDir = o.dataDir.empty() ? temp.path : o.dataDir;
    std::string err;
    if (dataDir.empty() || !prepareDataDir(dataDir, err)) {
        // `err` is still empty when the temporary folder could not be made, because prepareDataDir
        // was then never called; that tells the two messages apart.
        std::cerr << (err.empty() ? "cumulo: cannot make a temporary data directory" : err) << "\n";
        return 1;
    }

    // Declared outside the branch because `in` may point to it until the console has finished
    // reading.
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

    plat::HeadlessPlatform platform;
    platform.android = o.android;
    platform.language = o.lang.empty() ? "en" : o.lang;
    platform.dataDirectory = dataDir;
    // The fixed step in seconds: 60 frames a second gives 1/60. parseOptions refuses a rate below
    // 1, so this never divides by zero.
    Session session(platform, 1.0 / o.fps);
    session.engine().screenWidth = 540;
    session.engine().screenHeight = 960;

    SessionSetup setup;
    setup.assets = assets;
    setup.dataDir = dataDir;
    setup.language = platform.language;
    setup.ads = o.ads;
    // The seed is 1 unless given, not the time of day as in playerSetup, so a script starts from
    // the same seed on each run.
    setup.seed = o.seed;
    if (!clockStartingAt(o.now, session.engine(), setup.clock, err)) {
        std::cerr << err << "\n";
        return 2;
    }
    session.start(setup);

    AudioOut audioOut;
    if (!o.audioOut.empty() && !audioOut.open(o.audioOut, o.fps, err)) {
        std::cerr << err << "\n";
        return 2;
    }
    Console& console = session.openConsole(platform, std::cout, o.audioOut.empty() ? nullptr : &audioOut);
    // With a replay the script stream is not read at all.
    int rc = o.replay.empty() ? console.run(*in, o.script == "-") : playReplayHeadless(console, o.replay);
    // The WAV can still fail as it is finished. That turns a good run into exit 1 but does not
    // hide the script's own code: a 2 stays a 2.
    if (!audioOut.close(err)) {
        std::cerr << err << "\n";
        if (rc == 0) rc = 1;
    }
    return rc;  // the session's end resets what it set
}

int runWindowed(const Options& o) {
    std::string assets = findAssets();
    if (assets.empty()) {
        std::cerr << "cumulo: cannot find the game's assets folder\n";
        return 1;
    }
    std::string err;
    // Both font files are looked for before the window opens, so a missing one ends in a message
    // and not in a window without text.
    if (plat::findFontFile(false, &err).empty() || plat::findFontFile(true, &err).empty()) {
        std::cerr << "cumulo: " << err << "\n";
        return 1;
    }
    // Declared before the session, which is built on it, so that it is destroyed later.
    plat::SdlPlatform platform;
    Session session(platform);
    eng::Engine& engine = session.engine();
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
    plat::prefetchFirstFrame(
        *rasterWorkers, rasterCache, assets + "/sprites",
        plat::FirstFrameBudget::forScreen(engine.screenWidth, engine.screenHeight, platform.pixelScale()));
    std::unique_ptr<plat::Mixer> mixer = makeMixer();
    mixer->openInBackground();  // opening the device is slow: keep it off the first frame
    mixer->preloadInBackground(cumulo::synth::clipIds());
    // The mixer follows the game by being synced after steps. The hook refers to locals of this
    // function, which stay alive while runWindow runs.
    session.addAfterStep([&mixer, &engine] { mixer->sync(engine); });
    session.stopWhen = [&platform] { return platform.quitRequested(); };

    std::string dataDir = o.dataDir.empty() ? platform.dataDir() : o.dataDir;
    if (dataDir.empty() || !prepareDataDir(dataDir, err)) {
        std::cerr << (err.empty() ? "cumulo: no private data directory" : err) << "\n";
        return 1;
    }
    SessionSetup setup = playerSetup(o, platform.deviceLanguage());
    setup.assets = assets;
    setup.dataDir = dataDir;
    session.start(setup);
    // Losing focus during a run pauses it as the pause button would.
    platform.onFocusLost = [] { app::windowFocusChanged(false); };
    platform.onFocusGained = [] { app::windowFocusChanged(true); };
    plat::RunOptions ro;
    ro.inPlay = [] { return cumulo::game().partidaActual.jugando; };
    ro.rasterCacheDir = rasterCache;
    ro.rasterWorkers = rasterWorkers;
    // Declared outside the branch because afterPresent keeps a reference to it for as long as the
    // window runs.
    cumulo::replay::Recording aVer;
    if (!o.replay.empty()) {
        std::string why;
        if (!cumulo::replay::readFile(o.replay, aVer, why)) {
            std::cerr << "cumulo: " << why << "\n";
            return 2;
        }
        // A replay has to advance by the step it was recorded with. This must come before
        // `ro.stepSeconds` is read below, or the window loop would keep the old step.
        session.setStep(aVer.step);
        // The first presented frame starts the replay; later ones wait until it stops playing and
        // then report once. `said` lives in the lambda between calls, hence `mutable`.
        ro.afterPresent = [&aVer, path = o.replay, said = false](int frame) mutable {
            if (frame == 1) {
                std::string w;
                if (!cumulo::replayState().play(aVer, w)) std::cerr << "cumulo: replay: " << w << "\n";
                // A replay that did not start has already been reported, so this keeps the later
                // frames from reporting it again.
                said = !cumulo::replayState().playing();
                return;
            }
            if (said || cumulo::replayState().playing()) return;
            // Watched to its end (or left): say whether it went as recorded, as headless does.
            said = true;
            const auto& got = cumulo::replayState().last();
            if (!got || !got->played)
                std::cerr << "cumulo: " << path << ": the replay was left before its end\n";
            else if (std::string why = replayDeparture(aVer); !why.empty())
                std::cerr << "cumulo: " << path << ": " << why << "\n";
            else
                std::cerr << "cumulo: " << path << ": the replay went as its recording (distance "
                          << got->distance << ", " << got->frames << " frames)\n";
        };
    }
    ro.stepSeconds = session.stepSeconds();
    ro.tick = [&session](double realSeconds) { return session.tick(realSeconds); };
    ro.holdClock = [&session] { session.holdClock(); };
    ro.untilNextStep = [&session] { return session.untilNextStep(); };
    // Returns when the window loop ends, with its exit code. The callbacks above hold references
    // to this function's locals, so they must not be used after that.
    return plat::runWindow(engine, platform, ro);
}

}  // namespace app
