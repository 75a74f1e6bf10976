// Fuzz target for the replay reader: any bytes must be refused with a reason
// that names a place in the file, or read; whatever is read must write back
// to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/replay/replay_file.h"

using namespace cumulo::replay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Recording r;
    r.seed = 42;
    std::string why;
    if (!decode(bytes, r, why)) {
        if (why.empty() || r.seed != 42 || !r.events.empty()) __builtin_trap();
        // The byte reader's first fault: one line ending in its place, which
        // lies inside the file.
        const std::size_t open = why.rfind(" (at byte ");
        if (open == std::string::npos || why.back() != ')' || why.find('\n') != std::string::npos)
            __builtin_trap();
        if (std::stoull(why.substr(open + 10)) > size) __builtin_trap();
        return 0;
    }
    if (r.frames > kMaxFrames || r.events.size() > kMaxEvents) __builtin_trap();
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        if (r.events[i].frame >= r.frames) __builtin_trap();
        if (i > 0 && r.events[i].frame < r.events[i - 1].frame) __builtin_trap();
    }
    // The format has one spelling for each replay, except the ghost (its
    // hundredths are kept) and the pointer shortcut of touches: encoding what
    // was read, then reading and encoding again, must be stable.
    std::vector<std::uint8_t> once = encode(r);
    Recording again;
    if (!decode(once, again, why)) __builtin_trap();
    if (encode(again) != once) __builtin_trap();
    return 0;
}
