#pragma once
// Panels and the stack of open ones. A panel is a screen or dialog shown by
// activating its object; while it is active in the hierarchy it sits on the
// engine's stack, the latest shown on top. Back, pause, confirm and
// navigation go to the top panel first: the behaviours of its object hear
// onBack (onPause, onConfirm), and one that answers true ends the walk; one
// that answers false (or none at all) lets the panel under it hear it too.
// So "back" is decided in one place, never by a behaviour watching keys.
#include "engine/object.h"

namespace eng {

class Panel final : public Cloneable<Panel, Behaviour> {
public:
    // Whether a key or pad moves a focus between its controls. A run's own
    // screen says no: there the arrows steer and Space fires a power.
    bool focusable = true;
    // The control that takes the focus when the panel comes up; none: the
    // first in reading order (top to bottom, then left to right).
    ObjRef firstFocus;

    void onActivated() override;
    void onDeactivated() override;
};

// On a control whose nearest neighbour in some direction is not the one the
// player expects (or that geometry alone would leave unreachable): where
// navigation goes from it. A missing or unfocusable one falls back to geometry.
class FocusNeighbours final : public Cloneable<FocusNeighbours> {
public:
    ObjRef up, down, left, right;
};

}  // namespace eng
