#pragma once
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin top-left
};

// What keys, pads and remotes mean to the game. Each platform fills them
// from its binding tables (platform/bindings.h); the game reads only these.
// The first three keep the places of the keys older replays hold.
enum class Action : std::uint8_t {
    Back,
    NavUp,
    NavDown,
    NavLeft,
    NavRight,
    Confirm,
    SteerLeft,
    SteerRight,
    Power,
    Pause,
};
inline constexpr int kActionCount = 10;

// The kind of device that gave the last input: focus and prompts follow it.
enum class Device : std::uint8_t { None, Touch, Mouse, Keyboard, Pad };
inline constexpr int kDeviceCount = 5;

// A set of actions as a bit mask.
struct ActionSet {
    std::uint16_t bits = 0;

    static constexpr std::uint16_t bit(Action a) {
        return static_cast<std::uint16_t>(1u << static_cast<int>(a));
    }
    void insert(Action a) { bits |= bit(a); }
    void erase(Action a) { bits &= static_cast<std::uint16_t>(~bit(a)); }
    void insert(ActionSet s) { bits |= s.bits; }
    std::size_t count(Action a) const { return (bits & bit(a)) ? 1 : 0; }
    bool empty() const { return bits == 0; }
    std::size_t size() const { return static_cast<std::size_t>(std::popcount(bits)); }
    void clear() { bits = 0; }
    bool operator==(const ActionSet&) const = default;
};

// This frame's input. The platform rewrites it at the start of every frame.
struct InputState {
    std::vector<Touch> touches;                 // on desktop the primary button is also touch 0
    bool mouseDown[3] = {false, false, false};  // went down this frame
    bool mouseUp[3] = {false, false, false};    // went up this frame
    bool mouseHeld[3] = {false, false, false};
    Vec2 mousePosition;     // screen pixels, origin top-left
    ActionSet actionsDown;  // pressed this frame (a menu's key repeat presses again)
    ActionSet actionsHeld;
    Device device = Device::None;  // kept from frame to frame

    bool held(Action a) const { return actionsHeld.count(a) > 0; }
    bool pressed(Action a) const { return actionsDown.count(a) > 0; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp[b]; }
    int touchCount() const { return static_cast<int>(touches.size()); }
    // A key or a pad was the last thing used: the focus ring and key prompts show.
    bool keyDevice() const { return device == Device::Keyboard || device == Device::Pad; }
    void clearEdges() {
        for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
        actionsDown.clear();
    }
};

}  // namespace eng
