/*
 * Keeps a growing run small by packing full batches of events into one byte log and ghost samples
 * into another, then rebuilds both lists in order. addEvent fills recent_, and pack encodes a full
 * batch, or leaves it raw when decoding does not reproduce it bit for bit. batches_ holds the
 * order, which take follows through the packed log before adding recent_ and emptying the store.
 */
#include "game/replay/run_store.h"

#include <cstring>
#include <string>
#include <utility>

#include "engine/bit_cast.h"

namespace cumulo::replay {

namespace {

// Compares bits because == takes 0.0 and -0.0 as equal and a NaN as different from itself.
bool sameBits(float a, float b) { return eng::bitCast<std::uint32_t>(a) == eng::bitCast<std::uint32_t>(b); }
bool sameBits(eng::Vec2 a, eng::Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

bool identicalEvent(const Event& a, const Event& b) {
    return a.frame == b.frame && a.kind == b.kind && identicalInput(a.input, b.input);
}

// The fields' sizes are added, not sizeof(GhostSample), which may include padding.
constexpr std::size_t kGhostBytes = sizeof(float) + sizeof(double);

}  // namespace

bool identicalInput(const eng::InputState& a, const eng::InputState& b) {
    if (a.touches.size() != b.touches.size()) return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const eng::Touch &s = a.touches[i], &t = b.touches[i];
        if (s.fingerId != t.fingerId || s.phase != t.phase || !sameBits(s.position, t.position)) return false;
    }
    for (int i = 0; i < 3; ++i)
        if (a.mouseDown[i] != b.mouseDown[i] || a.mouseUp[i] != b.mouseUp[i] || a.mouseHeld[i] != b.mouseHeld[i])
            return false;
    return sameBits(a.mousePosition, b.mousePosition) && a.actionsDown == b.actionsDown &&
           a.actionsHeld == b.actionsHeld && a.device == b.device;
}

// A batch of 0 counts as 1: each event is packed as it comes.
RunStore::RunStore(std::size_t batch, std::size_t memoryBytes)
    : batch_(batch ? batch : 1), memoryBytes_(memoryBytes), packed_(memoryBytes), ghost_(memoryBytes) {}

void RunStore::addEvent(Event e) {
    // Copied before e is moved away; focus events leave it alone.
    if (e.kind == Event::Kind::Input) lastInput_ = e.input;
    recent_.push_back(std::move(e));
    if (recent_.size() >= batch_) pack();
}

void RunStore::addGhost(GhostSample g) {
    lastGhost_ = g;
    std::uint8_t bytes[kGhostBytes];
    std::memcpy(bytes, &g.x, sizeof g.x);
    std::memcpy(bytes + sizeof g.x, &g.y, sizeof g.y);
    ghost_.append(bytes, sizeof bytes);
}

// Needs at least one event in recent_, as it reads the last one's frame: 120 there gives a
// recording of 121 frames.
void RunStore::pack() {
    Recording r;
    r.frames = recent_.back().frame + 1;
    r.events = std::move(recent_);
    // A moved-from vector has no guaranteed content, so it is cleared before reuse.
    recent_.clear();
    std::vector<std::uint8_t> bytes = encode(r);
    Recording back;
    std::string why;
    bool exact = decode(bytes, back, why) && back.events.size() == r.events.size();
    for (std::size_t i = 0; exact && i < r.events.size(); ++i)
        exact = identicalEvent(back.events[i], r.events[i]);
    Batch b;
    if (exact) {
        // A size above zero is what marks the batch as packed for take.
        b.packedBytes = static_cast<std::uint32_t>(bytes.size());
        packed_.append(bytes.data(), bytes.size());
    } else {
        b.raw = std::move(r.events);
    }
    // Counts from whichever list still holds the events, since r.events has been moved out for a
    // raw batch.
    packedCount_ += exact ? back.events.size() : b.raw.size();
    batches_.push_back(std::move(b));
}

// Walks the batches with at as the offset into the packed bytes. Packed 300, raw, packed 200 reads
// at 0 and 300, as a raw batch takes no bytes there.
bool RunStore::take(std::vector<Event>& events, std::vector<GhostSample>& ghost) {
    events.clear();
    ghost.clear();
    std::vector<std::uint8_t> bytes;
    bool whole = packed_.readAll(bytes);
    events.reserve(eventCount());
    std::size_t at = 0;
    for (Batch& b : batches_) {
        if (b.packedBytes == 0) {
            for (Event& e : b.raw) events.push_back(std::move(e));
            continue;
        }
        Recording r;
        std::string why;
        if (whole && at + b.packedBytes <= bytes.size() &&
            decode(std::span<const std::uint8_t>(bytes.data() + at, b.packedBytes), r, why)) {
            for (Event& e : r.events) events.push_back(std::move(e));
        } else {
            // After one failure no later packed batch is decoded, but raw and recent events are
            // still returned.
            whole = false;
        }
        at += b.packedBytes;
    }
    for (Event& e : recent_) events.push_back(std::move(e));
    // Reuses bytes, so it must follow the event loop.
    if (ghost_.readAll(bytes)) {
        ghost.resize(bytes.size() / kGhostBytes);
        for (std::size_t i = 0; i < ghost.size(); ++i) {
            std::memcpy(&ghost[i].x, bytes.data() + i * kGhostBytes, sizeof(float));
            std::memcpy(&ghost[i].y, bytes.data() + i * kGhostBytes + sizeof(float), sizeof(double));
        }
    } else {
        whole = false;
    }
    *this = RunStore(batch_, memoryBytes_);
    // The store is already empty here, even when the result is false, so a failed take cannot be
    // repeated.
    return whole;
}

}  // namespace cumulo::replay
