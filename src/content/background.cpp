#include "content/background.h"

#include "engine/components.h"
#include "game/audio/control_music.h"
#include "game/audio/switches.h"
#include "game/i18n/load_palabra.h"
#include "game/menus/activar_desativar.h"
#include "game/world/background_scrolling.h"
#include "game/world/background_time.h"

namespace cumulo::content {

namespace {

// The camera shows about 6.3 x 11.2 world units. The tiles keep the art's
// 720:1280 shape and are a little wider than the screen; the sky is larger
// still, so it covers the screen even a frame behind a fast camera.
constexpr float kTileWidth = 6.75f;
constexpr float kTileHeight = 12.0f;
constexpr eng::Vec2 kSkySize{9.0f, 16.0f};
constexpr float kBlendSeconds = 4.0f;  // how long the sky takes to change its look

// Drawn under everything else in the world.
constexpr int kOrderSky = -100;
constexpr int kOrderEvening = -99;
constexpr int kOrderNight = -98;
constexpr int kOrderTiles = -60;
// A veil of the sky over the tiles: their islands and balloons are scenery,
// and must read as such next to the hazards and pickups in the lanes.
constexpr int kOrderHaze = -55;
constexpr float kHaze = 0.5f;

eng::Animator::Track alpha(float from, float to, float duration) {
    return {eng::Animator::Prop::Alpha, from, to, 0, duration};
}

eng::GameObject* skyLayer(const Maker& m, eng::GameObject* parent, const std::string& name,
                          const std::string& sprite, int order, float alphaAtStart) {
    eng::GameObject* o = m(name, parent);
    auto* s = o->add<eng::Sprite>();
    s->sprite = sprite;
    s->size = kSkySize;
    s->sortingOrder = order;
    s->color.a = alphaAtStart;
    return o;
}

eng::GameObject* musicTrack(const Maker& m, eng::GameObject* parent, const std::string& name,
                            const std::string& clip) {
    eng::GameObject* o = m(name, parent);
    auto* a = o->add<eng::AudioSource>();
    a->clip = clip;
    a->loop = true;
    a->volume = ControlMusic::kTopVolume;
    return o;
}

// A round switch with an on and an off icon; returns the two icons.
eng::GameObject* switchButton(const Maker& m, eng::GameObject* parent, const std::string& name, eng::Vec2 at,
                              const std::string& iconOn, const std::string& iconOff, eng::GameObject*& on,
                              eng::GameObject*& off) {
    eng::GameObject* b = button(m, parent, name, at, {130, 130}, "button_round");
    on = image(m, b, name + "Si", at, {90, 90}, iconOn);
    off = image(m, b, name + "No", at, {90, 90}, iconOff);
    return b;
}

}  // namespace

void buildBackground(SceneParts& parts) {
    const Maker& m = parts.make;
    eng::GameObject* camaras = m("Camaras13", nullptr);
    parts.camaras13 = camaras;
    // The time of day sets its triggers here; the sky hands them on.
    auto* tiempo = camaras->add<eng::Animator>();

    // Sky: the day picture, with the evening and night pictures over it
    // faded in and out by the time of day.
    eng::GameObject* cielo = skyLayer(m, camaras, "Cielo", "sky_day", kOrderSky, 1);
    eng::GameObject* tarde = skyLayer(m, cielo, "CieloTarde", "sky_evening", kOrderEvening, 0);
    eng::GameObject* noche = skyLayer(m, cielo, "CieloNoche", "sky_night", kOrderNight, 0);
    auto* animTarde = tarde->add<eng::Animator>();
    // The evening sits ready under the night, which then fades away.
    animTarde->clips["PonerTarde"].tracks = {alpha(1, 1, 0)};
    auto* animNoche = noche->add<eng::Animator>();
    animNoche->clips["PonerNoche"].tracks = {alpha(0, 1, kBlendSeconds)};
    animNoche->clips["PonerTarde"].tracks = {alpha(1, 0, kBlendSeconds)};
    // A replay shows its run's look at once.
    animTarde->clips[CambioTiempo::kLookDay].tracks = {alpha(0, 0, 0)};
    animTarde->clips[CambioTiempo::kLookEvening].tracks = {alpha(1, 1, 0)};
    animTarde->clips[CambioTiempo::kLookNight].tracks = {alpha(1, 1, 0)};
    animNoche->clips[CambioTiempo::kLookDay].tracks = {alpha(0, 0, 0)};
    animNoche->clips[CambioTiempo::kLookEvening].tracks = {alpha(0, 0, 0)};
    animNoche->clips[CambioTiempo::kLookNight].tracks = {alpha(1, 1, 0)};
    // The veil: the same three looks, see-through, driven the same way.
    eng::GameObject* velo = skyLayer(m, cielo, "VeloCielo", "sky_day", kOrderHaze, kHaze);
    eng::GameObject* veloTarde = skyLayer(m, velo, "VeloCieloTarde", "sky_evening", kOrderHaze + 1, 0);
    eng::GameObject* veloNoche = skyLayer(m, velo, "VeloCieloNoche", "sky_night", kOrderHaze + 2, 0);
    auto* animVeloTarde = veloTarde->add<eng::Animator>();
    auto* animVeloNoche = veloNoche->add<eng::Animator>();
    // Each clip of the sky's layers, its opacity scaled to the veil's.
    auto velado = [](const eng::Animator& from, eng::Animator& to) {
        for (const auto& [name, clip] : from.clips) {
            eng::Animator::Clip c = clip;
            for (auto& t : c.tracks) {
                t.from *= kHaze;
                t.to *= kHaze;
            }
            to.clips[name] = c;
        }
    };
    velado(*animTarde, *animVeloTarde);
    velado(*animNoche, *animVeloNoche);
    cielo->addWith<Sky>([&](Sky& c) {
        c.tiempo = eng::CompRef<eng::Animator>(tiempo);
        c.capas = {eng::CompRef<eng::Animator>(animTarde), eng::CompRef<eng::Animator>(animNoche),
                   eng::CompRef<eng::Animator>(animVeloTarde), eng::CompRef<eng::Animator>(animVeloNoche)};
    });

    // Three tiles stacked one tile apart, the middle one around the starting camera.
    eng::GameObject* fondo = m("Fondo", camaras);
    auto* medida = fondo->add<eng::Sprite>();  // one tile's size, never drawn
    medida->sprite = "bg_tile_1";
    medida->size = {kTileWidth, kTileHeight};
    medida->visible = false;
    medida->sortingOrder = kOrderTiles;
    eng::GameObject* tiles[3];
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        tiles[i] = m("Fondo" + n, fondo);
        tiles[i]->setPosition({0, (static_cast<float>(i) - 1) * kTileHeight, 0});
        auto* s = tiles[i]->add<eng::Sprite>();
        s->sprite = "bg_tile_" + n;
        s->size = {kTileWidth, kTileHeight};
        s->sortingOrder = kOrderTiles;
    }
    fondo->addWith<ScrollingObject>([&](ScrollingObject& so) {
        so.f1 = eng::ObjRef(tiles[0]);
        so.f2 = eng::ObjRef(tiles[1]);
        so.f3 = eng::ObjRef(tiles[2]);
    });
    fondo->add<ParallaxEffect>();

    camaras->add<CambioTiempo>();
}

Settings buildSettings(SceneParts& parts) {
    const Maker& m = parts.make;

    // The controller and every sound of the menus live on an object that is
    // never hidden, so a sound is not cut when its panel closes.
    eng::GameObject* control = m("ControlMusica", nullptr);
    eng::GameObject* menu = musicTrack(m, control, "MusicaMenu", "music_menu");
    eng::GameObject* jugando = musicTrack(m, control, "MusicaJugando", "music_run");
    eng::GameObject* jefe = musicTrack(m, control, "MusicaJefe", "music_boss");
    control->addWith<ControlMusic>([&](ControlMusic& c) {
        c.audioJugando = eng::CompRef<eng::AudioSource>(jugando->get<eng::AudioSource>());
        c.audioMenu = eng::CompRef<eng::AudioSource>(menu->get<eng::AudioSource>());
        c.audioJefe = eng::CompRef<eng::AudioSource>(jefe->get<eng::AudioSource>());
    });
    eng::GameObject* clickObj = m("SonidoBoton", control);
    auto* clickSrc = clickObj->add<eng::AudioSource>();
    clickSrc->clip = "sfx_button";
    eng::CompRef<eng::AudioSource> click(clickSrc);
    auto clickOnTap = [&](eng::GameObject* o) {
        o->addWith<SonarTocar>([&](SonarTocar& s) { s.audio = click; });
    };

    // Settings dialog over the main menu.
    const float cx = 360, cy = 640;
    eng::GameObject* p = panel(m, parts.canvas, "PanelConfiguracion", {cx, cy}, {600, 600});
    p->addWith<SonarEfectStar>([&](SonarEfectStar& s) { s.audio = click; });
    bindText(label(m, p, "ConfiguracionTitulo", {cx, 420}, "Settings", look::kTitleSize, {440, 90}, look::kInk),
             "configuracion");

    eng::GameObject* cerrar =
        button(m, p, "BotonCerrarConfiguracion", {612, 392}, {96, 96}, "button_round", "", "icon_close");
    clickOnTap(cerrar);  // before the switch: a hidden control taps nothing more

    eng::GameObject *on = nullptr, *off = nullptr;
    bindText(label(m, p, "MusicaTexto", {270, 570}, "Music", look::kTextSize, {300, 80}, look::kInk), "musica");
    eng::GameObject* bMusica =
        switchButton(m, p, "BotonMusica", {510, 570}, "icon_music", "icon_music_off", on, off);
    bMusica->addWith<BotonMusica>([&](BotonMusica& b) {
        b.conMusica = eng::ObjRef(on);
        b.sinMusica = eng::ObjRef(off);
    });
    clickOnTap(bMusica);

    bindText(label(m, p, "SonidoTexto", {270, 740}, "Sound", look::kTextSize, {300, 80}, look::kInk), "sonido");
    eng::GameObject* bSonido =
        switchButton(m, p, "BotonSonido", {510, 740}, "icon_sound", "icon_sound_off", on, off);
    bSonido->addWith<BotonEfectMusic>([&](BotonEfectMusic& b) {
        b.conMusica = eng::ObjRef(on);
        b.sinMusica = eng::ObjRef(off);
    });
    clickOnTap(bSonido);  // after the switch: turning sound on answers with a click

    cerrar->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.desativar = eng::ObjRef(p); });
    p->get<eng::Panel>()->firstFocus = eng::ObjRef(bMusica);
    p->setActive(false);
    return {.panel = p, .frame = p->child("PanelConfiguracionMarco")};
}

void opensSettings(eng::GameObject* control, const Settings& settings) {
    control->addWith<ActivarDesativar>([&](ActivarDesativar& a) { a.activar = eng::ObjRef(settings.panel); });
}

void buildAudio(SceneParts& parts) {
    Settings settings = buildSettings(parts);
    parts.panelConfiguracion = settings.panel;
    if (parts.panelInicio)
        if (eng::GameObject* abrir = parts.panelInicio->child("BotonConfiguracion"))
            opensSettings(abrir, settings);
}

}  // namespace cumulo::content
