/*
 * Finds a language record's text by its key. One table pairs key strings with pointers to Idioma's
 * string members, and both find overloads go through it: the const one scans, the other delegates
 * to it. The table holds no texts, so all records share it, and the record a lookup runs on
 * decides which text comes back. Callers get a pointer into that record, not a copy, or null when
 * no key matches.
 */
#include "game/i18n/idioma.h"

namespace cumulo {

// Built on the first call and kept for the rest of the program; C++ initialises a local static
// once even if several threads arrive together. The keys are views of string literals, which live
// as long as the program. Key and member are tied by hand: renaming a member leaves its string as
// it was, and changing a string means labels that still use the old key no longer match.
const std::array<Idioma::Field, Idioma::FieldCount>& Idioma::fields() {
    static const std::array<Field, FieldCount> table{{
        {"tocajugar", &Idioma::tocajugar},
        {"tienda", &Idioma::tienda},
        {"seleccionar", &Idioma::seleccionar},
        {"salirP", &Idioma::salirP},
        {"seguroSalir", &Idioma::seguroSalir},
        {"salir", &Idioma::salir},
        {"quiereSalir", &Idioma::quiereSalir},
        {"seguir", &Idioma::seguir},
        {"regalarEstrellasP", &Idioma::regalarEstrellasP},
        {"tegustoZK", &Idioma::tegustoZK},
        {"tuOpinion", &Idioma::tuOpinion},
        {"masTarde", &Idioma::masTarde},
        {"claro", &Idioma::claro},
        {"premio", &Idioma::premio},
        {"continuar", &Idioma::continuar},
        {"pausa", &Idioma::pausa},
        {"reanudar", &Idioma::reanudar},
        {"perderaProgressr", &Idioma::perderaProgressr},
        {"salvame", &Idioma::salvame},
        {"puntuacion", &Idioma::puntuacion},
        {"monedas", &Idioma::monedas},
        {"verVideo", &Idioma::verVideo},
        {"home", &Idioma::home},
        {"jugar", &Idioma::jugar},
        {"nuevoRecord", &Idioma::nuevoRecord},
        {"intenteMasTarde", &Idioma::intenteMasTarde},
        {"configuracion", &Idioma::configuracion},
        {"musica", &Idioma::musica},
        {"sonido", &Idioma::sonido},
        {"contactanos", &Idioma::contactanos},
        {"txtUsarPoder", &Idioma::txtUsarPoder},
        {"txtMover", &Idioma::txtMover},
        {"repeticion", &Idioma::repeticion},
        {"diario", &Idioma::diario},
        {"diarioTitulo", &Idioma::diarioTitulo},
        {"mejorHoy", &Idioma::mejorHoy},
        {"racha", &Idioma::racha},
        {"fantasma", &Idioma::fantasma},
        {"mejorFantasma", &Idioma::mejorFantasma},
        {"repeticionAviso", &Idioma::repeticionAviso},
        {"noGuardado", &Idioma::noGuardado},
        {"sinAlmacen", &Idioma::sinAlmacen},
        {"girarTelefono", &Idioma::girarTelefono},
        {"cerrarPestana", &Idioma::cerrarPestana},
        {"volverJuego", &Idioma::volverJuego},
        {"otraPestana", &Idioma::otraPestana},
        {"jugarAqui", &Idioma::jugarAqui},
        {"txtMoverRaton", &Idioma::txtMoverRaton},
        {"txtUsarPoderRaton", &Idioma::txtUsarPoderRaton},
        {"txtMoverTeclas", &Idioma::txtMoverTeclas},
        {"txtUsarPoderTeclas", &Idioma::txtUsarPoderTeclas},
        {"txtMoverMando", &Idioma::txtMoverMando},
        {"txtUsarPoderMando", &Idioma::txtUsarPoderMando},
        {"tocajugarRaton", &Idioma::tocajugarRaton},
        {"tocajugarTeclas", &Idioma::tocajugarTeclas},
        {"tocajugarMando", &Idioma::tocajugarMando},
        {"missions", &Idioma::missions},
        {"missionDone", &Idioma::missionDone},
        {"missionCoinsInRun", &Idioma::missionCoinsInRun},
        {"missionDistanceInRun", &Idioma::missionDistanceInRun},
        {"missionFirePowers", &Idioma::missionFirePowers},
        {"missionPassAliens", &Idioma::missionPassAliens},
        {"missionRevive", &Idioma::missionRevive},
        {"missionPlayDaily", &Idioma::missionPlayDaily},
        {"missionStillDistance", &Idioma::missionStillDistance},
        {"missionRunsPlayed", &Idioma::missionRunsPlayed},
        {"missionCoinsTotal", &Idioma::missionCoinsTotal},
        {"achievements", &Idioma::achievements},
        {"achUnlocked", &Idioma::achUnlocked},
        {"achBest", &Idioma::achBest},
        {"achDistance", &Idioma::achDistance},
        {"achCoins", &Idioma::achCoins},
        {"achRuns", &Idioma::achRuns},
        {"achStreak", &Idioma::achStreak},
        {"achHero1", &Idioma::achHero1},
        {"achHero2", &Idioma::achHero2},
        {"achRockets", &Idioma::achRockets},
        {"achBubbles", &Idioma::achBubbles},
        {"achMiniRockets", &Idioma::achMiniRockets},
        {"achRevives", &Idioma::achRevives},
        {"achAliens", &Idioma::achAliens},
        {"achMissions", &Idioma::achMissions},
        {"dailyPrize", &Idioma::dailyPrize},
        {"dailyPrizeWon", &Idioma::dailyPrizeWon},
    }};
    return table;
}

// Compares entries in table order. For "tienda" the first entry differs, the second matches, and
// its member pointer applied to this record gives the address of its own tienda. "Tienda" matches
// nothing and gives null. A match can still point to an empty string, so a caller that needs
// visible text must test for both. The pointer is valid only as long as this record lives.
const std::string* Idioma::find(std::string_view key) const {
    for (const Field& f : fields())
        if (f.key == key) return &(this->*f.member);
    return nullptr;
}

std::string* Idioma::find(std::string_view key) {
    // The cast to const picks the other overload; without it this function would call itself
    // forever. Removing const from the result is allowed because this overload runs only on a
    // non-const record.
    return const_cast<std::string*>(static_cast<const Idioma*>(this)->find(key));
}

}  // namespace cumulo
