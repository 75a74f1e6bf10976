// Video and link rewards, the once-a-day rule on the controls that lead to
// them, and the video control's availability.
#include "game/rewards/premios.h"
#include "game/game_state.h"
#include "game/rewards/video_bono.h"
#include "rewards_fixture.h"
#include "support/clock.h"

namespace rewards_test {
namespace {

using cumulo::game;
using cumulo::OcultarByFechas;
using cumulo::PremioEnable;
using cumulo::PremioPorURL;
using cumulo::SaveLoad;

using PremiosTest = RewardsTest;

// One row of the grant table: what is set on the prize, then the totals expected afterwards. The
// totals are absolute and start from the defaults of 5 hearts, 5 powers and 1000 coins.
struct GrantCase {
    const char* name;
    // fecha sets fechaCorazon, which writes the date and is independent of the three counters.
    bool corazon, poderes, coins, fecha;
    // One amount for each chosen counter: with all three flags and 2, the result is 7, 7 and 1002.
    int cantidad;
    int corazones, poderesEsperados, monedas;
};

TEST_F(PremiosTest, PremioEnableGrantsEachChosenCounterAndAlwaysWritesBothFiles) {
    const GrantCase cases[] = {
        {"hearts", true, false, false, false, 3, 8, 5, 1000},
        {"all three, same amount", true, true, true, false, 2, 7, 7, 1002},
        {"no flag", false, false, false, false, 5, 5, 5, 1000},
        {"date only, nothing granted", true, false, false, true, 0, 5, 5, 1000},
        {"coins with the date", false, false, true, true, 50, 5, 5, 1050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row begins without files and with default records, so neither totals nor files of
        // the row before can satisfy its checks.
        removeFiles();
        game().saveLoad.ResetRecords();
        // Read after the reset, as the value a row without the date flag must leave alone.
        eng::DateTime before = game().saveLoad.fechasActividad->corazonByVideo;
        eng::GameObject* o = make(std::string("Premio ") + c.name);
        // Switched off before the behaviour is added, since an object that is active from the
        // start grants as soon as it is created.
        o->setActive(false);
        o->addWith<PremioEnable>([&](PremioEnable& p) {
            p.corazon = c.corazon;
            p.poderes = c.poderes;
            p.coins = c.coins;
            p.fechaCorazon = c.fecha;
            p.cantidad = c.cantidad;
        });
        frame();
        EXPECT_FALSE(hasFile(SaveLoad::FileDatos)) << "nothing while inactive";
        // The grant happens inside this call; no frame is run before the results are read.
        o->setActive(true);
        EXPECT_EQ(game().saveLoad.datos->corazon, c.corazones);
        EXPECT_EQ(game().saveLoad.datos->poder, c.poderesEsperados);
        EXPECT_EQ(game().saveLoad.datos->coin, c.monedas);
        EXPECT_EQ(game().saveLoad.fechasActividad->corazonByVideo, c.fecha ? now() : before);
        EXPECT_TRUE(hasFile(SaveLoad::FileFechas));
        EXPECT_TRUE(hasFile(SaveLoad::FileDatos));
        // What was written is what is held.
        cumulo::Datos held = *game().saveLoad.datos;
        game().saveLoad.ResetRecords();
        game().saveLoad.LoadDataG();
        game().saveLoad.LoadDataFechas();
        EXPECT_EQ(*game().saveLoad.datos, held);
        EXPECT_EQ(game().saveLoad.fechasActividad->corazonByVideo, c.fecha ? now() : before);
        o->destroy();
        frame();
    }
}

TEST_F(PremiosTest, PremioEnableGrantsAgainOnEveryNewActivationOnly) {
    eng::GameObject* o = make("Premio");
    o->setActive(false);
    o->addWith<PremioEnable>([](PremioEnable& p) {
        p.corazon = true;
        p.cantidad = 1;
    });
    frame();
    // The hearts go from 5 to 6 here, stay at 6 on the repeated call, and reach 7 after the object
    // has been off and on again.
    o->setActive(true);
    o->setActive(true);  // already active: no reaction
    EXPECT_EQ(game().saveLoad.datos->corazon, 6);
    EXPECT_TRUE(o->activeSelf()) << "it leaves its object shown";
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(game().saveLoad.datos->corazon, 7);
}

// Builds a link that grants hearts and coins and writes two of the three dates. Powers and the
// heart date are left off, so a test can check that a tap does not touch what was not chosen.
class LinkTest : public RewardsTest {
protected:
    PremioPorURL* link(const std::string& url = "https://example.org/page") {
        eng::GameObject* o = make("BotonWeb");
        return o->addWith<PremioPorURL>([&](PremioPorURL& p) {
            p.url = url;
            p.corazon = true;
            p.coins = true;
            p.cantidad = 4;
            p.youtubeFecha = true;
            p.faceboockFecha = true;
        });
    }
};

TEST_F(LinkTest, ATapOpensThePageGrantsWritesTheDatesAndSavesBoth) {
    PremioPorURL* p = link();
    frame();
    // corazonFecha is not set, so this date must come through the tap unchanged although hearts
    // are granted.
    eng::DateTime corazonBefore = game().saveLoad.fechasActividad->corazonByVideo;
    p->onTapped();
    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/page"});
    // 5 + 4 hearts and 1000 + 4 coins, while the powers keep their 5.
    EXPECT_EQ(game().saveLoad.datos->corazon, 9);
    EXPECT_EQ(game().saveLoad.datos->coin, 1004);
    EXPECT_EQ(game().saveLoad.datos->poder, 5);
    EXPECT_EQ(game().saveLoad.fechasActividad->youtube, now());
    EXPECT_EQ(game().saveLoad.fechasActividad->facebook, now());
    EXPECT_EQ(game().saveLoad.fechasActividad->corazonByVideo, corazonBefore);
    // Empties the records in memory, so the checks below read what the tap saved.
    game().saveLoad.ResetRecords();
    game().saveLoad.LoadDataG();
    game().saveLoad.LoadDataFechas();
    EXPECT_EQ(game().saveLoad.datos->corazon, 9);
    EXPECT_EQ(game().saveLoad.fechasActividad->facebook, now());
}

TEST_F(LinkTest, ATapDuringARunDoesNothingAtAll) {
    PremioPorURL* p = link();
    frame();
    game().partidaActual.jugando = true;
    // Copies of both records, to compare them whole after the tap and not just the counters the
    // link would change.
    cumulo::Datos datos = *game().saveLoad.datos;
    cumulo::FechasActividad fechas = *game().saveLoad.fechasActividad;
    p->onTapped();
    EXPECT_TRUE(platform.opened.empty());
    EXPECT_EQ(*game().saveLoad.datos, datos);
    EXPECT_EQ(*game().saveLoad.fechasActividad, fechas);
    EXPECT_FALSE(hasFile(SaveLoad::FileDatos));
    EXPECT_FALSE(hasFile(SaveLoad::FileFechas));
}

TEST_F(LinkTest, AnAddressThatIsNotAWebPageIsSkippedButTheTapStillGrants) {
    PremioPorURL* p = link("file:///etc/passwd");
    frame();
    p->onTapped();
    EXPECT_TRUE(platform.opened.empty());
    // Stops the test here if nothing was logged, because back() on an empty list is undefined.
    ASSERT_FALSE(eng::Log::all().empty());
    EXPECT_NE(eng::Log::all().back().find("not a web address"), std::string::npos);
    // The amount is added although no page was opened.
    EXPECT_EQ(game().saveLoad.datos->corazon, 9);
}

TEST_F(LinkTest, ZeroAmountStillWritesTheChosenDates) {
    PremioPorURL* p = link();
    // Set after the link was built: the values are read when it is tapped.
    p->cantidad = 0;
    p->corazonFecha = true;
    frame();
    p->onTapped();
    // Equal to a fresh record, since adding 0 to the chosen counters changes nothing.
    EXPECT_EQ(*game().saveLoad.datos, cumulo::Datos{});
    EXPECT_EQ(game().saveLoad.fechasActividad->corazonByVideo, now());
    EXPECT_EQ(game().saveLoad.fechasActividad->youtube, now());
    EXPECT_TRUE(hasFile(SaveLoad::FileFechas));
    EXPECT_TRUE(hasFile(SaveLoad::FileDatos));
}

// Maps the number a control carries to the date it follows, and returns a reference so that a test
// can write the stored value through it.
eng::DateTime& storedDate(int validar) {
    switch (validar) {
        case 1:
            return game().saveLoad.fechasActividad->facebook;
        case 2:
            return game().saveLoad.fechasActividad->youtube;
        // 3 ends up here, and so does any other number. For 7 the date written is harmless, as the
        // behaviour ignores that number and the control stays shown.
        default:
            return game().saveLoad.fechasActividad->corazonByVideo;
    }
}

// A control is shown only if its stored date lies on a day before today. Two minutes across
// midnight are enough to show it, while a date of today or later hides it.
TEST_F(PremiosTest, OcultarByFechasFollowsItsDateByCalendarDay) {
    struct Case {
        int validar;
        int y, mo, d, h, mi;  // stored date
        bool shown;
    };
    // One minute past midnight, so a rule that counted 24 hours instead of calendar days would
    // fail the first rows.
    setNow(2026, 3, 10, 0, 1);
    const Case cases[] = {
        {1, 2026, 3, 9, 23, 59, true},  // yesterday 23:59, now 00:01
        {2, 2026, 3, 9, 23, 59, true}, {3, 2026, 3, 9, 23, 59, true},
        {1, 2026, 3, 10, 0, 0, false},                                // earlier today
        {2, 2026, 3, 11, 9, 0, false},                                // a day ahead (clock turned back)
        {3, 2027, 1, 1, 0, 0, false},  {7, 2026, 3, 10, 0, 0, true},  // no such date: the behaviour does nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "validar " << c.validar << " stored " << c.y << "-" << c.mo << "-" << c.d);
        game().saveLoad.ResetRecords();
        // Written after the reset, which would otherwise put the default date back.
        storedDate(c.validar) = eng::DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, 0).value();
        eng::GameObject* o = make("Control");
        o->addWith<OcultarByFechas>([&](OcultarByFechas& b) { b.validar = c.validar; });
        frame();
        frame();
        EXPECT_EQ(o->activeSelf(), c.shown);
        o->destroy();
        frame();
    }
}

// A date a wrong clock wrote, far ahead, locks the prize for the rest of the
// day it is seen and no longer: the next launch on the next day shows it.
// Each step is a launch reading what the one before saved, under a zone with
// daylight-saving changes.
TEST_F(PremiosTest, ADateFarAheadLocksThePrizeOnlyUntilTheNextDay) {
    // Set before any date is built, because fromLocal and the calendar day both depend on the
    // zone.
    cumulo_test::ScopedTz tz("Europe/Madrid");
    // One start of the game: the local time at which it happens and whether the prize is then
    // shown.
    struct Launch {
        int y, mo, d, h, mi;
        bool shown;
    };
    struct Case {
        const char* name;
        int y, mo, d, h, mi;  // what the first launch finds stored
        std::vector<Launch> launches;
    };
    // In this zone the clock repeats the hour from 2 to 3 on 25 October 2026, so 02:30 stored and
    // 02:10 now are close but on the same day, which locks. On 29 March 2026 it jumps from 2 to 3,
    // so 03:30 falls just after the change.
    const Case cases[] = {
        {"2035, then today and tomorrow",
         2035,
         1,
         1,
         12,
         0,
         {{2026, 3, 10, 12, 0, false}, {2026, 3, 11, 8, 0, true}}},
        {"a year ahead, seen twice the same day",
         2027,
         3,
         10,
         12,
         0,
         {{2026, 3, 10, 9, 0, false}, {2026, 3, 10, 23, 0, false}, {2026, 3, 11, 0, 5, true}}},
        {"across the autumn change: an hour ahead is a real lock",
         2026,
         10,
         25,
         2,
         30,
         {{2026, 10, 25, 2, 10, false}, {2026, 10, 26, 0, 0, true}}},
        {"across the spring change",
         2026,
         4,
         30,
         12,
         0,
         {{2026, 3, 29, 3, 30, false}, {2026, 3, 30, 3, 30, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeFiles();
        game().saveLoad.ResetRecords();
        game().saveLoad.fechasActividad->youtube =
            eng::DateTime::fromLocal(c.y, c.mo, c.d, c.h, c.mi, 0).value();
        // Puts the wrong date in the file, where the first launch finds it.
        game().saveLoad.SaveDataFechas();
        for (const Launch& l : c.launches) {
            SCOPED_TRACE(::testing::Message() << l.y << "-" << l.mo << "-" << l.d << " " << l.h << ":" << l.mi);
            setNow(l.y, l.mo, l.d, l.h, l.mi);
            // Stands for a new process: memory is cleared and the dates come from the file alone.
            // The loop itself saves nothing, so for 2035 to stop locking on 11 March, the first
            // launch must already have written a nearer date.
            game().saveLoad.ResetRecords();
            game().saveLoad.LoadDataFechas();
            eng::GameObject* o = make("BotonWebPremio2");
            // Follows the youtube date, the one each case stored above.
            o->addWith<OcultarByFechas>([](OcultarByFechas& b) { b.validar = 2; });
            frame();
            frame();
            EXPECT_EQ(o->activeSelf(), l.shown);
            o->destroy();
            frame();
        }
    }
}

TEST_F(PremiosTest, AGrantAtOneMinutePastMidnightHidesTheLinkUntilTheNextDay) {
    // Two minutes before the time set below but on the day before, so the link begins shown.
    game().saveLoad.fechasActividad->facebook = eng::DateTime::fromLocal(2026, 3, 9, 23, 59, 0).value();
    setNow(2026, 3, 10, 0, 1);
    eng::GameObject* o = make("BotonWebPremio1");
    o->add<eng::Control>();
    auto* link = o->addWith<PremioPorURL>([](PremioPorURL& p) {
        p.url = "https://example.org/a";
        p.faceboockFecha = true;
    });
    // validar 1 follows the facebook date, the same one faceboockFecha writes. With another number
    // the tap would not hide its own link.
    o->addWith<OcultarByFechas>([](OcultarByFechas& b) { b.validar = 1; });
    frame();
    ASSERT_TRUE(o->activeSelf());
    // Writes today's date; the behaviour notices it in the next frame and switches its own object
    // off.
    link->onTapped();
    frame();
    EXPECT_FALSE(o->activeSelf()) << "hidden in the frame after the grant";

    // Past midnight it stays hidden by itself: nothing checks while hidden.
    setNow(2026, 3, 11, 0, 5);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_FALSE(o->activeSelf());
    // Shown again (the next start of the game does that), it stays.
    o->setActive(true);
    frame();
    EXPECT_TRUE(o->activeSelf());
}

// The behaviour sits on a separate object from the control it switches. It keeps running while the
// control is hidden and can show it again, which OcultarByFechas, placed on the object it hides,
// cannot do.
class DisponibleVideoTest : public RewardsTest {
protected:
    // porFecha adds the daily rule to the need for a loaded video.
    void build(bool porFecha) {
        control = make("BotonVideo");
        eng::GameObject* holder = make("Disponible");
        holder->addWith<cumulo::DisponibleVideo>([&](cumulo::DisponibleVideo& d) {
            d.ads = control;
            d.validarFechaCorazon = porFecha;
        });
    }
    eng::GameObject* control = nullptr;
};

TEST_F(DisponibleVideoTest, TheControlShowsExactlyWhileAVideoIsLoaded) {
    build(false);
    frame();
    EXPECT_FALSE(control->activeSelf()) << "nothing loaded yet";
    cumulo::game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    frame();
    EXPECT_TRUE(control->activeSelf());
    // Today's date, which would hide the control if the daily rule were on.
    game().saveLoad.fechasActividad->corazonByVideo = now();
    frame();
    EXPECT_TRUE(control->activeSelf()) << "the date counts only with validarFechaCorazon";
    // Uses up the loaded video without a prize object. The next frame finds nothing loaded and
    // hides the control.
    cumulo::game().adsAndroidBonifi.MostrarAnuncio(nullptr);
    frame();
    EXPECT_FALSE(control->activeSelf()) << "used up by the show";
}

TEST_F(DisponibleVideoTest, TheDailyRuleHidesTheControlFromTheGrantUntilTheNextDay) {
    struct Case {
        const char* name;
        eng::DateTime stored;
        bool shown;
    };
    setNow(2026, 3, 10, 0, 1);
    const Case cases[] = {
        {"yesterday 23:59", eng::DateTime::fromLocal(2026, 3, 9, 23, 59, 0).value(), true},
        {"today 00:00", eng::DateTime::fromLocal(2026, 3, 10, 0, 0, 0).value(), false},
        {"in the future", eng::DateTime::fromLocal(2026, 4, 1, 8, 0, 0).value(), false},
    };
    build(true);
    // Loaded once and not shown during this test, so the date alone decides each result.
    cumulo::game().adsAndroidBonifi.Inicializar();
    pump(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same control serves each row, so it has to follow a changed date from one frame to
        // the next.
        game().saveLoad.fechasActividad->corazonByVideo = c.stored;
        frame();
        EXPECT_EQ(control->activeSelf(), c.shown);
    }
    // The future date: hidden until that day has come and gone.
    setNow(2026, 4, 1, 23, 0);
    frame();
    EXPECT_FALSE(control->activeSelf());
    setNow(2026, 4, 2, 0, 0);
    frame();
    EXPECT_TRUE(control->activeSelf());
}

}  // namespace
}  // namespace rewards_test
