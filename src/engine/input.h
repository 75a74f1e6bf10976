#pragma once
#include <set>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin top-left
};

enum class Key { Back, Up, Down, Fullscreen };

// This frame's input. The platform rewrites it at the start of every frame.
struct InputState {
    std::vector<Touch> touches;                 // on desktop the primary button is also touch 0
    bool mouseDown[3] = {false, false, false};  // went down this frame
    bool mouseUp[3] = {false, false, false};    // went up this frame
    bool mouseHeld[3] = {false, false, false};
    Vec2 mousePosition;      // screen pixels, origin top-left
    std::set<Key> keysDown;  // pressed this frame
    std::set<Key> keysHeld;

    bool getKey(Key k) const { return keysHeld.count(k) > 0; }
    bool getKeyDown(Key k) const { return keysDown.count(k) > 0; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp[b]; }
    int touchCount() const { return static_cast<int>(touches.size()); }
    void clearEdges() {
        for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
        keysDown.clear();
    }
};

}  // namespace eng
