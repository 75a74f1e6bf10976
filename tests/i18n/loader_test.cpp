// Language choice, the language files and the loader's failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/game_state.h"
#include "game/i18n/config.h"
#include "i18n_fixture.h"

using cumulo::Config;
using cumulo::DeviceLanguage;
using cumulo::game;
using cumulo::Idioma;
using cumulo_test::I18nTest;
using cumulo_test::TempRoot;

namespace {

// Checks the path from a device's language code to a filled record of texts: how the code is read,
// which file is chosen, how the JSON is turned into fields and what is logged when that fails.
// Tests call either Load(), which picks a file under the resource root by device language, or
// LoadFromText(), which takes the JSON directly. Success leaves a record in config.idioma; a first
// load that fails leaves it null, and a later failure keeps the earlier record. The log is shared
// by all passes of a test, so loops that count lines clear it first.
struct LangCase {
    const char* code;
    bool spanish;
};

TEST(DeviceLanguageTest, OnlyTheLanguagePartOfTheFirstPreferenceCounts) {
    // Near misses matter here: "est" starts with the right letters but is another code, "eu_ES"
    // and "ca-ES" have ES only as the region, and "fr-FR,es" lists Spanish second. Case, region,
    // encoding and modifier make no difference.
    const LangCase cases[] = {
        {"es", true},     {"es-ES", true},   {"es_MX", true},     {"es_MX.UTF-8", true}, {"es-419", true},
        {"ES", true},     {"es@euro", true}, {"es-MX,en", true},  {"es:en", true},       {"en", false},
        {"en_US", false}, {"fr", false},     {"fr-FR,es", false}, {"pt_BR", false},      {"est", false},
        {"e", false},     {"", false},       {"C", false},        {"eu_ES", false},      {"ca-ES", false},
    };
    // One object takes all the codes in turn, so each set() must fully replace the answer of the
    // one before.
    DeviceLanguage lang;
    for (const auto& c : cases) {
        lang.set(c.code);
        EXPECT_EQ(lang.isSpanish(), c.spanish) << "code '" << c.code << "'";
    }
}

TEST(DeviceLanguageTest, DefaultsToEnglishWhenEmpty) {
    DeviceLanguage lang;
    EXPECT_EQ(lang.get(), "en");
    lang.set("es_AR");
    EXPECT_EQ(lang.get(), "es_AR");
    // An empty code does not keep the last language: after "es_AR" it goes back to "en".
    lang.set("");
    EXPECT_EQ(lang.get(), "en");
}

TEST_F(I18nTest, ShippedFilesParseAndCarryEveryKeyNonEmpty) {
    for (const char* path : {"Idiomas/espanol", "Idiomas/ingles"}) {
        SCOPED_TRACE(path);
        // Read through the fixture's root, the shipped assets, so this guards the real files and
        // not a sample.
        auto text = eng::Resources::loadText(path);
        ASSERT_TRUE(text.has_value());

        // Every member is a field name: a typo in a key would silently empty a label.
        auto j = nlohmann::json::parse(*text);
        ASSERT_TRUE(j.is_object());
        std::set<std::string> keys;
        for (const auto& f : Idioma::fields()) keys.emplace(f.key);
        for (const auto& [name, value] : j.items()) {
            EXPECT_TRUE(keys.count(name)) << "unknown key " << name;
            EXPECT_TRUE(value.is_string()) << name;
        }
        // Together with the unknown-key check this proves completeness: if every member is a known
        // field and there are as many members as fields, none is missing. A new field therefore
        // has to be added to both shipped files.
        EXPECT_EQ(j.size(), Idioma::FieldCount);

        game().config.RestoreInitial();
        ASSERT_TRUE(game().config.LoadFromText(*text));
        EXPECT_TRUE(eng::Log::all().empty());
        ASSERT_NE(game().config.idioma, nullptr);
        // Walks the table's member pointers, so fields added later are covered without touching
        // this loop. It catches a key that is present but has an empty text, which the count above
        // cannot see.
        for (const auto& f : Idioma::fields())
            EXPECT_FALSE(((*game().config.idioma).*f.member).empty()) << f.key;
    }
}

TEST_F(I18nTest, FieldTableFollowsDeclarationOrder) {
    // Written out by hand and not derived from the table, so a renamed, moved or dropped key shows
    // up. A new field must be entered here at the same position.
    const char* expected[] = {"tocajugar",
                              "tienda",
                              "seleccionar",
                              "salirP",
                              "seguroSalir",
                              "salir",
                              "quiereSalir",
                              "seguir",
                              "regalarEstrellasP",
                              "tegustoZK",
                              "tuOpinion",
                              "masTarde",
                              "claro",
                              "premio",
                              "continuar",
                              "pausa",
                              "reanudar",
                              "perderaProgressr",
                              "salvame",
                              "puntuacion",
                              "monedas",
                              "verVideo",
                              "home",
                              "jugar",
                              "nuevoRecord",
                              "intenteMasTarde",
                              "configuracion",
                              "musica",
                              "sonido",
                              "contactanos",
                              "txtUsarPoder",
                              "txtMover",
                              "repeticion",
                              "diario",
                              "diarioTitulo",
                              "mejorHoy",
                              "racha",
                              "fantasma",
                              "mejorFantasma",
                              "repeticionAviso",
                              "noGuardado",
                              "sinAlmacen",
                              "girarTelefono",
                              "cerrarPestana",
                              "volverJuego",
                              "otraPestana",
                              "jugarAqui",
                              "txtMoverRaton",
                              "txtUsarPoderRaton",
                              "txtMoverTeclas",
                              "txtUsarPoderTeclas",
                              "txtMoverMando",
                              "txtUsarPoderMando",
                              "tocajugarRaton",
                              "tocajugarTeclas",
                              "tocajugarMando",
                              "aTuRecord",
                              "meses",
                              "formatoFecha",
                              "faltanMonedas",
                              "ganarMonedas",
                              "premioMonedas",
                              "premioPoderes",
                              "txtEvitar",
                              "txtRecoger",
                              "txtAviso",
                              "menosMovimiento",
                              "missions",
                              "missionDone",
                              "missionCoinsInRun",
                              "missionDistanceInRun",
                              "missionFirePowers",
                              "missionPassAliens",
                              "missionRevive",
                              "missionPlayDaily",
                              "missionStillDistance",
                              "missionRunsPlayed",
                              "missionCoinsTotal",
                              "achievements",
                              "achUnlocked",
                              "achBest",
                              "achDistance",
                              "achCoins",
                              "achRuns",
                              "achStreak",
                              "achHero1",
                              "achHero2",
                              "achRockets",
                              "achBubbles",
                              "achMiniRockets",
                              "achRevives",
                              "achAliens",
                              "achMissions",
                              "dailyPrize",
                              "dailyPrizeWon",
                              "stats",
                              "statsRuns",
                              "statsDistance",
                              "statsCoins",
                              "statsBestDaily",
                              "statsPower",
                              "powerRocket",
                              "powerBubble",
                              "powerMini",
                              "statsNone",
                              "chartDaily",
                              "chartRuns"};
    // Has to come before the loops, which index expected[] up to FieldCount and would run off its
    // end if the list were shorter.
    ASSERT_EQ(std::size(expected), Idioma::FieldCount);
    Idioma rec;
    for (std::size_t i = 0; i < Idioma::FieldCount; ++i) {
        const auto& f = Idioma::fields()[i];
        EXPECT_EQ(f.key, expected[i]);
        // Each key reaches its own field and no other.
        (rec.*f.member) = std::to_string(i);
    }
    // Reads back only after all the writes are done. Field 15, "pausa", must still give "15"; if
    // two table entries shared a member, the later write would have replaced the earlier number
    // and find() would return the wrong one.
    for (std::size_t i = 0; i < Idioma::FieldCount; ++i) EXPECT_EQ(*rec.find(expected[i]), std::to_string(i));
}

TEST_F(I18nTest, LoadPicksTheFileOfTheDeviceLanguage) {
    struct Case {
        const char* device;
        const char* pausa;  // expected text of one field
    };
    // Any language other than Spanish takes the English file, so French and German devices expect
    // "Paused". One field is enough to tell the two files apart.
    const Case cases[] = {{"es", "Pausa"},  {"es_MX", "Pausa"},  {"es-ES", "Pausa"},
                          {"fr", "Paused"}, {"en_GB", "Paused"}, {"de-DE", "Paused"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // Puts the config back to its initial state between passes, so a pass does not start from
        // the texts of the device before it.
        game().config.RestoreInitial();
        game().deviceLanguage.set(c.device);
        game().config.Load();
        ASSERT_NE(game().config.idioma, nullptr);
        EXPECT_EQ(game().config.idioma->pausa, c.pausa);
    }
    EXPECT_TRUE(eng::Log::all().empty());
}

TEST_F(I18nTest, MissingFileLeavesNoRecordAndLogsNothing) {
    struct Case {
        const char* device;
        const char* present;  // the only file in the root, or null for none
    };
    // A Spanish device never falls back to the English file.
    const Case cases[] = {{"es", "ingles"}, {"es_MX", nullptr}, {"fr", "espanol"}, {"en", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        TempRoot root;
        if (c.present) root.copyShipped(c.present);
        useRoot(root);
        game().config.RestoreInitial();
        game().deviceLanguage.set(c.device);
        game().config.Load();
        EXPECT_EQ(game().config.idioma, nullptr);
        // A missing file is an accepted state, unlike a broken one, which costs an error line in
        // the next test.
        EXPECT_TRUE(eng::Log::all().empty());
    }
}

TEST_F(I18nTest, BrokenFileLogsOneErrorLineAndLeavesNoRecord) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The first seven are not valid JSON, or not JSON at all where the file is empty. In the bad
    // UTF-8 case C3 opens a two-byte character and 28 cannot continue it. The others parse but
    // have the wrong shape. One wrong value refuses the whole file: with "jugar" set to 3, the
    // good "pausa" is not kept either.
    const Case cases[] = {
        {"truncated", R"({"pausa": "Pausa", "jugar": )"},
        {"trailing comma", R"({"pausa": "Pausa",})"},
        {"comment", "{ // texts\n\"pausa\": \"Pausa\"}"},
        {"single quotes", "{'pausa': 'Pausa'}"},
        {"two objects", R"({"pausa": "a"} {"jugar": "b"})"},
        {"empty file", ""},
        {"bad utf-8 in a text", "{\"pausa\": \"Pa\xC3\x28sa\"}"},
        {"top level is an array", R"(["pausa", "Pausa"])"},
        {"top level is a string", R"("pausa")"},
        {"number for a text", R"({"pausa": "Pausa", "jugar": 3})"},
        {"null for a text", R"({"pausa": null})"},
        {"object for a text", R"({"pausa": {"es": "Pausa"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        root.write("ingles", c.text);
        useRoot(root);
        game().config.RestoreInitial();
        // Without this the lines of earlier passes would add up and the count of one would fail
        // from the second case on.
        eng::Log::clear();
        game().config.Load();
        EXPECT_EQ(game().config.idioma, nullptr);
        const auto& lines = eng::Log::all();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << lines[0];
        // Something must follow the prefix, so the line says what went wrong and not merely that
        // something did.
        EXPECT_GT(lines[0].size(), std::string("error: ").size());
        // Keeps one failure to one line, even where the text being parsed has line breaks of its
        // own, as in the comment case.
        EXPECT_EQ(lines[0].find('\n'), std::string::npos);
    }
}

TEST_F(I18nTest, FailedLoadKeepsTheRecordItHad) {
    ASSERT_TRUE(game().config.LoadFromText(R"({"pausa": "Pausa"})"));
    auto before = game().config.idioma;
    EXPECT_FALSE(game().config.LoadFromText(R"({"pausa": 1})"));
    // Compares pointers, so the old record must be the same object and not a rebuilt copy; the
    // next check shows that its text was not altered by the failed attempt.
    EXPECT_EQ(game().config.idioma, before);
    EXPECT_EQ(game().config.idioma->pausa, "Pausa");
    EXPECT_EQ(eng::Log::all().size(), 1u);
}

TEST_F(I18nTest, UnknownMembersIgnoredOrderFreeMissingFieldsEmpty) {
    // Reversed order, an unknown member, a key in the wrong case, texts kept as written.
    ASSERT_TRUE(game().config.LoadFromText(
        R"({"txtMover": "  Desliza\n a los lados ", "extra": 5, "Pausa": "no", "tocajugar": "¡Toca!"})"));
    const Idioma& r = *game().config.idioma;
    EXPECT_EQ(r.txtMover, "  Desliza\n a los lados ");
    EXPECT_EQ(r.tocajugar, "¡Toca!");
    EXPECT_EQ(r.pausa, "");
    EXPECT_EQ(r.jugar, "");
    EXPECT_TRUE(eng::Log::all().empty());
}

TEST_F(I18nTest, DuplicateMemberTakesTheLastAndEmptyObjectLoads) {
    ASSERT_TRUE(game().config.LoadFromText(R"({"jugar": "a", "jugar": "b"})"));
    EXPECT_EQ(game().config.idioma->jugar, "b");
    // The braces after the mark hold no members, yet the load succeeds.
    ASSERT_TRUE(game().config.LoadFromText("\xEF\xBB\xBF{}"));  // a byte-order mark is tolerated
    // Every field is empty, including "jugar", which held "b" a moment ago: a successful load
    // replaces the record and does not merge into it.
    for (const auto& f : Idioma::fields()) EXPECT_TRUE(((*game().config.idioma).*f.member).empty());
}

}  // namespace

namespace {

// The parser's message quotes the bad byte; the log line (and so the state
// JSON) must stay valid UTF-8.
TEST_F(I18nTest, AnInvalidByteGivesAPrintableErrorLine) {
    // The byte FF occurs nowhere in valid UTF-8. The escape ends before the "s", which is no hex
    // digit, so exactly one bad byte goes in.
    EXPECT_FALSE(game().config.LoadFromText("{\"pausa\": \"Pa\xffsa\"}"));
    ASSERT_EQ(eng::Log::all().size(), 1u);
    const std::string& line = eng::Log::all()[0];
    EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
    // dump() throws on a string that is not valid UTF-8, so it serves as the check on the logged
    // text. The result itself is not needed.
    EXPECT_NO_THROW((void)nlohmann::json(eng::Log::all()).dump());
}

// A text far beyond any label is cut where it enters, at a character boundary.
TEST_F(I18nTest, AnOverlongTextIsCutAtACharacterWithOneLine) {
    std::string big;
    for (int i = 0; i < 1500; ++i) big += "\xc3\xb1";  // "ñ", two bytes each
    // Too long a text is not a failure: the load returns true and the field after it is read as
    // usual.
    ASSERT_TRUE(game().config.LoadFromText("{\"pausa\": \"" + big + "\", \"jugar\": \"Jugar\"}"));
    // The limit counts characters while substr counts bytes, hence two bytes for each ñ. A limit
    // applied to bytes would keep half as much.
    EXPECT_EQ(game().config.idioma->pausa, big.substr(0, 2 * Config::MaxTextChars));
    EXPECT_EQ(game().config.idioma->jugar, "Jugar");
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("pausa"), std::string::npos) << eng::Log::all()[0];
}

// A FIFO in place of a language file is refused with one line, not waited on.
TEST_F(I18nTest, AFifoInPlaceOfTheLanguageFileIsRefused) {
    TempRoot root;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the loader has to look at the file type first. The English name is used because a fresh
    // state has "en" as its language.
    ASSERT_EQ(::mkfifo((root.path() + "/Idiomas/ingles.json").c_str(), 0600), 0);
    useRoot(root);
    game().config.Load();
    EXPECT_EQ(game().config.idioma, nullptr);
    ASSERT_EQ(eng::Log::all().size(), 1u);
    EXPECT_NE(eng::Log::all()[0].find("not a regular file"), std::string::npos) << eng::Log::all()[0];
}

}  // namespace

namespace {

// Two wrong files that used to leave blank or scene texts without a word: a
// valid file with none of the texts, and a folder where the file should be.
TEST_F(I18nTest, AWrongFileOrAFolderInPlaceOfTheLanguageFileGetsOneLine) {
    struct Case {
        const char* name;
        bool folder;
        const char* text;
        const char* said;
    };
    // `said` is the part of the message that tells the causes apart. The first two files are valid
    // JSON objects, so they are reported for matching no field and not for their syntax; `text`
    // goes unused for the folder.
    const Case cases[] = {
        {"no known texts", false, R"({"play": "Play", "shop": "Shop"})", "none of the"},
        {"an empty object", false, "{}", "none of the"},
        {"a folder", true, "", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot root;
        const std::string file = root.path() + "/Idiomas/ingles.json";
        // Either branch leaves the path ready for Load(): the temporary stream is destroyed at the
        // end of its statement, which flushes and closes the file.
        if (c.folder)
            std::filesystem::create_directory(file);
        else
            std::ofstream(file) << c.text;
        useRoot(root);
        eng::Log::clear();
        game().config.Load();
        ASSERT_EQ(eng::Log::all().size(), 1u);
        EXPECT_NE(eng::Log::all()[0].find(c.said), std::string::npos) << eng::Log::all()[0];
    }
}

}  // namespace
