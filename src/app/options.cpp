/*
 * Turns the command line into an Options. The words are read once from left to right, each flag
 * filling its field, so a repeated flag overwrites the earlier one and the later of --fullscreen
 * and --windowed wins. Rules about flags that need or exclude each other are checked after the
 * loop, so the flags may come in any order. No file is opened here: names are passed on as
 * written, and the first problem ends the parsing.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>

#include "engine/utf8.h"

namespace app {

namespace {
// The whole string must be a number within lo and hi. "12x" is refused because reading stops
// before the end, and a value too big for long long by its error code. That code is tested first
// because `out` is not written when nothing could be read; callers use `out` only after true.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && out >= lo && out <= hi;
}
}  // namespace

std::string usage() {
    return "usage: cumulo [--fullscreen | --windowed] [--data-dir DIR]\n"
           "       cumulo --headless --script FILE|- [--seed N] [--data-dir DIR] [--lang CODE]\n"
           "              [--platform desktop|android] [--ads fill|empty|fail]\n"
           "              [--now YYYY-MM-DDTHH:MM:SS] [--fps N] [--audio-out FILE.wav]\n"
           "       cumulo [--headless] --replay FILE [--data-dir DIR] [--lang CODE]\n"
           "       cumulo --dump-save FILE\n"
           "       cumulo --help | --version\n";
}

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word and moves `i` past it, so the loop does not read it as a flag. The
        // word is taken whatever it looks like: "-" can name standard input, and "--seed -3" gets
        // as far as parseInt, whose range refuses it.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) {
                error = "cumulo: " + eng::quoteForMessage(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.fullscreen = false;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty string means "not given" in Options, so an explicit empty value would
            // quietly fall back to the default folder. --audio-out and --replay refuse it for the
            // same reason.
            if (o.dataDir.empty()) {
                error = "cumulo: --data-dir needs a directory";
                return std::nullopt;
            }
        } else if (a == "--lang") {
            if (!value(o.lang)) return std::nullopt;
        } else if (a == "--audio-out") {
            if (!value(o.audioOut)) return std::nullopt;
            if (o.audioOut.empty()) {
                error = "cumulo: --audio-out needs a file name";
                return std::nullopt;
            }
        } else if (a == "--dump-save") {
            if (!value(o.dumpSave)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
            if (o.replay.empty()) {
                error = "cumulo: --replay needs a file";
                return std::nullopt;
            }
        } else if (a == "--now") {
            // Not checked here: runHeadless passes it to clockStartingAt, which can refuse it.
            if (!value(o.now)) return std::nullopt;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            long long n;
            // The field is unsigned, but parsing is signed, so seeds run from 0 to INT64_MAX.
            if (!parseInt(v, 0, INT64_MAX, n)) {
                error = "cumulo: --seed needs a whole number, not '" + eng::quoteForMessage(v) + "'";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint64_t>(n);
            // Tells "--seed 1" apart from the default of 1, which playerSetup replaces with the
            // time.
            o.seedGiven = true;
        } else if (a == "--fps") {
            if (!value(v)) return std::nullopt;
            long long n;
            // The lower limit matters: the headless step is 1.0 / fps, which 0 would break.
            if (!parseInt(v, 1, 1000, n)) {
                error =
                    "cumulo: --fps needs a whole number from 1 to 1000, not '" + eng::quoteForMessage(v) + "'";
                return std::nullopt;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            if (v != "desktop" && v != "android") {
                error = "cumulo: --platform is desktop or android, not '" + eng::quoteForMessage(v) + "'";
                return std::nullopt;
            }
            o.android = v == "android";
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v != "fill" && v != "empty" && v != "fail") {
                error = "cumulo: --ads is fill, empty or fail, not '" + eng::quoteForMessage(v) + "'";
                return std::nullopt;
            }
            o.ads = v;
        } else {
            error = "cumulo: unknown option '" + eng::quoteForMessage(a) + "' (see --help)";
            return std::nullopt;
        }
    }
    if (!o.replay.empty() && !o.script.empty()) {
        error = "cumulo: --replay and --script do not go together";
        return std::nullopt;
    }
    // Help and version pass without a script because main answers them before it looks at
    // `headless`.
    if (o.headless && o.script.empty() && o.replay.empty() && !o.help && !o.version) {
        error = "cumulo: --headless needs --script FILE (or - for standard input) or --replay FILE";
        return std::nullopt;
    }
    // The window never reads this option or --script, so they are refused here; otherwise they
    // would be ignored without a word.
    if (!o.headless && !o.audioOut.empty()) {
        error = "cumulo: --audio-out goes with --headless";
        return std::nullopt;
    }
    if (!o.headless && !o.script.empty()) {
        error = "cumulo: --script goes with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
