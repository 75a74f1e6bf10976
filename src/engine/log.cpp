#include "engine/log.h"

#include "engine/utf8.h"

namespace eng {
namespace {
struct LogState {
    std::vector<std::string> all;
    std::size_t drained = 0;
    std::function<void(const std::string&)> echo;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

// A long session keeps only the newest lines; the echo sees every one.
constexpr std::size_t kKeep = 4096;

void Log::write(const std::string& line) {
    auto& s = state();
    if (s.all.size() >= kKeep) {
        std::size_t drop = kKeep / 2;
        s.all.erase(s.all.begin(), s.all.begin() + static_cast<long>(drop));
        s.drained = s.drained > drop ? s.drained - drop : 0;
    }
    // Lines quote outside input (paths, parser messages): keep them printable.
    s.all.push_back(toValidUtf8(line));
    if (s.echo) s.echo(s.all.back());
}

std::vector<std::string> Log::drain() {
    auto& s = state();
    std::vector<std::string> out(s.all.begin() + static_cast<long>(s.drained), s.all.end());
    s.drained = s.all.size();
    return out;
}

const std::vector<std::string>& Log::all() { return state().all; }

void Log::clear() {
    auto& s = state();
    s.all.clear();
    s.drained = 0;
}

void Log::setEcho(std::function<void(const std::string&)> echo) { state().echo = std::move(echo); }

}  // namespace eng
