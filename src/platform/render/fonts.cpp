/*
 * Finds the two DejaVu faces on disk, keeps fonts opened through SDL_ttf for reuse, and breaks
 * label text into lines that fit a box. Until open() has started SDL_ttf, get() returns null and
 * the measuring methods fall back to plain numbers. The layout proper knows nothing of SDL: it
 * measures through two callbacks, and the overload taking Fonts supplies them from width() and
 * lineHeight().
 */
#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/utf8.h"

namespace plat {

namespace {
namespace fs = std::filesystem;

// A bounded search: the Debian location first, then the usual font roots
// (one or two levels deep, which is where packages and users put them).
std::string searchFont(const std::string& file) {
    std::vector<fs::path> roots = {
        "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
        "/usr/share/fonts/truetype",        "/usr/share/fonts",        "/usr/local/share/fonts"};
    // The home folders go last, so a copy in the system folders wins over a user's own.
    if (const char* home = std::getenv("HOME")) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    std::error_code ec;
    // Every root is first tried for the file directly inside it, which costs one check each;
    // folders are walked only when that finds nothing.
    for (const auto& r : roots)
        if (fs::is_regular_file(r / file, ec)) return (r / file).string();
    for (const auto& r : roots) {
        if (!fs::is_directory(r, ec)) continue;
        fs::recursive_directory_iterator it(r, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            // Entries directly in the root have depth 0, so root/a/b/file (depth 2) is still
            // looked at, while anything at depth 3 is passed over and not entered.
            if (it.depth() > 2) {
                it.disable_recursion_pending();
                continue;
            }
            if (it->path().filename() == file && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return {};
}
}  // namespace

std::string findFontFile(bool bold, std::string* error) {
    std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string path = searchFont(file);
    if (path.empty() && error)
        *error = "font " + file + " not found; install the Debian package fonts-dejavu-core";
    return path;
}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [k, f] : open_) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

bool Fonts::open(std::string* error) {
    if (opened_) return true;
    regular_ = findFontFile(false, error);
    if (regular_.empty()) return false;
    bold_ = findFontFile(true, error);
    if (bold_.empty()) return false;
    // A failed open() may be called again: SDL_ttf, once started, is not started a second time,
    // and the destructor's single TTF_Quit matches it.
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
            return false;
        }
        ttfInit_ = true;
    }
    // Fail now, with the file named, rather than at the first label.
    if (!get(false, 16) || !get(true, 16)) {
        if (error) *error = std::string("cannot open the DejaVu fonts: ") + TTF_GetError();
        return false;
    }
    identity_.clear();
    // The control characters separate fields and files, so different paths, sizes and times cannot
    // run together into the same string.
    for (const std::string* f : {&regular_, &bold_}) {
        std::error_code ec;
        auto size = fs::file_size(*f, ec);
        auto when = static_cast<long long>(fs::last_write_time(*f, ec).time_since_epoch().count());
        identity_ += *f + '\x1f' + std::to_string(static_cast<unsigned long long>(size)) + '\x1f' +
                     std::to_string(when) + '\x1e';
    }
    opened_ = true;
    return true;
}

// The font returned still belongs to this object, and a later call with a new key may close it, so
// fetch it again rather than keep it. Size is clamped before the key is made: 0 and 1 share an
// entry.
TTF_Font* Fonts::get(bool bold, int px, int outline) {
    if (!ttfInit_) return nullptr;
    px = std::clamp(px, 1, 1000);
    auto key = std::make_tuple(bold, px, outline);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? bold_ : regular_).c_str(), px);
    if (!f) return nullptr;
    // The outline is a setting of the font itself, which is why it is part of the key: each width
    // gets its own open font.
    if (outline > 0) TTF_SetFontOutline(f, outline);
    // Animated labels can walk through many sizes; keep the set bounded.
    if (open_.size() > 64) {
        for (auto& [k, old] : open_) TTF_CloseFont(old);
        open_.clear();
    }
    open_[key] = f;
    return f;
}

int Fonts::lineHeight(bool bold, int px) {
    TTF_Font* f = get(bold, px);
    return f ? TTF_FontLineSkip(f) : px;
}

int Fonts::width(bool bold, int px, std::string_view text) {
    TTF_Font* f = get(bold, px);
    if (!f || text.empty()) return 0;
    // TTF_SizeUTF8 needs a terminated string, which a string_view does not promise.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

namespace {
// Splits into paragraphs of words. Runs of blanks collapse, but each newline opens a paragraph
// even if it stays empty: "a\n\nb" gives {a}, {}, {b}.
std::vector<std::vector<std::string>> splitWords(std::string_view text) {
    std::vector<std::vector<std::string>> paras(1);
    std::string word;
    auto flush = [&] {
        if (!word.empty()) paras.back().push_back(word);
        word.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flush();
            paras.emplace_back();
        } else if (c == ' ' || c == '\t' || c == '\r') {
            flush();
        } else {
            word += c;
        }
    }
    flush();
    return paras;
}
}  // namespace

// Tries one size after another, wrapping the whole text afresh each time, and returns the first
// that fits or else the one at minPx with `fits` false. A box side of zero or less means no limit
// on that side.
TextLayout layoutText(const std::string& fullText, float boxW, float boxH, int startPx,
                      const std::function<int(int, std::string_view)>& width,
                      const std::function<int(int)>& lineHeight, int minPx) {
    // No label shows more than this; a longer text costs without showing more.
    const std::string_view text = eng::utf8Prefix(fullText, kMaxLayoutChars);
    const auto paras = splitWords(text);
    minPx = std::max(1, minPx);
    int px = std::clamp(startPx, minPx, std::max(minPx, kMaxLayoutPx));
    for (;;) {
        TextLayout l;
        l.fontPx = px;
        l.lineHeight = lineHeight(px);
        // Each word is measured once per size and lines are filled from the
        // sums, so a size step costs in proportion to the text; the finished
        // lines are measured once more for their exact widths.
        const int space = width(px, " ");
        bool wordTooWide = false;
        for (const auto& words : paras) {
            std::string line;
            int lineW = 0;
            for (const auto& w : words) {
                const int ww = width(px, w);
                // The word is still placed, on a line of its own, so at the smallest size it is
                // shown overflowing rather than dropped.
                if (boxW > 0 && static_cast<float>(ww) > boxW) wordTooWide = true;
                if (line.empty()) {
                    line = w;
                    lineW = ww;
                } else if (boxW <= 0 || static_cast<float>(lineW + space + ww) <= boxW) {
                    line += ' ';
                    line += w;
                    lineW += space + ww;
                } else {
                    l.lines.push_back(std::move(line));
                    line = w;
                    lineW = ww;
                }
            }
            // Pushed even when empty, so a blank paragraph keeps its line's height.
            l.lines.push_back(std::move(line));
        }
        for (const auto& line : l.lines) l.widths.push_back(line.empty() ? 0 : width(px, line));
        for (int w : l.widths) l.width = std::max(l.width, w);
        l.height = static_cast<int>(l.lines.size()) * l.lineHeight;
        bool fits = !wordTooWide && (boxH <= 0 || static_cast<float>(l.height) <= boxH);
        // Empty text still yields one empty paragraph, hence one line, which is taken out here.
        if (text.empty()) {
            l.lines.clear();
            l.widths.clear();
            l.height = 0;
            fits = true;
        }
        if (fits || px <= minPx) {
            l.fits = fits;
            return l;
        }
        // Steps are about a sixteenth, at least 1: 100 goes to 94, 40 to 38, 20 to 19. The outer
        // max makes sure minPx itself is tried.
        px = std::max(minPx, px - std::max(1, px / 16));
    }
}

TextLayout layoutText(Fonts& fonts, const std::string& text, float boxW, float boxH, int startPx, bool bold,
                      int outlinePx) {
    // The outline grows every line by its width on each side.
    float pad = 2.f * static_cast<float>(std::max(0, outlinePx));
    // The floor of 1 matters because 0 would mean unlimited: a box 10 wide with an outline of 6
    // leaves -2, which becomes 1.
    return layoutText(
        text, boxW > 0 ? std::max(1.f, boxW - pad) : boxW, boxH > 0 ? std::max(1.f, boxH - pad) : boxH, startPx,
        [&](int px, std::string_view s) { return fonts.width(bold, px, s); },
        [&](int px) { return fonts.lineHeight(bold, px); });
}

}  // namespace plat
