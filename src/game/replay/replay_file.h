#pragma once
// A recorded run: what it started from and the engine's input on every frame
// that changed it. The file format (little-endian, version 3; versions 1
// and 2 are read too: version 2 kept keys instead of actions, a byte after
// the pointer with bits 0-3 went down and 4-7 held for back, up, down and
// fullscreen, read as the actions back, up and down; version 1 is version 2
// without event kinds 4 and 5):
//
//   "CUMULORP"  8 bytes
//   u16  version (3, 2 or 1)
//   u8   length of the game version, then that many bytes (at most 32)
//   u64  the run's seed
//   f64  seconds per frame (0 < step <= 0.25)
//   u8   flags: 1 daily run, 2 night at the start (other bits must be 0)
//   i32  x4 start: chosen character, hearts, banked powers, best distance
//   u32  frames recorded (at most kMaxFrames)
//   u32  frame of the first death, 0xFFFFFFFF for none
//   i32  x2 result: distance, coins
//   u32  event count (at most kMaxEvents), then the events:
//          LEB128 frame delta from the previous event (at most 5 bytes)
//          u8 kind: 1 input, 2 focus lost before the frame, 3 focus lost
//          while the frame read its input, 4 and 5 the focus back, before
//          the frame and while it read its input
//          input: u16 mouse buttons (bits 0-2 went down, 3-5 went up,
//          6-8 held; the rest 0), f32 x2 pointer, u16 actions that went
//          down and u16 actions held (bit n: eng::Action n; bits from
//          kActionCount on 0), u8 the device last used (eng::Device),
//          u8 touch count (at
//          most kMaxTouches; bit 7 set: every touch is at the pointer and
//          its position is not written), then per touch u8 finger, u8 phase
//          (0-4) and, unless bit 7, f32 x2 position
//   u32  ghost sample count (at most kMaxFrames); if not 0, i32 the first
//        sample's height in hundredths, then per sample (one every
//        kGhostEvery frames) i16 x in hundredths and u16 rise in hundredths
//        over the previous sample (0 for the first)
//   nothing after that.
//
// A frame with no input event has the input of the last one before it.
// Reading is strict: a wrong magic, version, length, enumeration, count or
// non-finite number, or bytes left over, refuses the whole file.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/input.h"

namespace cumulo::replay {

inline constexpr std::uint16_t kVersion = 3;
inline constexpr std::uint32_t kMaxFrames = 60u * 60u * 60u * 4u;  // four hours at 60 steps a second
inline constexpr std::uint32_t kMaxEvents = kMaxFrames;
inline constexpr std::size_t kMaxTouches = 10;
inline constexpr std::uint32_t kGhostEvery = 6;
inline constexpr std::uint32_t kNoDeath = 0xFFFFFFFFu;
inline constexpr std::size_t kMaxFileBytes = 16u << 20;

struct Event {
    std::uint32_t frame = 0;  // 0 is the frame of the play tap
    enum class Kind : std::uint8_t {
        Input = 1,
        FocusLost = 2,
        FocusLostInPoll = 3,
        FocusBack = 4,
        FocusBackInPoll = 5
    } kind = Kind::Input;
    eng::InputState input;  // Input only
};

struct GhostSample {
    float x = 0;
    double y = 0;  // a long climb still keeps its hundredths
};

struct Recording {
    std::string gameVersion;
    std::uint64_t seed = 0;
    double step = 1.0 / 60.0;
    bool daily = false;
    bool night = false;
    std::int32_t playerSelect = 1, corazon = 0, poder = 0, record = 0;
    std::uint32_t frames = 0;
    std::uint32_t deathFrame = kNoDeath;
    std::int32_t distance = 0, coins = 0;
    std::vector<Event> events;
    std::vector<GhostSample> ghost;  // one every kGhostEvery frames from frame 0
};

std::vector<std::uint8_t> encode(const Recording& r);
// False with one line saying why; `out` is untouched then.
bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& why);

// Whole-file read (a regular file of at most kMaxFileBytes) and atomic write.
bool readFile(const std::string& path, Recording& out, std::string& why);
bool writeFile(const std::string& path, const Recording& r, std::string& why);

// The input state as the format keeps it, for equality checks.
bool sameInput(const eng::InputState& a, const eng::InputState& b);

}  // namespace cumulo::replay
