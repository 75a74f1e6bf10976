#pragma once
// Routines: C++20 coroutines owned by a behaviour. A routine runs
// synchronously up to its first wait in the call that starts it; the engine
// resumes it in the routine phase of a later frame once its wait is over.
#include <exception>
#include <memory>
#include "engine/coroutine.h"

namespace eng {

enum class WaitKind { None, Scaled, Realtime, FocusedRealtime, NextFrame };

struct RoutineState {
    WaitKind wait = WaitKind::None;
    double until = 0;         // scaled or real time at which the wait ends
    std::uint64_t frame = 0;  // for NextFrame: resume on a frame after this one
    bool done = false;
    bool stopped = false;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
        Routine get_return_object() { return Routine(eng::coroutine_handle<promise_type>::from_promise(*this)); }
        eng::suspend_always initial_suspend() noexcept { return {}; }
        eng::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(eng::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    eng::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }
    explicit operator bool() const { return bool(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = nullptr;
    }
    eng::coroutine_handle<promise_type> h_{};
};

// Awaitables. The engine reads the wait from the routine's state.
double currentScaledTime();
double currentRealTime();
double currentFocusedRealTime();
std::uint64_t currentFrame();

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(eng::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& st = *h.promise().state;
        st.wait = kind;
        if (kind == WaitKind::Scaled) st.until = currentScaledTime() + seconds;
        if (kind == WaitKind::Realtime) st.until = currentRealTime() + seconds;
        if (kind == WaitKind::FocusedRealtime) st.until = currentFocusedRealTime() + seconds;
        st.frame = currentFrame();
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(float s) { return {WaitKind::Scaled, s}; }
inline WaitAwaiter waitRealtime(float s) { return {WaitKind::Realtime, s}; }
// Real seconds with the window in front: held while the player is away
// (Time::focused false), going on from where it was when they come back.
inline WaitAwaiter waitFocusedRealtime(float s) { return {WaitKind::FocusedRealtime, s}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }

// A handle to a started routine, for stopping that one routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool running() const {
        auto s = s_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> state() const { return s_.lock(); }

private:
    std::weak_ptr<RoutineState> s_;
};

}  // namespace eng
