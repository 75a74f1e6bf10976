#pragma once
// Everything the replay features keep: the run's seed and streams, the spawn
// log, the recorder and the player, the last and best runs, the daily history
// and the ghost setting. One instance, reached through replayState(); a reset
// makes a new one.
//
// Every run is recorded, from the play tap to its end; the run that ends is
// written to the data folder as the last run (and as the best one when it
// went further), and the game-over card can play it back.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/input.h"
#include "game/replay/daily.h"
#include "game/replay/ghost_settings.h"
#include "game/replay/player.h"
#include "game/replay/recorder.h"
#include "game/replay/replay_file.h"
#include "game/replay/streams.h"
#include "game/world/background_time.h"

namespace cumulo {

struct ReplayState {
    static constexpr const char* kLastFile = "/last.replay";
    static constexpr const char* kBestFile = "/best.replay";

    RunSeed runSeed;
    SpawnLog spawnLog;
    ReplayRecorder recorder;
    ReplayPlayer player;
    DailyHistory dailyHistory;
    GhostSettings ghostSettings;
    GhostSettings reducedMotion{GhostSettings::kMotionFile, false};  // less motion: no shake, no flourish

    // Brings the menus back to the main menu with nothing over it (before a
    // playback, and after one is left halfway). Set by the scene.
    std::function<void()> toMainMenu;

    // ---- called by the game
    // The play control has reset the run and chosen its seed.
    void runStarted();
    // Once per frame, when the engine reads input (through RecordingPlatform).
    void readInput(eng::InputState& in);
    // The window lost focus (the app calls this just before pausing).
    void focusLost();
    // The window has the focus again (the app calls this as it tells the game).
    void focusBack();
    // Before every engine step (applies focus changes recorded between frames).
    void beforeStep();

    // ---- playback
    // Starts playing `r`; false with the reason when no run can start now.
    // `fromCard`: r is the run on the game-over card, whose whole time of
    // day this session remembers (a file holds only whether it was night).
    bool play(const replay::Recording& r, std::string& why, bool fromCard = false);
    // Stops a playback (tap, back key) and returns to the main menu.
    void leave();
    bool playing() const { return player.active(); }
    bool recording() const { return recorder.active(); }

    // The last run finished (recorded or played): its result and death frame.
    struct Result {
        std::uint32_t frames = 0;
        std::uint32_t deathFrame = replay::kNoDeath;
        std::int32_t distance = 0, coins = 0;
        bool played = false;  // it was a playback
    };
    const std::optional<Result>& last() const { return last_; }
    // The frame of the current recording or playback (0 = the play tap).
    std::uint32_t frame() const { return frame_; }

    // The run the game-over card is about: the last one recorded or played.
    const replay::Recording* onCard() const { return onCard_ ? &*onCard_ : nullptr; }

    // The best run's track for the ghost (loaded when first asked for and
    // after a new best).
    const replay::Recording* best();
    void loadBest();

    // The current game state's (cumulo::GameState::replay).
    static ReplayState& current();

private:
    void finish();

    std::optional<Result> last_;
    std::optional<replay::Recording> best_;
    bool bestLoaded_ = false;
    std::optional<replay::Recording> onCard_;
    // The sky at the play tap: of the run being recorded, of the run on the
    // card, and of the menu a playback is to give back.
    std::optional<CambioTiempo::Snapshot> recordingSky_, onCardSky_, menuSky_;
    std::uint32_t frame_ = 0;
    std::uint32_t deathSeen_ = replay::kNoDeath;
    bool runSeen_ = false;  // the world has existed in this recording
};

inline ReplayState& replayState() { return ReplayState::current(); }

// Reads one of the data folder's own replays (last.replay, best.replay). A
// file that is there but cannot be read (a link, a newer version, a damaged
// one) is false with `why` and marked to be kept aside before anything is
// written over it; `missing` when there is none.
bool readOwnedReplay(const std::string& path, replay::Recording& out, std::string& why, bool& missing);

}  // namespace cumulo
