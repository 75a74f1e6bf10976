#include "game/replay/streams.h"

#include <cstdio>
#include <map>

#include "engine/engine.h"

namespace cumulo {

namespace {

std::uint64_t salt(std::string_view kind, std::uint64_t n) {
    // FNV-1a of the kind, then the instance number mixed in.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : kind) h = (h ^ c) * 1099511628211ull;
    return eng::mixSeed(h, n);
}

std::map<std::string, std::uint64_t, std::less<>>& counters() {
    static std::map<std::string, std::uint64_t, std::less<>> m;
    return m;
}

std::map<std::string, eng::RandomStream, std::less<>>& shared() {
    static std::map<std::string, eng::RandomStream, std::less<>> m;
    return m;
}

struct LogState {
    std::vector<SpawnLog::Entry> entries;
    std::vector<std::string> names;
    std::map<std::string, std::uint16_t, std::less<>> index;
    double start = 0;
};

LogState& logState() {
    static LogState s;
    return s;
}

}  // namespace

std::uint64_t RunSeed::Comenzar() {
    std::uint64_t s = forzada_ ? *forzada_ : eng::Random::next64();
    forzada_.reset();
    ComenzarCon(s);
    return s;
}

void RunSeed::ComenzarCon(std::uint64_t seed) {
    semilla_ = seed;
    diaria_ = diariaSiguiente_;
    diariaSiguiente_ = false;
    counters().clear();
    shared().clear();
    eng::Random::seed(eng::mixSeed(seed, salt("partida", 0)));
    SpawnLog::Clear();
}

eng::RandomStream RunSeed::Stream(std::string_view kind) {
    auto it = counters().find(kind);
    if (it == counters().end()) it = counters().emplace(std::string(kind), 0).first;
    return eng::RandomStream(eng::mixSeed(semilla_, salt(kind, it->second++)));
}

eng::RandomStream& RunSeed::Compartido(std::string_view kind) {
    auto it = shared().find(kind);
    if (it == shared().end())
        it = shared()
                 .emplace(std::string(kind), eng::RandomStream(eng::mixSeed(semilla_, salt(kind, ~0ull))))
                 .first;
    return it->second;
}

void RunSeed::RestoreInitial() {
    forzada_.reset();
    semilla_ = 0;
    diaria_ = diariaSiguiente_ = false;
    counters().clear();
    shared().clear();
    SpawnLog::Clear();
}

void SpawnLog::Clear() {
    LogState& s = logState();
    s.entries.clear();
    s.start = eng::currentScaledTime();
}

void SpawnLog::Add(const std::string& templateName, float x) {
    LogState& s = logState();
    auto it = s.index.find(templateName);
    if (it == s.index.end()) {
        if (s.names.size() >= 0xFFFF) return;  // a scene of sixty thousand templates logs no more
        it = s.index.emplace(templateName, static_cast<std::uint16_t>(s.names.size())).first;
        s.names.push_back(templateName);
    }
    s.entries.push_back({static_cast<float>(eng::currentScaledTime() - s.start), it->second, x});
}

const std::vector<SpawnLog::Entry>& SpawnLog::entries() { return logState().entries; }
const std::string& SpawnLog::name(std::uint16_t i) { return logState().names.at(i); }

std::string SpawnLog::Json() {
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
