#pragma once
// The two behaviours that put the language into the scene, and the helpers
// scene code uses to attach them.
//
// Which key fits which label (the key is the field name, spelled exactly):
//   tocajugar          "tap to play" prompt on the main menu
//   tienda             shop button / shop title
//   seleccionar        select button under a character
//   salirP             exit button that leaves the current run
//   seguroSalir        question in the leave-run confirmation
//   salir              exit button that quits the game
//   quiereSalir        question in the quit-game confirmation
//   seguir             keep-going answer (stay in the run / in the game)
//   regalarEstrellasP  rating prompt: the request for stars
//   tegustoZK          rating prompt: "do you like the game?"
//   tuOpinion          rating prompt: "your opinion" title or button
//   masTarde           "later" answer (rating prompt and similar)
//   claro              agreeing answer ("sure")
//   premio             prize title of a reward panel
//   continuar          continue button (instructions, reward panels)
//   pausa              title of the pause panel
//   reanudar           resume button of the pause panel
//   perderaProgressr   warning that leaving loses the run's progress
//   salvame            "save me" title of the revival offer
//   puntuacion         score caption (game over, HUD)
//   monedas            coins caption
//   verVideo           watch-a-video button (revival, rewards)
//   home               home / main menu button
//   jugar              play button
//   nuevoRecord        new best distance banner
//   intenteMasTarde    message when no video is available now
//   configuracion      settings button / title
//   musica             music switch caption
//   sonido             sound switch caption
//   contactanos        contact-us link
//   txtUsarPoder       instructions panel: how to fire a power
//   txtMover           instructions panel: how to move
//   repeticion         game-over card: watch the run again
//   diario             main menu: the daily run's button
//   diarioTitulo       title of the daily run's card
//   mejorHoy           daily card: today's best distance
//   racha              daily card: days played in a row
//   fantasma           settings: the best run's ghost switch
//   mejorFantasma      the marker of the ghost when it is off screen
//   repeticionAviso    banner over a replay being watched
//   noGuardado         notice: a save failed, this progress is not kept
//   sinAlmacen         browser page: this browser keeps no progress at all
//   girarTelefono      browser page: the card over a phone held sideways
//   cerrarPestana      browser page: after Exit, where the page cannot leave
//   volverJuego        browser page: the button back from that screen
//   otraPestana        browser page: the game is playing in another tab
//   jugarAqui          browser page: take the game over into this tab
//   txtMoverRaton      instructions panel: how to move, with a mouse
//   txtUsarPoderRaton  instructions panel: how to fire a power, with a mouse
//   txtMoverTeclas     instructions panel: how to move, with keys
//   txtUsarPoderTeclas instructions panel: how to fire a power, with keys
//   txtMoverMando      instructions panel: how to move, with a pad
//   txtUsarPoderMando  instructions panel: how to fire a power, with a pad
//   tocajugarRaton     main menu: the play hint, with a mouse
//   tocajugarTeclas    main menu: the play hint, with keys
//   tocajugarMando     main menu: the play hint, with a pad
//   aTuRecord          game-over card: how far the run was from the best ({0}: metres)
//   meses              the twelve month names, comma-separated, for dates
//   formatoFecha       a date: {dia}, {mes} (a name of meses) and {anio}
//   faltanMonedas      not-enough-coins card: the coins missing ({0})
//   ganarMonedas       not-enough-coins card: where coins come from
//   premioMonedas      a link reward's caption: the coins it gives ({0})
//   premioPoderes      a link reward's caption: the powers it gives ({0})
//   txtEvitar          instructions panel: what to avoid
//   txtRecoger         instructions panel: what to collect
//   txtAviso           instructions panel: the warning marker
//   menosMovimiento    settings: the reduced-motion switch (no shake, no flourish, no vibration)
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace cumulo {

// Shows one text of the language record in the label of its own object. It
// binds once, when the behaviour starts: the first time its object is active
// (for a label in a closed panel: when the panel first opens), so the panel's
// first drawn frame already shows the record's text. Later changes to the
// label are the scene's business.
class LoadPalabra : public eng::Cloneable<LoadPalabra, eng::Behaviour> {
public:
    std::string palabraLoad;  // the key: an Idioma field name

    void onCreated() override;
};

// Shows `espanol` on Spanish devices and `defaut` on every other one, when
// its object is created. Decided by the device language alone, so a missing
// language file does not undo a Spanish picture.
class ObjByIdioma : public eng::Cloneable<ObjByIdioma, eng::Behaviour> {
public:
    eng::ObjRef defaut;
    eng::ObjRef espanol;

    void onCreated() override;
};

// The language record's text for `key` with each "{NAME}" in it replaced by
// its value; `fallback` (treated the same) when there is no record or no text.
struct TextValue {
    std::string_view name;  // without the braces
    std::string value;
};
std::string textWith(std::string_view key, std::string_view fallback, std::initializer_list<TextValue> values);

// Shows the text of `key` with "{0}" as `value` in the label of its own
// object, when it starts (like LoadPalabra); `fallback` without a text.
class FilledText : public eng::Cloneable<FilledText, eng::Behaviour> {
public:
    std::string key;
    std::string fallback;
    long long value = 0;

    void onCreated() override;
};

// Binds the label on `labelObject` to `key`. Null (and nothing added) if the
// object is null or carries no TextLabel.
LoadPalabra* bindText(eng::GameObject* labelObject, const std::string& key);

// Makes `defaut` / `espanol` a language-variant pair switched by `holder`
// (often their common parent). Null if `holder` is null.
ObjByIdioma* addLanguageVariants(eng::GameObject* holder, eng::GameObject* defaut, eng::GameObject* espanol);

}  // namespace cumulo
