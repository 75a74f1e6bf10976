// Missions: the file read strictly, the rotation after a finish, and a
// reward paid exactly once whatever moment a kill stops its payment.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/session.h"
#include "engine/datetime.h"
#include "game/game_state.h"
#include "game/goals/goals.h"
#include "game/goals/missions.h"
#include "game/save/save_load.h"
#include "support/clock.h"
#include "support/temp_dir.h"

using namespace cumulo;
namespace fs = std::filesystem;

namespace {

// The text is spelled just as format() writes it, so it can be compared byte for byte. A mission
// line gives kind, level, then progress. The cases below cut it by offset: substr(8) drops exactly
// "goals 1" and its newline.
const std::string kGood =
    "goals 1\ndone 4\ndaily 739000\nlevels 2 1 0 0 0 0 1 0 0\n"
    "mission coinsTotal 0 12\nmission revive 1 0\nmission stillDistance 1 30\n";

TEST(MissionsFile, AFileItWroteReadsBackTheSame) {
    MissionsRecord r;
    std::string why;
    ASSERT_TRUE(MissionsRecord::parse(kGood, r, why)) << why;
    EXPECT_EQ(r.done, 4);
    EXPECT_EQ(r.open[2].kind, MissionKind::StillDistance);
    EXPECT_EQ(MissionsRecord::format(r), kGood);
    // A pending payment adds the optional "pay" line that kGood lacks. The amount has to be above
    // zero, but the second number may be negative, and its sign must survive the round trip.
    r.pay = Payment{145, -3};
    MissionsRecord again;
    ASSERT_TRUE(MissionsRecord::parse(MissionsRecord::format(r), again, why)) << why;
    EXPECT_EQ(again, r);
}

TEST(MissionsFile, AnythingElseIsRefusedWhole) {
    // Head and missions joined give kGood again. Keep them in step with it, or a case may be
    // refused for some other fault than the one it is there to show.
    const std::string head = "goals 1\ndone 4\ndaily 739000\nlevels 2 1 0 0 0 0 1 0 0\n";
    const std::string missions = "mission coinsTotal 0 12\nmission revive 1 0\nmission stillDistance 1 30\n";
    const std::string cases[] = {
        "",
        kGood.substr(0, kGood.size() - 1),                                                   // cut short
        "goals 2\n" + kGood.substr(8),                                                       // a newer version
        "goals 1\ndone 4\nlevels 2 1 0 0 0 0 1 0 0\n" + missions,                            // no daily line
        head + "mission coinsTotal 0 12\nmission revive 1 0\n",                              // two missions
        head + "mission coinsTotal 0 12\nmission coinsTotal 1 0\nmission revive 1 0\n",      // one kind twice
        head + "mission coinsTotal 0 12\nmission revive 0 1\nmission stillDistance 1 30\n",  // finished, unpaid
        head + "mission coinsTotal 0 12\nmission flyBackwards 0 0\nmission stillDistance 1 30\n",
        head + "mission coinsTotal 0 012\nmission revive 1 0\nmission stillDistance 1 30\n",  // two spellings
        head + "mission coinsTotal 0 -1\nmission revive 1 0\nmission stillDistance 1 30\n",
        head + "mission coinsTotal 0 12 \nmission revive 1 0\nmission stillDistance 1 30\n",
        "goals 1\ndone 4\ndaily 739000\nlevels 2 1 0 0 0 0 1 0\n" + missions,  // eight levels
        "goals 1\ndone 4\ndaily 739000\nlevels 2 1 0 0 0 0 1 0 99999\n" + missions,
        kGood + "pay 0 100\n",  // nothing to pay
        kGood + "pay 10 -0\n",
        kGood + "pay 10 100\nextra\n",
        "goals 1\r\ndone 4\nlevels 2 1 0 0 0 0 1 0 0\n" + missions,
    };
    for (const std::string& text : cases) {
        MissionsRecord r;
        // None of the texts holds 77. A parser that filled the record while reading would leave
        // the 4 of the "done" line here when it failed further down.
        r.done = 77;
        std::string why;
        EXPECT_FALSE(MissionsRecord::parse(text, r, why)) << text;
        EXPECT_FALSE(why.empty()) << text;
        EXPECT_EQ(r.done, 77) << "a refused file changes nothing: " << text;
    }
}

TEST(MissionsRotation, AFinishedMissionMakesWayForAnotherKindNotOpen) {
    MissionsRecord r;
    RunTally run;
    run.coins = 20;  // finishes coinsInRun (15) only
    run.distance = 120;
    // The result lines up with the slots: an entry is set where that slot's mission finished, and
    // it holds the mission as it ended. So its progress is 20, not capped at the target of 15,
    // while r.open[0] already holds the replacement.
    auto done = applyRun(r, run);
    ASSERT_TRUE(done[0]);
    EXPECT_FALSE(done[1]);
    EXPECT_EQ(done[0]->progress, 20);
    EXPECT_EQ(r.open[1].progress, 120);  // the best of one run so far
    EXPECT_NE(r.open[0].kind, MissionKind::CoinsInRun);
    // Many runs later: three different kinds always, levels only ever rising.
    std::array<std::int32_t, kMissionKinds> seen{};
    for (int i = 0; i < 200; ++i) {
        RunTally big;
        big.coins = big.distance = big.stillBest = 100000;
        big.powers = big.aliens = big.revives = 100;
        big.daily = true;
        auto finished = applyRun(r, big);
        for (const auto& m : finished) {
            if (!m) continue;  // one run no longer finishes everything up there
            EXPECT_GE(m->level, seen[static_cast<std::size_t>(m->kind)]);
            // Indexed by kind, this keeps the level of that kind's latest finish. A kind that
            // comes back at a lower level than it last had fails the check above.
            seen[static_cast<std::size_t>(m->kind)] = m->level;
        }
        EXPECT_NE(r.open[0].kind, r.open[1].kind);
        EXPECT_NE(r.open[0].kind, r.open[2].kind);
        EXPECT_NE(r.open[1].kind, r.open[2].kind);
    }
    // The first run finished one mission, so passing 200 takes at least 200 more finishes from the
    // 200 big runs. A rotation that got stuck on missions no run can finish would fall short.
    EXPECT_GT(r.done, 200);
    EXPECT_GT(r.open[0].target(), kindInfo(r.open[0].kind).base);
}

TEST(MissionsRotation, RunTotalsAddUpButOneRunBestsDoNot) {
    MissionsRecord r;
    // Set by hand so that the slots don't depend on what a new record opens with. The same run
    // applied twice gives 25 + 25 = 50 coins, a best of 150 that stays 150, and 2 runs. The
    // numbers must stay under the level 0 targets, since a finish would put another mission in the
    // slot and lose the count.
    r.open = {
        {{MissionKind::CoinsTotal, 0, 0}, {MissionKind::DistanceInRun, 0, 0}, {MissionKind::RunsPlayed, 0, 0}}};
    RunTally run;
    run.coins = 25;
    run.distance = 150;
    applyRun(r, run);
    applyRun(r, run);
    EXPECT_EQ(r.open[0].progress, 50);
    EXPECT_EQ(r.open[1].progress, 150);
    EXPECT_EQ(r.open[2].progress, 2);
}

// Plays whole runs against a data folder of its own and restarts the game on that folder, so that
// only what reached the disk carries over from one start to the next.
class GoalsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::resetProcessState();
        startProcess();
    }
    void TearDown() override {
        state_.reset();
        app::resetProcessState();
    }
    // A new start of the game on the same folder: the records, then the goals.
    void startProcess() {
        // Dropped first on purpose: the assignment below builds the new state before it frees the
        // old one, so without this line two would be alive at once.
        state_.reset();
        state_ = std::make_unique<GameState>();
        // The folder must be set before anything loads. The coins must be in before the goals,
        // because a start also completes a payment that was cut off.
        game().saveLoad.setDataDir(data_.path());
        game().saveLoad.LoadDataG();
        game().goals.load();
    }
    // A run of `coins` coins taken one by one, ended.
    void playRun(int coins) {
        game().goals.runStarted();
        for (int i = 0; i < coins; ++i) game().goals.coinTaken();
        game().saveLoad.SaveDataG();  // the game over saves the run's coins first
        game().goals.runEnded();
    }
    // Read in binary so that line ends show as written. A file that isn't there reads as an empty
    // string.
    std::string fileText() const {
        std::ifstream in(data_.path() + Goals::kFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    cumulo_test::ClockGuard clock_;
    cumulo_test::TempDataDir data_;
    std::unique_ptr<GameState> state_;
};

TEST_F(GoalsFileTest, ARewardIsPaidOnceWhereverAKillStopsItsPayment) {
    struct Stop {};
    // Step 0 sets no hook and pays without a stop; steps 1 to 3 throw out of the payment after
    // that step. The exception stands in for a kill because startProcess() then throws the memory
    // away and goes on from the files.
    for (int step = 0; step <= 3; ++step) {
        SCOPED_TRACE(step);
        // Without the file the missions start over at level 0, so coinsInRun is open again and 15
        // coins finish it in every round.
        fs::remove(data_.path() + Goals::kFile);
        startProcess();
        // Set in memory only; playRun() saves it before the payment begins. Coins taken in the run
        // don't add to it here, so the expected total is 1000 + 40 = 1040, without the 15.
        game().saveLoad.datos->coin = 1000;
        if (step > 0)
            game().goals.afterPayStep = [step](int s) {
                if (s == step) throw Stop{};
            };
        try {
            playRun(15);  // coinsInRun at level 0: 40 coins
        } catch (const Stop&) {
        }
        // The first start completes whatever the stop left undone. The second shows that a
        // completed payment isn't made again.
        for (int again = 0; again < 2; ++again) {
            startProcess();
            EXPECT_EQ(game().saveLoad.datos->coin, 1040);
            EXPECT_EQ(game().goals.missions().done, 1);
            EXPECT_EQ(fileText().find("pay "), std::string::npos) << fileText();
        }
    }
}

TEST_F(GoalsFileTest, AnUnreadableFileIsKeptAsideAndTheMissionsStartFresh) {
    const std::string bad = "goals 1\ndone banana\n";
    std::ofstream(data_.path() + Goals::kFile, std::ios::binary) << bad;
    startProcess();
    EXPECT_EQ(game().goals.missions().done, 0);
    // The run makes the game write a new file, which must neither touch the copy set aside nor
    // make a second one.
    playRun(2);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(data_.path())) {
        const std::string name = e.path().filename();
        if (name.rfind("goals.progress.unreadable-", 0) != 0) continue;
        ++aside;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bad);
    }
    EXPECT_EQ(aside, 1);
    EXPECT_NE(fileText().find("mission coinsInRun 0 2\n"), std::string::npos) << fileText();
}

// A daily run started before midnight and ended after it takes the prize of
// the day it started on: the next day's first daily run still has its own.
TEST_F(GoalsFileTest, ADailyRunAcrossMidnightTakesThePrizeOfTheDayItStarted) {
    auto at = [](int d, int h, int mi) {
        return *eng::DateTime::fromLocal(2026, 10, d, h, mi, 0)->toUnixTicks();
    };
    std::int64_t now = at(25, 23, 58);
    eng::DateTime::setNowProvider([&now] { return now; });
    auto dailyRun = [&](std::int64_t start, std::int64_t end) {
        // The provider reads this variable by reference, so assigning it moves the game's clock.
        // It has to be set before startRun(), which draws the seed for the day the run belongs to.
        now = start;
        game().replay.runSeed.markDaily(true);
        game().replay.runSeed.startWith(game().replay.dailyHistory.startRun());
        // playRun() calls runStarted() as well as runEnded(), so both see the later time. The
        // starting day can therefore come only from what was kept in the two lines above.
        now = end;
        playRun(0);
        const std::int32_t prize = game().goals.lastDailyPrize();
        game().replay.dailyHistory.record(100);
        return prize;
    };
    EXPECT_GT(dailyRun(at(25, 23, 58), at(26, 0, 3)), 0) << "the 25th's prize";
    // Had the first run been charged to the 26th, this one would count as that day's second and
    // give 0.
    EXPECT_GT(dailyRun(at(26, 0, 5), at(26, 0, 9)), 0) << "the 26th's first daily run";
    EXPECT_EQ(dailyRun(at(26, 1, 0), at(26, 1, 4)), 0) << "the 26th's second";
}

TEST_F(GoalsFileTest, AFrozenWorldAdvancesNothing) {
    game().saveLoad.congelado = true;  // as while a replay plays
    // 30 coins are twice what coinsInRun asks for, so an unfrozen run would finish it, pay and
    // write the file.
    playRun(30);
    EXPECT_EQ(game().goals.missions().open[0].progress, 0);
    EXPECT_EQ(game().goals.lastReward(), 0);
    EXPECT_FALSE(fs::exists(data_.path() + Goals::kFile));
}

}  // namespace

namespace {

TEST(StatsFile, AFileItWroteReadsBackTheSameAndNothingElseReads) {
    Lifetime l;
    l[Metric::Best] = 400;
    l[Metric::Runs] = 10;
    // The call returns only the bits it has just set and keeps them in the record. Bit 9 is 512,
    // the "unlocked 512" that a case below looks for, so this must run before format().
    EXPECT_EQ(l.unlockReached(), 1u << 9);  // "runs10", the only one reached
    EXPECT_EQ(l.unlockReached(), 0u);       // and only once
    const std::string text = Lifetime::format(l);
    Lifetime back;
    std::string why;
    ASSERT_TRUE(Lifetime::parse(text, back, why)) << why;
    EXPECT_EQ(back, l);
    // The replacements rely on the exact text: if format() stops writing "best 400", find() gives
    // npos and replace() throws. 4194304 is bit 22, which is refused only while the table has no
    // more than 22 entries.
    const std::string cases[] = {
        "",
        text.substr(0, text.size() - 1),
        "stats 2" + text.substr(7),
        text.substr(0, text.rfind("recent")),  // no recent runs line
        text.substr(0, text.size() - 1) + " 12 x\n",
        text + "extra 1\n",
        std::string(text).replace(text.find("best 400"), 8, "best -400"),
        std::string(text).replace(text.find("best 400"), 8, "runs 400"),               // out of order
        std::string(text).replace(text.find("unlocked 512"), 12, "unlocked 4194304"),  // a bit past the table
    };
    for (const std::string& bad : cases) {
        Lifetime out;
        out[Metric::Runs] = 77;
        EXPECT_FALSE(Lifetime::parse(bad, out, why)) << bad;
        EXPECT_EQ(out[Metric::Runs], 77);
    }
}

}  // namespace

namespace {

TEST(DailyStakes, TheStreakPrizesComeOnTheirDaysOnly) {
    // Days 2 and 4 around day 3, and 31 after 30, show that the larger prize falls on the day
    // itself and then drops back to 50.
    const std::pair<int, std::int32_t> cases[] = {{1, 50},  {2, 50},    {3, 200}, {4, 50},
                                                  {7, 450}, {30, 1550}, {31, 50}};
    for (auto [streak, coins] : cases) EXPECT_EQ(dailyPrize(streak), coins) << streak;
}

}  // namespace

namespace {

TEST(StatsFile, TheRecentRunsKeepTheLastFiftyOldestFirst) {
    Lifetime l;
    // Sixty runs into fifty places push out 1 to 10, so the oldest one left is 11.
    for (int i = 1; i <= 60; ++i) l.addRecent(i);
    ASSERT_EQ(l.recent.size(), Lifetime::kRecentRuns);
    EXPECT_EQ(l.recent.front(), 11);
    EXPECT_EQ(l.recent.back(), 60);
    Lifetime back;
    std::string why;
    ASSERT_TRUE(Lifetime::parse(Lifetime::format(l), back, why)) << why;
    EXPECT_EQ(back.recent, l.recent);
    std::string tooMany = Lifetime::format(l);
    // Goes in before the final newline, at the end of the recent runs line, making 51 values.
    // addRecent() drops the oldest, but the reader refuses a list that is too long instead of
    // trimming it.
    tooMany.insert(tooMany.size() - 1, " 61");
    EXPECT_FALSE(Lifetime::parse(tooMany, back, why));
}

}  // namespace
