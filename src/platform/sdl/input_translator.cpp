/*
 * Stores SDL events and replays them once a frame onto the engine's input state, turning both
 * mouse and fingers into touches. queue() only appends; apply() ages the touches left from last
 * frame, then passes events one by one to applyOne(), which writes each into the state or refuses
 * it. Refused events stay in queue_ for the next apply(). The primary mouse button and the finger
 * in slot 0 share touch 0, and a frame lets through one press or release of it. Keys and pads go
 * on to binder_.
 */
#include "platform/sdl/input_translator.h"

#include <algorithm>

namespace plat {

namespace {
// The result indexes mouseDown, mouseUp and mouseHeld; -1 makes applyOne() drop the event.
int buttonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Has to name the mouse and finger types applyOne() handles itself: one left out would overtake
// deferred pointer events and outlive releaseAll().
bool isPointer(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputTranslator::setView(int logicalW, int logicalH) {
    logicalW_ = logicalW;
    logicalH_ = logicalH;
}

void InputTranslator::queue(const SDL_Event& ev) { queue_.push_back(ev); }

// With a 540 x 960 view, a finger at (0.5, 0.25) lands on (270, 240).
eng::Vec2 InputTranslator::fingerToLogical(float nx, float ny) const {
    return {nx * static_cast<float>(logicalW_), ny * static_cast<float>(logicalH_)};
}

// A slot holding -1 is free. The whole list is searched for the id before a free slot is taken:
// with slots {-1, 7}, finger 7 must stay in slot 1 while a new finger 9 gets slot 0. Without
// create an unknown finger gives -1.
int InputTranslator::fingerSlot(SDL_FingerID id, bool create) {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == id) return static_cast<int>(i);
    if (!create) return -1;
    // Reuse the lowest free slot, so a lone finger is always touch 0.
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = id;
            return static_cast<int>(i);
        }
    fingers_.push_back(id);
    return static_cast<int>(fingers_.size() - 1);
}

// The pointer goes into in.touches, so it holds only until that list grows or loses an entry.
eng::Touch* InputTranslator::touch(eng::InputState& in, int fingerId) {
    for (auto& t : in.touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputTranslator::setTouch(eng::InputState& in, int fingerId, eng::TouchPhase phase, eng::Vec2 pos) {
    eng::Touch* t = touch(in, fingerId);
    if (!t) {
        if (phase != eng::TouchPhase::Began) return;  // a stray move or release
        in.touches.push_back({fingerId, phase, pos});
        return;
    }
    // Stored ahead of the early return below, so a press at (10, 10) and a move to (30, 10) in one
    // frame read as Began at (30, 10).
    t->position = pos;
    // A touch that began this frame stays "began" through its moves.
    if (phase == eng::TouchPhase::Moved && t->phase == eng::TouchPhase::Began) return;
    t->phase = phase;
}

void InputTranslator::apply(eng::InputState& in) {
    in.clearEdges();
    // Ended touches were seen last frame; the rest hold still until they move.
    std::erase_if(in.touches, [](const eng::Touch& t) {
        return t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled;
    });
    for (auto& t : in.touches) t.phase = eng::TouchPhase::Stationary;

    bool pointerEdge = false;
    bool deferring = false;
    // Keeps the held-back events in arrival order. For press, release, key in one frame, the press
    // is applied, the release is refused and lands here, and the key still goes through; the
    // release then opens the next frame's queue.
    std::deque<SDL_Event> later;
    while (!queue_.empty()) {
        SDL_Event ev = queue_.front();
        queue_.pop_front();
        if (deferring && isPointer(ev)) {
            later.push_back(ev);
            continue;
        }
        if (!applyOne(ev, in, pointerEdge)) {
            deferring = true;
            later.push_back(ev);
        }
    }
    queue_ = std::move(later);
}

bool InputTranslator::applyOne(const SDL_Event& ev, eng::InputState& in, bool& pointerEdge) {
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int b = buttonIndex(ev.button.button);
            if (b < 0) return true;
            bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            bool synthetic = ev.button.which == SDL_TOUCH_MOUSEID;  // a finger, reported below as itself
            if (b == 0 && !synthetic) {
                // Refused before anything is written to the state, because the same event is
                // applied again in full next frame.
                if (pointerEdge) return false;
                pointerEdge = true;
            }
            eng::Vec2 pos{static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
            in.mousePosition = pos;
            if (down) {
                in.mouseDown[b] = true;
                in.mouseHeld[b] = true;
            } else {
                in.mouseUp[b] = true;
                in.mouseHeld[b] = false;
            }
            if (!synthetic) in.device = eng::Device::Mouse;
            if (b == 0 && !synthetic) {
                if (down) {
                    mouseTouch_ = true;
                    setTouch(in, 0, eng::TouchPhase::Began, pos);
                } else if (mouseTouch_) {
                    // A release whose press was not tracked, as after releaseAll(), changes the
                    // button state but no touch.
                    mouseTouch_ = false;
                    setTouch(in, 0, eng::TouchPhase::Ended, pos);
                }
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            eng::Vec2 pos{static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
            // The mouse SDL makes of a finger follows it (a desktop steers by
            // the mouse: a finger's drag must steer too); its touch comes
            // from the finger's own events.
            in.mousePosition = pos;
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Without the mouseTouch_ test a hovering mouse would drag touch 0 while a finger owns
            // it.
            if (mouseTouch_) setTouch(in, 0, eng::TouchPhase::Moved, pos);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            bool down = ev.type == SDL_FINGERDOWN;
            int slot = fingerSlot(ev.tfinger.fingerId, down);
            // A move or release of a finger that holds no slot, for instance one still down when
            // releaseAll() ran, is dropped.
            if (slot < 0) return true;
            if (slot == 0 && ev.type != SDL_FINGERMOTION) {
                if (pointerEdge) {
                    if (down) fingers_[0] = -1;  // claimed again when it is applied
                    return false;
                }
                pointerEdge = true;
            }
            eng::Vec2 pos = fingerToLogical(ev.tfinger.x, ev.tfinger.y);
            in.device = eng::Device::Touch;
            if (down) {
                setTouch(in, slot, eng::TouchPhase::Began, pos);
            } else if (ev.type == SDL_FINGERUP) {
                setTouch(in, slot, eng::TouchPhase::Ended, pos);
                fingers_[static_cast<std::size_t>(slot)] = -1;
            } else {
                setTouch(in, slot, eng::TouchPhase::Moved, pos);
            }
            return true;
        }
        default:
            binder_.apply(ev, in);  // keys and pads, through their binding tables
            return true;
    }
}

// Queued pointer events go too, or a press from before the focus loss would start a touch
// afterwards. Other queued events stay and are still applied. With the slots freed, a finger that
// is still down does nothing more until it is pressed anew.
void InputTranslator::releaseAll(eng::InputState& in) {
    for (int i = 0; i < 3; ++i) in.mouseHeld[i] = false;
    binder_.releaseAll(in);
    for (auto& t : in.touches) t.phase = eng::TouchPhase::Canceled;
    mouseTouch_ = false;
    std::fill(fingers_.begin(), fingers_.end(), SDL_FingerID(-1));
    std::erase_if(queue_, [](const SDL_Event& ev) { return isPointer(ev); });
}

}  // namespace plat
