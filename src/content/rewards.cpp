#include "content/rewards.h"

#include "game/game_state.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/menus/paneles.h"
#include "game/rewards/ads_android_bonifi.h"
#include "game/rewards/ads_interstitial.h"
#include "game/rewards/advert_screen.h"
#include "game/rewards/evaluar.h"
#include "game/rewards/premios.h"
#include "game/rewards/video_bono.h"
#include "game/save/load_data.h"

namespace cumulo::content {

namespace {

// Addresses of the game's own pages (scene values, like the rewards' amounts).
constexpr const char* kUrlComunidad = "https://example.org/cumulo/community";
constexpr const char* kUrlVideos = "https://example.org/cumulo/videos";
constexpr const char* kUrlContacto = "https://example.org/cumulo/contact";

// The captions under the main menu's bottom row.
constexpr float kCaptionY = 1260, kCaptionSize = 28;
constexpr eng::Vec2 kCaptionBox{126, 34};

// Hearts for the once-a-day shop video, and what each link reward gives.
constexpr int kCorazonesPorVideo = 2;
constexpr int kMonedasPorComunidad = 200;
constexpr int kPoderesPorVideos = 1;

// A small "you got it" card: the reward object of a video. PremioEnable on it
// grants when it shows; its continue control hides it so it can grant again.
eng::GameObject* buildRewardCard(SceneParts& parts, const std::string& name, const std::string& icon,
                                 const std::string& amount) {
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, name, {360, 640}, {520, 480});
    bindText(label(m, p, name + "Titulo", {360, 480}, "Prize", look::kTitleSize, {460, 90}, look::kInk),
             "premio");
    image(m, p, name + "Icono", {270, 620}, {110, 110}, icon);
    label(m, p, name + "Cantidad", {430, 620}, amount, look::kTitleSize, {180, 90}, look::kInk);
    eng::GameObject* ok = button(m, p, name + "Continuar", {360, 770}, {340, 100}, "button_green", "Continue");
    bindText(ok->child(name + "ContinuarTexto"), "continuar");
    ok->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    p->add<CloseOnBack>();
    p->setActive(false);
    return p;
}

}  // namespace

void buildStartup(SceneParts& parts) {
    game().adsInterstitial.adUnitId = CUMULO_AD_UNIT_INTERSTITIAL;
    game().adsAndroidBonifi.adUnitId = CUMULO_AD_UNIT_REWARDED;
    parts.make("LoadData", nullptr)->add<LoadData>();
}

void offerRevivalVideo(SceneParts& parts, eng::GameObject* boton, eng::GameObject* premio) {
    boton->addWith<AdsAndroidSolicitarBono>([&](AdsAndroidSolicitarBono& s) { s.premio = premio; });
    // Sits beside the control (not on it), so it keeps running while the
    // control is hidden.
    eng::GameObject* holder = parts.make("DisponibleVideoRevivir", boton->parent());
    holder->ui = true;
    holder->addWith<DisponibleVideo>([&](DisponibleVideo& d) { d.ads = boton; });
    boton->setActive(false);
}

void offerShopVideo(SceneParts& parts, eng::GameObject* tienda) {
    const Maker& m = parts.make;
    std::string cantidad = std::to_string(kCorazonesPorVideo);
    cantidad.insert(cantidad.begin(), '+');
    eng::GameObject* premio = buildRewardCard(parts, "PanelPremioVideo", "icon_heart", cantidad);
    premio->addWith<PremioEnable>([](PremioEnable& p) {
        p.corazon = true;
        p.fechaCorazon = true;
        p.cantidad = kCorazonesPorVideo;
    });
    eng::GameObject* boton = button(m, tienda, "BotonVideoCorazones", {360, 1035}, {440, 110}, "button_orange",
                                    "Watch video", "icon_video");
    bindText(boton->child("BotonVideoCorazonesTexto"), "verVideo");
    boton->addWith<AdsAndroidSolicitarBono>([&](AdsAndroidSolicitarBono& s) { s.premio = premio; });
    eng::GameObject* holder = m("DisponibleVideoCorazones", tienda);
    holder->ui = true;
    holder->addWith<DisponibleVideo>([&](DisponibleVideo& d) {
        d.ads = boton;
        d.validarFechaCorazon = true;
    });
    boton->setActive(false);
}

void addLinkRewards(SceneParts& parts, eng::GameObject* inicio) {
    const Maker& m = parts.make;
    // Under every round control of the bar, what it is or what it gives,
    // like the daily run's caption.
    auto leyenda = [&](const std::string& name, float x, const std::string& text) {
        return label(m, inicio, name, {x, kCaptionY}, text, kCaptionSize, kCaptionBox);
    };
    // Under each once-a-day control, a greyed stand-in that shows while the
    // control hides itself until tomorrow: the bar keeps its shape.
    auto enEspera = [&](const std::string& name, eng::Vec2 at, const std::string& icon) {
        eng::GameObject* o = image(m, inicio, name, at, {120, 120}, "button_round");
        o->get<eng::Sprite>()->color = {0.7f, 0.72f, 0.78f, 0.55f};
        image(m, o, name + "Icono", at, {74, 74}, icon)->get<eng::Sprite>()->color = {0.45f, 0.47f, 0.52f, 0.6f};
    };
    enEspera("EsperaWebPremio1", {100, 1180}, "icon_web");
    enEspera("EsperaWebPremio2", {230, 1180}, "icon_video");
    eng::GameObject* web1 =
        button(m, inicio, "BotonWebPremio1", {100, 1180}, {120, 120}, "button_round", "", "icon_web");
    web1->addWith<PremioPorURL>([](PremioPorURL& p) {
        p.coins = true;
        p.cantidad = kMonedasPorComunidad;
        p.faceboockFecha = true;
        p.url = kUrlComunidad;
    });
    web1->addWith<OcultarByFechas>([](OcultarByFechas& o) { o.validar = 1; });
    eng::GameObject* web2 =
        button(m, inicio, "BotonWebPremio2", {230, 1180}, {120, 120}, "button_round", "", "icon_video");
    web2->addWith<PremioPorURL>([](PremioPorURL& p) {
        p.poderes = true;
        p.cantidad = kPoderesPorVideos;
        p.youtubeFecha = true;
        p.url = kUrlVideos;
    });
    web2->addWith<OcultarByFechas>([](OcultarByFechas& o) { o.validar = 2; });
    eng::GameObject* contacto =
        button(m, inicio, "BotonContacto", {490, 1180}, {120, 120}, "button_round", "", "icon_mail");
    contacto->addWith<AbrirWeb>([](AbrirWeb& a) { a.url = kUrlContacto; });

    // What each link gives, and a prize card when it has been given.
    leyenda("TextoWebPremio1", 100, "")->addWith<FilledText>([](FilledText& c) {
        c.key = "premioMonedas";
        c.fallback = "+{0} coins";
        c.value = kMonedasPorComunidad;
    });
    leyenda("TextoWebPremio2", 230, "")->addWith<FilledText>([](FilledText& c) {
        c.key = "premioPoderes";
        c.fallback = "+{0} power";
        c.value = kPoderesPorVideos;
    });
    bindText(leyenda("TextoContacto", 490, "Contact us"), "contactanos");
    bindText(leyenda("TextoConfiguracion", 620, "Settings"), "configuracion");
    std::string monedas = "+" + std::to_string(kMonedasPorComunidad);
    std::string poderes = "+" + std::to_string(kPoderesPorVideos);
    eng::GameObject* premio1 = buildRewardCard(parts, "PanelPremioWeb1", "icon_coin", monedas);
    eng::GameObject* premio2 = buildRewardCard(parts, "PanelPremioWeb2", "icon_power", poderes);
    web1->addWith<ActivarDesativar>([&](ActivarDesativar& a) {
        a.activar = premio1;
        a.soloSinoJuega = true;
    });
    web2->addWith<ActivarDesativar>([&](ActivarDesativar& a) {
        a.activar = premio2;
        a.soloSinoJuega = true;
    });
}

// The rating prompt, shown by the action counters.
eng::GameObject* buildRatingPrompt(SceneParts& parts) {
    const Maker& m = parts.make;
    eng::GameObject* p = panel(m, parts.canvas, "PanelEvaluar", {360, 640}, {620, 660});
    bindText(label(m, p, "TituloEvaluar", {360, 390}, "Do you like the game?", look::kTitleSize, {540, 90},
                   look::kInk),
             "tegustoZK");
    bindText(
        label(m, p, "TextoEvaluar", {360, 500}, "Give us five stars", look::kTextSize, {520, 120}, look::kInk),
        "regalarEstrellasP");
    for (int i = 0; i < 5; ++i)
        image(m, p, "EstrellaEvaluar" + std::to_string(i + 1), {200.0f + 80 * i, 610}, {72, 72}, "icon_star");
    bindText(label(m, p, "OpinionEvaluar", {360, 690}, "Your opinion", look::kSmallSize, {520, 60}, look::kInk),
             "tuOpinion");
    eng::GameObject* si = button(m, p, "BotonEvaluar", {360, 790}, {400, 110}, "button_green", "Sure");
    bindText(si->child("BotonEvaluarTexto"), "claro");
    si->addWith<Evaluar>([&](Evaluar& e) {
        e.panelEvaluar = p;
        e.urlTienda = CUMULO_STORE_URL;
    });
    eng::GameObject* luego = button(m, p, "BotonMasTarde", {360, 900}, {400, 90}, "button_blue", "Later");
    bindText(luego->child("BotonMasTardeTexto"), "masTarde");
    luego->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = p; });
    p->setActive(false);
    return p;
}

void countsTowardsRating(std::initializer_list<eng::GameObject*> controls, eng::GameObject* prompt) {
    for (eng::GameObject* o : controls)
        o->addWith<EvaluarSiAplica>([&](EvaluarSiAplica& e) { e.panelEvaluar = prompt; });
}

// The full-screen advert: the house art, a close control and, for a video,
// a progress bar. Last on the canvas, so it covers everything.
void buildAdvertOverlay(SceneParts& parts) {
    const Maker& m = parts.make;
    eng::GameObject* overlay = m("PanelAnuncio", parts.canvas);
    overlay->ui = true;
    overlay->setPosition({360, 640, 0});
    // On top of every panel while it shows: a key or pad closes it by its close control.
    overlay->add<eng::Panel>();
    // An opaque backdrop: nothing of the game shows around the advert.
    eng::GameObject* fondo = image(m, overlay, "PanelAnuncioFondo", {360, 640}, {720, 1280}, "sky_night");
    fondo->add<eng::Control>()->size = {720, 1280};  // taps stop at the advert
    image(m, overlay, "ArteAnuncio", {360, 600}, {640, 960}, "ad_house");
    eng::GameObject* video = image(m, overlay, "IconoVideoAnuncio", {80, 1180}, {72, 72}, "icon_video");
    constexpr float kLeft = 140, kWidth = 520;
    // The bar's track goes with the video icon: an interstitial has no progress.
    image(m, video, "BarraAnuncioFondo", {kLeft + kWidth / 2, 1180}, {kWidth, 36}, "panel_small");
    eng::GameObject* barra = image(m, overlay, "BarraAnuncio", {kLeft, 1180}, {1, 28}, "button_orange");
    eng::GameObject* cerrar =
        button(m, overlay, "BotonCerrarAnuncio", {640, 90}, {110, 110}, "button_round", "", "icon_close");
    cerrar->add<AdvertCloser>();
    overlay->setActive(false);

    // The driver stays active all the time; the overlay only while showing.
    eng::GameObject* servicio = m("ServicioAnuncios", nullptr);
    servicio->addWith<AdvertScreen>([&](AdvertScreen& p) {
        p.panel = overlay;
        p.cerrar = cerrar;
        p.barra = barra;
        p.video = video;
        p.barraIzquierda = kLeft;
        p.barraAncho = kWidth;
    });
}

}  // namespace cumulo::content
