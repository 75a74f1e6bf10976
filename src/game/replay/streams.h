#pragma once
// The run's seed and the random streams drawn from it. Every spawner gets a
// stream of its own, so what spawns (and when) never depends on what the
// player does: a power picked or a bird hit draws nothing from a spawner's
// stream. The rest of the run draws from the process generator, which is
// reseeded from the run's seed as the run starts, so a run is one function
// of its seed and its input.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"

namespace cumulo {

class RunSeed {
public:
    // The seed the next run must use (the daily run, a replay); without one
    // a run draws its seed from the process generator.
    static void Forzar(std::uint64_t seed) { forzada_ = seed; }
    static void Olvidar() { forzada_.reset(); }
    static bool forzada() { return forzada_.has_value(); }

    // Chooses the seed of a run that starts now and makes every stream of
    // the run from it. Called by the play control.
    static std::uint64_t Comenzar();
    // Starts from a given seed.
    static void ComenzarCon(std::uint64_t seed);

    static std::uint64_t semilla() { return semilla_; }
    // Whether the current run started as the daily run.
    static bool diaria() { return diaria_; }
    static void MarcarDiaria(bool d) { diariaSiguiente_ = d; }

    // A stream for the next spawner of this kind in the run: the n-th spawner
    // of a kind gets the same stream in every run with the same seed.
    static eng::RandomStream Stream(std::string_view kind);
    // One stream shared by every spawner of a kind (bad-item slots, which
    // come and go with the combinations that carry them).
    static eng::RandomStream& Compartido(std::string_view kind);

    static void RestoreInitial();

private:
    static inline std::optional<std::uint64_t> forzada_;
    static inline std::uint64_t semilla_ = 0;
    static inline bool diaria_ = false;
    static inline bool diariaSiguiente_ = false;
};

// What the spawners created in the current run, in order, for tests that
// compare layouts: seconds of game time since the run started, the
// template's name and the x it was placed at.
struct SpawnLog {
    struct Entry {
        float t;
        std::uint16_t name;  // index into names()
        float x;
    };
    static void Clear();
    static void Add(const std::string& templateName, float x);
    static const std::vector<Entry>& entries();
    static const std::string& name(std::uint16_t i);
    // [{"t": .., "name": .., "x": ..}, ...] on one line.
    static std::string Json();
};

}  // namespace cumulo
