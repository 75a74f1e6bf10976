// A run's recording and spawn log go through packing and a scratch file while
// the run lasts; what comes back must be exactly what went in, including the
// inputs the file format cannot keep bit for bit.
#include "game/replay/run_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/replay/replay_state.h"
#include "game/replay/scratch_log.h"
#include "game/replay/streams.h"

using namespace cumulo;
using namespace cumulo::replay;

namespace {

// The ordinary case: while held, finger 0 sits exactly on the pointer.
eng::InputState pointerAt(float x, float y, bool held) {
    eng::InputState in;
    in.mousePosition = {x, y};
    in.mouseHeld[0] = held;
    if (held) in.touches.push_back({0, eng::TouchPhase::Moved, {x, y}});
    return in;
}

// Ordinary inputs and ones the file keeps only approximately: a finger id
// past a byte, more touches than a file holds, a touch at -0 under a pointer
// at +0 (equal as numbers, not as bits), actions from a pad.
std::vector<Event> mixedEvents() {
    std::vector<Event> out;
    std::uint32_t frame = 0;
    auto add = [&](Event::Kind kind, eng::InputState in) {
        out.push_back({frame, kind, std::move(in)});
        // The gap depends on the frame, so the deltas vary: 0, 1, 3, 4, 6, 7 and so on.
        frame += 1 + frame % 3;
    };
    for (int i = 0; i < 40; ++i) add(Event::Kind::Input, pointerAt(100.0f + i, 200.5f, i % 2 == 0));
    eng::InputState bigFinger = pointerAt(3, 4, true);
    // Cut to a byte, 300 would come back as 44.
    bigFinger.touches[0].fingerId = 300;
    add(Event::Kind::Input, bigFinger);
    add(Event::Kind::FocusLost, {});
    add(Event::Kind::FocusBackInPoll, {});
    eng::InputState many = pointerAt(5, 6, true);
    // Eleven more beside finger 0 make twelve, when decode already refuses a file with a count of
    // 11.
    for (int t = 1; t < 12; ++t) many.touches.push_back({t, eng::TouchPhase::Stationary, {float(t), float(-t)}});
    add(Event::Kind::Input, many);
    eng::InputState negZero = pointerAt(0.0f, 7, true);
    negZero.touches[0].position.x = -0.0f;
    add(Event::Kind::Input, negZero);
    eng::InputState keys = pointerAt(8, 9, false);
    keys.actionsDown.insert(eng::Action::Back);
    keys.actionsHeld.insert(eng::Action::Back);
    keys.actionsHeld.insert(eng::Action::NavDown);
    keys.device = eng::Device::Pad;
    add(Event::Kind::Input, keys);
    for (int i = 0; i < 40; ++i) add(Event::Kind::Input, pointerAt(50.25f, 60.0f + i, i % 3 == 0));
    return out;
}

void expectSameEvents(const std::vector<Event>& got, const std::vector<Event>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].frame, want[i].frame) << "event " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
        // Stricter than the sameInput of the file tests: the touch at -0 must come back as -0.
        EXPECT_TRUE(identicalInput(got[i].input, want[i].input)) << "event " << i;
    }
}

TEST(RunStore, GivesBackExactlyWhatWasAddedWhateverTheBatchAndMemorySizes) {
    const std::vector<Event> events = mixedEvents();
    std::vector<GhostSample> samples;
    for (int i = 0; i < 300; ++i) samples.push_back({0.01f * i - 1.0f, 3.0 + 0.37 * i});
    samples.push_back({-0.0f, std::nextafter(5.0, 6.0)});  // not a float widened: kept as it is

    struct Case {
        std::size_t batch, memory;
        bool spills;
    };
    // The two small sizes must overflow into the scratch file. In the other two, a batch of 512 or
    // 1000 is larger than the 86 events and 301 samples, so the run ends before a batch is full
    // and take must still hand everything back.
    for (Case c :
         {Case{1, 1, true}, Case{7, 64, true}, Case{512, 64u << 10, false}, Case{1000, 1u << 20, false}}) {
        SCOPED_TRACE("batch " + std::to_string(c.batch) + ", memory " + std::to_string(c.memory));
        RunStore store(c.batch, c.memory);
        EXPECT_TRUE(store.ghostEmpty());
        // Events and samples are added in turn, so the store has to keep the two streams apart;
        // the events end after 86 while the samples go on to 301.
        for (std::size_t i = 0; i < std::max(events.size(), samples.size()); ++i) {
            if (i < events.size()) store.addEvent(events[i]);
            if (i < samples.size()) store.addGhost(samples[i]);
        }
        EXPECT_EQ(store.eventCount(), events.size());
        // The last event is held and has a touch, so a blank input would not pass here.
        EXPECT_TRUE(identicalInput(store.lastInput(), events.back().input));
        EXPECT_EQ(store.spilled(), c.spills);
        std::vector<Event> gotEvents;
        std::vector<GhostSample> gotGhost;
        ASSERT_TRUE(store.take(gotEvents, gotGhost));
        expectSameEvents(gotEvents, events);
        ASSERT_EQ(gotGhost.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // EXPECT_EQ takes -0.0f and 0.0f as equal, so the sign is checked apart.
            EXPECT_EQ(std::signbit(gotGhost[i].x), std::signbit(samples[i].x));
            EXPECT_EQ(gotGhost[i].x, samples[i].x);
            EXPECT_EQ(gotGhost[i].y, samples[i].y);
        }
        // Taken: empty, and ready for the next run.
        EXPECT_EQ(store.eventCount(), 0u);
        EXPECT_TRUE(store.ghostEmpty());
        EXPECT_TRUE(identicalInput(store.lastInput(), eng::InputState{}));
    }
}

TEST(ScratchLog, ReadsBackInOrderAcrossTheSpillAndKeepsAppendingAfterAReadAndAClear) {
    ScratchLog log(10);
    std::vector<std::uint8_t> want;
    for (int i = 0; i < 100; ++i) {
        std::uint8_t chunk[3] = {std::uint8_t(i), std::uint8_t(i * 7), std::uint8_t(255 - i)};
        // Three bytes at a time against a limit of 10: the fourth append makes 12, so the limit
        // falls inside a chunk.
        log.append(chunk, sizeof chunk);
        want.insert(want.end(), chunk, chunk + 3);
        if (i == 50) {  // a read in the middle leaves the log as it was
            std::vector<std::uint8_t> mid;
            // By now 51 appends have made 153 bytes, well past the limit. The read must not
            // disturb where the next append goes, or the later chunks would be misplaced.
            ASSERT_TRUE(log.readAll(mid));
            EXPECT_EQ(mid, want);
        }
    }
    EXPECT_TRUE(log.spilled());
    EXPECT_EQ(log.size(), want.size());
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(log.readAll(got));
    EXPECT_EQ(got, want);
    log.clear();
    EXPECT_TRUE(log.empty());
    log.append("ab", 2);
    ASSERT_TRUE(log.readAll(got));
    // The vector still held 300 bytes, so readAll has to replace its contents, and clear has to
    // drop the spilled part along with what was in memory.
    EXPECT_EQ(got, (std::vector<std::uint8_t>{'a', 'b'}));
}

TEST(SpawnLog, ALongRunsLogReadsBackWholeInItsJson) {
    // Not used by name, but replayState() belongs to the current game state, so one has to live
    // through the test.
    GameState gameState;
    SpawnLog& log = replayState().spawnLog;
    log.clear();
    const int n = 20000;  // past what stays in memory
    // Every third entry, from 0 on, has the name whose quotes need escaping. Entry 19999 leaves 1
    // when divided by 3 and by 9, so it is a Coin at 0.5.
    for (int i = 0; i < n; ++i) log.add(i % 3 ? "Coin" : "Nube \"1\"", 0.5f * (i % 9));
    std::vector<SpawnLog::Entry> entries = log.entries();
    ASSERT_EQ(entries.size(), std::size_t(n));
    EXPECT_EQ(log.name(entries[0].name), "Nube \"1\"");
    EXPECT_EQ(log.name(entries[n - 1].name), "Coin");
    EXPECT_EQ(entries[n - 1].x, 0.5f * ((n - 1) % 9));
    std::string json = log.json();
    // Searching backwards from position 0 can match at the start alone, so this checks how the
    // text begins.
    EXPECT_EQ(json.rfind("[{\"t\":0.000,\"name\":\"Nube \\\"1\\\"\",\"x\":0.000},", 0), 0u);
    EXPECT_TRUE(json.ends_with(",{\"t\":0.000,\"name\":\"Coin\",\"x\":0.500}]"))
        << json.substr(json.size() - 80);
    log.clear();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(log.json(), "[]");
}

}  // namespace
