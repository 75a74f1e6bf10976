// The coin shop, the heart items of the heart-buying menu, the character
// screen and the chosen character in the game world.
#include <string>

#include "content/main_menu.h"
#include "content/menus_parts.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/apariencia.h"
#include "game/menus/detalles.h"
#include "game/menus/paneles.h"
#include "game/menus/seleccion.h"
#include "game/run/effect_restart.h"
#include "game/run/hud_counters.h"

namespace cumulo::content::menus {

namespace {

using eng::Vec2;

// ---- scene values, one block per screen ------------------------------------

// Prices: a run brings some 50 to 300 coins, a fresh install holds 1000.
// Bigger packs are cheaper per piece.
namespace precios {
// Per piece a heart costs 150, then 600 / 5 = 120, then 1200 / 12 = 100. A power costs 200, then
// 160, then about 133. Keep each row falling when a price changes. kCorazon1 and kCorazon5 are
// also charged in the run's heart menu, so a change here moves both places.
constexpr int kCorazon1 = 150, kCorazon5 = 600, kCorazon12 = 1200;
constexpr int kPoder1 = 200, kPoder5 = 800, kPoder12 = 1600;
// The unlock keeps DesbloquearPlayer's own price.
}  // namespace precios

namespace tienda {
// Positions are centres in canvas coordinates, with y growing downwards, and children use the same
// absolute space as their parents. This card therefore covers x 30 to 690 and y 140 to 1140;
// moving it means moving every value of the block with it.
constexpr Vec2 kCard{360, 640}, kCardSize{660, 1000};
constexpr Vec2 kTitle{360, 205};
constexpr Vec2 kClose{634, 190}, kCloseSize{96, 96};
constexpr float kBalanceY = 300;
// Shared by the balances and the items. Columns stand 210 apart and an item is 196 wide, which
// leaves a gap of 14; the outer items end 22 inside the card's edge.
constexpr float kCol[3] = {150, 360, 570};
constexpr float kHeartsY = 475, kPowersY = 735;
// The toast is 84 high, so it spans y 853 to 937, just clear of the powers row, which ends at 735
// + 110 = 845.
constexpr Vec2 kFeedback{360, 895};
}  // namespace tienda

namespace item {
constexpr Vec2 kSize{196, 220};
// Offsets from the item's centre. With the sizes used in shopItem the three rows touch but don't
// overlap: icon -94 to -18, amount -16 to 44, price 44 to 104, all within the half height of 110.
constexpr float kIconDy = -56, kAmountDy = 14, kPriceDy = 74;
constexpr Vec2 kIcon{76, 76}, kPricePill{176, 60};
constexpr float kCoinDx = -60;
}  // namespace item

namespace compra {  // inside the run's heart-buying menu
constexpr float kY = 828;
constexpr float kCol[2] = {250, 470};
// Under the two items, in the card's free strip: higher up it would hide the
// title and the heart count that the purchase has just raised.
constexpr Vec2 kFeedback{360, 990};
}  // namespace compra

namespace personajes {
constexpr Vec2 kCard{360, 640}, kCardSize{660, 1000};
constexpr Vec2 kTitleIcon{360, 205};
constexpr Vec2 kClose{634, 190}, kCloseSize{96, 96};
constexpr Vec2 kBalance{360, 300};
constexpr float kCardX[2] = {235, 485};
constexpr float kCardY = 440;
// The size of one character card; kCardSize above is the whole screen's panel. At x 235 and 485
// the two cards lie evenly around the centre line, 40 apart.
constexpr Vec2 kCardSize2{210, 210};
constexpr Vec2 kCardPicture{150, 150};
constexpr Vec2 kCheckOffset{78, -78}, kCheckSize{70, 70};
constexpr Vec2 kPreview{360, 700}, kPreviewSize{280, 280};
constexpr Vec2 kChoice{360, 940}, kChoiceSize{380, 116};
// Larger than kChoiceSize by 20 on the left and right and by 4 above and below, so no rim of the
// choice control shows or takes a tap. Keep it larger if either size changes.
constexpr Vec2 kUnlockSize{420, 124};  // covers the choice control while locked
constexpr Vec2 kLock{470, 610}, kLockSize{96, 96};
}  // namespace personajes

// Two labels and an icon in a row: "[icon] 1234", rewritten by a counter.
template <class Counter>
void balance(const Maker& m, eng::GameObject* parent, const std::string& name, Vec2 at,
             const std::string& icon) {
    image(m, parent, name + "Icono", {at.x - 50, at.y}, {56, 56}, icon);
    // The label starts empty, since Counter supplies the number. It begins at x - 18 and the icon
    // ends at x - 22; left alignment keeps the number beside the icon however many digits it has.
    eng::GameObject* t = label(m, parent, name, {at.x + 42, at.y}, "", look::kTextSize, {120, 64}, look::kInk);
    t->get<eng::TextLabel>()->align = eng::TextAlign::Left;
    t->add<Counter>();
}

}  // namespace

// Whoever opens the not-enough-coins card writes the price and what is
// missing into it (ShowShortfall).
void showsWhatIsMissing(eng::GameObject* control, int precio, const SinMonedas& sinMonedas) {
    // The setup lambda captures by reference, so it counts on addWith running it before this
    // function returns. The price is handed over here as well as to the component that charges it;
    // the two must agree or the card would report a wrong shortfall.
    control->addWith<ShowShortfall>([&](ShowShortfall& f) {
        f.precio = precio;
        f.precioTexto = eng::CompRef<eng::TextLabel>(sinMonedas.precio);
        f.faltaTexto = eng::CompRef<eng::TextLabel>(sinMonedas.falta);
    });
}

// Icon and sparkle are children of the plate, so one setActive shows or hides the whole toast. It
// is returned hidden, and the caller has to hand it to whatever shows it. Build it after the
// things it should cover, because later siblings are drawn on top.
eng::GameObject* feedback(const Maker& m, eng::GameObject* parent, const std::string& name, Vec2 center) {
    eng::GameObject* t = image(m, parent, name, center, {300, 84}, "button_green");
    image(m, t, name + "Icono", {center.x - 50, center.y}, {60, 60}, "icon_check");
    image(m, t, name + "Brillo", {center.x + 50, center.y}, {60, 60}, "sparkle");
    t->addWith<InactivarTime>([](InactivarTime& i) { i.segundos = 1.5f; });
    t->setActive(false);
    return t;
}

// One offer of a shop: what it sells, how many, for how many coins.
struct Offer {
    // Also the prefix for the names of the item's parts, such as "ItemCorazonIcono", so two offers
    // should not share one. The pointer is not a copy; the offers here use literals, which outlive
    // it.
    const char* name;
    Vec2 at;
    enum class Sells { Corazones, Poderes } sells;
    int cantidad;
    int precio;
};

// Builds one tile that is a single button, with picture, amount and price as its children. For
// "ItemCorazones5" at {360, 475} the icon lands at y 419, "+5" at 489 and the price pill at 549,
// with the coin at x 300 and "600" at x 380.
eng::GameObject* shopItem(const Maker& m, eng::GameObject* parent, const Offer& o,
                          const SinMonedas& sinMonedas) {
    const std::string name = o.name;
    const Vec2 c = o.at;
    // Exactly one of the two flags is true. A third kind of ware would count as a power here, so
    // this line and the icon choice must grow with the enum.
    const bool vida = o.sells == Offer::Sells::Corazones, poder = !vida;
    const std::string icon = vida ? "icon_heart" : "icon_power";
    const int cantidad = o.cantidad, precio = o.precio;
    // The toast can't exist yet, because it has to be built after the items to lie over them. Both
    // callers fill in panelMas once they have made it.
    eng::GameObject* mas = nullptr;
    using namespace item;
    eng::GameObject* b = button(m, parent, name, c, kSize, "panel_small");
    image(m, b, name + "Icono", {c.x, c.y + kIconDy}, kIcon, icon);
    label(m, b, name + "Cantidad", {c.x, c.y + kAmountDy}, "+" + std::to_string(cantidad), look::kTextSize,
          {170, 60}, look::kInk);
    image(m, b, name + "Precio", {c.x, c.y + kPriceDy}, kPricePill, "button_orange");
    image(m, b, name + "Moneda", {c.x + kCoinDx, c.y + kPriceDy}, {38, 38}, "icon_coin");
    label(m, b, name + "PrecioTexto", {c.x + 20, c.y + kPriceDy}, std::to_string(precio), 30, {96, 50});
    // One price feeds four places: the printed label, the shortfall text, AffordableLook and the
    // purchase itself. Taking them all from the same offer keeps what the player reads equal to
    // what is charged.
    showsWhatIsMissing(b, precio, sinMonedas);
    b->addWith<AffordableLook>([&](AffordableLook& a) { a.precio = precio; });
    b->addWith<ItemByMonedas>([&](ItemByMonedas& i) {
        i.precio = precio;
        i.vida = vida;
        i.poder = poder;
        i.cantidad = cantidad;
        i.panelSinMonedas = sinMonedas.panel;
        i.panelMas = mas;
    });
    return b;
}

// Call this before the shop, the heart items and the character screen: they copy its pointers into
// their components while they are being built, so a panel made later would not reach them.
SinMonedas buildSinMonedas(SceneParts& parts) {
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelSinMonedas", {360, 640}, {560, 400});
    // "Not enough coins" in one sentence that names what is missing, and
    // where coins come from.
    image(m, p, "SinMonedasIcono", {360, 525}, {96, 96}, "icon_coin");
    // Left empty because the missing amount depends on the price and the purse at the moment of
    // opening. The label is returned so that each selling control can write into it.
    eng::GameObject* falta =
        label(m, p, "SinMonedasFalta", {360, 640}, "", look::kTextSize, {500, 70}, look::kInk);
    bindText(label(m, p, "SinMonedasComo", {360, 730}, "Pick them up in your runs.", look::kSmallSize, {500, 60},
                   look::kInk),
             "ganarMonedas");
    // A tap anywhere closes it; otherwise it goes by itself.
    if (eng::GameObject* fondo = p->child("PanelSinMonedasFondo"))
        fondo->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    p->addWith<InactivarTime>([](InactivarTime& i) { i.segundos = 2.5f; });
    p->setActive(false);
    return {.panel = p, .precio = nullptr, .falta = falta->get<eng::TextLabel>()};
}

eng::GameObject* buildTienda(SceneParts& parts, const SinMonedas& sinMonedas) {
    using namespace tienda;
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelTienda", kCard, kCardSize);
    // "Shop" is the text the label is built with; bindText then ties it to the word key "tienda".
    // The other bound labels follow the same pattern, so a new text needs a key as well as a
    // literal.
    bindText(label(m, p, "TituloTienda", kTitle, "Shop", look::kTitleSize, {420, 90}, look::kInk), "tienda");
    eng::GameObject* cerrar =
        button(m, p, "BotonCerrarTienda", kClose, kCloseSize, "button_round", "", "icon_close");
    cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    balance<GetCoin>(m, p, "TiendaMonedas", {kCol[0], kBalanceY}, "icon_coin");
    balance<GetCorazon>(m, p, "TiendaCorazones", {kCol[1], kBalanceY}, "icon_heart");
    balance<GetPoderes>(m, p, "TiendaPoderes", {kCol[2], kBalanceY}, "icon_power");

    eng::GameObject* mas = nullptr;
    // Built after the items so the toast is drawn over them.
    eng::GameObject* items[6];
    using Sells = Offer::Sells;
    // The order matters at one point: items[0] receives the first focus below. The array length,
    // the items array and the loop bound are all 6 and must change together.
    const Offer offers[6] = {
        {.name = "ItemCorazon",
         .at = {kCol[0], kHeartsY},
         .sells = Sells::Corazones,
         .cantidad = 1,
         .precio = precios::kCorazon1},
        {.name = "ItemCorazones5",
         .at = {kCol[1], kHeartsY},
         .sells = Sells::Corazones,
         .cantidad = 5,
         .precio = precios::kCorazon5},
        {.name = "ItemCorazones12",
         .at = {kCol[2], kHeartsY},
         .sells = Sells::Corazones,
         .cantidad = 12,
         .precio = precios::kCorazon12},
        {.name = "ItemPoder",
         .at = {kCol[0], kPowersY},
         .sells = Sells::Poderes,
         .cantidad = 1,
         .precio = precios::kPoder1},
        {.name = "ItemPoderes5",
         .at = {kCol[1], kPowersY},
         .sells = Sells::Poderes,
         .cantidad = 5,
         .precio = precios::kPoder5},
        {.name = "ItemPoderes12",
         .at = {kCol[2], kPowersY},
         .sells = Sells::Poderes,
         .cantidad = 12,
         .precio = precios::kPoder12},
    };
    for (int i = 0; i < 6; ++i) items[i] = shopItem(m, p, offers[i], sinMonedas);
    mas = feedback(m, p, "PanelMas", kFeedback);
    // Second pass over the finished items, replacing the null that shopItem left in panelMas. All
    // six share the one toast.
    for (eng::GameObject* i : items) i->get<ItemByMonedas>()->panelMas = mas;
    p->get<eng::Panel>()->firstFocus = eng::ObjRef(items[0]);  // keys start on the wares, not the close control
    p->setActive(false);
    return p;
}

// Adds to a panel that already exists and leaves its visibility alone, unlike the builders that
// create and hide their own. The items come from shopItem, so they look and charge as in the coin
// shop.
void addHeartItems(SceneParts& parts, eng::GameObject* heartShop, const SinMonedas& sinMonedas) {
    eng::GameObject* p = heartShop;
    const Maker& m = parts.make;
    using Sells = Offer::Sells;
    eng::GameObject* a = shopItem(m, p,
                                  {.name = "ItemCorazonCompra1",
                                   .at = {compra::kCol[0], compra::kY},
                                   .sells = Sells::Corazones,
                                   .cantidad = 1,
                                   .precio = precios::kCorazon1},
                                  sinMonedas);
    eng::GameObject* b = shopItem(m, p,
                                  {.name = "ItemCorazonCompra5",
                                   .at = {compra::kCol[1], compra::kY},
                                   .sells = Sells::Corazones,
                                   .cantidad = 5,
                                   .precio = precios::kCorazon5},
                                  sinMonedas);
    eng::GameObject* mas = feedback(m, p, "PanelMasCorazones", compra::kFeedback);
    // Found by name, so the game-over panel must already be in the scene when this runs, and
    // renaming it there means renaming it here.
    eng::GameObject* muerte = parts.scene.findAnyByName("MenuPerdio");
    for (eng::GameObject* i : {a, b}) {
        auto* compra = i->get<ItemByMonedas>();
        compra->panelMas = mas;
        // Set for these two items alone; the coin shop's items keep the defaults of closes and
        // closesOver. This is what ties a purchase made here to the heart menu and the game-over
        // panel.
        compra->closes = p;
        compra->closesOver = muerte;
    }
}

// Each character has a card, a check mark, a preview and a choice panel, kept in parallel arrays:
// index 0 is character 1, index 1 is character 2. The parts are built first and wired afterwards,
// because each character's controls also switch the other one's parts. The previews and choice
// panels share one spot, so one of each pair should be active at a time.
eng::GameObject* buildPersonajes(SceneParts& parts, const SinMonedas& sinMonedas) {
    using namespace personajes;
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelPersonajes", kCard, kCardSize);
    image(m, p, "TituloPersonajes", kTitleIcon, {110, 110}, "icon_characters");
    eng::GameObject* cerrar =
        button(m, p, "BotonCerrarPersonajes", kClose, kCloseSize, "button_round", "", "icon_close");
    cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    balance<GetCoin>(m, p, "PersonajesMonedas", kBalance, "icon_coin");

    eng::GameObject *tarjeta[2], *check[2], *preview[2], *panelPl[2], *elegir[2];
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1);
        Vec2 c{kCardX[i], kCardY};
        tarjeta[i] = button(m, p, "TarjetaPlayer" + n, c, kCardSize2, "panel_small");
        image(m, tarjeta[i], "TarjetaPlayer" + n + "Imagen", c, kCardPicture, "player" + n);
        check[i] = image(m, tarjeta[i], "CheckPlayer" + n, {c.x + kCheckOffset.x, c.y + kCheckOffset.y},
                         kCheckSize, "icon_check");
        // Neither card is marked at build time. The marks are handed to both TocarPlayer and
        // ButtonSeleccionar below, which switch them.
        check[i]->setActive(false);
    }
    // The locked card says so: a padlock and the price, until the unlock.
    eng::GameObject* candado = m("BloqueoTarjeta2", tarjeta[1]);
    candado->ui = true;
    candado->setPosition({kCardX[1], kCardY, 0});
    image(m, candado, "BloqueoTarjeta2Velo", {kCardX[1], kCardY}, kCardSize2, "")->get<eng::Sprite>()->color = {
        1, 1, 1, 0.35f};
    // Takes the same corner and size as the card's check mark, so the two must not show together:
    // the padlock belongs to the locked state, the mark to a later one.
    image(m, candado, "BloqueoTarjeta2Candado", {kCardX[1] + kCheckOffset.x, kCardY + kCheckOffset.y},
          kCheckSize, "icon_lock");
    eng::GameObject* etiqueta =
        image(m, candado, "BloqueoTarjeta2Precio", {kCardX[1], kCardY + 78}, {170, 50}, "button_orange");
    image(m, etiqueta, "BloqueoTarjeta2Moneda", {kCardX[1] - 58, kCardY + 78}, {34, 34}, "icon_coin");
    // The price comes from DesbloquearPlayer's constant here, on the unlock button and in the
    // shortfall text, so the three agree with one another without a copy in precios.
    label(m, etiqueta, "BloqueoTarjeta2PrecioTexto", {kCardX[1] + 18, kCardY + 78},
          std::to_string(DesbloquearPlayer::kPrecioInicial), 30, {100, 44});
    tarjeta[1]->addWith<ByUnlock>([&](ByUnlock& s) { s.bloqueado = candado; });
    for (int i = 0; i < 2; ++i) {
        std::string n = std::to_string(i + 1);
        preview[i] = image(m, p, "PreviewPlayer" + n, kPreview, kPreviewSize, "player" + n);
        panelPl[i] = m("PanelPlayer" + n, p);
        panelPl[i]->ui = true;
        panelPl[i]->setPosition({kChoice.x, kChoice.y, 0});
        // Under the choice control: what shows once this character is the chosen one.
        eng::GameObject* elegido =
            image(m, panelPl[i], "ElegidoPlayer" + n, kChoice, kChoiceSize, "button_blue");
        image(m, elegido, "ElegidoPlayer" + n + "Icono", kChoice, {84, 84}, "icon_check");
        elegir[i] = button(m, panelPl[i], "BotonSeleccionar" + n, kChoice, kChoiceSize, "button_green", "Select",
                           "icon_check");
        // The button's label is looked up as the button's name plus "Texto". Rename the button and
        // this lookup must follow.
        bindText(elegir[i]->child("BotonSeleccionar" + n + "Texto"), "seleccionar");
    }
    // The second character's unlock sits over its choice control: until it is
    // bought, taps there reach the unlock, not the choice.
    eng::GameObject* bloqueo = m("BloqueoPlayer2", panelPl[1]);
    bloqueo->ui = true;
    bloqueo->setPosition({kChoice.x, kChoice.y, 0});
    image(m, bloqueo, "CandadoPlayer2", kLock, kLockSize, "icon_lock");
    eng::GameObject* desbloquear = button(m, bloqueo, "BotonDesbloquear", kChoice, kUnlockSize, "button_orange",
                                          std::to_string(DesbloquearPlayer::kPrecioInicial), "icon_lock");
    image(m, desbloquear, "BotonDesbloquearMoneda", {kChoice.x + 168, kChoice.y}, {52, 52}, "icon_coin");
    showsWhatIsMissing(desbloquear, DesbloquearPlayer::kPrecioInicial, sinMonedas);
    desbloquear->addWith<DesbloquearPlayer>([&](DesbloquearPlayer& d) {
        // The whole group is handed over, not just the button, so the padlock over the preview
        // goes with it.
        d.bUnlock = bloqueo;
        d.panelSinMonedas = sinMonedas.panel;
    });

    for (int i = 0; i < 2; ++i) {
        // The other character: 0 gives 1 and 1 gives 0. This works for exactly two; a third would
        // need a different way to switch the rest off.
        int o = 1 - i;
        tarjeta[i]->addWith<TocarPlayer>([&](TocarPlayer& t) {
            t.playerActivar = preview[i];
            t.playerDesativar = preview[o];
            t.panelActivar = panelPl[i];
            t.panelDesativar = panelPl[o];
            t.ChechActivar = check[i];
            t.CheckDesativar = check[o];
            // Characters are numbered from 1 outside the arrays, matching the "player1" and
            // "player2" pictures. ButtonSeleccionar below gets its number the same way.
            t.playerSelect1 = i + 1;
        });
        // The chosen character's control hides (its "chosen" plate shows) and
        // the other's comes back.
        elegir[i]->addWith<ButtonSeleccionar>([&](ButtonSeleccionar& b) {
            b.checkActivate = check[i];
            b.checkDesativar = check[o];
            b.buttonOcultar = elegir[i];
            b.buttonMostrar = elegir[o];
            b.playerSelect = i + 1;
        });
    }
    // The unlock is celebrated over the preview: stars burst out and a chime.
    eng::GameObject* fiesta = m("FiestaDesbloqueo", p);
    fiesta->ui = true;
    fiesta->setPosition({kPreview.x, kPreview.y, 0});
    // Offsets from the preview's centre; the first star lands at {210, 590}. Adding one also
    // lengthens the burst, since each star starts 0.06 s after the one before.
    const Vec2 estrellas[] = {{-150, -110}, {150, -120}, {-170, 60}, {165, 70}, {0, -175}};
    int n = 0;
    for (Vec2 d : estrellas) {
        ++n;
        eng::GameObject* e =
            image(m, fiesta, "FiestaEstrella" + std::to_string(n), {kPreview.x + d.x, kPreview.y + d.y},
                  {80, 80}, n % 2 ? "icon_star" : "sparkle");
        auto* a = e->add<eng::Animator>();
        eng::Animator::Clip pop;
        float delay = 0.06f * static_cast<float>(n);
        // Each track gives a start value, an end value, a start time and a duration. Star 5 has a
        // delay of 0.3 s: it grows until 0.75 s, starts fading at 0.9 s and ends at 1.4 s.
        pop.tracks = {{eng::Animator::Prop::ScaleX, 0.2f, 1.4f, delay, 0.45f},
                      {eng::Animator::Prop::ScaleY, 0.2f, 1.4f, delay, 0.45f},
                      {eng::Animator::Prop::Rotation, 0, 120, delay, 1.1f},
                      {eng::Animator::Prop::Alpha, 1, 0, delay + 0.6f, 0.5f}};
        a->clips["Fiesta"] = pop;
        // The clip is found by this name, so it must match the key used in clips just above.
        e->addWith<EffectRestart>([](EffectRestart& r) { r.clip = "Fiesta"; });
    }
    // Must outlast the last star, which ends at 1.4 s, or the burst would be cut off. More stars
    // or longer tracks need a larger value.
    fiesta->addWith<InactivarTime>([](InactivarTime& t) { t.segundos = 1.6f; });
    fiesta->setActive(false);
    auto* chime = fiesta->add<eng::AudioSource>();
    chime->clip = "sfx_revive";
    // Placed on the screen's panel and not on the burst, which is inactive until there is
    // something to celebrate.
    p->addWith<UnlockCelebration>([&](UnlockCelebration& c) {
        c.fiesta = fiesta;
        c.audio = eng::CompRef<eng::AudioSource>(chime);
    });

    // Leaves the first character's preview and choice panel showing. Hide both parts of the same
    // character, or the picture and the control under it would belong to different ones.
    preview[1]->setActive(false);
    panelPl[1]->setActive(false);
    p->get<eng::Panel>()->firstFocus = eng::ObjRef(tarjeta[0]);
    p->setActive(false);
    return p;
}

void addChosenCharacter(const GameWorld& world) {
    eng::GameObject* player = world.player;
    Maker m = Maker::of(*world.world);
    auto* propio = player->get<eng::Sprite>();
    // Size and drawing order are taken from the character's own sprite, so the looks fit in its
    // place. A player without a sprite gets 1.4 by 1.4 and order 20.
    eng::Vec2 size = propio ? propio->size : eng::Vec2{1.4f, 1.4f};
    int order = propio ? propio->sortingOrder : 20;
    // The looks are drawn by two children; the character's own picture only
    // keeps the facing the steering gives it.
    if (propio) propio->visible = false;
    eng::GameObject* look[2];
    for (int i = 0; i < 2; ++i) {
        look[i] = m(std::string("Jugador") + std::to_string(i + 1) + "Aspecto", player);
        look[i]->tag = "Aspecto" + std::to_string(i + 1);  // lets the state count the look in play
        auto* s = look[i]->add<eng::Sprite>();
        s->sprite = "player" + std::to_string(i + 1);
        s->size = size;
        s->sortingOrder = order;
        look[i]->add<SpinWithParent>();
    }
    // The second character floats with a gentle sway of its own.
    auto* anim = look[1]->add<eng::Animator>();
    eng::Animator::Clip vaiven;
    vaiven.loop = true;
    // Two halves of 0.45 s make a loop of 0.9 s. Each property ends where it began, rotation -7 to
    // 7 to -7 and height 1 to 1.06 to 1, so the repeat shows no jump.
    vaiven.tracks = {{eng::Animator::Prop::Rotation, -7, 7, 0, 0.45f},
                     {eng::Animator::Prop::Rotation, 7, -7, 0.45f, 0.45f},
                     {eng::Animator::Prop::ScaleY, 1, 1.06f, 0, 0.45f},
                     {eng::Animator::Prop::ScaleY, 1.06f, 1, 0.45f, 0.45f}};
    anim->clips["SelectPlayer2"] = vaiven;
    // The first look is the default until SelectPl, which holds both, switches them. It sits on
    // the player and not on a look, so hiding a look doesn't take it out of action.
    look[1]->setActive(false);
    player->addWith<SelectPl>([&](SelectPl& s) {
        s.player1 = look[0];
        s.player2 = look[1];
    });
    look[1]->addWith<SelectPlayerGamen>(
        [&](SelectPlayerGamen& g) { g._animator = eng::CompRef<eng::Animator>(anim); });
}

}  // namespace cumulo::content::menus
