#include "platform/headless/headless_platform.h"

#include <algorithm>

namespace plat {

void HeadlessPlatform::releaseKey(eng::Key k) { std::erase(held_, k); }

void HeadlessPlatform::pollInput(eng::InputState& in) {
    in.clearEdges();
    in.touches.clear();
    in.keysHeld.clear();
    for (eng::Key k : held_) in.keysHeld.insert(k);
    FrameInput f;
    if (!pending_.empty()) {
        f = pending_.front();
        pending_.pop_front();
    }
    for (eng::Key k : f.keysDown) {
        in.keysDown.insert(k);
        in.keysHeld.insert(k);
    }
    eng::TouchPhase phase = eng::TouchPhase::Stationary;
    if (f.pressed || f.moved || f.released) pointer_ = f.position;
    if (f.pressed) {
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
    if (f.released) pointerDown_ = false;
    in.mouseHeld[0] = pointerDown_;
}

}  // namespace plat
