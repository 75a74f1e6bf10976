// A reset leaves nothing of a session behind. One session changes every field
// the console can set (run state, settings, the three records), records a
// run, watches its replay, plays the daily run, turns the ghost off and
// leaves a pause pending; the session after it, in the same process, must
// show the state a fresh process shows for the same script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* kNow = "2026-12-24T09:00:00";
constexpr std::uint64_t kSeed = 3;

// What both sides play: the start-up, the adverts loaded, the menu, and the
// first seconds of a run (a pending pause or a leftover run seed shows there).
constexpr const char* kProbe =
    "set datos.hasJugado true\n"
    "frames 1\nstate\n"
    "frames 59\nstate\n"
    "tap BotonJugar\nbot on\nwait 6\nstate\n";

// The busy session, around its `set` lines and the `record` of its first run.
// What the runs need: no intro, no hearts (so each run ends), no run under way.
constexpr const char* kBeforeRuns = R"(set datos.hasJugado true
set datos.corazon 0
set run.jugando false
set run.conVida true
frames 5
)";
// A recorded run, its replay watched and played whole, the daily run, and the
// ghost switched off.
constexpr const char* kRuns = R"(tap BotonJugar
expect replay.recording == true
bot on
wait 60
bot off
wait 100
expect active has PanelGameOver
expect replay.last.distance > 0
tap BotonRepeticion
expect replay.playing == true
frames 120
key back
expect replay.playing == false
replay last
expect replay.last.played == true
tap BotonInicio
frames 30
tap BotonDiario
tap BotonJugarDiario
expect replay.daily == true
bot on
wait 60
bot off
wait 100
expect run.jugando == false
expect replay.dailyBest > 0
tap BotonInicio
frames 30
tap BotonConfiguracion
tap BotonFantasma
expect replay.ghost == false
tap BotonCerrarConfiguracion
)";
// The changed records saved, and a pause left pending.
constexpr const char* kAfterRuns = R"(save datos
save fechas
save evaluador
focus out
)";

// The state lines a script printed, less the clock and the debug log.
std::vector<json> statesOf(const std::string& out) {
    std::vector<json> states;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        json s = json::parse(line);
        s.erase("time");
        s.erase("log");
        states.push_back(std::move(s));
    }
    return states;
}

std::string write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file.string();
}

// The probe in a process of its own.
std::vector<json> freshProcess(const fs::path& dir) {
    fs::create_directories(dir / "data");
    const std::string cmd = std::string("'") + CUMULO_BINARY + "' --headless --seed " + std::to_string(kSeed) +
                            " --now " + kNow + " --data-dir '" + (dir / "data").string() + "' --script '" +
                            write(dir / "probe.cumulo", kProbe) + "' > '" + (dir / "out.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    std::ifstream o(dir / "out.txt");
    return statesOf(std::string(std::istreambuf_iterator<char>(o), {}));
}

// One headless session in this process, as the binary runs it; its output.
int session(app::Options o, const fs::path& dataDir, const std::string& script, std::string& out) {
    o.headless = true;
    o.seedGiven = true;
    o.now = kNow;
    o.dataDir = dataDir.string();
    o.script = script;
    std::ostringstream captured;
    std::streambuf* was = std::cout.rdbuf(captured.rdbuf());
    const int rc = app::runHeadless(o);
    std::cout.rdbuf(was);
    out = captured.str();
    return rc;
}

// `set` lines for every settable field of a state, each to another value than
// it holds: booleans flipped, numbers moved by `step`, dates to a day before
// the clock's that `step` tells.
std::string setEverything(const json& state, int step) {
    std::string lines;
    for (const char* section : {"run", "datos", "evaluador", "fechas", "config"}) {
        for (const auto& [name, v] : state.at(section).items()) {
            json to;
            if (v.is_boolean())
                to = !v.get<bool>();
            else if (std::string(section) == "fechas")
                to = "2026-12-" + std::to_string(10 + step) + "T10:00:00";
            else if (v.is_number_integer())
                to = v.get<long long>() + step;
            else
                to = v.get<double>() + 0.5 * step;
            lines += "set " + std::string(section) + "." + name + " " + to.dump() + "\n";
        }
    }
    return lines;
}

TEST(Reset, TheSessionAfterABusyOneStartsAsAFreshProcess) {
    cumulo_test::TempDataDir tmp;
    const fs::path root = tmp.fsPath();
    const std::vector<json> fresh = freshProcess(root / "fresh");
    ASSERT_EQ(fresh.size(), 3u);

    // Every field changed before the first run and again at the end.
    const json& start = fresh[0];
    const std::string busy = setEverything(start, 1) + kBeforeRuns + "record " +
                             (root / "extra.replay").string() + "\n" + kRuns + setEverything(start, 2) +
                             kAfterRuns;
    fs::create_directories(root / "busy");
    fs::create_directories(root / "after");
    app::Options other;
    other.seed = 4;
    other.lang = "es";
    other.ads = "empty";
    std::string out;
    ASSERT_EQ(session(other, root / "busy", write(root / "busy.cumulo", busy), out), 0) << out;
    ASSERT_TRUE(fs::exists(root / "extra.replay")) << "the recorded run was written";

    app::Options same;
    same.seed = kSeed;
    ASSERT_EQ(session(same, root / "after", write(root / "probe.cumulo", kProbe), out), 0) << out;
    const std::vector<json> after = statesOf(out);
    ASSERT_EQ(after.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i + 1));
        EXPECT_EQ(after[i], fresh[i]) << "changed: " << json::diff(fresh[i], after[i]).dump();
    }
}

}  // namespace
