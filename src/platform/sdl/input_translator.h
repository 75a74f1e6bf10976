#pragma once
// SDL events -> the engine's per-frame input state. Kept apart from the
// window so that it can be driven (and tested) with made-up events.
#include <SDL_events.h>

#include <deque>
#include <vector>

#include "engine/input.h"
#include "platform/bindings.h"

namespace plat {

class InputTranslator {
public:
    // Logical screen size, for touch-screen fingers. With a logical size set
    // on the renderer SDL already gives them in 0..1 of the game area (the
    // letterbox bars taken off), so they only need scaling.
    void setView(int logicalW, int logicalH);

    // Queues an event; it reaches the state at the next apply().
    void queue(const SDL_Event& ev);

    // Starts a frame: clears last frame's edges, settles touch phases, then
    // applies the queued events. A press and a release of the same button in
    // one frame would hide one of them from code that looks at touch phases
    // (a quick click), so the second edge and all later pointer events wait
    // for the next frame.
    void apply(eng::InputState& in);

    // Focus loss: held keys and buttons are released, touches cancelled.
    void releaseAll(eng::InputState& in);

    // The pad setting that trades the confirm and back buttons.
    void swapPadButtons(bool on) { binder_.swapped = on; }

private:
    bool applyOne(const SDL_Event& ev, eng::InputState& in, bool& pointerEdge);
    eng::Vec2 fingerToLogical(float nx, float ny) const;
    int fingerSlot(SDL_FingerID id, bool create);
    eng::Touch* touch(eng::InputState& in, int fingerId);
    void setTouch(eng::InputState& in, int fingerId, eng::TouchPhase phase, eng::Vec2 pos);

    ActionBinder binder_;
    std::deque<SDL_Event> queue_;
    std::vector<SDL_FingerID> fingers_;  // slot = fingerId reported to the game
    int logicalW_ = 540, logicalH_ = 960;
    bool mouseTouch_ = false;  // the primary button is down and is touch 0
};

}  // namespace plat
