// The automation console and the state view it reads and writes, on a small
// scene of their own: how a script fails (its line, its exit code), what the
// comparisons of `expect` accept, what `set` writes, and the state's sections.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/session.h"
#include "app/state.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/game_state.h"
#include "game/run/partida_actual.h"
#include "game/save/save_load.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

using app::ScriptError;
using cumulo::game;

// Counts its taps.
class Taps : public eng::Cloneable<Taps, eng::Behaviour> {
public:
    int count = 0;
    void onTapped() override { ++count; }
};

// A console over an empty scene. Tests drive it in two ways: script() feeds it a whole text and
// sees what a user of the headless build sees, line() runs one line and hands back the raw error.
// Both work on the same session, so what one line changes is there for the next one in that test.
class ConsoleTest : public ::testing::Test {
protected:
    // The members are already built when SetUp runs, so the reset comes after the session exists.
    // The data folder is set after the reset, and anything a test saves goes to its own temporary
    // folder.
    void SetUp() override {
        app::resetProcessState();
        game().saveLoad.setDataDir(data.path());
    }
    // The game state is reached through a global, so the process is reset after each test as well
    // as before it; nothing is left for tests outside this fixture.
    void TearDown() override { app::resetProcessState(); }

    struct Outcome {
        int code;
        std::string err;
    };
    // A whole script as the headless build runs it: exit code and error output.
    Outcome script(const std::string& text) {
        std::istringstream in(text);
        std::ostringstream err;
        // The console reports script errors on std::cerr, so its buffer is swapped for the length
        // of the run. The old one has to be back before `err` is destroyed, or later output would
        // go to a dead buffer.
        std::streambuf* keep = std::cerr.rdbuf(err.rdbuf());
        int code = console.run(in, false);
        std::cerr.rdbuf(keep);
        return {code, err.str()};
    }
    // One line; the error it raises, if any (code 0: none).
    ScriptError line(const std::string& l) {
        // runLine reports by throwing. Turning the error into a value lets the case tables compare
        // code and message for good and bad lines alike. The message carries no "line N:" here;
        // that prefix shows up only when a whole script runs.
        try {
            console.runLine(l);
        } catch (const ScriptError& e) {
            return e;
        }
        return {0, ""};
    }
    // Puts a 100 by 100 control on the interface. Two of them less than 100 apart on both axes
    // overlap, which the tap test uses to cover one with the other.
    eng::GameObject* control(const std::string& name, eng::Vec2 ref, eng::GameObject* parent = nullptr) {
        eng::GameObject* o = engine.scene().create(name, parent);
        o->ui = true;
        o->setPosition({ref.x, ref.y, 0});
        o->add<eng::Control>()->size = {100, 100};
        return o;
    }

    // The order of these members matters: the session keeps to the platform, `engine` and `view`
    // are references into the session, and the console is built from session, platform and `out`.
    // Each must come after what it is built from, and is destroyed before it.
    cumulo::GameState gameState;  // a fresh one for each test, made first and gone last
    cumulo_test::TempDataDir data;
    plat::HeadlessPlatform platform;
    app::Session session{platform};
    eng::Engine& engine = session.engine();
    app::StateView& view = session.state();
    std::ostringstream out;
    app::Console console{session, platform, out};
};

// ---- scripts: the failing line, the exit code ------------------------------

struct ScriptCase {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits and underscores only.
    const char* name;
    const char* text;
    // 0 for a script that ran through or quit, 1 for an expectation that did not hold, 2 for a
    // line that could not be understood.
    int code;
    const char* err;  // what the error output must hold (empty: nothing at all)
};

// Printed by name, so failures carry no raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptRun : public ConsoleTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptRun, FailsOnItsLineWithItsCode) {
    const ScriptCase& c = GetParam();
    Outcome o = script(c.text);
    EXPECT_EQ(o.code, c.code);
    // A given text need only appear somewhere in the output, so the table can quote the telling
    // part. An empty one is stricter: the script must have printed no error at all.
    if (*c.err)
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    else
        EXPECT_EQ(o.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptRun,
    ::testing::Values(
        ScriptCase{"clean", "frames 2\n# a comment\n\nexpect time.frame == 2\n", 0, ""},
        // Blank and comment lines count: the number is the file's line.
        ScriptCase{"unknown_command", "\n# note\nframes 1\njump\n", 2, "line 4: unknown command 'jump'"},
        ScriptCase{"unterminated_string", "frames 1\nexpect run.coins == \"7\n", 2,
                   "line 2: unterminated string"},
        ScriptCase{"not_a_number", "wait soon\n", 2, "line 1: not a number: 'soon'"},
        ScriptCase{"usage", "frames 1\nframes\n", 2, "line 2: usage: frames N"},
        ScriptCase{"expect_arity", "expect run.coins ==\n", 2, "line 1: usage: expect PATH OP VALUE"},
        ScriptCase{"unknown_comparison", "expect run.coins ~= 0\n", 2, "line 1: unknown comparison '~='"},
        ScriptCase{"unknown_key", "key f12\n", 2, "line 1: unknown key 'f12'"},
        ScriptCase{"negative_wait", "wait -1\n", 2, "line 1: wait needs a non-negative time"},
        ScriptCase{"bad_drag", "drag up\n", 2, "line 1: drag left or drag right"},
        // A failed expectation is not a bad script: exit 1.
        ScriptCase{"failed_expect", "frames 1\nexpect run.coins == 7\n", 1,
                   "line 2: expect run.coins == 7 failed"},
        ScriptCase{"missing_value", "expect run.nothing == 1\n", 1, "line 1: expect run.nothing: no such value"},
        // The first error ends the script: nothing after it runs.
        ScriptCase{"stops_at_first", "jump\nexpect run.coins == 7\n", 2, "line 1:"},
        // After quit no line is read, a bad one included.
        ScriptCase{"quit", "quit\njump\n", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Quotes stay on the token so that whoever reads the value can tell the string "7" from the number
// 7. Inside quotes an escaped quote loses its backslash and a # is plain text; outside them a #
// ends the line.
TEST_F(ConsoleTest, TokensKeepTheirQuotesAndStopAtAComment) {
    using Args = app::Console::Args;
    struct Case {
        const char* line;
        Args want;
    } cases[] = {
        {"  frames   3  ", {"frames", "3"}},
        {"set a.b \"two words\"", {"set", "a.b", "\"two words\""}},
        {"x \"a\\\"b\" y", {"x", "\"a\"b\"", "y"}},
        {"expect a == 1 # why", {"expect", "a", "==", "1"}},
        {"# all comment", {}},
        {"\"#not a comment\"", {"\"#not a comment\""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(app::Console::tokenize(c.line), c.want) << c.line;
}

// The whole text has to be a number. "3x" and " 1" have characters left over, 1e400 is beyond the
// range of a double, and nan, inf and 0x10 are refused although the C library's own parser takes
// them.
TEST_F(ConsoleTest, NumbersAreWholeDecimalsAndFinite) {
    struct Case {
        const char* text;
        bool ok;
        // Not looked at when the text is to be refused, as number() throws before the comparison.
        double value;
    } cases[] = {{"3", true, 3},     {"-0.5", true, -0.5}, {"1e3", true, 1000}, {"2.5E-1", true, 0.25},
                 {"1.", true, 1},    {".5", true, 0.5},    {"abc", false, 0},   {"3x", false, 0},
                 {"", false, 0},     {"1e400", false, 0},  {"nan", false, 0},   {"inf", false, 0},
                 {"0x10", false, 0}, {" 1", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            double v = app::Console::number(c.text);
            // Reached only if nothing was thrown, so it fails for a text that should have been
            // refused; the check of `ok` in the handler covers the opposite mistake.
            EXPECT_TRUE(c.ok) << "read as " << v;
            // Exact comparison is fine because each accepted value in the table, such as 0.25 or
            // -0.5, has an exact binary form.
            EXPECT_EQ(v, c.value);
        } catch (const ScriptError& e) {
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(e.code, 2);
            EXPECT_NE(e.message.find("not a number"), std::string::npos) << e.message;
        }
    }
}

// ---- expect ----------------------------------------------------------------

TEST_F(ConsoleTest, ExpectComparesNumbersWithinATenThousandth) {
    // 2.5 is exact as a float, so only the tolerance decides the cases. 2.50005 is 0.00005 away
    // and counts as equal; 2.5002 is 0.0002 away and does not. The same margin widens <= and >=,
    // so 2.5 <= 2.49995 holds, while 2.5 < 2.5 and 2.5 > 2.5 still fail.
    game().partidaActual.velocidadVuelo = 2.5f;
    game().partidaActual.coins = 7;
    struct Case {
        const char* line;
        int code;  // 0 holds, 1 fails, 2 a bad line
    } cases[] = {
        {"expect run.velocidadVuelo == 2.5", 0},
        {"expect run.velocidadVuelo == 2.50005", 0},
        {"expect run.velocidadVuelo == 2.5002", 1},
        {"expect run.velocidadVuelo != 2.50005", 1},
        {"expect run.velocidadVuelo != 2.6", 0},
        {"expect run.velocidadVuelo < 2.5", 1},
        {"expect run.velocidadVuelo < 2.5001", 0},
        {"expect run.velocidadVuelo <= 2.49995", 0},
        {"expect run.velocidadVuelo <= 2.4998", 1},
        {"expect run.velocidadVuelo > 2.5", 1},
        {"expect run.velocidadVuelo >= 2.50005", 0},
        {"expect run.velocidadVuelo >= 2.5002", 1},
        // Whole numbers and decimals compare as numbers.
        {"expect run.coins == 7.0", 0},
        {"expect run.coins == 7.00001", 0},
        {"expect run.coins > 6.5", 0},
        // Other values compare exactly, by type.
        {"expect run.jugando == false", 0},
        {"expect run.jugando == 0", 1},
        {"expect run.jugando == \"false\"", 1},
        {"expect player.x == null", 0},
        // Ordering needs numbers on both sides: a failed expectation, not a bad line.
        {"expect run.jugando < 1", 1},
        {"expect run.coins < \"8\"", 1},
        {"expect run.coins == seven", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.line).code, c.code) << c.line;
}

// The messages are compared whole because they are what a script's author has to go on: the
// expectation as written, then the value found. The list printed for `has` is empty here because
// the scene has no objects.
TEST_F(ConsoleTest, ExpectFailuresSayWhatWasFound) {
    game().partidaActual.coins = 3;
    ScriptError e = line("expect run.coins == 7");
    EXPECT_EQ(e.message, "expect run.coins == 7 failed: expected 7, found 3");
    e = line("expect run.jugando < 1");
    EXPECT_EQ(e.message, "expect run.jugando <: found false, not a number");
    e = line("expect active has Nada");
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "expect active has Nada failed; found []");
}

// Names match whole, so Pan does not find Panel, and quotes around a name make no difference. A
// path that leads nowhere counts as holding nothing: `lacks` passes and `has` fails, whereas a
// comparison on a missing value is always a failed expectation.
TEST_F(ConsoleTest, HasAndLacksLookInListsAndAtKeys) {
    eng::GameObject* panel = control("Panel", {100, 100});
    engine.scene().create("Titulo", panel)->add<eng::TextLabel>()->text = "Hola";
    console.frames(1);
    struct Case {
        const char* line;
        int code;
    } cases[] = {
        {"expect active has Panel", 0},
        {"expect active has \"Panel\"", 0},
        {"expect active lacks Titulo", 0},  // a bare label is not listed
        {"expect active has Pan", 1},
        {"expect texts has Titulo", 0},  // an object: its keys
        {"expect texts lacks Hola", 0},
        {"expect texts.Titulo has Hola", 1},  // neither list nor object: has nothing
        {"expect texts.Titulo lacks Hola", 0},
        {"expect nowhere lacks Panel", 0},
        {"expect nowhere has Panel", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.line).code, c.code) << c.line;
}

// ---- set -------------------------------------------------------------------

TEST_F(ConsoleTest, SetWritesFieldsOfTheirOwnType) {
    // The cases run in order on one state, and the checks after the loop read what the last
    // accepted line left: coins from the second case, 3.25 over 3 for the speed. Adding a case
    // that writes one of these fields may change those results.
    struct Case {
        const char* line;
        const char* err;  // empty: written
    } cases[] = {
        {"set run.coins 40", ""},
        {"set run.coins -2147483648", ""},
        {"set run.coins 2147483648", "wrong type of value for 'run.coins'"},
        {"set run.coins 1.5", "wrong type of value for 'run.coins'"},
        {"set run.coins \"40\"", "wrong type of value for 'run.coins'"},
        {"set run.velocidadVuelo 3", ""},  // a whole number is a number
        {"set run.velocidadVuelo 3.25", ""},
        {"set run.jugando true", ""},
        {"set run.jugando 1", "wrong type of value for 'run.jugando'"},
        {"set datos.coin 77", ""},
        {"set fechas.youtube \"2026-03-10T23:59:00\"", ""},
        {"set fechas.youtube \"yesterday\"", "wrong type of value for 'fechas.youtube'"},
        {"set fechas.youtube -1", "wrong type of value for 'fechas.youtube'"},
        {"set run 1", "set needs SECTION.FIELD, not 'run'"},
        {"set time.scale 0", "no settable section 'time'"},
        {"set nada.x 1", "no settable section 'nada'"},
        {"set run.nada 1", "no field 'run.nada'"},
        {"set run.coins.x 1", "no field 'run.coins.x'"},
        {"set run.coins", "usage: set PATH VALUE"},
    };
    for (const Case& c : cases) {
        ScriptError e = line(c.line);
        EXPECT_EQ(e.message, c.err) << c.line;
        // Whatever the reason for a refusal, it is a bad line (2), never a failed expectation (1).
        EXPECT_EQ(e.code, *c.err ? 2 : 0) << c.line;
    }
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // only be applied to it afterwards.
    EXPECT_EQ(game().partidaActual.coins, -2147483647 - 1) << "a refused value leaves the last written";
    EXPECT_FLOAT_EQ(game().partidaActual.velocidadVuelo, 3.25f);
    EXPECT_TRUE(game().partidaActual.jugando);
    EXPECT_EQ(game().saveLoad.datos->coin, 77);
    // A date is set as text but shown by the state as its raw number, so the expected value is
    // built from raw().
    EXPECT_EQ(
        line("expect fechas.youtube == " + std::to_string(game().saveLoad.fechasActividad->youtube.raw())).code,
        0);
}

// A record replaced by a load is the one the state reads and writes next.
TEST_F(ConsoleTest, SavedRecordsAreReachedThroughTheirHolder) {
    // Saved with 5, changed to 6 in memory only, then loaded: 5 must come back. The final 9 is
    // read through the holder, so it shows that `set` reached the loaded record and not the one it
    // replaced.
    ASSERT_EQ(line("set datos.coin 5").code, 0);
    game().saveLoad.SaveDataG();
    ASSERT_EQ(line("set datos.coin 6").code, 0);
    game().saveLoad.LoadDataG();
    EXPECT_EQ(line("expect datos.coin == 5").code, 0);
    ASSERT_EQ(line("set datos.coin 9").code, 0);
    EXPECT_EQ(game().saveLoad.datos->coin, 9);
}

// ---- the state's sections --------------------------------------------------

TEST_F(ConsoleTest, TheStateHasItsSectionsInOrder) {
    // The expected order is not alphabetical, so the test also depends on the JSON type keeping
    // keys as they were inserted; one that sorts its keys would fail here.
    app::json s = view.snapshot();
    std::vector<std::string> keys;
    for (auto& [k, v] : s.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "run", "datos", "evaluador", "fechas", "config", "player",
                                              "counts", "active", "texts", "log", "music", "goals"}));
    // The state command prints the same object on one line.
    ASSERT_EQ(line("state").code, 0);
    // Parsing takes the whole text and throws on anything extra, so `out` must hold nothing but
    // the output of this one command.
    app::json printed = app::json::parse(out.str());
    EXPECT_EQ(printed.size(), keys.size());
    // The first line break is also the last character, so the object takes exactly one line.
    EXPECT_EQ(out.str().find('\n'), out.str().size() - 1);
}

// A float widened to double shows its rounding: 1.9f would print as 1.899999976158142. floatJson
// has to give the short decimal that stands for the same float, and keep the sign of a negative
// zero.
TEST_F(ConsoleTest, FloatsPrintInTheirShortestForm) {
    EXPECT_EQ(app::floatJson(1.9f).dump(), "1.9");
    EXPECT_EQ(app::floatJson(6.2f).dump(), "6.2");
    EXPECT_EQ(app::floatJson(0.1f).dump(), "0.1");
    EXPECT_EQ(app::floatJson(-0.0f).dump(), "-0.0");
    game().partidaActual.velocidadVuelo = 6.2f;
    EXPECT_EQ(view.snapshot()["run"]["velocidadVuelo"].dump(), "6.2");
}

TEST_F(ConsoleTest, TimeAndPlayerFollowTheScene) {
    app::json s = view.snapshot();
    // With no player object in the scene the section is still there, with null coordinates, so a
    // script can test for that state.
    EXPECT_EQ(s["player"], (app::json{{"x", nullptr}, {"y", nullptr}, {"active", false}}));
    eng::GameObject* world = engine.scene().create("Mundo");
    eng::GameObject* p = engine.scene().create("PlayerJugador1", world);
    p->setPosition({1.9f, 44, 0});
    engine.time().timeScale = 0.5f;
    console.frames(3);
    s = view.snapshot();
    EXPECT_EQ(s["time"]["frame"], 3);
    // Three frames at 60 a second are 0.05 s of real time. Game time runs at the scale of 0.5 and
    // reaches 0.025 s.
    EXPECT_NEAR(s["time"]["real"].get<double>(), 3.0 / 60, 1e-12);
    EXPECT_NEAR(s["time"]["game"].get<double>(), 1.5 / 60, 1e-12);
    EXPECT_EQ(s["time"]["scale"].dump(), "0.5");
    EXPECT_EQ(s["player"]["x"].dump(), "1.9");
    EXPECT_EQ(s["player"]["active"], true);
    // The player's own flag is left alone; switching off its parent must be enough to make it
    // count as inactive.
    world->setActive(false);
    EXPECT_EQ(view.snapshot()["player"]["active"], false) << "hidden with its world";
}

// Tag counts and the lists leave out what is switched off, but `objects` counts the whole scene.
// Its 12 are three Cosa, Dormida, Canvas, Panel, two Etiqueta, Boton, Oculto, Interna and Hijo,
// whether active or not.
TEST_F(ConsoleTest, CountsActiveAndTextsShowWhatIsLive) {
    eng::Scene& sc = engine.scene();
    for (const char* tag : {"Moneda", "Moneda", "Malo"}) sc.create("Cosa")->tag = tag;
    sc.create("Dormida")->tag = "Malo";
    sc.find("Dormida")->setActive(false);
    eng::GameObject* canvas = sc.create("Canvas");
    canvas->ui = true;
    // Not marked as interface itself: it has to be listed for standing under the canvas. In the
    // same way Hijo, which is not hidden itself, must be left out because its parent is.
    eng::GameObject* panel = sc.create("Panel", canvas);
    sc.create("Etiqueta", panel)->add<eng::TextLabel>()->text = "uno";
    sc.create("Etiqueta", canvas)->add<eng::TextLabel>()->text = "dos";  // the first one named wins
    control("Boton", {300, 300}, canvas);
    eng::GameObject* oculto = control("Oculto", {500, 500}, canvas);
    oculto->setActive(false);
    eng::GameObject* internal = sc.create("Interna", canvas);
    internal->hidden = true;
    sc.create("Hijo", internal);
    console.frames(1);
    app::json s = view.snapshot();
    EXPECT_EQ(s["counts"], (app::json{{"Malo", 1}, {"Moneda", 2}, {"objects", 12}}));
    // Panels and controls on the interface, not bare labels, hidden or engine objects.
    EXPECT_EQ(s["active"], (app::json{"Canvas", "Panel", "Boton"}));
    EXPECT_EQ(s["texts"], (app::json{{"Etiqueta", "uno"}}));
}

// Taking a snapshot empties the log, so a test that needs the lines together with other sections
// must keep one snapshot and read both from it.
TEST_F(ConsoleTest, TheLogShowsEachLineOnce) {
    eng::Log::write("first");
    eng::Log::write("second");
    EXPECT_EQ(view.snapshot()["log"], (app::json{"first", "second"}));
    EXPECT_EQ(view.snapshot()["log"], app::json::array()) << "read lines are gone";
}

TEST_F(ConsoleTest, AddedSectionsAndFieldsKeepTheirOrder) {
    // A view of its own, without the session's sections, so the dump below holds only what is
    // added here. The first addField for "a" creates that section after "b".
    app::StateView v(engine);
    int n = 1;
    v.addSection("b", [] { return app::json{{"k", 1}}; });
    // x has no setter and reads `n`; y has one that writes `n`. Setting a.y to 4 therefore shows
    // up as a.x, while setting a.x is refused.
    v.addField("a", "x", {[&n] { return app::json(n); }, nullptr});
    v.addField("a", "y",
               {[] { return app::json("y"); },
                [&n](const app::json& j) {
                    if (!j.is_number_integer()) return false;
                    n = j.get<int>();
                    return true;
                }});
    v.addSection("b", [] { return app::json{{"k", 2}}; });  // replaced, keeps its place
    EXPECT_EQ(v.snapshot().dump(), R"({"b":{"k":2},"a":{"x":1,"y":"y"}})");
    EXPECT_EQ(v.set("a.x", 3), "'a.x' cannot be set");
    EXPECT_EQ(v.set("a.y", 4), "");
    EXPECT_EQ(v.snapshot()["a"]["x"], 4);
    // "b" comes whole from one function and has no fields with setters, so it counts as not
    // settable at all.
    EXPECT_EQ(v.set("b.k", 1), "no settable section 'b'");
    app::json s = v.snapshot();
    EXPECT_EQ(*app::StateView::lookup(s, "b.k"), 2);
    // Null answers a path that goes on below a plain number, one with an empty last part, and the
    // empty path.
    EXPECT_EQ(app::StateView::lookup(s, "b.k.z"), nullptr);
    EXPECT_EQ(app::StateView::lookup(s, "b."), nullptr);
    EXPECT_EQ(app::StateView::lookup(s, ""), nullptr);
}

// ---- input commands --------------------------------------------------------

TEST_F(ConsoleTest, TapRefusesWhatAPlayerCouldNotTap) {
    // Each refusal needs a control in a different state: missing, present without a Control,
    // switched off, not interactable, and overlapped by a later sibling 20 units away. Libre
    // stands clear of the others and is the one tap that must go through.
    eng::GameObject* canvas = engine.scene().create("Canvas");
    canvas->ui = true;
    eng::GameObject* abajo = control("Abajo", {200, 200}, canvas);
    auto* taps = abajo->add<Taps>();
    control("Encima", {220, 220}, canvas);
    eng::GameObject* apagado = control("Apagado", {600, 600}, canvas);
    apagado->setActive(false);
    control("Bloqueado", {600, 900}, canvas)->get<eng::Control>()->interactable = false;
    control("Libre", {400, 1100}, canvas)->add<Taps>();
    engine.scene().create("Suelto");
    console.frames(1);
    struct Case {
        const char* name;
        const char* err;
    } cases[] = {
        {"Nadie", "no control named 'Nadie'"},
        {"Suelto", "no control named 'Suelto'"},
        {"Apagado", "control 'Apagado' is not active"},
        {"Bloqueado", "control 'Bloqueado' takes no taps now"},
        {"Abajo", "control 'Abajo' is covered by 'Encima'"},
        {"Libre", ""},
    };
    for (const Case& c : cases) {
        ScriptError e = line(std::string("tap ") + c.name);
        EXPECT_EQ(e.message, c.err) << c.name;
    }
    EXPECT_EQ(taps->count, 0);
    EXPECT_EQ(engine.scene().findAnyByName("Libre")->get<Taps>()->count, 1);
    // One frame from the setup above and two from the tap on Libre make 3; the five refused taps
    // add nothing.
    EXPECT_EQ(engine.time().frameCount, 3u) << "a tap takes two frames, a refused one none";
}

// Times are rounded to the nearest frame at 60 a second: 0.009 s is 0.54 of a frame and becomes 1,
// 0.008 s is 0.48 and becomes 0. A hold of 0.25 s gives 15 frames.
TEST_F(ConsoleTest, FramesWaitAndKeysAdvanceTheClock) {
    struct Case {
        const char* line;
        std::uint64_t frames;
    } cases[] = {{"frames 0", 0},          {"frames 5", 5},       {"wait 0.5", 30},
                 {"wait 0.009", 1},        {"wait 0.008", 0},     {"key back", 1},
                 {"key up hold 0.25", 15}, {"key down hold 0", 1}};  // a hold is one frame at least
    for (const Case& c : cases) {
        // The clock runs on from case to case, so each one is measured from its own start.
        std::uint64_t before = engine.time().frameCount;
        ASSERT_EQ(line(c.line).code, 0) << c.line;
        EXPECT_EQ(engine.time().frameCount - before, c.frames) << c.line;
    }
    EXPECT_EQ(line("key up hold").message,
              "usage: key back|up|down|left|right|space|enter|esc|p|... [hold SECONDS]");
    EXPECT_EQ(line("key f12").message, "unknown key 'f12'");
    EXPECT_EQ(line("pad z").message, "unknown pad button 'z'");
    EXPECT_EQ(line("pad stick 2 0").message, "pad stick takes X and Y from -1 to 1");
    EXPECT_EQ(line("pad a for 1").message, "usage: pad BUTTON hold SECONDS");
    EXPECT_EQ(line("key up for 1").message, "usage: key NAME hold SECONDS");
}

TEST_F(ConsoleTest, AHeldKeyIsHeldForItsFramesOnly) {
    std::vector<bool> held;
    // Called after each step, so `held` gets one entry per frame. The hook refers to a local
    // vector, which means no frame may run once the test body has returned.
    session.addAfterStep([&] { held.push_back(engine.input().held(eng::Action::NavUp)); });
    ASSERT_EQ(line("key up hold 0.05").code, 0);
    ASSERT_EQ(line("frames 1").code, 0);
    // 0.05 s at 60 frames a second is three frames held; the fourth entry comes from the extra
    // frame and shows the key was let go.
    EXPECT_EQ(held, (std::vector<bool>{true, true, true, false}));
}

}  // namespace
