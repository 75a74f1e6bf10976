// Feeds arbitrary bytes to the lifetime totals' reader: it must never crash,
// and what it accepts is exactly the text the game would write for it, with
// no bit set past the achievements table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/goals/achievements.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cumulo::Lifetime;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Lifetime l;
    std::string why;
    if (!Lifetime::parse(text, l, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (l.unlocked >> cumulo::kAchievements) std::abort();
    for (std::int32_t v : l.value)
        if (v < 0) std::abort();
    if (Lifetime::format(l) != text) std::abort();
    return 0;
}
