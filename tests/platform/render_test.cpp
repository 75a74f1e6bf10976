// Drawing a scene to a PNG with no display: positions, placeholders, text.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "platform/render/fonts.h"
#include "platform/render/letterbox.h"
#include "platform/render/scene_renderer.h"

namespace {
namespace fs = std::filesystem;

// Checks the drawing code by its results: scenes are rendered to a PNG with no window, loaded back
// and judged by the colour of chosen pixels, while text layout, letterboxing and raster sizes are
// checked as plain numbers. Each screenshot test fills the engine's scene, steps it once, calls
// shoot() and samples the surface with pixel(). Sample points follow from a 180 x 320 screen: 32
// px per world unit with y pointing up, and a quarter pixel per interface reference unit.
struct Rgb {
    int r, g, b;
};

// Works only on 32-bit surfaces, which shoot() guarantees by converting. Pitch is in bytes and may
// include row padding, so pitch / 4 gives the pixels per row. Coordinates are not range checked.
Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("cumulo_render_" + std::to_string(::getpid()));
        fs::create_directories(dir / "sprites");
        // A flat red square: its pixels are easy to recognise.
        std::ofstream(dir / "sprites" / "block.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
            << R"(<rect width="64" height="64" fill="#ff0000"/></svg>)";
        eng::Resources::setRoots({dir.string()});
        e.screenWidth = 180;
        e.screenHeight = 320;
    }
    void TearDown() override {
        // The roots are dropped before the directory they point to is deleted.
        eng::Resources::setRoots({});
        fs::remove_all(dir);
    }
    // Saves the scene as a PNG, reads it back and returns a surface the caller must free. It
    // returns null when the file can't be loaded, so callers assert before reading pixels. It uses
    // EXPECT because gtest's ASSERT macros only work in functions returning void.
    SDL_Surface* shoot() {
        std::string err;
        std::string png = (dir / "shot.png").string();
        EXPECT_TRUE(plat::saveScreenshot(e, png, &err)) << err;
        SDL_Surface* raw = IMG_Load(png.c_str());
        EXPECT_NE(raw, nullptr) << IMG_GetError();
        if (!raw) return nullptr;
        // The loaded PNG may have another layout, such as 24 bits per pixel, which pixel() would
        // misread.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return s;
    }
    fs::path dir;
    // gtest builds a new fixture for each test, so objects from one scene never reach the next.
    eng::Engine e;
};

TEST_F(ScreenshotTest, DrawsWorldThroughCameraAndInterfaceFromReference) {
    auto& sc = e.scene();
    sc.create("Camera")->add<eng::Camera>()->orthoSize = 5;  // 32 px per unit at 320 px high
    auto* block = sc.create("Block");
    // x = 90 + 1.5 * 32 = 138 and y = 160 - 2 * 32 = 96, since world y grows upwards and image y
    // downwards.
    block->setLocalPosition({1.5f, 2.f, 0});
    block->add<eng::Sprite>()->sprite = "block";  // 1x1 unit: 32 px around (138, 96)
    auto* missing = sc.create("Missing");
    missing->setLocalPosition({-1.5f, -2.f, 0});
    missing->add<eng::Sprite>()->sprite = "no_such_sprite";  // around (42, 224)
    auto* hidden = sc.create("Hidden");
    hidden->setLocalPosition({-1.5f, 2.f, 0});
    // Uses a sprite that does exist, so a red pixel here could only mean that the inactive object
    // was drawn.
    hidden->add<eng::Sprite>()->sprite = "block";
    hidden->setActive(false);

    auto* canvas = sc.create("Canvas");
    canvas->ui = true;
    auto* button = sc.create("Button", canvas);
    button->setLocalPosition({360, 1200, 0});  // reference pixels -> (90, 300)
    button->add<eng::Control>()->size = {120, 80};
    button->add<eng::Sprite>()->sprite = "block";
    button->get<eng::Sprite>()->size = {120, 80};  // -> 30 x 20 px
    auto* title = sc.create("Title", canvas);
    title->setLocalPosition({360, 200, 0});  // -> (90, 50)
    auto* label = title->add<eng::TextLabel>();
    label->text = "¿Ñandú?";
    label->box = {600, 120};  // -> 150 x 30 px around (90, 50)
    label->fontSize = 160;    // 40 px: too big for its box, so it must shrink
    label->color = {1, 1, 0, 1};
    e.step(1.f / 60);

    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 180);
    EXPECT_EQ(s->h, 320);
    // A corner that no object covers gives the background colour to compare with later.
    Rgb sky = pixel(s, 5, 5);
    auto isRed = [](Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; };
    EXPECT_TRUE(isRed(pixel(s, 138, 96)));
    // 14 px left of and above the centre, just inside the 16 px half-width; the next check, 20 px
    // left, is just outside.
    EXPECT_TRUE(isRed(pixel(s, 124, 82)));
    EXPECT_FALSE(isRed(pixel(s, 118, 96))) << "the square is 32 px wide, no more";
    EXPECT_FALSE(isRed(pixel(s, 42, 96))) << "inactive objects are not drawn";
    Rgb ph = pixel(s, 42, 224);
    EXPECT_TRUE(ph.r > 200 && ph.g < 40 && ph.b > 200) << "placeholder is magenta";
    EXPECT_TRUE(isRed(pixel(s, 90, 300)));
    // The button covers x 75 to 105 and y 290 to 310, so this is just inside its corner and y =
    // 286 is just above it.
    EXPECT_TRUE(isRed(pixel(s, 77, 292)));
    EXPECT_FALSE(isRed(pixel(s, 90, 286)));
    // The label leaves yellow pixels around its centre and nothing outside its box.
    int yellow = 0, outside = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 180; ++x) {
            Rgb c = pixel(s, x, y);
            // Any difference from the sky sample counts as ink, so faint antialiased edges outside
            // the box are caught too. This relies on a uniform background.
            bool ink = c.r != sky.r || c.g != sky.g || c.b != sky.b;
            bool inBox = x >= 15 && x <= 165 && y >= 35 && y <= 65;
            if (c.r > 220 && c.g > 220 && c.b < 60 && inBox) yellow++;
            // Rows from 70 down are left out because the red square starts at y = 80.
            if (ink && !inBox && y < 70) outside++;
        }
    EXPECT_GT(yellow, 20);
    EXPECT_EQ(outside, 0);
    SDL_FreeSurface(s);
}

TEST_F(ScreenshotTest, SortingOrderDecidesOverlapThenTreeOrder) {
    auto& sc = e.scene();
    sc.create("Camera")->add<eng::Camera>()->orthoSize = 5;
    std::ofstream(dir / "sprites" / "blue.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#0000ff"/></svg>)";
    // Returns the sprite so a test can adjust it further. Creation order matters: it is the tree
    // order that breaks ties between equal sorting orders.
    auto make = [&](const char* name, const char* sprite, float x, int order) {
        auto* o = sc.create(name);
        o->setLocalPosition({x, 0, 0});
        auto* sp = o->add<eng::Sprite>();
        sp->sprite = sprite;
        sp->sortingOrder = order;
        return sp;
    };
    make("RedOnTop", "block", -1, 5);
    make("BlueBelow", "blue", -1, 1);  // later in the tree, lower order: under
    make("RedFirst", "block", 1, 0);
    make("BlueSecond", "blue", 1, 0);  // same order: later in the tree on top
    auto* faded = make("Faded", "blue", 0, 9);
    // Moved up to y = 160 - 3 * 32 = 64, clear of the other squares, so it blends with the sky
    // alone.
    faded->gameObject()->setLocalPosition({0, 3, 0});
    faded->color = {1, 1, 1, 0.5f};
    e.step(1.f / 60);
    SDL_Surface* s = shoot();
    ASSERT_NE(s, nullptr);
    Rgb a = pixel(s, 90 - 32, 160), b = pixel(s, 90 + 32, 160), f = pixel(s, 90, 160 - 96);
    EXPECT_GT(a.r, 200);
    EXPECT_LT(a.b, 40);
    EXPECT_GT(b.b, 200);
    EXPECT_LT(b.r, 40);
    Rgb sky = pixel(s, 2, 2);
    // With a sky blue of 200, half alpha gives (255 + 200) / 2 = 227. Red is only halved, as the
    // sprite has none; the 3 allows for rounding.
    EXPECT_NEAR(f.b, (255 + sky.b) / 2, 3) << "half alpha blends with the sky";
    EXPECT_NEAR(f.r, sky.r / 2, 3);
    SDL_FreeSurface(s);
}

// ---- text layout --------------------------------------------------------------

class LayoutTest : public ::testing::Test {
protected:
    // The fonts are opened once and shared by the tests of this suite.
    static void SetUpTestSuite() {
        std::string err;
        ASSERT_TRUE(fonts.open(&err)) << err;
    }
    static plat::Fonts fonts;
};
plat::Fonts LayoutTest::fonts;

TEST_F(LayoutTest, Utf8IsDecodedNotReadAsBytes) {
    // DejaVu gives n and ñ the same advance; read as Latin-1 bytes, ñ would be two glyphs.
    EXPECT_EQ(fonts.width(false, 40, "ñ"), fonts.width(false, 40, "n"));
    EXPECT_EQ(fonts.width(true, 40, "Ñandú"), fonts.width(true, 40, "Nandu"));
    EXPECT_GT(fonts.width(true, 40, "¿¡"), 0);
}

TEST_F(LayoutTest, TextStaysInsideItsBox) {
    struct Case {
        const char* text;
        float w, h;
        int px, outline;
        bool shrinks;
        int lines;  // expected line count, 0: any
    } cases[] = {
        {"OK", 400, 100, 40, 0, false, 1},
        {"¿Quieres continuar la partida con una vida extra?", 400, 300, 40, 3, false, 0},
        {"¿Quieres continuar la partida con una vida extra?", 400, 60, 40, 3, true, 0},
        {"Supercalifragilisticoespialidoso", 200, 200, 40, 0, true, 1},
        {"Primera\nSegunda", 600, 200, 30, 0, false, 2},
        {"Mañana, señor", 60, 400, 40, 2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        plat::TextLayout l = plat::layoutText(fonts, c.text, c.w, c.h, c.px, true, c.outline);
        EXPECT_TRUE(l.fits);
        // Checks both directions: text that fits must keep the requested size, and only text that
        // doesn't may shrink.
        EXPECT_EQ(l.fontPx < c.px, c.shrinks) << "size " << l.fontPx;
        if (c.lines) {
            EXPECT_EQ(static_cast<int>(l.lines.size()), c.lines);
        }
        // The outline adds to both sides: a 60 px high box with an outline of 3 leaves 54 px for
        // the lines.
        EXPECT_LE(l.height + 2 * c.outline, c.h);
        std::string joined;
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            EXPECT_LE(fonts.width(true, l.fontPx, l.lines[i]) + 2 * c.outline, c.w) << l.lines[i];
            EXPECT_EQ(l.widths[i], fonts.width(true, l.fontPx, l.lines[i]));
            // Lines are rejoined with single spaces and newlines in the source become spaces, so a
            // word broken across lines would gain a space and fail the comparison.
            joined += (i ? " " : "") + l.lines[i];
        }
        std::string words = c.text;
        std::replace(words.begin(), words.end(), '\n', ' ');
        EXPECT_EQ(joined, words) << "no word lost or split";
    }
}

// The smaller of the two ratios sets the scale and the spare room is halved. For 1920 x 1080 that
// is min(3.56, 1.125) = 1.125, a picture 607.5 wide and bars of (1920 - 607.5) / 2 = 656.25.
TEST(Letterbox, FitsNineBySixteenCentred) {
    struct Case {
        int ow, oh;
        float scale, x, y;
    } cases[] = {
        {540, 960, 1, 0, 0},
        {1080, 1920, 2, 0, 0},             // high-DPI: same picture, twice the pixels
        {1920, 1080, 1.125f, 656.25f, 0},  // landscape monitor: bars left and right
        {540, 1200, 1, 0, 120},            // tall window: bars top and bottom
    };
    for (const auto& c : cases) {
        plat::Letterbox lb = plat::fitLetterbox(c.ow, c.oh, 540, 960);
        EXPECT_FLOAT_EQ(lb.scale, c.scale);
        EXPECT_FLOAT_EQ(lb.x, c.x);
        EXPECT_FLOAT_EQ(lb.y, c.y);
        // Maps output pixels back: the picture's right edge must give 540 and its middle height
        // 480, whatever the bars.
        EXPECT_FLOAT_EQ(lb.toLogicalX(lb.x + lb.w), 540);
        EXPECT_FLOAT_EQ(lb.toLogicalY(lb.y + lb.h / 2), 480);
    }
    EXPECT_FLOAT_EQ(plat::fitLetterbox(0, 0, 540, 960).scale, 1) << "a zero-sized window is harmless";
}

TEST(RasterSize, GrowsInCoarseStepsNeverSmallerThanDrawn) {
    int prev = 0, distinct = 0;
    // Steps of 0.25 are exact in a float, so the loop reaches 1000 without drift, after 3997
    // sizes.
    for (float px = 1; px <= 1000; px += 0.25f) {
        int r = plat::rasterSize(px);
        EXPECT_GE(r, px - 1e-3f);
        // At 100 px the result may lie between 100 and 108.
        EXPECT_LE(r, px * 1.07f + 1);
        // Counts changes between neighbouring sizes, so a result that jumped back and forth would
        // also push the count up.
        if (r != prev) distinct++;
        prev = r;
    }
    EXPECT_LT(distinct, 150) << "a growing sprite is rasterised every frame";
}

}  // namespace
