#pragma once
// Recording every run and playing recordings back.
//
// A recording starts at the play tap (frame 0) and keeps the engine's input
// of every later frame that differs from the one before, until the run ends.
// Playback puts the run's starting state in place, taps play with the run's
// seed and feeds the recorded input back frame by frame, in place of the
// live input. While it plays no save reaches the disk, and when it ends
// every saved record is put back as it was: watching changes no record.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/platform.h"
#include "game/replay/replay_file.h"
#include "game/save/records.h"

namespace cumulo {

class Replays {
public:
    static constexpr const char* kUltima = "/last.replay";
    static constexpr const char* kMejor = "/best.replay";

    // ---- set up by the app and the scene
    static void setStep(double seconds) { step_ = seconds; }
    static void setGameVersion(std::string v) { version_ = std::move(v); }
    // Brings the menus back to the main menu with nothing over it (before a
    // playback, and after one is left halfway).
    static inline std::function<void()> alMenu;
    // Also write the next finished run here (console `record FILE`).
    static void GrabarTambienEn(std::string path) { extra_ = std::move(path); }

    // ---- called by the game
    // The play control has reset the run and chosen its seed.
    static void RunComenzada();
    // Once per frame, when the engine reads input (through RecordingPlatform).
    static void Entrada(eng::InputState& in);
    // The window lost focus (the app calls this just before pausing).
    static void FocoPerdido();
    // The window has the focus again (the app calls this as it tells the game).
    static void FocoRecuperado();
    // Before every engine step of a headless driver (applies focus losses
    // recorded between frames).
    static void AntesDelPaso();

    // ---- playback
    // Starts playing `r`; false with the reason when no run can start now.
    static bool Reproducir(const replay::Recording& r, std::string& why);
    // Stops a playback (tap, back key) and returns to the main menu.
    static void Dejar();
    static bool reproduciendo() { return playing_.has_value(); }
    static bool grabando() { return recording_.has_value(); }

    // The last run finished (recorded or played): its result and death frame.
    struct Result {
        std::uint32_t frames = 0;
        std::uint32_t deathFrame = replay::kNoDeath;
        std::int32_t distance = 0, coins = 0;
        bool played = false;  // it was a playback
    };
    static const std::optional<Result>& ultimo() { return ultimo_; }
    // The frame of the current recording or playback (0 = the play tap).
    static std::uint32_t frame() { return frame_; }

    // The run the game-over card is about: the last one recorded or played.
    static const replay::Recording* enTarjeta() { return enTarjeta_ ? &*enTarjeta_ : nullptr; }

    // The best run's track for the ghost (loaded at start-up and after a new best).
    static const replay::Recording* mejor();
    static void CargarMejor();

    static void RestoreInitial();

private:
    static void Terminar();
    static void Muestrear();

    static inline double step_ = 1.0 / 60.0;
    static inline std::string version_;
    static inline std::string extra_;
    static inline std::optional<replay::Recording> recording_;
    struct Playback {
        replay::Recording rep;
        std::size_t next = 0;
        eng::InputState current;
        Datos datos;
        FechasActividad fechas;
        Evaluador evaluador;
        bool started = false;
        std::set<std::size_t> focosHechos;  // focus losses already applied before their step
    };
    static inline std::optional<Playback> playing_;
    static inline std::optional<Result> ultimo_;
    static inline std::optional<replay::Recording> mejor_;
    static inline std::optional<replay::Recording> enTarjeta_;
    static inline bool mejorCargado_ = false;
    static inline std::uint32_t frame_ = 0;
    static inline std::uint32_t deathSeen_ = replay::kNoDeath;
    static inline bool runVista_ = false;  // the world has existed in this recording
    static inline bool enPoll_ = false;
    friend class RecordingPlatform;
};

// The platform the engine sees: the real one, with every frame's input
// passing through the recorder (and replaced during a playback).
class RecordingPlatform : public eng::Platform {
public:
    explicit RecordingPlatform(eng::Platform& real) : real_(real) {}
    void pollInput(eng::InputState& in) override;
    bool isAndroid() const override { return real_.isAndroid(); }
    std::string deviceLanguage() const override { return real_.deviceLanguage(); }
    void openUrl(const std::string& url) override;
    void quit() override { real_.quit(); }
    void keepScreenOn(bool on) override { real_.keepScreenOn(on); }
    std::string dataDir() const override { return real_.dataDir(); }

private:
    eng::Platform& real_;
};

}  // namespace cumulo
