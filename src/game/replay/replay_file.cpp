/*
 * Turns a recording into its binary form and back, and moves that form to and from disk. encode
 * writes the fields in a fixed order, cutting or clamping the version text, touches and ghost
 * samples to fit; decode reads the same order, checks values as it goes and fills the caller's
 * recording once the whole input is accepted. readFile checks the file itself before decoding, and
 * writeFile hands the encoded bytes to an atomic replace. A change to a field's order or width has
 * to be made in both encode and decode, under a new version if existing files are to stay
 * readable.
 */
#include "game/replay/replay_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/bytes.h"
#include "game/save/file_io.h"

namespace cumulo::replay {

namespace {

constexpr char kMagic[8] = {'C', 'U', 'M', 'U', 'L', 'O', 'R', 'P'};
constexpr std::size_t kMaxVersionText = 32;
// Shares a byte with the touch count, which stops at kMaxTouches and leaves the top bit free:
// three touches at the pointer are written as 0x83.
constexpr std::uint8_t kTouchAtPointer = 0x80;
// Versions 1 and 2 kept four keys in a byte (bits 0-3 went down, 4-7 held:
// back, up, down, fullscreen). The first three are the actions of the same
// places; the fullscreen key was only ever the window's.
constexpr std::uint8_t kOldKeys = 7;
// One bit per known action; decode refuses a file with bits outside this mask.
constexpr std::uint16_t kAllActions = (1u << eng::kActionCount) - 1;

// Button i becomes bit i, so buttons 0 and 2 together give 5.
std::uint8_t buttonMask(const bool (&b)[3]) {
    return static_cast<std::uint8_t>((b[0] ? 1 : 0) | (b[1] ? 2 : 0) | (b[2] ? 4 : 0));
}

void buttonsOf(std::uint8_t m, bool (&b)[3]) {
    for (int i = 0; i < 3; ++i) b[i] = (m >> i) & 1;
}

std::int64_t hundredths(double v) { return std::llround(v * 100.0); }

}  // namespace

// The recorder stores an input when this returns false, so a field added to the format must be
// compared here too, or a change in it alone would go unrecorded. Positions are compared exactly,
// with no tolerance.
bool sameInput(const eng::InputState& a, const eng::InputState& b) {
    if (buttonMask(a.mouseDown) != buttonMask(b.mouseDown) || buttonMask(a.mouseUp) != buttonMask(b.mouseUp) ||
        buttonMask(a.mouseHeld) != buttonMask(b.mouseHeld))
        return false;
    if (a.mousePosition.x != b.mousePosition.x || a.mousePosition.y != b.mousePosition.y) return false;
    if (a.actionsDown != b.actionsDown || a.actionsHeld != b.actionsHeld || a.device != b.device) return false;
    if (a.touches.size() != b.touches.size()) return false;
    // Touches are matched by their place in the list: the same fingers in another order count as a
    // change.
    for (std::size_t i = 0; i < a.touches.size(); ++i) {
        const eng::Touch &s = a.touches[i], &t = b.touches[i];
        if (s.fingerId != t.fingerId || s.phase != t.phase || s.position.x != t.position.x ||
            s.position.y != t.position.y)
            return false;
    }
    return true;
}

std::vector<std::uint8_t> encode(const Recording& r) {
    eng::ByteWriter w;
    w.text(std::string_view(kMagic, sizeof kMagic));
    w.le<std::uint16_t>(kVersion);
    // Cut to the length decode accepts; a longer text would make the whole file unreadable.
    std::string v = r.gameVersion.substr(0, kMaxVersionText);
    w.u8(static_cast<std::uint8_t>(v.size()));
    w.text(v);
    w.le<std::uint64_t>(r.seed);
    w.f64(r.step);
    w.u8(static_cast<std::uint8_t>((r.daily ? 1 : 0) | (r.night ? 2 : 0)));
    // The cast keeps the bit pattern, so a negative value survives the trip: -1 is written as
    // 0xFFFFFFFF and decode casts it back.
    for (std::int32_t s : {r.playerSelect, r.corazon, r.poder, r.record})
        w.le<std::uint32_t>(static_cast<std::uint32_t>(s));
    w.le<std::uint32_t>(r.frames);
    w.le<std::uint32_t>(r.deathFrame);
    w.le<std::uint32_t>(static_cast<std::uint32_t>(r.distance));
    w.le<std::uint32_t>(static_cast<std::uint32_t>(r.coins));
    w.le<std::uint32_t>(static_cast<std::uint32_t>(r.events.size()));
    std::uint32_t prev = 0;
    for (const Event& e : r.events) {
        // Frames 5, 5 and 12 are written as 5, 0 and 7. The events must be in frame order, since a
        // step backwards would wrap the unsigned difference.
        w.leb128(e.frame - prev);
        prev = e.frame;
        w.u8(static_cast<std::uint8_t>(e.kind));
        if (e.kind != Event::Kind::Input) continue;
        const eng::InputState& in = e.input;
        // Three groups of three bits: button 0 both going down and held gives 1 + 64 = 65.
        w.le<std::uint16_t>(static_cast<std::uint16_t>(buttonMask(in.mouseDown) | buttonMask(in.mouseUp) << 3 |
                                                       buttonMask(in.mouseHeld) << 6));
        w.f32(in.mousePosition.x);
        w.f32(in.mousePosition.y);
        w.le<std::uint16_t>(in.actionsDown.bits);
        w.le<std::uint16_t>(in.actionsHeld.bits);
        w.u8(static_cast<std::uint8_t>(in.device));
        std::size_t n = std::min(in.touches.size(), kMaxTouches);
        // On the desktop the one touch is the pointer: its place is not repeated.
        bool atPointer = true;
        // One touch away from the pointer is enough to have the positions of all of them written.
        for (std::size_t i = 0; i < n; ++i)
            atPointer = atPointer && in.touches[i].position.x == in.mousePosition.x &&
                        in.touches[i].position.y == in.mousePosition.y;
        // The flag stays off when there are no touches, a combination decode refuses.
        w.u8(static_cast<std::uint8_t>(n | (atPointer && n > 0 ? kTouchAtPointer : 0)));
        for (std::size_t i = 0; i < n; ++i) {
            const eng::Touch& t = in.touches[i];
            w.u8(static_cast<std::uint8_t>(t.fingerId));
            w.u8(static_cast<std::uint8_t>(t.phase));
            if (atPointer) continue;
            w.f32(t.position.x);
            w.f32(t.position.y);
        }
    }
    w.le<std::uint32_t>(static_cast<std::uint32_t>(r.ghost.size()));
    if (!r.ghost.empty()) {
        // The climb only rises: each sample keeps its rise over the last one,
        // taken from whole hundredths so that no rounding adds up.
        std::int64_t y0 = std::clamp<std::int64_t>(hundredths(r.ghost[0].y), INT32_MIN, INT32_MAX);
        w.le<std::uint32_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(y0)));
        std::int64_t at = y0;
        for (const GhostSample& g : r.ghost) {
            std::int64_t x = std::clamp<std::int64_t>(hundredths(g.x), -32768, 32767);
            // The rise is measured from the height already written, not from the previous sample.
            // Heights 1.00, 1.25, 1.20 and 1.30 give rises 0, 25, 0 and 5: the dip counts as no
            // rise and the next sample still lands on 1.30. A jump of more than 655.35 is caught
            // up over the samples that follow.
            std::int64_t rise = std::clamp<std::int64_t>(hundredths(g.y) - at, 0, 65535);
            at += rise;
            w.le<std::uint16_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(x)));
            w.le<std::uint16_t>(static_cast<std::uint16_t>(rise));
        }
    }
    return w.take();
}

bool decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& why) {
    // The ok() tests before the checks keep a value whose read failed from being judged, and the
    // loops stop at the first fault.
    eng::ByteReader rd(bytes);
    Recording r;
    std::string magic = rd.text(sizeof kMagic, "the header");
    // The ok() test also guards the comparison, which needs the full eight bytes to be there.
    if (rd.ok() && std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) rd.fail("not a Cumulo replay");
    std::uint16_t version = rd.le<std::uint16_t>("the version");
    if (rd.ok() && (version < 1 || version > kVersion))
        rd.fail("replay format version " + std::to_string(version) + ", this game reads 1 to " +
                std::to_string(kVersion));
    std::size_t vlen = rd.u8("the game version");
    if (rd.ok() && vlen > kMaxVersionText) rd.fail("too long a game version");
    r.gameVersion = rd.text(vlen, "the game version");
    r.seed = rd.le<std::uint64_t>("the seed");
    r.step = rd.f64("the frame step");
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (rd.ok() && !(r.step > 0 && r.step <= 0.25)) rd.fail("a frame step out of range");
    std::uint8_t flags = rd.u8("the flags");
    if (rd.ok() && (flags & ~3u)) rd.fail("unknown flags");
    r.daily = flags & 1;
    r.night = flags & 2;
    r.playerSelect = static_cast<std::int32_t>(rd.le<std::uint32_t>("the start"));
    r.corazon = static_cast<std::int32_t>(rd.le<std::uint32_t>("the start"));
    r.poder = static_cast<std::int32_t>(rd.le<std::uint32_t>("the start"));
    r.record = static_cast<std::int32_t>(rd.le<std::uint32_t>("the start"));
    if (rd.ok() && (r.playerSelect < 1 || r.playerSelect > 2)) rd.fail("no such character");
    if (rd.ok() && (r.corazon < 0 || r.poder < 0 || r.record < 0)) rd.fail("a negative start value");
    r.frames = rd.le<std::uint32_t>("the frame count");
    if (rd.ok() && r.frames > kMaxFrames) rd.fail("too many frames");
    r.deathFrame = rd.le<std::uint32_t>("the death frame");
    // kNoDeath is larger than any accepted frame count, so it needs its own exemption. In a run of
    // 100 frames, 99 is the last death frame accepted.
    if (rd.ok() && r.deathFrame != kNoDeath && r.deathFrame >= r.frames) rd.fail("a death after the last frame");
    r.distance = static_cast<std::int32_t>(rd.le<std::uint32_t>("the result"));
    r.coins = static_cast<std::int32_t>(rd.le<std::uint32_t>("the result"));
    std::uint32_t n = rd.le<std::uint32_t>("the event count");
    if (rd.ok() && n > kMaxEvents) rd.fail("too many events");
    // Each event takes at least two bytes: a count beyond the file is a lie.
    if (rd.ok() && n > rd.left() / 2) rd.fail("more events than the file holds");
    // Summed in 64 bits so that a large delta cannot wrap round to a small frame and pass the
    // check below. With 10 frames, deltas 4 and 6 give frames 4 and 10, and the second is refused.
    std::uint64_t frame = 0;
    for (std::uint32_t i = 0; i < n && rd.ok(); ++i) {
        Event e;
        frame += rd.leb128("an event's frame");
        if (rd.ok() && frame >= r.frames) rd.fail("an event after the last frame");
        e.frame = static_cast<std::uint32_t>(frame);
        std::uint8_t kind = rd.u8("an event's kind");
        // Version 1 stops at kind 3, so a focus return in such a file is refused.
        if (rd.ok() && (kind < 1 || kind > (version >= 2 ? 5 : 3))) rd.fail("an unknown kind of event");
        e.kind = static_cast<Event::Kind>(kind);
        if (rd.ok() && kind == 1) {
            eng::InputState& in = e.input;
            std::uint16_t buttons = rd.le<std::uint16_t>("an input event");
            if (rd.ok() && (buttons >> 9)) rd.fail("unknown mouse buttons");
            buttonsOf(static_cast<std::uint8_t>(buttons & 7), in.mouseDown);
            buttonsOf(static_cast<std::uint8_t>((buttons >> 3) & 7), in.mouseUp);
            buttonsOf(static_cast<std::uint8_t>((buttons >> 6) & 7), in.mouseHeld);
            in.mousePosition.x = rd.f32("an input event");
            in.mousePosition.y = rd.f32("an input event");
            if (version >= 3) {
                in.actionsDown.bits = rd.le<std::uint16_t>("an input event");
                in.actionsHeld.bits = rd.le<std::uint16_t>("an input event");
                // Both masks are checked at once: a stray bit in either one shows up in their
                // union.
                if (rd.ok() && ((in.actionsDown.bits | in.actionsHeld.bits) & ~kAllActions))
                    rd.fail("unknown actions");
                std::uint8_t device = rd.u8("an input event");
                if (rd.ok() && device >= eng::kDeviceCount) rd.fail("an unknown input device");
                in.device = static_cast<eng::Device>(device);
            } else {
                std::uint8_t keys = rd.u8("an input event");
                // For 0x21 this gives bit 0 as gone down and, from the upper half, bit 1 as held.
                // The mask drops the fullscreen bit from both halves, and the device keeps its
                // default because these versions do not record one.
                in.actionsDown.bits = keys & kOldKeys;
                in.actionsHeld.bits = (keys >> 4) & kOldKeys;
            }
            std::uint8_t tc = rd.u8("an input event");
            bool atPointer = tc & kTouchAtPointer;
            std::size_t nt = tc & ~kTouchAtPointer;
            if (rd.ok() && (nt > kMaxTouches || (atPointer && nt == 0))) rd.fail("too many touches");
            for (std::size_t t = 0; t < nt && rd.ok(); ++t) {
                eng::Touch touch;
                touch.fingerId = rd.u8("a touch");
                std::uint8_t phase = rd.u8("a touch");
                if (rd.ok() && phase > static_cast<std::uint8_t>(eng::TouchPhase::Canceled))
                    rd.fail("an unknown touch phase");
                touch.phase = static_cast<eng::TouchPhase>(phase);
                if (atPointer) {
                    // The pointer was read earlier in the same event, so its place can stand in
                    // for the one left out.
                    touch.position = in.mousePosition;
                } else {
                    touch.position.x = rd.f32("a touch");
                    touch.position.y = rd.f32("a touch");
                }
                in.touches.push_back(touch);
            }
        }
        // An event that failed part way may hold an out-of-range enumeration; it is dropped here.
        if (rd.ok()) r.events.push_back(std::move(e));
    }
    std::uint32_t g = rd.le<std::uint32_t>("the ghost count");
    if (rd.ok() && g > kMaxFrames) rd.fail("too many ghost samples");
    if (rd.ok() && g > 0) {
        std::int64_t y = static_cast<std::int32_t>(rd.le<std::uint32_t>("the ghost"));
        // Both tests are needed: for g = 3 exactly 12 bytes must remain, and 14 would pass the
        // division alone. Checking before the loop also keeps a false count from growing the
        // vector.
        if (rd.ok() && (rd.left() % 4 != 0 || rd.left() / 4 != g))
            rd.fail("a ghost count that does not match the file");
        for (std::uint32_t i = 0; i < g && rd.ok(); ++i) {
            auto x = static_cast<std::int16_t>(rd.le<std::uint16_t>("the ghost"));
            // The running height stays in whole hundredths and is divided just for the sample, so
            // rounding does not build up. A first height of 1000 with rises 0, 25 and 5 gives
            // 10.00, 10.25 and 10.30.
            y += rd.le<std::uint16_t>("the ghost");
            r.ghost.push_back({static_cast<float>(x) / 100.0f, static_cast<double>(y) / 100.0});
        }
    }
    // Catches trailing bytes when there is no ghost; with one, the size test above has already
    // settled the length.
    if (rd.ok() && rd.left() != 0) rd.fail("bytes after the end of the replay");
    if (!rd.ok()) {
        why = rd.fault().message();
        return false;
    }
    // Filled last, so that a refused file leaves the caller's recording as it was.
    out = std::move(r);
    return true;
}

bool readFile(const std::string& path, Recording& out, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        why = path + ": cannot read: " + std::strerror(errno);
        return false;
    }
    // stat follows links, so a link to a regular file passes here; a caller that wants links
    // refused has to test for them first, as readOwnedReplay does.
    if (!S_ISREG(st.st_mode)) {
        why = path + ": not a regular file";
        return false;
    }
    // Checked before the buffer is sized, which bounds the memory a wrong file can take.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        why = path + ": too large for a replay";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (f) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One byte more than stat said: the file grew under us.
        if (f.gcount() != static_cast<std::streamsize>(bytes.size()) ||
            f.peek() != std::char_traits<char>::eof()) {
            why = path + ": changed while it was read";
            return false;
        }
    } else {
        why = path + ": cannot read";
        return false;
    }
    // decode's reason is kept apart so that the path can be put in front of it.
    std::string w;
    if (!decode(bytes, out, w)) {
        why = path + ": not a valid replay: " + w;
        return false;
    }
    return true;
}

// The recording is encoded in memory before the target is touched. A false return leaves the
// reason in why, as with readFile.
bool writeFile(const std::string& path, const Recording& r, std::string& why) {
    std::vector<std::uint8_t> bytes = encode(r);
    return replaceFileAtomically(path, bytes, why);
}

}  // namespace cumulo::replay
