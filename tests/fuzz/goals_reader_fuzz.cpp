// Feeds arbitrary bytes to the missions file's reader: it must never crash,
// and what it accepts is a file the game could have written: three different
// kinds open, none finished, and written back it reads as the same record,
// byte for byte the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/goals/missions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cumulo::MissionsRecord;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MissionsRecord r;
    std::string why;
    if (!MissionsRecord::parse(text, r, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < r.open.size(); ++i) {
        if (r.open[i].finished() || r.open[i].target() <= 0) std::abort();
        for (std::size_t j = 0; j < i; ++j)
            if (r.open[i].kind == r.open[j].kind) std::abort();
    }
    if (r.pay && r.pay->amount <= 0) std::abort();
    if (MissionsRecord::format(r) != text) std::abort();
    MissionsRecord again;
    if (!MissionsRecord::parse(MissionsRecord::format(r), again, why) || !(again == r)) std::abort();
    return 0;
}
