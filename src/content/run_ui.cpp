// The interface of a run: the counters over the game, the death menu with its
// two ways back, the game-over panel and the heart-buying menu.
#include "content/game_world.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/detalles.h"
#include "game/menus/paneles.h"
#include "game/powers/revivir.h"
#include "game/powers/revivir_con_bono.h"
#include "game/rewards/desativar_video_enable.h"
#include "game/run/effect_restart.h"
#include "game/run/game_over_card.h"
#include "game/run/hud_counters.h"
#include "game/run/menu_perder.h"

namespace cumulo::content {

namespace {

using eng::Vec2;

// ---- scene values, one block per screen ------------------------------------

namespace hud {
constexpr Vec2 kDistPill{190, 72}, kDistPillSize{330, 100};
constexpr Vec2 kCoinPill{478, 72}, kCoinPillSize{210, 100};
constexpr Vec2 kCoinIcon{410, 72};
constexpr Vec2 kCoinText{505, 72}, kCoinTextBox{130, 80};
constexpr Vec2 kPause{650, 72}, kPauseSize{104, 104};
constexpr Vec2 kPower{110, 1200}, kPowerSize{180, 100};
constexpr Vec2 kPowerIcon{68, 1200};
constexpr Vec2 kPowerText{148, 1200}, kPowerTextBox{90, 80};
// The powers panel a double tap brings up at the bottom, under the
// character and clear of the warnings along the top edge, then hides.
constexpr Vec2 kPopup{360, 1200}, kPopupSize{250, 110};
constexpr Vec2 kPopupIcon{290, 1200}, kPopupText{390, 1200}, kPopupTextBox{130, 84};
constexpr float kPopupSeconds = 1.2f;
constexpr float kIcon = 60;
constexpr float kNumber = 54;
}  // namespace hud

namespace muerte {
constexpr Vec2 kCard{360, 640}, kCardSize{600, 800};
constexpr Vec2 kTitle{360, 330};
constexpr Vec2 kCount{360, 470};
constexpr float kCountSize = 150;
constexpr Vec2 kHeartButton{360, 640}, kButtonSize{470, 124};
constexpr Vec2 kHeartsIcon{320, 748}, kHeartsText{392, 748}, kHeartsBox{120, 70};
constexpr Vec2 kVideoButton{360, 880};
}  // namespace muerte

namespace fin {
constexpr Vec2 kCard{360, 640}, kCardSize{680, 920};
constexpr Vec2 kTitle{360, 262};
constexpr Vec2 kBadge{360, 380}, kBadgeSize{320, 150};
constexpr Vec2 kDistance{360, 520};
constexpr float kDistanceAloneY = 400;  // without a badge: in its place
constexpr Vec2 kToBest{360, 495}, kToBestBox{560, 56};
constexpr float kRowsRise = 30;  // the coins and best rows, without a badge
constexpr float kDistanceSize = 96;
constexpr Vec2 kCoinsIcon{280, 650}, kCoinsText{390, 650};
constexpr Vec2 kBestIcon{250, 770}, kBestText{400, 770};
constexpr Vec2 kRowBox{260, 80};
constexpr float kIcon = 72;
// Home and "play again" side by side, one caption size.
constexpr Vec2 kHome{181, 960}, kHomeSize{246, 96};
constexpr Vec2 kAgain{488, 960}, kAgainSize{348, 96};
}  // namespace fin

namespace corazones {
// Room for the purchase toast at the bottom, and a little larger than the
// death card it opens over, so no edge of that card shows around it.
constexpr Vec2 kCard{360, 650}, kCardSize{620, 860};
constexpr Vec2 kTitle{360, 390};
constexpr Vec2 kHeart{300, 540}, kHeartSize{120, 120};
constexpr Vec2 kHeartsText{420, 540}, kHeartsBox{180, 100};
constexpr Vec2 kCoinIcon{300, 680}, kCoinText{420, 680}, kCoinBox{180, 80};
constexpr Vec2 kClose{610, 300}, kCloseSize{96, 96};
}  // namespace corazones

// The menu's background effect: sparkles that twinkle once behind the menu
// when the scene starts and again on every play tap.
namespace fondo {
struct Shine {
    Vec2 at;
    float size, delay;
};
constexpr Shine kBrillos[] = {{{130, 230}, 110, 0.0f},  {{600, 200}, 90, 0.12f}, {{110, 560}, 80, 0.24f},
                              {{620, 610}, 110, 0.06f}, {{170, 880}, 90, 0.18f}, {{560, 930}, 100, 0.3f}};
constexpr float kGrow = 0.6f, kFadeIn = 0.15f, kHold = 0.3f, kFadeOut = 0.5f;
}  // namespace fondo

// ---- helpers ---------------------------------------------------------------

template <class Counter>
eng::GameObject* counter(const Maker& m, eng::GameObject* parent, const std::string& name, Vec2 at, float size,
                         Vec2 box, eng::Color color = look::kWhite) {
    eng::GameObject* o = label(m, parent, name, at, "", size, box, color);
    o->add<Counter>();
    return o;
}

// A revival effect of our own, for when the world's templates bring none.
eng::TemplatePtr plainReviveEffect() {
    auto t = std::make_shared<eng::Template>("EfectoRevivir");
    auto* s = t->root()->add<eng::Sprite>();
    s->sprite = "revive";
    s->size = {2.2f, 2.2f};
    s->sortingOrder = 30;
    auto* a = t->root()->add<eng::Animator>();
    eng::Animator::Clip grow;
    grow.end = eng::Animator::End::Destroy;
    grow.tracks = {{eng::Animator::Prop::ScaleX, 0.3f, 1.4f, 0, 0.6f},
                   {eng::Animator::Prop::ScaleY, 0.3f, 1.4f, 0, 0.6f},
                   {eng::Animator::Prop::Alpha, 1.0f, 0.0f, 0.2f, 0.4f}};
    a->clips["Revivir"] = grow;
    a->defaultClip = "Revivir";
    return t;
}

eng::GameObject* buildFondoEfecto(const Maker& m, eng::GameObject* canvas) {
    using namespace fondo;
    using P = eng::Animator::Prop;
    eng::GameObject* fx = m("FondoEfecto", canvas);
    fx->ui = true;
    fx->setPosition({360, 640, 0});
    int n = 0;
    for (const Shine& b : kBrillos) {
        eng::GameObject* o =
            image(m, fx, "FondoBrillo" + std::to_string(++n), b.at, {b.size, b.size}, "sparkle");
        o->get<eng::Sprite>()->color.a = 0;  // unseen until its turn
        auto* a = o->add<eng::Animator>();
        eng::Animator::Clip brillo;
        brillo.tracks = {{P::Alpha, 0, 0, 0, 0},  // a replay starts hidden
                         {P::ScaleX, 0.2f, 1.3f, b.delay, kGrow},
                         {P::ScaleY, 0.2f, 1.3f, b.delay, kGrow},
                         {P::Rotation, 0, 90, b.delay, kGrow + kFadeOut},
                         {P::Alpha, 0, 1, b.delay, kFadeIn},
                         {P::Alpha, 1, 0, b.delay + kHold, kFadeOut}};
        a->clips["Brillo"] = brillo;
        o->addWith<EffectRestart>([](EffectRestart& r) { r.clip = "Brillo"; });
    }
    return fx;
}

struct Hud {
    eng::GameObject* root;
    eng::GameObject* pause;
};

Hud buildHud(const Maker& m, eng::GameObject* canvas) {
    using namespace hud;
    eng::GameObject* ui = m("InterfazJugando", canvas);
    ui->ui = true;
    ui->setPosition({360, 640, 0});
    image(m, ui, "FondoRecorrido", kDistPill, kDistPillSize, "panel_small");
    counter<GetRecorrido>(m, ui, "TextoRecorrido", kDistPill, kNumber, {kDistPillSize.x - 40, 80});
    image(m, ui, "FondoMonedas", kCoinPill, kCoinPillSize, "panel_small");
    image(m, ui, "IconoMonedas", kCoinIcon, {kIcon, kIcon}, "icon_coin");
    counter<GetPointActual>(m, ui, "TextoMonedas", kCoinText, kNumber, kCoinTextBox);
    eng::GameObject* pause = button(m, ui, "ImagePause", kPause, kPauseSize, "button_round", "", "icon_pause");
    // The banked powers, always in view.
    eng::GameObject* poder = image(m, ui, "ContadorPoderes", kPower, kPowerSize, "panel_small");
    image(m, poder, "IconoPoder", kPowerIcon, {kIcon, kIcon}, "icon_power");
    counter<GetPoderes>(m, poder, "TextoPoderes", kPowerText, kNumber, kPowerTextBox);
    // A double tap shows the powers panel (also when nothing fires); it hides itself.
    eng::GameObject* panel = image(m, ui, "PanelPoderJugando", kPopup, kPopupSize, "panel_small");
    image(m, panel, "IconoPoderPanel", kPopupIcon, {kIcon * 1.2f, kIcon * 1.2f}, "icon_power");
    counter<GetPoderes>(m, panel, "TextoPoderesPanel", kPopupText, kNumber * 1.2f, kPopupTextBox);
    panel->addWith<InactivarTime>([](InactivarTime& t) { t.segundos = kPopupSeconds; });
    panel->setActive(false);
    ui->setActive(false);  // shown while a world exists
    return {ui, pause};
}

}  // namespace

RunScreens buildRunUi(SceneParts& parts, const WorldTemplates& t) {
    const Maker& m = parts.make;
    eng::GameObject* canvas = parts.canvas;
    RunScreens run;

    // Drawn in creation order: the menu's background effect first, then the
    // counters under the dialogs.
    run.fondoEfecto = buildFondoEfecto(m, canvas);
    Hud hud = buildHud(m, canvas);
    run.hud = hud.root;
    run.pauseButton = hud.pause;

    // ---- death menu
    eng::GameObject* menu;
    eng::GameObject* cuenta;
    eng::GameObject* botonRevivir;
    eng::GameObject* botonVideo;
    {
        using namespace muerte;
        menu = panel(m, canvas, "MenuPerdio", kCard, kCardSize);
        bindText(label(m, menu, "TextoSalvame", kTitle, "Save me!", look::kTitleSize, {560, 90}, look::kInk),
                 "salvame");
        cuenta = label(m, menu, "TextoCuentaAtras", kCount, "5", kCountSize, {300, 180}, look::kGold);
        botonRevivir =
            button(m, menu, "BotonRevivir", kHeartButton, kButtonSize, "button_green", "Continue", "icon_heart");
        bindText(botonRevivir->findDescendant("BotonRevivirTexto"), "continuar");
        image(m, menu, "IconoCorazones", kHeartsIcon, {56, 56}, "icon_heart");
        counter<GetCorazon>(m, menu, "TextoCorazones", kHeartsText, look::kTextSize, kHeartsBox, look::kInk);
        // Its tap comes with the rewards: a video, then the reward object below.
        botonVideo = button(m, menu, "BotonVideoRevivir", kVideoButton, kButtonSize, "button_blue",
                            "Watch video", "icon_video");
        bindText(botonVideo->findDescendant("BotonVideoRevivirTexto"), "verVideo");
    }
    // The reward object of the video revival, outside the menu it hides.
    eng::GameObject* premio = m("PremioRevivir", canvas);
    premio->ui = true;
    premio->setActive(false);

    // ---- game-over panel
    eng::GameObject* gameOver;
    eng::GameObject* badge;
    {
        using namespace fin;
        gameOver = panel(m, canvas, "PanelGameOver", kCard, kCardSize);
        bindText(label(m, gameOver, "TextoPuntuacion", kTitle, "Score", look::kTitleSize, {560, 90}, look::kInk),
                 "puntuacion");
        badge = image(m, gameOver, "NuevoRecord", kBadge, kBadgeSize, "badge_new_record");
        // The badge's stamp is lettered art: one for Spanish devices, one for
        // every other, whatever the language file says.
        eng::Vec2 stamp{kBadge.x, kBadge.y + kBadgeSize.y * 0.42f};
        eng::GameObject* sello = image(m, badge, "SelloRecord", stamp, {260, 54}, "button_red");
        eng::GameObject* selloEn = label(m, sello, "SelloRecordIngles", stamp, "NEW RECORD", 30, {240, 46});
        eng::GameObject* selloEs = label(m, sello, "SelloRecordEspanol", stamp, "¡NUEVO RÉCORD!", 30, {240, 46});
        addLanguageVariants(sello, selloEn, selloEs);
        badge->setActive(false);
        eng::GameObject* distancia = counter<GetRecorrido>(m, gameOver, "TextoRecorridoFinal", kDistance,
                                                           kDistanceSize, {520, 120}, look::kGold);
        eng::GameObject* falta =
            label(m, gameOver, "TextoFaltaRecord", kToBest, "", look::kSmallSize, kToBestBox, look::kInk);
        falta->setActive(false);
        GameOverCard* card = gameOver->addWith<GameOverCard>([&](GameOverCard& g) {
            g.badge = badge;
            g.distance = distancia;
            g.toBest = falta;
            g.distanceY = kDistance.y;
            g.distanceAloneY = kDistanceAloneY;
        });
        eng::GameObject* filas[] = {
            image(m, gameOver, "IconoMonedasFinal", kCoinsIcon, {kIcon, kIcon}, "icon_coin"),
            counter<GetPointActual>(m, gameOver, "TextoMonedasFinal", kCoinsText, look::kTextSize, kRowBox,
                                    look::kInk),
            image(m, gameOver, "IconoRecord", kBestIcon, {kIcon, kIcon}, "icon_trophy"),
            counter<GetRecord>(m, gameOver, "TextoRecordFinal", kBestText, look::kTextSize, kRowBox,
                               look::kInk)};
        for (eng::GameObject* f : filas) card->rows.emplace_back(f);
        card->rowsRise = kRowsRise;
        eng::GameObject* home =
            button(m, gameOver, "BotonInicio", kHome, kHomeSize, "button_green", "Home", "icon_back");
        bindText(home->findDescendant("BotonInicioTexto"), "home");
        // activar (the main menu) is set once the menu exists.
        run.homeButton = home;
        run.home = home->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = gameOver; });
        // "Play again": home, then the play control (both set once the menu exists).
        eng::GameObject* again =
            button(m, gameOver, "BotonOtraVez", kAgain, kAgainSize, "button_orange", "Play again", "icon_play");
        if (eng::GameObject* en = again->child("BotonOtraVezTexto")) {
            const auto* l = en->get<eng::TextLabel>();
            eng::GameObject* es =
                label(m, again, "BotonOtraVezTextoEs", en->position().xy(), "Otra vez", l->fontSize, l->box);
            addLanguageVariants(again, en, es);
        }
        // The play tap runs once the main menu is back, as a player's would.
        run.againButton = again;
        run.againTap = again->add<ControlTap>();
        run.again = again->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = gameOver; });
        gameOver->setActive(false);
    }

    // ---- heart-buying menu (its buying controls come with the shop)
    eng::GameObject* shop;
    {
        using namespace corazones;
        shop = panel(m, canvas, "PanelComprarCorazones", kCard, kCardSize);
        bindText(label(m, shop, "TextoTiendaCorazones", kTitle, "Shop", look::kTitleSize, {560, 90}, look::kInk),
                 "tienda");
        image(m, shop, "IconoCorazonGrande", kHeart, kHeartSize, "icon_heart");
        counter<GetCorazon>(m, shop, "TextoCorazonesTienda", kHeartsText, 80, kHeartsBox, look::kInk);
        image(m, shop, "IconoMonedasTienda", kCoinIcon, {64, 64}, "icon_coin");
        counter<GetCoin>(m, shop, "TextoMonedasTienda", kCoinText, look::kTextSize, kCoinBox, look::kInk);
        eng::GameObject* close =
            button(m, shop, "BotonCerrarCorazones", kClose, kCloseSize, "button_round", "", "icon_close");
        close->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = shop; });
        // Closing the shop lets the death countdown end the run again.
        shop->add<DesativarVideoEnable>();
        shop->setActive(false);
    }

    // ---- wiring
    eng::TemplatePtr efecto = t.revive ? t.revive : plainReviveEffect();
    menu->addWith<MenuPerder>([&](MenuPerder& mp) {
        mp.txt = eng::CompRef<eng::TextLabel>(cuenta->get<eng::TextLabel>());
        mp.menuP = gameOver;
        mp.newRecord = badge;
        mp.pausa = hud.pause;  // the death hid it; the next run needs it back
        mp.heartShop = shop;
    });
    // Either way back, the destroyer clears the hazards around the spot where
    // the character reappears.
    botonRevivir->addWith<Revivir>([&](Revivir& r) {
        r.efecto = efecto;
        r.munuCorazonBuy = shop;
        r.detructorBad = t.destructorBad;
    });
    premio->addWith<RevivirConBono>([&](RevivirConBono& r) {
        r.efecto = efecto;
        r.detructorBad = t.destructorBad;
    });
    menu->setActive(false);

    run.deathMenu = menu;
    run.videoButton = botonVideo;
    run.videoReward = premio;
    run.gameOver = gameOver;
    run.heartShop = shop;
    return run;
}

}  // namespace cumulo::content
