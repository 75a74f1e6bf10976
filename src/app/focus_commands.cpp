// Console commands for playing with keys and pads alone, and for checking that
// every screen can be:
//   navigate NAME [key|pad]   presses the arrows (or the pad's d-pad) that take
//                             the focus to the control NAME of the top panel,
//                             a press a frame, as a player would; the first
//                             press only shows the focus when it was hidden
//   focus-check [LABEL]       every control of the top panel can be reached by
//                             navigating from the first focused one, and the
//                             first reached back from each (none is a trap);
//                             exit 1 otherwise
//   show-focus                the last input was a key: the ring shows (for
//                             screenshots), nothing is pressed
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/console.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "platform/headless/headless_platform.h"

namespace app {

namespace {

// Ties one focus direction to the key and the pad button that ask for it, so a way found through
// the graph can be pressed on either device.
struct Direction {
    eng::Vec2 v;
    SDL_Keycode key;
    SDL_GameControllerButton button;
};

// The order is part of the contract: graphOf stores each control's neighbours in it, and navigate
// uses the same index to read a neighbour and to press the direction that leads there. The search
// there counts to 4, so a row added here needs that count changed too.
const Direction kDirections[] = {
    {{0, -1}, SDLK_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {{0, 1}, SDLK_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {{-1, 0}, SDLK_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {{1, 0}, SDLK_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// From each control, where each direction leads.
using Graph = std::map<eng::GameObject*, std::vector<eng::GameObject*>>;

// Asks the engine where each direction would lead from each control, without pressing anything.
// Entry i of a control's list belongs to kDirections[i].
Graph graphOf(eng::Engine& e, const std::vector<eng::GameObject*>& controls) {
    Graph g;
    for (eng::GameObject* c : controls)
        for (const Direction& d : kDirections) {
            eng::GameObject* to = e.focusNeighbour(c, d.v, controls);
            // A direction that leads nowhere is stored as an edge back to the control itself.
            // Skipping it would shift the later entries away from their directions; the searches
            // ignore it, since the control is already seen.
            g[c].push_back(to ? to : c);
        }
    return g;
}

// Breadth-first walk that returns `from` and all it can get to or, backwards, all that can get to
// it. With a single edge A to B, forwards from A gives A and B, but backwards from A gives only A,
// as no edge ends there.
std::vector<eng::GameObject*> reached(const Graph& g, eng::GameObject* from, bool backwards) {
    std::vector<eng::GameObject*> seen{from};
    std::deque<eng::GameObject*> todo{from};
    while (!todo.empty()) {
        eng::GameObject* at = todo.front();
        todo.pop_front();
        for (const auto& [node, edges] : g) {
            for (eng::GameObject* to : edges) {
                // The whole graph is scanned for each control taken from the queue, because edges
                // are stored by their start only. Backwards, an edge ending at `at` yields its
                // start; forwards, an edge leaving `at` yields its end; other edges yield null.
                eng::GameObject* next = backwards ? (to == at ? node : nullptr) : (node == at ? to : nullptr);
                if (next && std::find(seen.begin(), seen.end(), next) == seen.end()) {
                    seen.push_back(next);
                    todo.push_back(next);
                }
            }
        }
    }
    return seen;
}

std::string names(const std::vector<eng::GameObject*>& os) {
    std::string s;
    for (eng::GameObject* o : os) s += (s.empty() ? "" : ", ") + o->name;
    return s;
}

// Only the type and the key symbol are set; the scancode, modifiers and the rest stay zero.
SDL_Event keyEvent(bool down, SDL_Keycode k) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event padEvent(bool down, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

}  // namespace

// Each command fetches the engine from the console when it runs, not when it is added. Code 2
// means the command could not be carried out as asked (bad arguments, no focus, unknown name), 1
// that the focus itself failed.
void addFocusCommands(Console& c) {
    c.add("show-focus", [&c](const Console::Args& a) {
        if (!a.empty()) throw ScriptError{2, "usage: show-focus"};
        c.engine().input().device = eng::Device::Keyboard;
    });
    c.add("navigate", [&c](const Console::Args& a) {
        if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "key" && a[1] != "pad"))
            throw ScriptError{2, "usage: navigate NAME [key|pad]"};
        const bool pad = a.size() == 2 && a[1] == "pad";
        eng::Engine& e = c.engine();
        auto push = [&](const Direction& d) {
            if (pad)
                c.press({padEvent(true, d.button)}, {padEvent(false, d.button)}, {}, 0, "");
            else
                c.press({keyEvent(true, d.key)}, {keyEvent(false, d.key)}, {}, 0, "");
        };
        // Must come before the focus is read below: the way is worked out from where the focus
        // stands, and a hidden focus would otherwise use up the first press of that way just to
        // appear.
        if (!e.focusShown() ||
            (pad ? e.input().device != eng::Device::Pad : e.input().device != eng::Device::Keyboard))
            push(kDirections[0]);  // shows the focus, or hands it to this device
        eng::GameObject* from = e.focused();
        if (!from) throw ScriptError{2, "navigate: no focus on this screen"};
        const std::vector<eng::GameObject*> controls = e.focusCandidates();
        eng::GameObject* target = nullptr;
        // The search does not stop at a match, so of several controls with one name the last is
        // taken.
        for (eng::GameObject* o : controls)
            if (o->name == a[0]) target = o;
        if (!target)
            throw ScriptError{2, "navigate: no control '" + eng::quoteForMessage(a[0]) + "' on this screen (" +
                                     names(controls) + ")"};
        // The shortest way there through the directions, then pressed.
        const Graph g = graphOf(e, controls);
        // For each control found, the one it was found from and the direction index that led to
        // it. It also marks what has been visited, so no control is queued twice.
        std::map<eng::GameObject*, std::pair<eng::GameObject*, int>> via;
        std::deque<eng::GameObject*> todo{from};
        via[from] = {nullptr, -1};
        // Breadth-first, so the first way found to the target has the fewest presses. If the focus
        // is already there the loop does not run and the path stays empty.
        while (!todo.empty() && !via.count(target)) {
            eng::GameObject* at = todo.front();
            todo.pop_front();
            for (int i = 0; i < 4; ++i) {
                eng::GameObject* to = g.at(at)[static_cast<std::size_t>(i)];
                if (via.count(to)) continue;
                via[to] = {at, i};
                todo.push_back(to);
            }
        }
        if (!via.count(target))
            throw ScriptError{1, "navigate: '" + a[0] + "' cannot be reached from '" + from->name + "'"};
        std::vector<int> path;
        // Follows `via` from the target back to the start, so the presses come out last first. For
        // A, down to B, right to C, it collects 3 then 1, and the reversal gives 1, 3: down,
        // right.
        for (eng::GameObject* at = target; at != from; at = via[at].first) path.push_back(via[at].second);
        std::reverse(path.begin(), path.end());
        for (int i : path) push(kDirections[i]);
        // The path is only a forecast from focusNeighbour. Checking the real focus after the
        // presses catches a screen where they lead somewhere else.
        if (e.focused() != target)
            throw ScriptError{1, "navigate: the focus went to '" +
                                     std::string(e.focused() ? e.focused()->name : "") + "', not '" + a[0] +
                                     "'"};
    });
    // Works on the graph alone and presses nothing. Two walks from the first control are enough:
    // the backward one finds at once each control that has a way back to it.
    c.add("focus-check", [&c](const Console::Args& a) {
        if (a.size() > 1) throw ScriptError{2, "usage: focus-check [LABEL]"};
        eng::Engine& e = c.engine();
        std::vector<eng::GameObject*> panels = e.openPanels();
        const std::string screen =
            (a.empty() ? "" : a[0] + ": ") + (panels.empty() ? std::string("no panel") : panels.front()->name);
        eng::GameObject* first = e.focused();
        const std::vector<eng::GameObject*> controls = e.focusCandidates();
        // Controls without a focus are a failure, since keys could not get to them; a screen with
        // neither passes.
        if (!first) {
            if (!controls.empty()) throw ScriptError{1, "focus-check: " + screen + ": controls but no focus"};
            c.out() << "focus-check: " << screen << ": no focus here\n";
            return;
        }
        const Graph g = graphOf(e, controls);
        std::vector<eng::GameObject*> lost, traps;
        const std::vector<eng::GameObject*> there = reached(g, first, false);
        const std::vector<eng::GameObject*> back = reached(g, first, true);
        for (eng::GameObject* o : controls) {
            // A control may land in both lists, when no way leads to it and none leads back.
            if (std::find(there.begin(), there.end(), o) == there.end()) lost.push_back(o);
            if (std::find(back.begin(), back.end(), o) == back.end()) traps.push_back(o);
        }
        if (!lost.empty() || !traps.empty())
            throw ScriptError{1, "focus-check: " + screen + ": from " + first->name + " unreachable: [" +
                                     names(lost) + "], no way back from: [" + names(traps) + "]"};
        c.out() << "focus-check: " << screen << ": " << controls.size() << " controls from " << first->name
                << ", all reachable and none a trap\n";
    });
}

}  // namespace app
