#pragma once
// Pausing a run and the real-time countdown that ends the pause.
#include "engine/components.h"
#include "engine/object.h"

namespace cumulo {

// The pause button (pausa true) and the resume control (pausa false).
class PausePlay : public eng::Cloneable<PausePlay, eng::Behaviour> {
public:
    bool pausa = true;
    eng::ObjRef panelPause;
    eng::ObjRef PanelPlay;
    eng::ObjRef Contador;  // the countdown object, not the distance counter

    void onTapped() override;
    void PausaPlay();
};

// On the countdown object: every activation counts "3", "2", "1" in real
// seconds, then unfreezes the game and hides its object.
class ContarPausa : public eng::Cloneable<ContarPausa, eng::Behaviour> {
public:
    static constexpr float kPaso = 0.7f;  // real seconds per digit
    eng::CompRef<eng::TextLabel> txt;

    void onActivated() override;

private:
    eng::Routine Contar();
};

// The back key during a run: closes the leave-run question, resumes, or
// pauses. Its object is an open panel for the world's life, under the
// pause panels. The pause key or button pauses or resumes.
class ControlAtras : public eng::Cloneable<ControlAtras, eng::Behaviour> {
public:
    void onStart() override;
    void onFrame() override;
    bool onBack() override;
    bool onPause() override;

    // Pauses as the back key does while nothing is open (the character alive
    // and no pause showing). True if it paused. While the character is on
    // its way back from a revival the pause waits for it (see PausarPorFoco).
    bool PausarSiJuega();

private:
    void Buscar();
    bool Regresando() const;
    static eng::GameObject* FindInActiveObjectByName(const std::string& name);

    eng::ObjRef panelPause;
    eng::ObjRef butonPause;
    eng::ObjRef Contador;
    eng::ObjRef panelConfirmar;
    eng::ObjRef personaje;
    bool buscado_ = false;
};

// The shared steps, so the button, the back key and a focus loss pause alike.
void Pausar(eng::GameObject* panelPause, eng::GameObject* contador, eng::GameObject* botonPausa);
void Reanudar(eng::GameObject* panelPause, eng::GameObject* contador, eng::GameObject* botonPausa);

// The window lost focus (or an advert covers it): a live run pauses through
// the back key's pause steps; in the menus, while dead or already paused
// nothing happens. A run that cannot pause yet but will be live in a moment
// (the lead-in before its world exists, the quarter second before a revived
// character is back) pauses as soon as it is: the player must not come back
// to a run that went on unseen, nor to a pause with no character in it.
// True if the run was paused now.
bool PausarPorFoco();

// The player's window went away or came back. Away, a live run pauses (as
// above) and the death card's countdown holds (it counts real seconds with
// the window in front).
void windowFocusLost();
void windowFocusBack();

}  // namespace cumulo
