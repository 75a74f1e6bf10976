#pragma once
// The order of one engine frame. Everything the game relies on about "when"
// follows from this list; Engine::step implements it, and
// tests/engine/frame_order_test.cpp runs one frame through every phase to pin it.
//
//  0. Once, before the first frame: the built scene's start-up (its created and
//     activated hooks, as a scene load would run them), by Engine::start or
//     else at the top of the first step.
//  1. Time: real frame time is added to real time; scaled frame time
//     (real x time scale) to game time.
//  2. Input: the platform writes this frame's input state; a release over the
//     topmost control that took the press taps every behaviour of its object.
//  3. First frame: behaviours that are active and have not started get their
//     onStart, in creation order. Behaviours created during this frame's later
//     phases start on the next frame.
//  4. Per-frame steps: onFrame of every active, started behaviour in creation
//     order. An object deactivated mid-walk gets no further steps this frame.
//  4b. Actions: back, pause and confirm go to the open panels, top first
//     (engine/panels.h), navigation and confirm to the focus; back and pause
//     wait while an advert has the screen. After the
//     steps, so everything that moves this frame moves before a pause.
//  5. Timed invocations that are due (scaled time), in the order they fall due.
//  6. Routines whose wait is over (scaled, real-time or next-frame waits).
//  7. Animators advance their clips (scaled time) and run end actions.
//  8. Audio sources: finished one-shots stop.
//  9. Trigger contacts: pairs of active colliders that started to overlap get
//     one onContact on each side.
// 10. Destruction: timed destroys that are due, then every object destroyed
//     during the frame (children first get deactivated/destroyed hooks); their
//     handles read null from here on. Behaviours removed from their object go too.
// 11. Late steps: onLateFrame of every active, started behaviour in creation
//     order, once everything else of the frame has happened; what shows the
//     frame's values (the run's counter labels) reads them here.
// 12. Draw (the platform, after Engine::step returns).
