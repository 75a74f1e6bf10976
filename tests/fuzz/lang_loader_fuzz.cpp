// Feeds arbitrary bytes to the language loader: it must never crash, and it
// either installs a record or writes exactly one "error: " line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "game/i18n/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cumulo::Config;
    Config::RestoreInitial();
    eng::Log::clear();  // the log keeps every line; keep memory flat across runs

    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool loaded = Config::LoadFromText(text);
    const auto& lines = eng::Log::all();
    if (loaded) {
        if (!Config::idioma || !lines.empty()) std::abort();
        // Every field is reachable and readable.
        std::size_t total = 0;
        for (const auto& f : cumulo::Idioma::fields()) total += ((*Config::idioma).*f.member).size();
        if (total > size) std::abort();  // texts come from the input, never from nowhere
    } else {
        if (Config::idioma || lines.size() != 1 || lines[0].rfind("error: ", 0) != 0) std::abort();
    }
    return 0;
}
