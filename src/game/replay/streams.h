#pragma once
// The run's seed and the random streams drawn from it. Every spawner and
// every shooting enemy gets a stream of its own, so what spawns, when, and
// what the enemies fire never depend on what the player does: a power picked
// or fired or a bird hit draws nothing from those streams. The rest of the run draws from the process generator,
// which is reseeded from the run's seed as the run starts, so a run is one function of its seed and its input.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "game/replay/scratch_log.h"

namespace cumulo {

class RunSeed {
public:
    // The seed the next run must use (the daily run, a replay); without one
    // a run draws its seed from the process generator.
    void force(std::uint64_t seed) { forced_ = seed; }
    void forget() { forced_.reset(); }
    bool forced() const { return forced_.has_value(); }

    // Chooses the seed of a run that starts now and makes every stream of
    // the run from it. Called by the play control.
    std::uint64_t start();
    // Starts from a given seed (and clears the spawn log).
    void startWith(std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }
    // Whether the current run started as the daily run.
    bool daily() const { return daily_; }
    void markDaily(bool d) { dailyNext_ = d; }

    // A stream for the next spawner (or enemy) of this kind in the run: the
    // n-th of a kind gets the same stream in every run with the same seed.
    eng::RandomStream stream(std::string_view kind);
    // One stream shared by every spawner of a kind (bad-item slots, which
    // come and go with the combinations that carry them).
    eng::RandomStream& shared(std::string_view kind);

private:
    std::optional<std::uint64_t> forced_;
    std::uint64_t seed_ = 0;
    bool daily_ = false;
    bool dailyNext_ = false;
    std::map<std::string, std::uint64_t, std::less<>> counters_;
    std::map<std::string, eng::RandomStream, std::less<>> shared_;
};

// What the spawners created in the current run, in order, for tests that
// compare layouts: seconds of game time since the run started, the
// template's name and the x it was placed at.
class SpawnLog {
public:
    struct Entry {
        float t;
        std::uint16_t name;  // index into the names
        float x;
    };
    void clear();
    void add(const std::string& templateName, float x);
    // Read back from the log (a long run's entries are mostly on scratch space).
    std::vector<Entry> entries() const;
    const std::string& name(std::uint16_t i) const { return names_.at(i); }
    // [{"t": .., "name": .., "x": ..}, ...] on one line.
    std::string json() const;

private:
    replay::ScratchLog entries_;  // Entry after Entry, as bytes
    std::vector<std::string> names_;
    std::map<std::string, std::uint16_t, std::less<>> index_;
    double start_ = 0;
};

}  // namespace cumulo
