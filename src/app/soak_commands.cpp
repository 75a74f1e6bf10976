// Console command for soak runs:
//   monkey SECONDS SEED [keys]   random input for SECONDS of game time (scaled, so
//                         pauses do not count; the clock stops it at 4x): taps on whatever controls are active
//                         and uncovered, taps anywhere, drags, back keys, double taps and focus changes;
//                         with `keys`, also keys and pad presses (the stick too). Stops
//                         with an error when the game is stuck at time scale 0 with no pause panel showing, when
//                         the scene holds too many objects, or when an input the
//                         monkey made is refused.
#include <random>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/console.h"
#include "engine/engine.h"
#include "game/game_state.h"
#include "game/menus/paneles.h"
#include "game/menus/pausa.h"
#include "game/run/partida_actual.h"
#include "platform/bindings.h"
#include "platform/headless/headless_platform.h"

namespace app {

namespace {

// A busy run holds a few hundred objects; a leak passes this within minutes.
constexpr int kMaxObjects = 4000;
// The resume countdown itself takes three seconds at time scale 0.
constexpr double kMaxStillSeconds = 3.0;
// Panels that explain a time scale of 0 to the player.
constexpr const char* kPausePanels[] = {"PanelMenuP", "PanelConfirmarSalir", "ImageContador"};

bool pauseShown(eng::Scene& s) {
    for (const char* name : kPausePanels)
        if (eng::GameObject* o = s.findAnyByName(name); o && o->activeInHierarchy()) return true;
    return false;
}

// Active, uncovered controls a player could press, except the one that quits.
std::vector<std::string> tappable(eng::Engine& e) {
    std::vector<std::string> names;
    e.scene().forEach([&](eng::GameObject& o) {
        eng::Control* c = o.get<eng::Control>();
        if (!c || !o.activeInHierarchy() || o.hidden || o.get<cumulo::Salir>()) return true;
        eng::Vec3 p = o.position();
        if (e.controlAt(e.referenceToScreen({p.x, p.y})) == c) names.push_back(o.name);
        return true;
    });
    return names;
}

// False where a press would land on the control that quits.
bool safeAt(eng::Engine& e, eng::Vec2 px) {
    eng::Control* c = e.controlAt(px);
    return !c || !c->gameObject()->get<cumulo::Salir>();
}

// One key or pad press (or a push of the stick), let go after a frame.
template <class Pick>
void pressSomething(Console& c, Pick& pick) {
    static const char* kKeys[] = {"left",  "right", "up",  "down",      "a", "d",      "w",   "s",
                                  "space", "enter", "esc", "backspace", "p", "select", "back"};
    static const char* kButtons[] = {"left", "right", "up", "down", "a", "b", "x", "start", "select"};
    SDL_Event down{}, up{};
    if (pick(2) == 0) {
        const char* name = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = *plat::keyByName(name);
        up = down;
        up.type = SDL_KEYUP;
    } else if (pick(4) == 0) {
        down.type = up.type = SDL_CONTROLLERAXISMOTION;
        down.caxis.axis = up.caxis.axis =
            static_cast<Uint8>(pick(2) ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
        down.caxis.value = static_cast<Sint16>(pick(65535) - 32767);
        up.caxis.value = 0;
    } else {
        const char* name = kButtons[pick(static_cast<int>(std::size(kButtons)))];
        down.type = SDL_CONTROLLERBUTTONDOWN;
        down.cbutton.button = static_cast<Uint8>(*plat::padButtonByName(name));
        up = down;
        up.type = SDL_CONTROLLERBUTTONUP;
    }
    eng::InputState probe;
    plat::ActionBinder binder;
    binder.apply(down, probe);
    eng::GameObject* f = c.engine().focused();
    if (probe.pressed(eng::Action::Confirm) && f && f->get<cumulo::Salir>()) return;
    c.press({down}, {up}, {}, 0, "");
}

int objectCount(eng::Scene& s) {
    int n = 0;
    s.forEach([&](eng::GameObject&) {
        ++n;
        return true;
    });
    return n;
}

}  // namespace

void addSoakCommands(Console& c) {
    c.add("monkey", [&c](const Console::Args& a) {
        if ((a.size() != 2 && a.size() != 3) || (a.size() == 3 && a[2] != "keys"))
            throw ScriptError{2, "usage: monkey SECONDS SEED [keys]"};
        const bool keys = a.size() == 3;
        const double seconds = Console::number(a[0]);
        const double seed = Console::number(a[1]);
        if (seconds < 0 || seconds > 24 * 3600.0) throw ScriptError{2, "monkey takes 0 to 86400 seconds"};
        std::mt19937_64 rng(static_cast<std::uint64_t>(seed));
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); };
        eng::Engine& e = c.engine();
        plat::HeadlessPlatform& p = c.platform();
        // Game time stands still in a pause; the clock bounds a soak that
        // keeps pausing (it still resumes now and then).
        const double end = e.time().time + seconds;
        const double clockEnd = e.time().realtime + 4 * seconds;
        auto running = [&] { return e.time().time < end && e.time().realtime < clockEnd; };
        double stillSince = -1;
        int actions = 0, peakObjects = 0, runs = 0;
        bool wasPlaying = cumulo::game().partidaActual.jugando;
        auto stepFrames = [&](int n) {
            for (int i = 0; i < n && running(); ++i) {
                c.frames(1);
                if (cumulo::game().partidaActual.jugando && !wasPlaying) ++runs;
                wasPlaying = cumulo::game().partidaActual.jugando;
                if (c.quitRequested()) throw ScriptError{1, "monkey: the game quit"};
                const double now = e.time().realtime;
                if (e.time().timeScale == 0 && !pauseShown(e.scene())) {
                    if (stillSince < 0) stillSince = now;
                    if (now - stillSince > kMaxStillSeconds)
                        throw ScriptError{1, "monkey: time scale 0 with no pause panel for more than 3 s, at " +
                                                 std::to_string(now) + " s after " + std::to_string(actions) +
                                                 " actions"};
                } else {
                    stillSince = -1;
                }
                const int objects = objectCount(e.scene());
                peakObjects = std::max(peakObjects, objects);
                if (objects > kMaxObjects)
                    throw ScriptError{1, "monkey: " + std::to_string(objects) + " live objects, more than " +
                                             std::to_string(kMaxObjects)};
            }
        };
        const float w = static_cast<float>(e.screenWidth), h = static_cast<float>(e.screenHeight);
        while (running()) {
            // Choose on the screen the player sees: input still queued (a
            // double tap's second half) may change it, and a tap picked
            // before would land on whatever came up (the exit question's
            // "Exit", which quits).
            if (p.hasPending()) {
                stepFrames(1);
                continue;
            }
            ++actions;
            // With keys, a third of the inputs are keys and pad presses
            // through the binding tables (never a confirm on the exit).
            if (keys && pick(3) == 0) {
                pressSomething(c, pick);
                stepFrames(1 + (pick(4) == 0 ? pick(120) : pick(20)));
                continue;
            }
            const int roll = pick(100);
            if (roll < 45) {
                auto names = tappable(e);
                if (!names.empty()) {
                    const auto which = static_cast<std::size_t>(pick(static_cast<int>(names.size())));
                    const std::string err = c.queueTap(names[which]);
                    if (!err.empty()) throw ScriptError{1, "monkey: " + err};
                }
            } else if (roll < 60) {
                c.queueDrag(pick(2) == 1);
            } else if (roll < 68) {
                const eng::Vec2 at{static_cast<float>(pick(static_cast<int>(w))),
                                   static_cast<float>(pick(static_cast<int>(h)))};
                if (safeAt(e, at)) c.queueClick(at);
            } else if (roll < 76) {
                plat::HeadlessPlatform::FrameInput f;
                f.actions.insert(eng::Action::Back);
                p.queue(f);
            } else if (roll < 84) {
                const eng::Vec2 at{w / 2, h * 0.6f};
                if (safeAt(e, at)) {
                    c.queueClick(at);
                    c.queueClick(at);
                }
            } else if (roll < 88) {
                cumulo::PausarPorFoco();
            }
            // A player's pace: from a frame to a few seconds between inputs.
            stepFrames(1 + (pick(4) == 0 ? pick(240) : pick(30)));
        }
        c.out() << "monkey: " << e.time().time << " s of game time, " << actions << " actions, " << runs
                << " runs, peak " << peakObjects << " objects\n";
    });
}

}  // namespace app
