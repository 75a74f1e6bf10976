#pragma once
// Where a recording keeps its events and ghost samples while the run goes on.
// A run may last hours: kept as they come, they would hold megabytes by the
// end. The newest few hundred events are kept as they are; each full batch
// is packed in the replay file's own encoding, and packed batches and ghost
// samples go to scratch logs that keep little in memory. A batch whose
// events would not come back exactly from the packing stays unpacked, so
// what `take` gives back is always exactly what was added.
#include <cstdint>
#include <vector>

#include "game/replay/replay_file.h"
#include "game/replay/scratch_log.h"

namespace cumulo::replay {

class RunStore {
public:
    RunStore() : RunStore(512, 64u << 10) {}
    // Sizes for tests: events a batch, and bytes each log keeps in memory.
    RunStore(std::size_t batch, std::size_t memoryBytes);

    void addEvent(Event e);
    void addGhost(GhostSample g);
    std::size_t eventCount() const { return packedCount_ + recent_.size(); }
    bool ghostEmpty() const { return ghost_.empty(); }
    GhostSample lastGhost() const { return lastGhost_; }
    // The last input event's input (the empty input before the first).
    const eng::InputState& lastInput() const { return lastInput_; }
    // Everything added, in order; the store is empty afterwards. False when
    // a packed batch could not be read back (the scratch file failed).
    bool take(std::vector<Event>& events, std::vector<GhostSample>& ghost);

    bool spilled() const { return packed_.spilled() || ghost_.spilled(); }

private:
    void pack();

    std::size_t batch_, memoryBytes_;
    std::vector<Event> recent_;
    // Earlier batches in order: packed ones as their byte size in packed_,
    // the few that would not pack exactly as they are.
    struct Batch {
        std::uint32_t packedBytes = 0;
        std::vector<Event> raw;
    };
    std::vector<Batch> batches_;
    ScratchLog packed_;
    ScratchLog ghost_;  // float x then double y, a sample
    std::size_t packedCount_ = 0;
    eng::InputState lastInput_;
    GhostSample lastGhost_;
};

// Full equality of two inputs, every field and bit (not only what a file keeps).
bool identicalInput(const eng::InputState& a, const eng::InputState& b);

}  // namespace cumulo::replay
