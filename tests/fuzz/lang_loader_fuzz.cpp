// Feeds arbitrary bytes to the language loader: it must never crash, and it
// either installs a record (with one "idioma: " line per text it had to cut)
// or writes exactly one "error: " line. The log and the bound texts must then
// serialise as JSON, as the console's state does, whatever bytes came in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log.h"
#include "engine/utf8.h"
#include "game/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using cumulo::Config;
    using cumulo::game;
    cumulo::GameState gameState;  // a fresh one for each input
    eng::Log::clear();            // the log keeps every line; keep memory flat across runs

    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool loaded = game().config.LoadFromText(text);
    const auto& lines = eng::Log::all();
    nlohmann::json state;
    state["log"] = lines;
    if (loaded) {
        if (!game().config.idioma) std::abort();
        for (const auto& line : lines)
            if (line.rfind("idioma: ", 0) != 0) std::abort();
        // Every field is reachable and readable, and no longer than the limit.
        std::size_t total = 0;
        for (const auto& f : cumulo::Idioma::fields()) {
            const std::string& t = (*game().config.idioma).*f.member;
            if (eng::utf8Length(t) > Config::MaxTextChars) std::abort();
            total += t.size();
            state["texts"][std::string(f.key)] = t;
        }
        if (total > size) std::abort();  // texts come from the input, never from nowhere
    } else {
        if (game().config.idioma || lines.size() != 1 || lines[0].rfind("error: ", 0) != 0) std::abort();
    }
    // Throws (and so stops the fuzzer) on any text that is not valid UTF-8.
    (void)state.dump();
    return 0;
}
