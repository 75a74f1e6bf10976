/*
 * Each poll plays one queued frame: its events go through the binder, its plain actions are merged
 * in, and its pointer becomes mouse and touch state. With the queue empty a blank frame is played,
 * so held actions and a pressed pointer carry on.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

namespace plat {

// The presses land in a scratch state and are dropped; what the binder holds afterwards is read by
// the next poll.
void HeadlessPlatform::applyNow(const SDL_Event& ev) {
    eng::InputState scratch;
    binder_.apply(ev, scratch);
}

void HeadlessPlatform::rumble(float strength, int milliseconds) {
    if (strength > 0 && milliseconds > 0) ++rumbles;
}

void HeadlessPlatform::pollInput(eng::InputState& in) {
    in.clearEdges();
    in.touches.clear();
    FrameInput f;
    if (!pending_.empty()) {
        f = pending_.front();
        pending_.pop_front();
    }
    for (const SDL_Event& ev : f.events) binder_.apply(ev, in);
    in.actionsHeld = binder_.held();
    // Must follow the events, since the binder overwrites actionsHeld with its own set.
    in.actionsHeld.insert(held_);
    if (!f.actions.empty()) {
        in.actionsDown.insert(f.actions);
        in.actionsHeld.insert(f.actions);
        in.device = eng::Device::Keyboard;
    }
    eng::TouchPhase phase = eng::TouchPhase::Stationary;
    if (f.pressed || f.moved || f.released) pointer_ = f.position;
    if (f.pressed) {
        // A script's pointer is a finger (the desktop mirrors it as one too).
        in.device = f.mouseOnly ? eng::Device::Mouse : eng::Device::Touch;
        pointerDown_ = true;
        in.mouseDown[0] = true;
        phase = eng::TouchPhase::Began;
    } else if (f.released) {
        in.mouseUp[0] = true;
        phase = eng::TouchPhase::Ended;
    } else if (f.moved) {
        phase = eng::TouchPhase::Moved;
    }
    in.mousePosition = pointer_;
    // The primary button is also the first touch, as on the desktop build.
    if (pointerDown_ && !f.mouseOnly) in.touches.push_back({0, phase, pointer_});
    in.touches.insert(in.touches.end(), f.moreTouches.begin(), f.moreTouches.end());
    // Cleared after the touches are filled, so the release frame still reports an Ended touch.
    if (f.released) pointerDown_ = false;
    in.mouseHeld[0] = pointerDown_;
}

}  // namespace plat
