/*
 * Runs text commands against a live game session. A line is split into tokens, the first token
 * picks a handler from a map, and the handler receives the rest. Input commands queue made-up
 * frames of input on the headless platform and then tick the session; the queued input has no
 * effect until those ticks run. The checking commands read a JSON snapshot of the state. Errors
 * travel as ScriptError up to the run loop, which prints the line number and returns the error's
 * code.
 */
#include "app/console.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/session.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "platform/bindings.h"
#include "platform/headless/headless_platform.h"

namespace app {

Console::Console(Session& s, plat::HeadlessPlatform& p, std::ostream& out)
    : session_(s), engine_(s.engine()), platform_(p), state_(s.state()), out_(out) {
    // The built-ins go in first, so a command added later under the same name replaces one of
    // them.
    addBuiltins();
}

double Console::dt() const { return session_.stepSeconds(); }

Console::Args Console::tokenize(const std::string& line) {
    Args out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment only where a token would begin: `tap a#b` passes a#b whole, while
        // `tap a #b` passes just a.
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            // Quoted strings keep their quotes so `expect` can tell them from numbers.
            std::string tok = "\"";
            ++i;
            while (i < line.size() && line[i] != '"') {
                // A backslash makes the next character literal, so \" puts a quote in the string
                // and \n gives the letter n, not a line break.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                tok += line[i++];
            }
            if (i >= line.size()) throw ScriptError{2, "unterminated string"};
            ++i;
            tok += '"';
            out.push_back(tok);
        } else {
            // A quote inside a bare word is an ordinary character: a"b c" splits into a"b and c".
            std::size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
            out.push_back(line.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

namespace {
// The whole of `s` as a decimal number. Standard libraries without a
// floating-point from_chars (the WebAssembly toolchain's) get the same
// grammar checked by hand, then read by strtod in the "C" locale.
bool readDecimal(const std::string& s, double& v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text, or "12x" would read as 12.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
#else
    std::size_t i = 0, n = s.size(), digits = 0;
    auto isDigit = [&](std::size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    if (i < n && s[i] == '-') ++i;
    while (isDigit(i)) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (isDigit(i)) ++i, ++digits;
    }
    // Digits on either side of the point count together, so "5." and ".5" pass while "-" and "."
    // do not.
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        // An exponent needs a digit of its own. Given "1e", strtod would quietly stop after the 1.
        if (!isDigit(i)) return false;
        while (isDigit(i)) ++i;
    }
    if (i != n) return false;
    v = std::strtod(s.c_str(), nullptr);
    return true;
#endif
}
}  // namespace

// Also refuses what parses but is not finite: from_chars accepts "inf" and "nan", and strtod turns
// an overflow such as 1e999 into infinity. Callers can therefore compare and round the result
// without checking for either.
double Console::number(const std::string& s) {
    double v = 0;
    if (!readDecimal(s, v) || !std::isfinite(v))
        throw ScriptError{2, "not a number: '" + eng::quoteForMessage(s) + "'"};
    return v;
}

// Stops early once a quit is asked for, but the tick during which the request came is completed.
// The quit flag stays set, so run reads no further lines. A count of zero or less does nothing.
void Console::frames(long n) {
    for (long i = 0; i < n && !quit_; ++i) {
        session_.tick(dt());
        if (platform_.quitRequested) quit_ = true;
    }
}

// Reads until the input ends or a quit, both of which return 0. The first ScriptError ends the
// whole run, interactive or not, and its code is the return value.
int Console::run(std::istream& in, bool interactive) {
    interactive_ = interactive;
    std::string line;
    int lineNo = 0;
    while (!quit_ && std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in an error message matches the
        // script's own lines.
        ++lineNo;
        try {
            runLine(line);
        } catch (const ScriptError& e) {
            std::cerr << "line " << lineNo << ": " << eng::toValidUtf8(e.message) << "\n";
            std::cerr.flush();
            return e.code;
        }
        if (interactive_) out_.flush();
    }
    out_.flush();
    return 0;
}

void Console::runLine(const std::string& line) {
    Args args = tokenize(line);
    if (args.empty()) return;
    // The name is looked up exactly as tokenized. A quoted first word still has its quotes and
    // will not match a plain command name.
    auto it = commands_.find(args[0]);
    if (it == commands_.end()) throw ScriptError{2, "unknown command '" + eng::quoteForMessage(args[0]) + "'"};
    Args rest(args.begin() + 1, args.end());
    it->second(rest);
}

// Plays a drag as three queued frames: press at mid-width and 60% of the height, move sideways by
// a fifth of the width, release there. On a 540x960 screen that goes from (270, 576) to (378, 576)
// for right, or to (162, 576) for left. The caller has to run the frames.
void Console::queueDrag(bool right) {
    float w = static_cast<float>(engine_.screenWidth), h = static_cast<float>(engine_.screenHeight);
    eng::Vec2 start{w / 2, h * 0.6f};
    eng::Vec2 end{start.x + (right ? w / 5 : -w / 5), start.y};
    plat::HeadlessPlatform::FrameInput press, move, release;
    press.pressed = true;
    press.position = start;
    move.moved = true;
    move.position = end;
    release.released = true;
    release.position = end;
    platform_.queue(press);
    platform_.queue(move);
    platform_.queue(release);
}

void Console::queueDoubleTap() {
    eng::Vec2 px{engine_.screenWidth / 2.0f, engine_.screenHeight * 0.6f};
    queueClick(px);
    queueClick(px);
}

// Only queues the tap, and only if a hit test at the control's own position finds that same
// control. A script thus cannot press something a player could not reach. An empty string means
// the tap was queued.
std::string Console::queueTap(const std::string& name) {
    eng::GameObject* o = engine_.scene().findAnyByName(name);
    eng::Control* c = o ? o->get<eng::Control>() : nullptr;
    if (!o || !c) return "no control named '" + eng::quoteForMessage(name) + "'";
    if (!o->activeInHierarchy()) return "control '" + name + "' is not active";
    eng::Vec3 p = o->position();
    // The object's position is in reference units, while the hit test and the queued click both
    // work in screen pixels.
    eng::Vec2 px = engine_.referenceToScreen({p.x, p.y});
    eng::Control* top = engine_.controlAt(px);
    // No control at all under it: this one is locked (the lead-in) or off screen.
    if (!top) return "control '" + name + "' takes no taps now";
    if (top != c) return "control '" + name + "' is covered by '" + top->gameObject()->name + "'";
    queueClick(px);
    return {};
}

void Console::queueClick(eng::Vec2 px) {
    plat::HeadlessPlatform::FrameInput press, release;
    press.pressed = true;
    press.position = px;
    release.released = true;
    release.position = px;
    platform_.queue(press);
    platform_.queue(release);
}

namespace {

void need(const Console::Args& a, std::size_t n, const char* usage) {
    if (a.size() != n) throw ScriptError{2, std::string("usage: ") + usage};
}

// Longest stretch of game time one command may run: a day. Beyond it a
// frame count no longer fits, and no script means it.
constexpr double kMaxSeconds = 24 * 3600.0;

// A frame count: a whole number, at most a day's worth of frames at this step.
long frameCount(const std::string& s, double dt) {
    // Going through number lets "1e3" stand for 1000 frames, while 1.5 is refused below.
    double v = Console::number(s);
    if (v < 0 || v != std::floor(v))
        throw ScriptError{2, "not a whole number: '" + eng::quoteForMessage(s) + "'"};
    // At 60 steps a second this is 86400 * 60 = 5184000 frames.
    const long most = std::lround(kMaxSeconds / dt);
    // Compared as doubles before the cast, so a huge value such as 1e300 is refused and never
    // converted to a long it does not fit.
    if (v > static_cast<double>(most))
        throw ScriptError{2, "frames takes at most " + std::to_string(most) + " frames (24 hours), not '" +
                                 eng::quoteForMessage(s) + "'"};
    return static_cast<long>(v);
}

// Converts seconds to the nearest whole number of frames. At 60 steps a second, 0.3 gives 18, and
// 0.001 gives 0, so a very short time may run no frame at all.
long framesFor(const std::string& tok, double dt, const char* what) {
    const double s = Console::number(tok);
    if (s < 0) throw ScriptError{2, std::string(what) + " needs a non-negative time"};
    if (s > kMaxSeconds)
        throw ScriptError{2, std::string(what) + " takes at most 86400 seconds (24 hours), not '" +
                                 eng::quoteForMessage(tok) + "'"};
    return std::lround(s / dt);
}

// State JSON as text; a stray invalid byte prints as U+FFFD instead of throwing.
std::string dumpJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// A console value: "quoted" string, true/false/null, or a number.
json parseValue(const std::string& tok) {
    // The quotes that tokenize kept decide the type: "5" in quotes stays a string, a bare 5
    // becomes a number. Any other bare word falls through to number, which throws.
    if (tok.size() >= 2 && tok.front() == '"' && tok.back() == '"') return tok.substr(1, tok.size() - 2);
    if (tok == "true") return true;
    if (tok == "false") return false;
    if (tok == "null") return nullptr;
    double v = Console::number(tok);
    // Whole values become JSON integers, so 3 prints as 3 and not 3.0. The bound lies just under
    // 2^63 (about 9.223e18) to keep the cast in range; larger values stay doubles.
    if (v == std::floor(v) && std::fabs(v) < 9.2e18) return static_cast<long long>(v);
    return v;
}

// Numbers match within 1e-4 whether stored as integer or floating point, so 3.00005 equals 3.
// Everything else must match exactly, type included: true does not equal 1.
bool sameValue(const json& found, const json& want) {
    if (found.is_number() && want.is_number())
        return std::fabs(found.get<double>() - want.get<double>()) <= 1e-4;
    return found == want;
}

}  // namespace

// Queues the down events for the next frame, runs the held frames, then applies the up events
// directly, so the release uses no frame of its own. `holdAt` is the index where "hold" may
// appear. For `key left hold 0.5` it is 1, and at 60 steps a second the key stays down for 30
// frames.
void Console::press(const std::vector<SDL_Event>& down, const std::vector<SDL_Event>& up, const Args& a,
                    std::size_t holdAt, const char* holdUsage) {
    long n = 1;
    if (a.size() > holdAt) {
        if (a.size() != holdAt + 2 || a[holdAt] != "hold") throw ScriptError{2, holdUsage};
        // At least one frame, or `hold 0` would release the key before the game had run a step
        // with it down.
        n = std::max(1L, framesFor(a[holdAt + 1], dt(), "hold"));
    }
    plat::HeadlessPlatform::FrameInput f;
    f.events = down;
    platform_.queue(f);
    frames(n);
    for (const SDL_Event& ev : up) platform_.applyNow(ev);
}

json Console::inputJson() {
    // Indexed by the numeric value of the input device, so the names must keep the order of that
    // enum, and a new device needs its name here.
    static const char* kDevices[] = {"none", "touch", "mouse", "keyboard", "pad"};
    json j;
    const eng::InputState& in = engine_.input();
    j["device"] = kDevices[static_cast<int>(in.device)];
    eng::GameObject* f = engine_.focused();
    j["focus"] = f ? json(f->name) : json(nullptr);
    j["ring"] = engine_.focusShown();
    json panels = json::array();
    for (eng::GameObject* p : engine_.openPanels()) panels.push_back(p->name);
    j["panels"] = panels;
    json cands = json::array();
    for (eng::GameObject* c : engine_.focusCandidates()) cands.push_back(c->name);
    j["controls"] = cands;
    j["rumbles"] = platform_.rumbles;
    return j;
}

// The handlers capture `this` and are stored in the command map, so this Console must outlive any
// copy of them.
void Console::addBuiltins() {
    add("frames", [this](const Args& a) {
        need(a, 1, "frames N");
        frames(frameCount(a[0], dt()));
    });
    add("wait", [this](const Args& a) {
        need(a, 1, "wait SECONDS");
        frames(framesFor(a[0], dt(), "wait"));
    });
    add("quit", [this](const Args& a) {
        need(a, 0, "quit");
        quit_ = true;
    });
    add("input", [this](const Args& a) {
        need(a, 0, "input");
        out_ << dumpJson(inputJson()) << "\n";
        if (interactive_) out_.flush();
    });
    add("state", [this](const Args& a) {
        need(a, 0, "state");
        out_ << dumpJson(state_.snapshot()) << "\n";
        if (interactive_) out_.flush();
    });
    add("expect", [this](const Args& a) {
        if (a.size() != 3) throw ScriptError{2, "usage: expect PATH OP VALUE"};
        const std::string& path = a[0];
        const std::string& op = a[1];
        json snap = state_.snapshot();
        // Not part of `state`, whose lines older scripts compare whole.
        snap["input"] = inputJson();
        // A null result means that the path leads nowhere. The operators below treat that
        // differently.
        const json* found = StateView::lookup(snap, path);
        if (op == "has" || op == "lacks") {
            // A bare word is wrapped in quotes first, so the value sought is a string either way
            // and `has 3` looks for "3", not the number. Taking front() is fine because tokenize
            // yields no empty tokens.
            json want = parseValue(a[2].front() == '"' ? a[2] : "\"" + a[2] + "\"");
            bool has = false;
            if (found && found->is_array())
                for (auto& v : *found) has = has || v == want;
            else if (found && found->is_object())
                has = found->contains(want.get<std::string>());
            // A missing path, or a value that is neither array nor object, counts as not having
            // the item, so `lacks` passes on it.
            if (has != (op == "has"))
                throw ScriptError{1, "expect " + eng::quoteForMessage(path) + " " + op + " " +
                                         eng::quoteForMessage(a[2]) + " failed; found " +
                                         (found ? dumpJson(*found) : std::string("nothing"))};
            return;
        }
        json want = parseValue(a[2]);
        // Unlike `lacks`, a comparison fails on a missing path, even `!=`, so a misspelled path
        // cannot pass unnoticed.
        if (!found)
            throw ScriptError{1, "expect " + eng::quoteForMessage(path) + ": no such value in the state"};
        bool ok;
        if (op == "==")
            ok = sameValue(*found, want);
        else if (op == "!=")
            ok = !sameValue(*found, want);
        else if (op == "<" || op == "<=" || op == ">" || op == ">=") {
            if (!found->is_number() || !want.is_number())
                throw ScriptError{1, "expect " + eng::quoteForMessage(path) + " " + op + ": found " +
                                         dumpJson(*found) + ", not a number"};
            double f = found->get<double>(), w = want.get<double>();
            // The inclusive forms share the 1e-4 slack of sameValue; the strict ones have none. A
            // found 5.00005 therefore passes both `<= 5` and `> 5`.
            ok = op == "<" ? f < w : op == "<=" ? f <= w + 1e-4 : op == ">" ? f > w : f >= w - 1e-4;
        } else {
            throw ScriptError{2, "unknown comparison '" + eng::quoteForMessage(op) + "'"};
        }
        if (!ok)
            throw ScriptError{1, "expect " + eng::quoteForMessage(path) + " " + op + " " +
                                     eng::quoteForMessage(a[2]) + " failed: expected " + dumpJson(want) +
                                     ", found " + dumpJson(*found)};
    });
    add("set", [this](const Args& a) {
        need(a, 2, "set PATH VALUE");
        std::string err = state_.set(a[0], parseValue(a[1]));
        // A refused set is a mistake in the script, hence code 2, where a failed expect gives 1.
        if (!err.empty()) throw ScriptError{2, err};
    });
    add("drag", [this](const Args& a) {
        need(a, 1, "drag left|right");
        if (a[0] != "left" && a[0] != "right") throw ScriptError{2, "drag left or drag right"};
        queueDrag(a[0] == "right");
        // One frame each for the press, move and release just queued; with fewer, the rest would
        // spill into the next command's frames.
        frames(3);
    });
    add("key", [this](const Args& a) {
        static const char* kUsage = "usage: key back|up|down|left|right|space|enter|esc|p|... [hold SECONDS]";
        // Either the name alone, or the name followed by "hold" and a time; press checks the word
        // itself.
        if (a.size() != 1 && a.size() != 3) throw ScriptError{2, kUsage};
        std::optional<SDL_Keycode> k = plat::keyByName(a[0]);
        if (!k) throw ScriptError{2, "unknown key '" + eng::quoteForMessage(a[0]) + "'"};
        // Zero-initialised, so the event fields not set here hold no stray values.
        SDL_Event down{}, up{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = *k;
        up.type = SDL_KEYUP;
        up.key.keysym.sym = *k;
        press({down}, {up}, a, 1, "usage: key NAME hold SECONDS");
    });
    add("pad", [this](const Args& a) {
        static const char* kUsage = "usage: pad left|right|up|down|a|b|x|start|select|stick X Y [hold SECONDS]";
        if (a.empty()) throw ScriptError{2, kUsage};
        if (a[0] == "stick") {
            if (a.size() != 3 && a.size() != 5) throw ScriptError{2, kUsage};
            double x = number(a[1]), y = number(a[2]);
            // This range also keeps the scaled axis value below within a 16-bit integer.
            if (x < -1 || x > 1 || y < -1 || y > 1) throw ScriptError{2, "pad stick takes X and Y from -1 to 1"};
            auto axis = [](SDL_GameControllerAxis which, double v) {
                SDL_Event e{};
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.axis = static_cast<Uint8>(which);
                // Full tilt is 32767 either way, and the cast drops the fraction: 0.5 becomes
                // 16383.
                e.caxis.value = static_cast<Sint16>(v * 32767);
                return e;
            };
            // Letting go of the stick means sending both axes back to 0. The hold arguments start
            // at index 3, after "stick", X and Y.
            press({axis(SDL_CONTROLLER_AXIS_LEFTX, x), axis(SDL_CONTROLLER_AXIS_LEFTY, y)},
                  {axis(SDL_CONTROLLER_AXIS_LEFTX, 0), axis(SDL_CONTROLLER_AXIS_LEFTY, 0)}, a, 3,
                  "usage: pad stick X Y hold SECONDS");
            return;
        }
        if (a.size() != 1 && a.size() != 3) throw ScriptError{2, kUsage};
        std::optional<SDL_GameControllerButton> b = plat::padButtonByName(a[0]);
        if (!b) throw ScriptError{2, "unknown pad button '" + eng::quoteForMessage(a[0]) + "'"};
        SDL_Event down{}, up{};
        down.type = SDL_CONTROLLERBUTTONDOWN;
        down.cbutton.button = static_cast<Uint8>(*b);
        up.type = SDL_CONTROLLERBUTTONUP;
        up.cbutton.button = static_cast<Uint8>(*b);
        press({down}, {up}, a, 1, "usage: pad BUTTON hold SECONDS");
    });
    add("tap", [this](const Args& a) {
        need(a, 1, "tap NAME");
        std::string err = queueTap(a[0]);
        if (!err.empty()) throw ScriptError{2, err};
        frames(2);
    });
    add("tap-at", [this](const Args& a) {
        need(a, 2, "tap-at X Y");
        // A point of the 540x960 view, whatever lies there: a control or the play field.
        double x = number(a[0]), y = number(a[1]);
        // The edges are allowed. Points are then scaled to the real screen: X 270 on a
        // 1080-pixel-wide screen becomes 540.
        if (x < 0 || x > 540 || y < 0 || y > 960) throw ScriptError{2, "tap-at needs a point inside 540x960"};
        queueClick({static_cast<float>(x * engine_.screenWidth / 540),
                    static_cast<float>(y * engine_.screenHeight / 960)});
        frames(2);
    });
    add("doubletap", [this](const Args& a) {
        need(a, 0, "doubletap");
        queueDoubleTap();
        // Two clicks of two frames each, press and release.
        frames(4);
    });
}

}  // namespace app
