#pragma once
// The interface font (DejaVu Sans, from Debian's fonts-dejavu-core), found on
// the machine at run time, and the line layout of text labels.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace plat {

// Path of DejaVuSans.ttf (or -Bold), or empty with `error` naming the package.
std::string findFontFile(bool bold, std::string* error);

// Open fonts by (bold, pixel size, outline width). Owns TTF_Init.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Finds both faces; false (with the reason) if either is missing.
    bool open(std::string* error);
    bool isOpen() const { return opened_; }
    // The font files as they are now (paths, sizes, dates): what a text's
    // kept raster was made with.
    const std::string& identity() const { return identity_; }
    TTF_Font* get(bool bold, int px, int outline = 0);
    int lineHeight(bool bold, int px);
    int width(bool bold, int px, std::string_view text);

private:
    bool opened_ = false;
    bool ttfInit_ = false;
    std::string regular_, bold_;
    std::string identity_;
    std::map<std::tuple<bool, int, int>, TTF_Font*> open_;
};

struct TextLayout {
    int fontPx = 0;
    int lineHeight = 0;
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0;     // widest line
    int height = 0;    // lines x line height
    bool fits = true;  // false only when even the smallest size overflows
};

// Layout looks at the first kMaxLayoutChars characters of a text only, and
// starts at most at kMaxLayoutPx, so its cost is bounded for any input.
inline constexpr std::size_t kMaxLayoutChars = 4000;
inline constexpr int kMaxLayoutPx = 400;

// Lays `text` out in a box: words wrap to the box width (a newline always
// breaks), and the size steps down from `startPx` until the block fits the
// box height and no word is wider than the box. `width(px, s)` measures a
// string, `lineHeight(px)` gives the distance between lines.
TextLayout layoutText(const std::string& text, float boxW, float boxH, int startPx,
                      const std::function<int(int, std::string_view)>& width,
                      const std::function<int(int)>& lineHeight, int minPx = 6);

// The same with the interface font.
TextLayout layoutText(Fonts& fonts, const std::string& text, float boxW, float boxH, int startPx, bool bold,
                      int outlinePx = 0);

}  // namespace plat
