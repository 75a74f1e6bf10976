/*
 * Key and pad events become sets of game actions through two constant tables, searched row by row.
 * ActionBinder::apply takes one event at a time, adds new presses to actionsDown and remembers
 * what is down; stick positions pass through PadStick first, which turns them into presses.
 * Nothing here empties actionsDown, so the caller must clear it between frames.
 */
#include "platform/bindings.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

using A = eng::Action;

// Needs at least one action, as a fold over | has no value for an empty pack. The cast brings the
// result back to the set's 16 bits, which the braces would otherwise refuse as narrowing.
template <typename... As>
constexpr eng::ActionSet of(As... as) {
    return eng::ActionSet{static_cast<std::uint16_t>((eng::ActionSet::bit(as) | ...))};
}

// Only navigation repeats while a key is held.
eng::ActionSet navOnly(eng::ActionSet s) {
    // A repeat of the left arrow keeps NavLeft and loses SteerLeft; a repeat of Space keeps
    // nothing.
    eng::ActionSet nav;
    for (A a : {A::NavUp, A::NavDown, A::NavLeft, A::NavRight})
        if (s.count(a)) nav.insert(a);
    return nav;
}

// One row carries both the run's and the menu's actions, and a press reports them together. The
// name is matched exactly, in lower case.
struct KeyRow {
    SDL_Keycode key;
    eng::ActionSet actions;
    const char* name;
};

// The keyboard (and a TV remote, whose buttons arrive as keys): arrows or
// WASD steer a column a press and move a menu's focus; Space and Enter fire
// a power in a run and confirm in a menu; Esc, Backspace and the phone's or
// remote's back are back, which pauses a run; P pauses. F11 is the window's.
const KeyRow kKeys[] = {
    {SDLK_LEFT, of(A::SteerLeft, A::NavLeft), "left"},
    {SDLK_a, of(A::SteerLeft, A::NavLeft), "a"},
    {SDLK_RIGHT, of(A::SteerRight, A::NavRight), "right"},
    {SDLK_d, of(A::SteerRight, A::NavRight), "d"},
    {SDLK_UP, of(A::NavUp), "up"},
    {SDLK_w, of(A::NavUp), "w"},
    {SDLK_DOWN, of(A::NavDown), "down"},
    {SDLK_s, of(A::NavDown), "s"},
    {SDLK_SPACE, of(A::Power, A::Confirm), "space"},
    {SDLK_RETURN, of(A::Confirm, A::Power), "enter"},
    {SDLK_KP_ENTER, of(A::Confirm, A::Power), "kp-enter"},
    {SDLK_SELECT, of(A::Confirm, A::Power), "select"},  // a remote's centre button
    {SDLK_ESCAPE, of(A::Back), "esc"},
    {SDLK_BACKSPACE, of(A::Back), "backspace"},
    {SDLK_AC_BACK, of(A::Back), "back"},
    {SDLK_p, of(A::Pause), "p"},
};

struct ButtonRow {
    SDL_GameControllerButton button;
    eng::ActionSet actions;
    const char* name;
};

// Names are separate from the keyboard's: `a` is confirm and power here but steers left there, and
// `select` is back here but confirms there.
const ButtonRow kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, of(A::SteerLeft, A::NavLeft), "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, of(A::SteerRight, A::NavRight), "right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, of(A::NavUp), "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, of(A::NavDown), "down"},
    {SDL_CONTROLLER_BUTTON_A, of(A::Confirm, A::Power), "a"},
    {SDL_CONTROLLER_BUTTON_B, of(A::Back), "b"},
    {SDL_CONTROLLER_BUTTON_X, of(A::Power), "x"},
    {SDL_CONTROLLER_BUTTON_START, of(A::Pause), "start"},
    {SDL_CONTROLLER_BUTTON_BACK, of(A::Back), "select"},
};

}  // namespace

eng::ActionSet keyActions(SDL_Keycode key, bool repeat) {
    for (const KeyRow& r : kKeys)
        if (r.key == key) return repeat ? navOnly(r.actions) : r.actions;
    return {};
}

// The button is traded before the search, so one table serves both settings: with `swapped`,
// pressing B finds A's row and confirms.
eng::ActionSet padButtonActions(SDL_GameControllerButton button, bool swapped) {
    if (swapped && button == SDL_CONTROLLER_BUTTON_A)
        button = SDL_CONTROLLER_BUTTON_B;
    else if (swapped && button == SDL_CONTROLLER_BUTTON_B)
        button = SDL_CONTROLLER_BUTTON_A;
    for (const ButtonRow& r : kButtons)
        if (r.button == button) return r.actions;
    return {};
}

// Returns only what was not held before the call. Moving x through 0.6, 0.4, 0.2 and 0.5 presses
// right at 0.6, keeps it at 0.4, lets go at 0.2 and presses again at 0.5.
eng::ActionSet PadStick::move(float x, float y) {
    eng::ActionSet before = held_;
    auto axis = [&](float v, A neg, A pos, std::initializer_list<A> negAlso, std::initializer_list<A> posAlso) {
        // Releases come before presses, so a jump from -1 to 1 in one event lets go of left and
        // presses right in the same call.
        bool negHeld = held_.count(neg), posHeld = held_.count(pos);
        if (negHeld && v > -kRelease) {
            held_.erase(neg);
            for (A a : negAlso) held_.erase(a);
        }
        if (posHeld && v < kRelease) {
            held_.erase(pos);
            for (A a : posAlso) held_.erase(a);
        }
        if (!held_.count(neg) && v <= -kPress) {
            held_.insert(neg);
            for (A a : negAlso) held_.insert(a);
        }
        if (!held_.count(pos) && v >= kPress) {
            held_.insert(pos);
            for (A a : posAlso) held_.insert(a);
        }
    };
    // Each axis is judged alone, so a diagonal push can press two directions. The vertical one
    // only navigates.
    axis(x, A::NavLeft, A::NavRight, {A::SteerLeft}, {A::SteerRight});
    axis(y, A::NavUp, A::NavDown, {}, {});
    return eng::ActionSet{static_cast<std::uint16_t>(held_.bits & ~before.bits)};
}

std::optional<SDL_Keycode> keyByName(std::string_view name) {
    for (const KeyRow& r : kKeys)
        if (name == r.name) return r.key;
    return std::nullopt;
}

std::optional<SDL_GameControllerButton> padButtonByName(std::string_view name) {
    for (const ButtonRow& r : kButtons)
        if (name == r.name) return r.button;
    return std::nullopt;
}

// Built anew from the three sources rather than edited: with the left arrow and `a` both down,
// letting go of one leaves SteerLeft held by the other.
eng::ActionSet ActionBinder::held() const {
    eng::ActionSet h = stick_.held();
    for (const HeldKey& k : keys_) h.insert(k.actions);
    for (const auto& b : buttons_) h.insert(b.second);
    return h;
}

void ActionBinder::refreshHeld(eng::InputState& in) const { in.actionsHeld = held(); }

bool ActionBinder::apply(const SDL_Event& ev, eng::InputState& in) {
    switch (ev.type) {
        case SDL_KEYDOWN: {
            eng::ActionSet s = keyActions(ev.key.keysym.sym, ev.key.repeat != 0);
            // Also the way out for a repeat that navigates nowhere, before the device or the held
            // state is touched.
            if (s.empty()) return true;
            in.actionsDown.insert(s);
            // A phone's back gesture is no keyboard: the focus stays hidden
            // for a touch player who goes back.
            if (ev.key.keysym.sym != SDLK_AC_BACK) in.device = eng::Device::Keyboard;
            if (!ev.key.repeat) {
                // Keeps one entry per key, even when a press arrives without the release of the
                // one before.
                std::erase_if(keys_, [&](const HeldKey& k) { return k.key == ev.key.keysym.sym; });
                keys_.push_back({ev.key.keysym.sym, keyActions(ev.key.keysym.sym, false)});
            }
            refreshHeld(in);
            return true;
        }
        case SDL_KEYUP:
            std::erase_if(keys_, [&](const HeldKey& k) { return k.key == ev.key.keysym.sym; });
            refreshHeld(in);
            return true;
        case SDL_CONTROLLERBUTTONDOWN: {
            auto b = static_cast<SDL_GameControllerButton>(ev.cbutton.button);
            eng::ActionSet s = padButtonActions(b, swapped);
            if (s.empty()) return true;
            in.actionsDown.insert(s);
            in.device = eng::Device::Pad;
            std::erase_if(buttons_, [&](const auto& h) { return h.first == ev.cbutton.button; });
            // The actions are stored as they were at the press, and the release is matched by the
            // button itself, so changing `swapped` while a button is down cannot leave it stuck.
            buttons_.emplace_back(ev.cbutton.button, s);
            refreshHeld(in);
            return true;
        }
        case SDL_CONTROLLERBUTTONUP:
            std::erase_if(buttons_, [&](const auto& h) { return h.first == ev.cbutton.button; });
            refreshHeld(in);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // The raw range reaches -32768, which divides to just under -1; the clamp brings it
            // back.
            float v = std::clamp(static_cast<float>(ev.caxis.value) / 32767.0f, -1.0f, 1.0f);
            if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stickX_ = v;
            else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stickY_ = v;
            else
                return true;
            // An event brings one axis only, so the other's last value completes the position.
            eng::ActionSet pushed = stick_.move(stickX_, stickY_);
            // Small movements that press nothing leave the device as it was, so a drifting stick
            // does not take over from the keyboard or touch.
            if (!pushed.empty()) {
                in.actionsDown.insert(pushed);
                in.device = eng::Device::Pad;
            }
            refreshHeld(in);
            return true;
        }
        default:
            return false;
    }
}

// The stored axes are zeroed as well: otherwise the next event on one axis would pass on the
// other's old position and press it again. Presses already in actionsDown stay.
void ActionBinder::releaseAll(eng::InputState& in) {
    keys_.clear();
    buttons_.clear();
    stick_.reset();
    stickX_ = stickY_ = 0;
    in.actionsHeld.clear();
}

}  // namespace plat
