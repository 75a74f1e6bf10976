// The action counter with its rating prompt and advert checks, the rate
// control, web links and the address check they share.
#include "game/rewards/evaluar.h"
#include "game/game_state.h"
#include "game/rewards/abrir_url.h"
#include "rewards_fixture.h"

namespace rewards_test {
namespace {

using cumulo::EvaluarSiAplica;
using cumulo::game;
using cumulo::SaveLoad;

// Sets up two action counters that share the same saved counts, one with a rating panel and one
// without, and an interstitial that is already loaded. A test that needs no advert ready has to
// reset the holder itself.
class EvaluarTest : public RewardsTest {
protected:
    void SetUp() override {
        // Comes first, because make() and pump() work on what the base fixture prepares.
        RewardsTest::SetUp();
        panelEvaluar = make("PanelEvaluar");
        // Hidden at the start, so an active panel means that a tap has prompted.
        panelEvaluar->setActive(false);
        counter = make("BotonTienda")->addWith<EvaluarSiAplica>([&](EvaluarSiAplica& e) {
            e.panelEvaluar = panelEvaluar;
        });
        bare = make("BotonSinPanel")->add<EvaluarSiAplica>();
        cumulo::game().adsInterstitial.Inicializar();
        // The half second a load takes, so the first tap already finds an interstitial ready.
        pump(0.5);
        frame();
    }
    // The player closes whatever a tap opened: the prompt (not rating) and,
    // after two seconds, an interstitial.
    void closeAll() {
        panelEvaluar->setActive(false);
        // Lets an interstitial that the last tap asked for open before the check below looks for
        // it.
        pump(0);
        if (ads().showing().active) {
            pump(2);
            ads().closeShowing();
            // Delivers the closing and gives the reload its half second, so the next tap again
            // finds one ready.
            pump(0.5);
        }
    }
    // Both helpers go through game() on each call, so they stay right after the record is reset or
    // read back from its file.
    int acciones() { return game().saveLoad.evaluador->acciones; }
    int forAds() { return game().saveLoad.evaluador->accionesForAds; }

    eng::GameObject* panelEvaluar = nullptr;
    EvaluarSiAplica* counter = nullptr;
    EvaluarSiAplica* bare = nullptr;
};

// Two counts run side by side. acciones prompts on the tap after it reaches 14 and goes back to 1
// (taps 15 and 29), and that tap leaves forAds as it was. forAds goes from 23 to 24 on tap 25,
// which shows the interstitial, and the opening sets it to 10.
TEST_F(EvaluarTest, TheWorkedSequenceHoldsTapForTap) {
    struct Row {
        int tap, acciones, forAds;
        bool prompt, interstitial;
    };
    // forAds is read once the tap's own interstitial (if any) has opened.
    const Row rows[] = {
        {1, 1, 1, false, false},    {2, 2, 2, false, false},    {3, 3, 3, false, false},
        {4, 4, 4, false, false},    {5, 5, 5, false, false},    {6, 6, 6, false, false},
        {7, 7, 7, false, false},    {8, 8, 8, false, false},    {9, 9, 9, false, false},
        {10, 10, 10, false, false}, {11, 11, 11, false, false}, {12, 12, 12, false, false},
        {13, 13, 13, false, false}, {14, 14, 14, false, false}, {15, 1, 14, true, false},
        {16, 2, 15, false, false},  {17, 3, 16, false, false},  {18, 4, 17, false, false},
        {19, 5, 18, false, false},  {20, 6, 19, false, false},  {21, 7, 20, false, false},
        {22, 8, 21, false, false},  {23, 9, 22, false, false},  {24, 10, 23, false, false},
        {25, 11, 10, false, true},  {26, 12, 11, false, false}, {27, 13, 12, false, false},
        {28, 14, 13, false, false}, {29, 1, 13, true, false},   {30, 2, 14, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(::testing::Message() << "tap " << r.tap);
        // shown grows over the whole test, so each row looks at the difference its own tap made.
        int shownBefore = cumulo::game().adsInterstitial.shown;
        counter->onTapped();
        // Delivers the opening, which rewrites forAds; read before this, tap 25 would give 24 and
        // not 10.
        pump(0);
        EXPECT_EQ(panelEvaluar->activeSelf(), r.prompt);
        EXPECT_EQ(cumulo::game().adsInterstitial.shown - shownBefore, r.interstitial ? 1 : 0);
        EXPECT_EQ(ads().showing().active, r.interstitial);
        EXPECT_EQ(acciones(), r.acciones);
        EXPECT_EQ(forAds(), r.forAds);
        // Written on every counted tap.
        cumulo::Evaluador held = *game().saveLoad.evaluador;
        game().saveLoad.LoadDataEvaluador();
        EXPECT_EQ(*game().saveLoad.evaluador, held);
        closeAll();
    }
}

TEST_F(EvaluarTest, WithNoInterstitialReadyEveryFurtherCheckTriesAgain) {
    // Already rated, so no prompt takes a tap away from the advert count.
    game().saveLoad.evaluador->evaluo = true;
    // One below the limit: the taps make it 24, 25 and 26, and each of them is a check that wants
    // an advert. As nothing opens, the count is never set back to 10.
    game().saveLoad.evaluador->accionesForAds = 23;
    ads().setMode(plat::SimulatedAds::Mode::Empty);
    cumulo::game().adsInterstitial.Reset();  // nothing loaded
    for (int i = 0; i < 3; ++i) {
        counter->onTapped();
        EXPECT_EQ(cumulo::game().adsInterstitial.solicitud, 0) << "each check starts a fresh load";
        // Far shorter than a load, so each load is replaced before it can fail and solicitud stays
        // at 0.
        pump(0.05);
    }
    EXPECT_EQ(forAds(), 26);
    EXPECT_EQ(cumulo::game().adsInterstitial.shown, 0);
    EXPECT_EQ(cumulo::game().adsInterstitial.requests, 3);
}

TEST_F(EvaluarTest, RatingEndsThePromptsAndOpensTheStorePage) {
    // Brings acciones to 14 without a prompt; the separate tap below is the fifteenth, which shows
    // it. forAds stops at 14, too low for an interstitial.
    for (int i = 0; i < 14; ++i) counter->onTapped();
    counter->onTapped();
    ASSERT_TRUE(panelEvaluar->activeSelf());
    eng::GameObject* rate = make("BotonEvaluar", panelEvaluar);
    auto* evaluar = rate->addWith<cumulo::Evaluar>([&](cumulo::Evaluar& e) {
        e.panelEvaluar = panelEvaluar;
        e.urlTienda = "https://example.org/store";
    });
    evaluar->onTapped();
    EXPECT_TRUE(game().saveLoad.evaluador->evaluo);
    EXPECT_FALSE(panelEvaluar->activeSelf());
    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/store"});
    // Drops the record in memory, so evaluo can only come back from the file.
    game().saveLoad.ResetRecords();
    game().saveLoad.LoadDataEvaluador();
    EXPECT_TRUE(game().saveLoad.evaluador->evaluo) << "saved";

    // From now on every counted tap is an advert check and the prompt never returns.
    int a = acciones(), f = forAds();
    for (int i = 0; i < 20; ++i) {
        counter->onTapped();
        closeAll();
        EXPECT_FALSE(panelEvaluar->activeSelf());
    }
    EXPECT_EQ(acciones(), a);
    EXPECT_GE(cumulo::game().adsInterstitial.shown, 1);
    EXPECT_NE(forAds(), f);
}

TEST_F(EvaluarTest, ACounterWithoutAPanelAtTheLimitNeitherPromptsNorChecks) {
    game().saveLoad.evaluador->acciones = 14;
    game().saveLoad.evaluador->accionesForAds = 5;
    // At the limit with no panel the tap still adds to acciones but does not count for adverts, so
    // 14 becomes 15, then 16, with forAds kept at 5.
    bare->onTapped();
    EXPECT_EQ(acciones(), 15);
    EXPECT_EQ(forAds(), 5);
    bare->onTapped();
    EXPECT_EQ(acciones(), 16);
    EXPECT_EQ(forAds(), 5);
    EXPECT_FALSE(panelEvaluar->activeSelf());
    EXPECT_TRUE(hasFile(SaveLoad::FileEvaluador)) << "still saved";

    // Prompts from 16, so the limit works as "14 or more"; a test for exactly 14 would have been
    // missed by now.
    counter->onTapped();  // the next counter with a panel prompts
    EXPECT_TRUE(panelEvaluar->activeSelf());
    EXPECT_EQ(acciones(), 1);
    EXPECT_EQ(forAds(), 5);
}

TEST_F(EvaluarTest, AWebLinkOpensItsAddressAndRecordsNothing) {
    auto* web = make("BotonContacto")->addWith<cumulo::AbrirWeb>([](cumulo::AbrirWeb& a) {
        a.url = "https://example.org/contact";
    });
    web->onTapped();
    EXPECT_EQ(platform.opened, std::vector<std::string>{"https://example.org/contact"});
    EXPECT_FALSE(hasFile(SaveLoad::FileEvaluador));
    // Changed on the live control: the address is checked at each tap, and a refused one leaves
    // the list at its single entry.
    web->url = "javascript:alert(1)";
    web->onTapped();
    EXPECT_EQ(platform.opened.size(), 1u);
}

// The scheme may be in capitals, but something must follow it. A space or line break is refused
// anywhere in the text, also in front, where it is not trimmed away.
TEST(DireccionWeb, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/cumulo", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {" https://example.org", false},
    };
    // The quotes in the message make an empty address or a leading space visible when a case
    // fails.
    for (const auto& c : cases) EXPECT_EQ(cumulo::esDireccionWeb(c.url), c.ok) << "'" << c.url << "'";
}

}  // namespace
}  // namespace rewards_test
