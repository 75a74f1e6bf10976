#include "game/replay/streams.h"

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "game/replay/replay_state.h"

namespace cumulo {

namespace {

std::uint64_t salt(std::string_view kind, std::uint64_t n) {
    // FNV-1a of the kind, then the instance number mixed in.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : kind) h = (h ^ c) * 1099511628211ull;
    return eng::mixSeed(h, n);
}

}  // namespace

std::uint64_t RunSeed::start() {
    std::uint64_t s = forced_ ? *forced_ : eng::Random::next64();
    forced_.reset();
    startWith(s);
    return s;
}

void RunSeed::startWith(std::uint64_t seed) {
    seed_ = seed;
    daily_ = dailyNext_;
    dailyNext_ = false;
    counters_.clear();
    shared_.clear();
    eng::Random::seed(eng::mixSeed(seed, salt("partida", 0)));
    // The log is of the run: a new seed is a new run.
    replayState().spawnLog.clear();
}

eng::RandomStream RunSeed::stream(std::string_view kind) {
    auto it = counters_.find(kind);
    if (it == counters_.end()) it = counters_.emplace(std::string(kind), 0).first;
    return eng::RandomStream(eng::mixSeed(seed_, salt(kind, it->second++)));
}

eng::RandomStream& RunSeed::shared(std::string_view kind) {
    auto it = shared_.find(kind);
    if (it == shared_.end())
        it = shared_.emplace(std::string(kind), eng::RandomStream(eng::mixSeed(seed_, salt(kind, ~0ull)))).first;
    return it->second;
}

void SpawnLog::clear() {
    entries_.clear();
    start_ = eng::currentScaledTime();
}

void SpawnLog::add(const std::string& templateName, float x) {
    auto it = index_.find(templateName);
    if (it == index_.end()) {
        if (names_.size() >= 0xFFFF) return;  // a scene of sixty thousand templates logs no more
        it = index_.emplace(templateName, static_cast<std::uint16_t>(names_.size())).first;
        names_.push_back(templateName);
    }
    Entry e{static_cast<float>(eng::currentScaledTime() - start_), it->second, x};
    entries_.append(&e, sizeof e);
}

std::vector<SpawnLog::Entry> SpawnLog::entries() const {
    std::vector<std::uint8_t> bytes;
    std::vector<Entry> out;
    if (!entries_.readAll(bytes)) return out;  // the scratch file failed: the log is for tests, not play
    out.resize(bytes.size() / sizeof(Entry));
    if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * sizeof(Entry));
    return out;
}

std::string SpawnLog::json() const {
    // Written by hand: a long run logs tens of thousands of entries.
    std::string out = "[";
    char buf[64];
    bool first = true;
    for (const Entry& e : entries()) {
        if (!first) out += ',';
        first = false;
        // Times rounded to the millisecond, x to a thousandth: a layout, not a dump.
        std::snprintf(buf, sizeof buf, "{\"t\":%.3f,\"name\":\"", e.t);
        out += buf;
        for (char c : name(e.name)) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) < 0x20) continue;
            out += c;
        }
        std::snprintf(buf, sizeof buf, "\",\"x\":%.3f}", e.x);
        out += buf;
    }
    out += ']';
    return out;
}

}  // namespace cumulo
