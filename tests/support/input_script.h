#pragma once
// Input for the frames to come, over the headless platform the console also
// drives: each call queues one frame (or several), played one per engine step
// in the order queued. A frame with nothing queued keeps the pointer where it
// is, held or not, and the held actions held.
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "platform/headless/headless_platform.h"

namespace cumulo_test {

class InputScript {
public:
    using Frame = plat::HeadlessPlatform::FrameInput;

    explicit InputScript(plat::HeadlessPlatform& p) : platform_(p) {}

    // The primary button (and the first touch) goes down at a screen point.
    InputScript& press(eng::Vec2 at) {
        Frame f;
        f.pressed = true;
        f.position = at;
        return queue(f);
    }
    // The pointer moves, held or not.
    InputScript& moveTo(eng::Vec2 at) {
        Frame f;
        f.moved = true;
        f.position = at;
        return queue(f);
    }
    InputScript& release() { return release(at_); }
    InputScript& release(eng::Vec2 at) {
        Frame f;
        f.released = true;
        f.position = at;
        return queue(f);
    }
    // A press on one frame and its release on the next.
    InputScript& tap(eng::Vec2 at) { return press(at).release(at); }
    // An action pressed this frame, as a key gives it.
    InputScript& key(eng::Action a) {
        Frame f;
        f.actions.insert(a);
        return queue(f);
    }
    // Frames with nothing new.
    InputScript& idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) queue(Frame{});
        return *this;
    }
    // More fingers on the next frame queued, after the pointer's touch.
    InputScript& also(std::vector<eng::Touch> fingers) {
        fingers_ = std::move(fingers);
        return *this;
    }
    // Frames queued from now on have a bare mouse, no touch (off: the
    // desktop's mirror of the button as the first touch).
    void mouseOnly(bool on) { mouseOnly_ = on; }

    // Actions held from the next frame on, until let go; not tied to a frame.
    void hold(eng::Action a) { platform_.holdKey(a); }
    void letGo(eng::Action a) { platform_.releaseKey(a); }
    // Exactly these actions held from now on.
    void holding(const std::vector<eng::Action>& actions) {
        for (int i = 0; i < eng::kActionCount; ++i) letGo(static_cast<eng::Action>(i));
        for (eng::Action a : actions) hold(a);
    }

    bool pending() const { return platform_.hasPending(); }
    // Where the pointer is after the frames queued so far.
    eng::Vec2 pointer() const { return at_; }

    // The screen point at the centre of an interface object.
    static eng::Vec2 centreOf(const eng::Engine& e, const eng::GameObject& o) {
        return e.referenceToScreen(o.position().xy());
    }

private:
    InputScript& queue(Frame f) {
        if (f.pressed || f.moved || f.released) at_ = f.position;
        f.moreTouches = std::move(fingers_);
        fingers_.clear();
        f.mouseOnly = mouseOnly_;
        platform_.queue(std::move(f));
        return *this;
    }

    plat::HeadlessPlatform& platform_;
    eng::Vec2 at_;
    std::vector<eng::Touch> fingers_;
    bool mouseOnly_ = false;
};

}  // namespace cumulo_test
