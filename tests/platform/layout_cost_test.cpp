// The text layout's cost must stay in proportion to the text for any input:
// a shrink-to-fit loop that re-measures growing lines is quadratic, and one
// huge label then freezes drawing. The measure here counts the characters
// handed to the width function: a deterministic stand-in for time.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/fonts.h"

namespace {

struct CostCase {
    const char* name;
    std::size_t words;
    float boxW, boxH;
};

TEST(LayoutCostTest, MeasuringStaysLinearInTheText) {
    const CostCase cases[] = {
        {"one long line, no box", 3000, 0, 0},
        {"wraps in a wide box", 3000, 400, 0},
        {"shrinks to fit a small box", 3000, 300, 200},
        {"a megabyte of words", 200000, 300, 200},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (std::size_t i = 0; i < c.words; ++i) text += i ? " word" : "word";
        std::size_t measured = 0;
        int steps = 0;
        auto width = [&](int px, std::string_view s) {
            measured += s.size();
            return static_cast<int>(s.size()) * px / 2;
        };
        auto lineHeight = [&](int px) {
            ++steps;
            return px;
        };
        plat::TextLayout l = plat::layoutText(text, c.boxW, c.boxH, 40, width, lineHeight);
        EXPECT_FALSE(l.lines.empty());
        const std::size_t seen = std::min(text.size(), plat::kMaxLayoutChars);
        // Each size step measures every word once and every finished line once.
        EXPECT_LE(measured, static_cast<std::size_t>(steps) * (2 * seen + 64)) << steps << " steps";
    }
}

}  // namespace
