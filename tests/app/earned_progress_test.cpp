// What a player earned survives launches of the real binary sharing one data
// folder: a clock that jumps back and ahead (`--now`), a best run whose file
// this build cannot read, and a replay whose file was edited.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "game/replay/replay_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct Launch {
    int rc = -1;
    std::string out, err;
    json state;  // the last state the script printed
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class EarnedProgress : public ::testing::Test {
protected:
    fs::path data() const { return tmp_.fsPath() / "data"; }
    void SetUp() override { fs::create_directories(data()); }

    // One launch: `args` after --headless, the script's lines (none: no
    // --script), TZ as given.
    Launch launch(const std::string& args, const std::string& script, const char* tz = "Europe/Madrid") {
        const fs::path dir = tmp_.fsPath();
        std::ofstream(dir / "s.cumulo") << script;
        const std::string cmd = std::string("TZ=") + tz + " '" + CUMULO_BINARY + "' --headless --data-dir '" +
                                data().string() + "' " + args +
                                (script.empty() ? "" : " --script '" + (dir / "s.cumulo").string() + "'") +
                                " > '" + (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
        Launch l;
        const int rc = std::system(cmd.c_str());
        l.rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        l.out = slurp(dir / "out");
        l.err = slurp(dir / "err");
        for (std::size_t at = 0, nl; (nl = l.out.find('\n', at)) != std::string::npos; at = nl + 1) {
            json j = json::parse(l.out.substr(at, nl - at), nullptr, false);
            if (j.is_object() && j.contains("replay")) l.state = j;
        }
        return l;
    }
    std::string history() const { return slurp(data() / "daily.history"); }
    std::vector<std::string> aside(const std::string& prefix) const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(data()))
            if (e.path().filename().string().starts_with(prefix + ".unreadable-")) v.push_back(e.path());
        return v;
    }

    cumulo_test::TempDataDir tmp_;
};

// The bot plays a daily run to its end, then the state.
constexpr const char* kDailyRun =
    "set datos.hasJugado true\nset datos.corazon 0\nframes 5\ntap BotonDiario\ntap BotonJugarDiario\n"
    "expect replay.daily == true\nbot on\nwait 20\nbot off\nwait 100\nexpect run.jugando == false\nstate\n";
constexpr const char* kLook = "set datos.hasJugado true\nframes 5\nstate\n";

// Back by a day, by a year, ahead to 2035 and back, and the day of the
// spring change: each launch keeps every day the others played, and the
// streak shown is the one of the days up to "today".
TEST_F(EarnedProgress, TheDailyHistorySurvivesAClockThatJumps) {
    Launch a = launch("--seed 5 --now 2026-12-23T10:00:00", kDailyRun);
    ASSERT_EQ(a.rc, 0) << a.err;
    Launch b = launch("--seed 5 --now 2026-12-24T10:00:00", kDailyRun);
    ASSERT_EQ(b.rc, 0) << b.err;
    ASSERT_EQ(b.state["replay"]["streak"], 2);
    const std::int64_t best24 = b.state["replay"]["dailyBest"];
    const std::string two = history();
    ASSERT_EQ(std::count(two.begin(), two.end(), '\n'), 2) << two;

    struct Step {
        const char* now;
        bool play;
        int streak;
    };
    const Step steps[] = {
        {"2026-12-23T10:00:00", true, 1},   // back a day: the 24th waits for its day
        {"2025-12-24T10:00:00", true, 1},   // back a year, played
        {"2035-01-01T10:00:00", true, 1},   // ahead to 2035, played
        {"2026-03-29T03:30:00", false, 0},  // the spring change in Madrid
        {"2026-12-24T20:00:00", false, 2},  // back to the real day
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        Launch l = launch(std::string("--seed 5 --now ") + s.now, s.play ? kDailyRun : kLook);
        ASSERT_EQ(l.rc, 0) << l.err;
        EXPECT_EQ(l.state["replay"]["streak"], s.streak);
        EXPECT_NE(history().find(two), std::string::npos) << "the two real days are kept:\n" << history();
    }
    Launch last = launch("--seed 5 --now 2026-12-24T21:00:00", kLook);
    EXPECT_EQ(last.state["replay"]["dailyBest"], best24);
    const std::string all = history();
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 4) << all;
    EXPECT_NE(all.find("2025-12-24 "), std::string::npos);
    EXPECT_NE(all.find("2035-01-01 "), std::string::npos);
    EXPECT_TRUE(aside("daily.history").empty()) << "a clean file never goes aside";
}

// The web prize taken under a clock in 2035 is locked for the rest of the day
// the true date is seen, then shown again the next day.
TEST_F(EarnedProgress, APrizeTakenUnderAClockAheadIsBackTheNextDay) {
    const char* take =
        "set datos.hasJugado true\nframes 5\ntap BotonWebPremio2\nframes 2\n"
        "expect active lacks BotonWebPremio2\n";
    ASSERT_EQ(launch("--now 2035-06-01T10:00:00", take).rc, 0);
    Launch today = launch("--now 2026-12-24T10:00:00",
                          "set datos.hasJugado true\nframes 5\n"
                          "expect active lacks BotonWebPremio2\n");
    EXPECT_EQ(today.rc, 0) << today.err;
    Launch next = launch("--now 2026-12-25T09:00:00",
                         "set datos.hasJugado true\nframes 5\n"
                         "expect active has BotonWebPremio2\n");
    EXPECT_EQ(next.rc, 0) << next.err << next.out;
}

// A best run this build cannot read (a newer version's) is kept aside, not
// overwritten by a shorter run; a replay whose frame count was edited is
// refused naming that value.
TEST_F(EarnedProgress, AnUnreadableBestRunIsKeptAndAnEditedReplayNamesItsChange) {
    std::string newer = "CUMULORP";
    newer += std::string("\x03\x00", 2);  // version 3
    newer += "from a later build";
    std::ofstream(data() / "best.replay", std::ios::binary) << newer;
    const char* run =
        "set datos.hasJugado true\nset datos.corazon 0\nframes 5\ntap BotonJugar\nbot on\n"
        "wait 20\nbot off\nwait 100\nexpect run.jugando == false\nstate\n";
    Launch l = launch("--seed 4", run);
    ASSERT_EQ(l.rc, 0) << l.err;
    const std::vector<std::string> kept = aside("best.replay");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(slurp(kept[0]), newer);

    cumulo::replay::Recording r;
    std::string why;
    ASSERT_TRUE(cumulo::replay::readFile((data() / "last.replay").string(), r, why)) << why;
    const std::uint32_t frames = r.frames;
    r.frames += 100;
    ASSERT_TRUE(cumulo::replay::writeFile((tmp_.fsPath() / "edited.replay").string(), r, why)) << why;
    Launch played = launch("--replay '" + (tmp_.fsPath() / "edited.replay").string() + "'", "");
    EXPECT_EQ(played.rc, 1);
    EXPECT_NE(played.err.find("frames " + std::to_string(frames) + ", recorded " + std::to_string(frames + 100)),
              std::string::npos)
        << played.err;
    EXPECT_EQ(played.err.find("distance"), std::string::npos) << "the distance did not change: " << played.err;
}

}  // namespace
