#pragma once
// The language record: one text per interface text, filled from a language
// file. No defaults on purpose: a text the file does not give stays empty,
// so a gap in a translation shows up as an empty label, not as stale text.
#include <array>
#include <string>
#include <string_view>

namespace cumulo {

class Idioma {
public:
    std::string tocajugar;
    std::string tienda;
    std::string seleccionar;
    std::string salirP;
    std::string seguroSalir;
    std::string salir;
    std::string quiereSalir;
    std::string seguir;
    std::string regalarEstrellasP;
    std::string tegustoZK;
    std::string tuOpinion;
    std::string masTarde;
    std::string claro;
    std::string premio;
    std::string continuar;
    std::string pausa;
    std::string reanudar;
    std::string perderaProgressr;
    std::string salvame;
    std::string puntuacion;
    std::string monedas;
    std::string verVideo;
    std::string home;
    std::string jugar;
    std::string nuevoRecord;
    std::string intenteMasTarde;
    std::string configuracion;
    std::string musica;
    std::string sonido;
    std::string contactanos;
    std::string txtUsarPoder;
    std::string txtMover;
    std::string repeticion;
    std::string diario;
    std::string diarioTitulo;
    std::string mejorHoy;
    std::string racha;
    std::string fantasma;
    std::string mejorFantasma;
    std::string repeticionAviso;
    std::string noGuardado;
    std::string sinAlmacen;
    std::string girarTelefono;
    std::string cerrarPestana;
    std::string volverJuego;
    std::string otraPestana;
    std::string jugarAqui;
    std::string txtMoverRaton;
    std::string txtUsarPoderRaton;
    std::string txtMoverTeclas;
    std::string txtUsarPoderTeclas;
    std::string txtMoverMando;
    std::string txtUsarPoderMando;
    std::string tocajugarRaton;
    std::string tocajugarTeclas;
    std::string tocajugarMando;
    std::string aTuRecord;
    std::string meses;
    std::string formatoFecha;
    std::string faltanMonedas;
    std::string ganarMonedas;
    std::string premioMonedas;
    std::string premioPoderes;
    std::string txtEvitar;
    std::string txtRecoger;
    std::string txtAviso;
    std::string menosMovimiento;
    std::string missions;
    std::string missionDone;
    std::string missionCoinsInRun;
    std::string missionDistanceInRun;
    std::string missionFirePowers;
    std::string missionPassAliens;
    std::string missionRevive;
    std::string missionPlayDaily;
    std::string missionStillDistance;
    std::string missionRunsPlayed;
    std::string missionCoinsTotal;
    std::string achievements;
    std::string achUnlocked;
    std::string achBest;
    std::string achDistance;
    std::string achCoins;
    std::string achRuns;
    std::string achStreak;
    std::string achHero1;
    std::string achHero2;
    std::string achRockets;
    std::string achBubbles;
    std::string achMiniRockets;
    std::string achRevives;
    std::string achAliens;
    std::string achMissions;
    std::string dailyPrize;
    std::string dailyPrizeWon;
    std::string stats;
    std::string statsRuns;
    std::string statsDistance;
    std::string statsCoins;
    std::string statsBestDaily;
    std::string statsPower;
    std::string powerRocket;
    std::string powerBubble;
    std::string powerMini;
    std::string statsNone;
    std::string chartDaily;
    std::string chartRuns;

    struct Field {
        std::string_view key;  // field name, also the key in the files and labels
        std::string Idioma::*member;
    };
    static constexpr std::size_t FieldCount = 107;
    // Every field in declaration order.
    static const std::array<Field, FieldCount>& fields();

    // The text of the field named exactly `key` (case-sensitive), or null.
    const std::string* find(std::string_view key) const;
    std::string* find(std::string_view key);
};

}  // namespace cumulo
