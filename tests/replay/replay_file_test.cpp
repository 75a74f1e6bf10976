// The replay file: what is written reads back the same, and anything else is
// refused as a whole with one line saying why.
#include "game/replay/replay_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/bytes.h"
#include "support/scene_fixture.h"

using namespace cumulo;
using namespace cumulo::replay;

namespace {

// Builds a recording whose fields hold unlike values, so two of them swapped between encode and
// decode would show. The offsets further down fit this recording alone: they count on a version
// text of five characters and a first event on frame 100, whose delta takes one byte.
Recording sample() {
    Recording r;
    r.gameVersion = "0.1.0";
    // Top bit set and eight different bytes: a sign, a cut to 32 bits or a wrong byte order would
    // change it.
    r.seed = 0xFEDCBA9876543210ull;
    r.step = 1.0 / 60.0;
    r.daily = true;
    r.playerSelect = 2;
    r.corazon = 3;
    r.poder = 4;
    r.record = 1234;
    r.frames = 5000;
    r.deathFrame = 4321;
    r.distance = 987;
    r.coins = 65;
    Event press;
    press.frame = 100;
    press.input.mouseDown[0] = press.input.mouseHeld[0] = true;
    press.input.mousePosition = {270.5f, 576.25f};
    press.input.touches.push_back({0, eng::TouchPhase::Began, {270.5f, 576.25f}});
    press.input.actionsHeld.insert(eng::Action::NavUp);
    press.input.actionsDown.insert(eng::Action::Back);
    // A copy of the press, so the held button, the pointer, the finger and both actions carry over
    // to the next frame.
    Event moved = press;
    moved.frame = 101;
    moved.input.mouseDown[0] = false;
    moved.input.touches[0].phase = eng::TouchPhase::Moved;
    // A second finger away from the pointer keeps its own place.
    moved.input.touches.push_back({1, eng::TouchPhase::Stationary, {40, 900}});
    Event focus;
    // The same frame as the event before it, which makes a delta of 0: events may share a frame.
    focus.frame = 101;
    focus.kind = Event::Kind::FocusLost;
    Event inPoll;
    inPoll.frame = 4999;
    inPoll.kind = Event::Kind::FocusLostInPoll;
    Event back;
    back.frame = 4000;
    back.kind = Event::Kind::FocusBack;
    Event backInPoll;
    backInPoll.frame = 4999;
    backInPoll.kind = Event::Kind::FocusBackInPoll;
    // Listed by frame, not in the order built: 100, 101, 101, 4000, 4999, 4999. Frames are stored
    // as deltas, so a step backwards could not be written, and 4999 is the last of 5000 frames.
    r.events = {press, moved, focus, back, inPoll, backInPoll};
    r.ghost = {{0, -2}, {0.5f, -1.5f}, {1.69f, 10.25f}, {-1.69f, 400.0f}};
    return r;
}

// Compares exactly, except for the ghost, which has a tolerance. The size checks are ASSERTs
// because the loops index both lists; a failed one returns from this helper alone and the calling
// test carries on.
void expectSame(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.gameVersion, b.gameVersion);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.daily, b.daily);
    EXPECT_EQ(a.night, b.night);
    EXPECT_EQ(a.playerSelect, b.playerSelect);
    EXPECT_EQ(a.corazon, b.corazon);
    EXPECT_EQ(a.poder, b.poder);
    EXPECT_EQ(a.record, b.record);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.deathFrame, b.deathFrame);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.coins, b.coins);
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].frame, b.events[i].frame);
        EXPECT_EQ(a.events[i].kind, b.events[i].kind);
        if (a.events[i].kind == Event::Kind::Input) {
            EXPECT_TRUE(sameInput(a.events[i].input, b.events[i].input));
        }
    }
    ASSERT_EQ(a.ghost.size(), b.ghost.size());
    for (std::size_t i = 0; i < a.ghost.size(); ++i) {
        // Hundredths round a place by up to 0.005; the other 0.001 leaves room for float error.
        EXPECT_NEAR(a.ghost[i].x, b.ghost[i].x, 0.006);
        EXPECT_NEAR(a.ghost[i].y, b.ghost[i].y, 0.006);
    }
}

TEST(ReplayFile, WhatIsWrittenReadsBackTheSame) {
    Recording r = sample();
    std::vector<std::uint8_t> bytes = encode(r);
    Recording back;
    std::string why;
    ASSERT_TRUE(decode(bytes, back, why)) << why;
    expectSame(r, back);
    // And again: the ghost's hundredths are stable once rounded.
    EXPECT_EQ(encode(back), bytes);
}

TEST(ReplayFile, TheGhostsRoundingDoesNotAddUpOverALongRun) {
    Recording r = sample();
    r.ghost.clear();
    // Each step is 3.37 hundredths. If every difference were rounded by itself to 3, losing 0.0037
    // over 5999 steps would leave the last sample about 22 units off.
    for (int i = 0; i < 6000; ++i) r.ghost.push_back({0, -2.0f + 0.0337f * static_cast<float>(i)});
    Recording back;
    std::string why;
    ASSERT_TRUE(decode(encode(r), back, why)) << why;
    EXPECT_NEAR(back.ghost.back().y, r.ghost.back().y, 0.006);
}

TEST(ReplayFile, EveryTruncationIsRefusedWithAReason) {
    std::vector<std::uint8_t> bytes = encode(sample());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Recording out = sample();
        // A seed unlike the one in the bytes: if decode filled its target before reaching the end
        // of the file, this 1 would be gone.
        out.seed = 1;
        std::string why;
        ASSERT_FALSE(decode(std::span(bytes.data(), n), out, why)) << "read with only " << n << " bytes";
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(out.seed, 1u) << "a refused file must leave the target alone";
    }
}

// Offsets of the fixed header fields of sample(): magic 8, version 2,
// version text 1 + 5, seed 8, step 8, flags 1, start 16, frames 4, death 4,
// result 8, event count 4; an event: frame delta 1, kind 1, buttons 2,
// pointer 8, actions 2 + 2, device 1, touch count 1, then finger 1 and phase 1.
constexpr std::size_t kVersionAt = 8, kStepAt = 24, kFlagsAt = 32, kCharacterAt = 33, kFramesAt = 49,
                      kDeathAt = 53, kCountAt = 65, kFirstEvent = 69;

// One way to spoil an encoded sample(): apply edits the bytes in place, and says is a piece of the
// reason decode must give, which shows that the intended check refused the file.
struct Corruption {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* says;
};

// Low byte first, as the file has its numbers: 5000 is 0x1388 and goes in as 88 13 00 00. The four
// bytes must already be there, since this overwrites and does not grow the vector.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(ReplayFile, BrokenFieldsAreRefused) {
    // Several values sit just past a limit: one frame more than kMaxFrames, or a death on frame
    // 5000 when the run ends at 4999. Inside the first event the offsets count from its delta: +1
    // kind, +2 and +3 buttons, +12 to +15 actions, +16 device, +17 touch count, +19 phase.
    const Corruption cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "not a Cumulo replay"},
        {"version", [](auto& b) { b[kVersionAt] = 4; }, "version 4"},
        {"version 0", [](auto& b) { b[kVersionAt] = 0; }, "version 0"},
        {"version text length", [](auto& b) { b[10] = 200; }, "game version"},
        {"NaN step", [](auto& b) { put64(b, kStepAt, std::bit_cast<std::uint64_t>(std::nan(""))); }, "finite"},
        {"zero step", [](auto& b) { put64(b, kStepAt, 0); }, "frame step"},
        {"flags", [](auto& b) { b[kFlagsAt] = 0x84; }, "flags"},
        {"character", [](auto& b) { put32(b, kCharacterAt, 3); }, "character"},
        {"negative hearts", [](auto& b) { put32(b, kCharacterAt + 4, 0xFFFFFFFF); }, "negative"},
        {"frame count", [](auto& b) { put32(b, kFramesAt, kMaxFrames + 1); }, "too many frames"},
        {"death after the end", [](auto& b) { put32(b, kDeathAt, 5000); }, "death after"},
        {"event count", [](auto& b) { put32(b, kCountAt, 1000000); }, "events"},
        {"event past the end",
         [](auto& b) {
             // LEB128 keeps seven bits in each byte, and a set top bit means more follow: FF 7F
             // reads as 127 + 127 * 128 = 16383, far past 5000 frames. The second byte takes the
             // place of the kind.
             b[kFirstEvent] = 0xFF;
             b[kFirstEvent + 1] = 0x7F;
         },
         "event"},
        {"event kind", [](auto& b) { b[kFirstEvent + 1] = 9; }, "kind"},
        {"mouse buttons", [](auto& b) { b[kFirstEvent + 3] = 0x02; }, "mouse"},
        {"actions", [](auto& b) { b[kFirstEvent + 13] = 0x80; }, "actions"},
        {"device", [](auto& b) { b[kFirstEvent + 16] = 9; }, "device"},
        {"touch count", [](auto& b) { b[kFirstEvent + 17] = 11; }, "touches"},
        {"touch phase", [](auto& b) { b[kFirstEvent + 19] = 5; }, "phase"},
        {"a byte too many", [](auto& b) { b.push_back(0); }, "match"},
    };
    for (const Corruption& c : cases) {
        // Encoded anew for each case, so one corruption cannot hide another.
        std::vector<std::uint8_t> bytes = encode(sample());
        c.apply(bytes);
        Recording out;
        std::string why;
        EXPECT_FALSE(decode(bytes, out, why)) << c.name;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.name << ": " << why;
    }
}

// Versions 1 and 2 as those builds wrote them: the keys in one byte (bits
// 0-3 went down, 4-7 held: back, up, down, fullscreen) where version 3 has
// its actions and device.
std::vector<std::uint8_t> encodeOld(const Recording& r, std::uint16_t version, std::uint8_t keys) {
    std::vector<std::uint8_t> v3 = encode(r);
    eng::ByteWriter w;
    // The header comes from the version 3 file, event count included, and has its version number
    // patched at the end. Cutting at kFirstEvent needs a version text of five characters, as in
    // sample().
    w.text(std::string_view(reinterpret_cast<const char*>(v3.data()), kFirstEvent));
    // The first delta counts from frame 0: the press on 100 is written as 100, the event on 101 as
    // 1.
    std::uint32_t prev = 0;
    for (const Event& e : r.events) {
        w.leb128(e.frame - prev);
        prev = e.frame;
        w.u8(static_cast<std::uint8_t>(e.kind));
        if (e.kind != Event::Kind::Input) continue;
        const eng::InputState& in = e.input;
        auto mask = [](const bool(&b)[3]) { return (b[0] ? 1 : 0) | (b[1] ? 2 : 0) | (b[2] ? 4 : 0); };
        // Three bits a group: down in 0-2, up in 3-5, held in 6-8. The press, with button 0 down
        // and held, gives 1 + 64 = 65.
        w.le<std::uint16_t>(
            static_cast<std::uint16_t>(mask(in.mouseDown) | mask(in.mouseUp) << 3 | mask(in.mouseHeld) << 6));
        w.f32(in.mousePosition.x);
        w.f32(in.mousePosition.y);
        // The same byte goes into every input event, so the caller's recording must hold the
        // matching actions in each of them to compare equal.
        w.u8(keys);
        w.u8(static_cast<std::uint8_t>(in.touches.size()));
        for (const eng::Touch& t : in.touches) {
            w.u8(static_cast<std::uint8_t>(t.fingerId));
            w.u8(static_cast<std::uint8_t>(t.phase));
            w.f32(t.position.x);
            w.f32(t.position.y);
        }
    }
    std::vector<std::uint8_t> out = w.take();
    // The ghost is the same in every version: everything after the events.
    Recording noEvents = r;
    // Without events the ghost begins right at kFirstEvent, so its bytes can be taken over without
    // knowing how they are packed.
    noEvents.events.clear();
    std::vector<std::uint8_t> plain = encode(noEvents);
    out.insert(out.end(), plain.begin() + kFirstEvent, plain.end());
    out[kVersionAt] = static_cast<std::uint8_t>(version);
    return out;
}

TEST(ReplayFile, OlderVersionsStillRead) {
    Recording r = sample();
    // The keys of older files are the actions of the same places; the
    // fullscreen key was the window's alone and is dropped.
    for (Event& e : r.events) {
        e.input.actionsDown.clear();
        e.input.actionsHeld.clear();
        if (e.kind != Event::Kind::Input) continue;
        e.input.actionsDown.insert(eng::Action::Back);
        e.input.actionsHeld.insert(eng::Action::NavUp);
        e.input.actionsHeld.insert(eng::Action::NavDown);
    }
    // Bit 0 is back going down; 0x0E shifted by 4 is up, down and fullscreen held. Together that
    // is 0xE1, whose top bit must leave no action behind.
    const std::uint8_t keys = 0x01 | (0x02 | 0x04 | 0x08) << 4;
    Recording out;
    std::string why;
    ASSERT_TRUE(decode(encodeOld(r, 2, keys), out, why)) << why;
    expectSame(r, out);

    // Version 1 had no focus coming back: such events are refused there.
    EXPECT_FALSE(decode(encodeOld(r, 1, keys), out, why));
    EXPECT_NE(why.find("kind"), std::string::npos) << why;
    // Four of the six events stay: the press, the move and the two focus losses.
    std::erase_if(r.events, [](const Event& e) {
        return e.kind == Event::Kind::FocusBack || e.kind == Event::Kind::FocusBackInPoll;
    });
    ASSERT_TRUE(decode(encodeOld(r, 1, keys), out, why)) << why;
    expectSame(r, out);
}

TEST(ReplayFile, AnEventAfterTheLastFrameIsRefused) {
    // Frames are written as deltas, so they cannot go back; they can run past the end.
    Recording r = sample();
    // Frame 5000, one past the last. The event before is on 4999, so the delta is a well-formed 1
    // and it is the sum that breaks the limit.
    r.events.back().frame = r.frames;
    Recording out;
    std::string why;
    EXPECT_FALSE(decode(encode(r), out, why));
    EXPECT_NE(why.find("after the last frame"), std::string::npos) << why;
}

TEST(ReplayFile, FilesThatAreNotReplaysGiveOneClearError) {
    cumulo_test::TempDataDir dir;
    Recording out;
    std::string why;
    EXPECT_FALSE(readFile(dir.path() + "/none.replay", out, why));
    EXPECT_NE(why.find("none.replay"), std::string::npos) << why;
    EXPECT_FALSE(readFile(dir.path(), out, why));
    EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    std::string junk = dir.path() + "/junk.replay";
    // The unnamed stream closes at the end of this statement, so the five bytes are written out
    // before readFile looks.
    std::ofstream(junk) << "hello";
    EXPECT_FALSE(readFile(junk, out, why));
    EXPECT_NE(why.find("not a valid replay"), std::string::npos) << why;

    std::string good = dir.path() + "/good.replay";
    ASSERT_TRUE(writeFile(good, sample(), why)) << why;
    ASSERT_TRUE(readFile(good, out, why)) << why;
    expectSame(sample(), out);
    // Written atomically: no temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
    // These are junk.replay and good.replay; the failed read of none.replay must not have created
    // it either.
    EXPECT_EQ(files, 2);
}

TEST(ReplayFile, ATenMinuteRunOfSteeringStaysSmall) {
    Recording r = sample();
    r.frames = 10 * 60 * 60;
    r.deathFrame = kNoDeath;
    r.events.clear();
    // A drag every second: press, four moves, release.
    for (std::uint32_t f = 60; f + 6 < r.frames; f += 60)
        for (std::uint32_t k = 0; k < 6; ++k) {
            Event e;
            e.frame = f + k;
            e.input.mouseHeld[0] = k < 5;
            e.input.mousePosition = {270.0f + static_cast<float>(k) * 21.6f, 576};
            e.input.touches.push_back(
                {0, k == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved, e.input.mousePosition});
            r.events.push_back(e);
        }
    r.ghost.assign(r.frames / kGhostEvery, {0, 0});
    // The loops make 599 drags of six events, 3594 in all, so 102400 bytes leave about 28 for
    // each, the ghost included.
    EXPECT_LT(encode(r).size(), 100u * 1024u);
}

}  // namespace
