/*
 * Sets up, steps and tears down a game session around values that belong to the whole process.
 * Starting clears those values, fills them from the setup, then builds the scene and starts the
 * engine. After that, ticks turn real time into fixed steps, and each step runs the hooks around
 * the engine. Closing a started session clears the process values again.
 */
#include "app/session.h"

#include <memory>

#include "app/ads_state.h"
#include "app/audio_out.h"
#include "app/commands.h"
#include "app/console.h"
#include "content/audio/mix_table.h"
#include "content/audio/synth.h"
#include "content/scene.h"
#include "engine/ads.h"
#include "engine/datetime.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/utf8.h"
#include "game/game_state.h"
#include "game/menus/pausa.h"
#include "game/replay/replay_state.h"
#include "platform/ads/simulated_ads.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/mixer.h"

namespace app {

void resetProcessState() {
    plat::SimulatedAds::instance().reset();
    plat::SimulatedAds::instance().setMode(plat::SimulatedAds::Mode::Fill);
    eng::setAdService(nullptr);
    eng::Random::seed(eng::Random::kDefaultSeed);
    eng::Log::clear();
    eng::Log::setEcho({});
    // An empty provider also drops a clock made by clockStartingAt, which points at an engine and
    // must not be called once that engine is gone.
    eng::DateTime::setNowProvider({});
    eng::Resources::setRoots({});
}

void startSession(eng::Engine& engine, const SessionSetup& s) {
    // Must come first: it empties the roots, clock and echo that the next lines fill.
    resetProcessState();
    eng::Resources::setRoots({s.assets});
    eng::Random::seed(s.seed);
    eng::DateTime::setNowProvider(s.clock);
    eng::Log::setEcho(s.logEcho);
    // An id with no clip gets length 0, the counterpart of the empty ClipData that makeMixer
    // returns for it.
    engine.clipLength = [](const std::string& id) {
        return cumulo::synth::hasClip(id) ? cumulo::synth::clipDuration(id) : 0.0;
    };
    cumulo::game().saveLoad.setDataDir(s.dataDir);
    cumulo::replayState().recorder.setGameVersion(CUMULO_VERSION);
    cumulo::game().deviceLanguage.set(s.language);
    cumulo::game().config.Load();
    plat::SimulatedAds::setMode(s.ads);
    cumulo::content::buildScene(engine.scene());
    engine.start();
}

void windowFocusChanged(bool focused) {
    // Returns before the recorder hears of the change, so watching a replay adds no focus events.
    if (cumulo::replayState().playing()) return;
    if (focused) {
        cumulo::replayState().focusBack();
        cumulo::windowFocusBack();
    } else {
        cumulo::replayState().focusLost();
        cumulo::windowFocusLost();
    }
}

// The caller's clock is assigned only once both checks pass; an empty text or an error leaves it
// as it was.
bool clockStartingAt(const std::string& now, eng::Engine& engine, std::function<std::int64_t()>& clock,
                     std::string& error) {
    if (now.empty()) return true;
    auto start = eng::DateTime::parseLocal(now);
    if (!start) {
        error = "cumulo: --now needs YYYY-MM-DDTHH:MM:SS, not '" + eng::quoteForMessage(now) + "'";
        return false;
    }
    auto startTicks = start->toUnixTicks();
    if (!startTicks) {
        error = "cumulo: --now '" + eng::quoteForMessage(now) + "' is not a valid local time";
        return false;
    }
    const std::int64_t startUnix = *startTicks;
    eng::Engine* e = &engine;
    // Ticks are ten millionths of a second: 1.5 s of realtime adds 15,000,000. The engine is held
    // by pointer, so it must outlive every use of the clock.
    clock = [startUnix, e] { return startUnix + static_cast<std::int64_t>(e->time().realtime * 1e7); };
    return true;
}

std::unique_ptr<plat::Mixer> makeMixer() {
    return std::make_unique<plat::Mixer>(
        [](const std::string& id) {
            if (!cumulo::synth::hasClip(id)) return plat::ClipData{};
            auto c = cumulo::synth::render(id);
            return plat::ClipData{std::move(c.samples), c.sampleRate, c.channels};
        },
        cumulo::content::mixSettings());
}

Session::Session(eng::Platform& host, double stepSeconds) : recorder_(host), view_(engine_), step_(stepSeconds) {
    // Every step's input passes the replay recorder on its way in.
    engine_.setPlatform(&recorder_);
    addCoreState(view_, engine_);
    addAudioState(view_, engine_);
    addGoalsState(view_);
}

Session::~Session() {
    // The console goes first, while the engine and the process values it works with are still in
    // place. A session that was never started leaves those values alone.
    console_.reset();
    if (started_) resetProcessState();
}

void Session::start(const SessionSetup& setup) {
    // Set before the work, so that the destructor still resets the process if starting throws
    // halfway.
    started_ = true;
    startSession(engine_, setup);
    // The pad's buttons as the player set them, before the first press.
    engine_.platform().swapPadButtons(cumulo::game().padSettings.swapped());
    // The host's step goes into every recording; the game state is new here.
    cumulo::replayState().recorder.setStep(step_);
}

void Session::setStep(double seconds) {
    step_ = seconds;
    if (cumulo::GameState::current()) cumulo::replayState().recorder.setStep(seconds);
}

int Session::tick(double realSeconds) {
    owed_ += realSeconds;
    int steps = 0;
    // With the default step, 0.04 s runs two steps and carries about 0.007 s to the next tick; 0.1
    // s runs four, and the rest is dropped below. stopWhen is asked before each step, so a quit
    // during one prevents the next.
    while (owed_ >= step_ && steps < kMaxCatchUp && !(stopWhen && stopWhen())) {
        step();
        owed_ -= step_;
        ++steps;
    }
    // A long stall (a debugger, a slow machine, a throttled tab) is dropped, not replayed.
    if (steps == kMaxCatchUp && owed_ > step_) owed_ = 0;
    return steps;
}

void Session::step() {
    // A hook must not add another to the list being run: growing the vector would invalidate this
    // loop.
    for (auto& f : before_) f();
    cumulo::replayState().beforeStep();
    engine_.step(step_);
    for (auto& f : after_) f();
}

Console& Session::openConsole(plat::HeadlessPlatform& queue, std::ostream& out, AudioOut* mix) {
    addAdsState(view_, engine_, queue);
    // What the game asked of the machine that no other section shows.
    plat::HeadlessPlatform* p = &queue;
    // Reads the queue afresh whenever the section is built, through a plain pointer, so the queue
    // must outlive the view's use of it.
    view_.addSection("platform", [p] {
        return json{{"screenKeptOn", p->screenKeptOn},
                    {"quitRequested", p->quitRequested},
                    {"android", p->android},
                    {"language", p->language}};
    });
    console_ = std::make_unique<Console>(*this, queue, out);
    Console& c = *console_;
    addSaveCommands(c);
    addRunCommands(c);
    addMenuCommands(c);
    addScreenshotCommand(c);
    addSoakCommands(c);
    addFocusCommands(c);
    addAudioCommands(c);
    if (mix) {
        eng::Engine* e = &engine_;
        // The session does not own the mix: it must stay alive for as long as steps run or the
        // state is read.
        addAfterStep([mix, e] { mix->frame(*e); });
        // Only with a mix to show: the state of a plain run stays as it was.
        view_.addSection("mix", [mix] {
            const eng::SoftMixer& m = *mix->mixer();
            return json{{"sounding", m.sounding()}, {"stolen", m.stolen()}};
        });
    }
    addReplayCommands(c, view_);
    addGoalsCommands(c);
    return c;
}

}  // namespace app
