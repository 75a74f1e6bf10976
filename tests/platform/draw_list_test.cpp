// The draw list without a renderer: what a frame draws, in which order, and
// what it leaves out, with a fake holder of rasters.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "platform/render/draw_list.h"

namespace {

using Kind = plat::DrawItem::Kind;

// Every picture is there at the size asked, untrimmed and not opaque, unless
// the test says otherwise; every text is 40 x 20 raster pixels.
struct FakeRasters : plat::RasterSource {
    struct Ask {
        std::string id;
        int w, h;
        bool trim;
        bool hasVisible;
        plat::PixelRect visible;
    };
    struct TextAsk {
        std::string text;
        int px, outlinePx;
        float boxW, boxH;
    };
    std::vector<Ask> asked;
    std::vector<TextAsk> textsAsked;
    std::set<std::string> missing, opaque;
    std::map<std::string, plat::RasterLayout> layouts;  // fixed layouts by picture

    void* tag(const std::string& key) { return &tags_[key]; }

    const plat::RasterLayout* picture(const std::string& id, int w, int h, bool trim,
                                      const plat::PixelRect* visible) override {
        asked.push_back({id, w, h, trim, visible != nullptr, visible ? *visible : plat::PixelRect{}});
        if (missing.count(id)) return nullptr;
        plat::RasterLayout l;
        if (auto it = layouts.find(id); it != layouts.end()) {
            l = it->second;
        } else {
            l.w = l.fullW = w;
            l.h = l.fullH = h;
            l.opaque = opaque.count(id) > 0;
        }
        l.texture = tag(id);
        held_.push_back(l);
        return &held_.back();
    }
    const plat::RasterLayout* text(const eng::TextLabel& l, int px, int outlinePx, float boxW,
                                   float boxH) override {
        textsAsked.push_back({l.text, px, outlinePx, boxW, boxH});
        plat::RasterLayout r;
        r.w = r.fullW = 40;
        r.h = r.fullH = 20;
        r.texture = tag("text:" + l.text);
        held_.push_back(r);
        return &held_.back();
    }

private:
    std::map<std::string, int> tags_;
    std::deque<plat::RasterLayout> held_;  // addresses stay while the list is looked at
};

// A 180 x 320 screen with a camera of 32 pixels a unit, centred on (0, 0):
// world (0, 0) is screen (90, 160).
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.screenWidth = 180;
        e.screenHeight = 320;
        e.scene().create("Camera")->add<eng::Camera>()->orthoSize = 5;
        opts.clearR = 1;
        opts.clearG = 2;
        opts.clearB = 3;
    }
    eng::Sprite* sprite(const char* name, float x, float y, int order = 0, const char* picture = "pic",
                        eng::GameObject* parent = nullptr) {
        auto* o = e.scene().create(name, parent);
        o->setLocalPosition({x, y, 0});
        auto* s = o->add<eng::Sprite>();
        s->sprite = picture;
        s->sortingOrder = order;
        return s;
    }
    eng::GameObject* canvas() {
        auto* c = e.scene().create("Canvas");
        c->ui = true;
        return c;
    }
    const std::vector<plat::DrawItem>& build() {
        e.step(1.f / 60);
        rasters.asked.clear();
        rasters.textsAsked.clear();
        plat::buildDrawList(e, rasters, opts, list);
        return list;
    }
    // Each item's object name ("-" for the sky colour).
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& d : list) n.push_back(d.object ? d.object->name : "-");
        return n;
    }

    eng::Engine e;
    FakeRasters rasters;
    plat::DrawListOptions opts;
    std::vector<plat::DrawItem> list;
};

using Names = std::vector<std::string>;

TEST_F(DrawListTest, WorldBySortingOrderThenTreeOrderUnderItsLabelsUnderTheInterface) {
    eng::GameObject* high = sprite("High", 0, 0, 5)->gameObject();
    sprite("Child", 0, 0, 0, "pic", high);
    sprite("Low", 0, 0, -1);
    sprite("TieA", 0, 0, 0);
    sprite("TieB", 0, 0, 0);  // same order as TieA, later in the tree: over it
    e.scene().create("WorldText")->add<eng::TextLabel>()->text = "hi";
    sprite("Off", 0, 0, 9)->gameObject()->setActive(false);
    sprite("Hidden", 0, 0, 9)->visible = false;
    sprite("Faded", 0, 0, 9)->color.a = 0;

    auto* ui = canvas();
    // Interface sizes are in reference pixels; its sorting order counts for nothing.
    sprite("Button", 360, 640, -50, "pic", ui)->size = {80, 80};
    auto* badge = e.scene().create("Badge", ui);  // label first, then its picture
    badge->setLocalPosition({360, 640, 0});
    badge->add<eng::TextLabel>()->text = "3";
    auto* badgePicture = badge->add<eng::Sprite>();
    badgePicture->sprite = "pic";
    badgePicture->size = {80, 80};
    sprite("Icon", 360, 640, -99, "pic", ui)->size = {80, 80};

    build();
    EXPECT_EQ(names(), (Names{"-", "Low", "Child", "TieA", "TieB", "High", "WorldText", "Button", "Badge",
                              "Badge", "Icon"}));
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[0].kind, Kind::Fill);
    EXPECT_EQ(list[6].kind, Kind::Text);
    EXPECT_EQ(list[8].kind, Kind::Text);
    EXPECT_EQ(list[9].kind, Kind::Picture);
}

TEST_F(DrawListTest, WhatIsOffTheScreenIsLeftOutAndNotEvenAskedFor) {
    // A 1 x 1 sprite is 32 px: at x = +-3.3125 its edge lies on the screen's
    // left or right edge, at y = +-5.5 on the top or bottom one.
    struct Case {
        const char* what;
        float x, y, rotation;
        bool drawn;
    } cases[] = {
        {"right edge on the left edge", -3.3125f, 0, 0, false},
        {"one pixel in from the left", -3.28125f, 0, 0, true},
        {"left edge on the right edge", 3.3125f, 0, 0, false},
        {"one pixel in from the right", 3.28125f, 0, 0, true},
        {"bottom edge on the top edge", 0, 5.5f, 0, false},
        {"one pixel in from the top", 0, 5.46875f, 0, true},
        {"top edge on the bottom edge", 0, -5.5f, 0, false},
        {"one pixel in from the bottom", 0, -5.46875f, 0, true},
        {"upright, two pixels off the left", -3.375f, 0, 0, false},
        {"a full turn is upright", -3.375f, 0, 360, false},
        {"turned: its corner may reach in", -3.375f, 0, 45, true},
        {"turned, far off", -5, 0, 45, false},
    };
    eng::Sprite* s = sprite("Block", 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        s->gameObject()->setLocalPosition({c.x, c.y, 0});
        s->gameObject()->setLocalRotation(c.rotation);
        build();
        EXPECT_EQ(names(), c.drawn ? (Names{"-", "Block"}) : (Names{"-"}));
        EXPECT_EQ(rasters.asked.size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(DrawListTest, ALabelIsLeftOutOnceItsTextIsOffTheScreen) {
    // Interface reference pixels are a quarter of a screen pixel here; the
    // text is 40 px wide, centred on its object.
    struct Case {
        float refX;
        bool drawn;
    } cases[] = {{-80, false}, {-76, true}, {800, false}, {796, true}};
    auto* label = e.scene().create("Title", canvas());
    label->add<eng::TextLabel>()->text = "Go";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refX);
        label->setLocalPosition({c.refX, 640, 0});
        build();
        EXPECT_EQ(names(), c.drawn ? (Names{"-", "Title"}) : (Names{"-"}));
    }
}

TEST_F(DrawListTest, ATinySceneHoldsWhereAndHowEachThingIsDrawn) {
    opts.clearR = 0x8e;
    auto* block = sprite("Block", 1.5f, 2, 0, "block");  // 32 px around (138, 96)
    block->color = {1, 0.5f, 0, 1};
    auto* dimmer = sprite("Dimmer", 0, 0, 1, "");  // no picture: a rectangle
    dimmer->size = {2, 1};
    dimmer->color = {0, 0, 0, 0.5f};
    sprite("Lost", -1, -2, 2, "lost")->gameObject()->setLocalRotation(90);
    rasters.missing.insert("lost");
    sprite("Mirror", 1, -2, 3, "block")->flipX = true;
    auto* title = e.scene().create("Title", canvas());
    title->setLocalPosition({360, 200, 0});  // screen (90, 50)
    title->add<eng::TextLabel>()->text = "Hola";
    auto* left = e.scene().create("Left", title->parent());
    left->setLocalPosition({360, 200, 0});
    auto* leftLabel = left->add<eng::TextLabel>();
    leftLabel->text = "Hola";
    leftLabel->align = eng::TextAlign::Left;  // from the left of its 600 px box

    build();
    ASSERT_EQ(names(), (Names{"-", "Block", "Dimmer", "Lost", "Mirror", "Title", "Left"}));
    auto rect = [](const plat::DrawItem& d) { return std::vector<float>{d.dst.x, d.dst.y, d.dst.w, d.dst.h}; };

    const plat::DrawItem& sky = list[0];
    EXPECT_EQ(sky.kind, Kind::Fill);
    EXPECT_EQ(rect(sky), (std::vector<float>{0, 0, 180, 320}));
    EXPECT_FALSE(sky.blend) << "the sky colour replaces what was there";
    EXPECT_EQ(std::vector<int>({sky.r, sky.g, sky.b, sky.a}), (std::vector<int>{0x8e, 2, 3, 255}));

    const plat::DrawItem& b = list[1];
    EXPECT_EQ(b.kind, Kind::Picture);
    EXPECT_EQ(b.texture, rasters.tag("block"));
    EXPECT_EQ(rect(b), (std::vector<float>{122, 80, 32, 32}));
    EXPECT_EQ(std::vector<int>({b.r, b.g, b.b, b.a}), (std::vector<int>{255, 128, 0, 255}));
    EXPECT_TRUE(b.blend) << "a picture with transparent pixels is blended";
    EXPECT_FALSE(b.turned);

    const plat::DrawItem& d = list[2];
    EXPECT_EQ(d.kind, Kind::Fill);
    EXPECT_EQ(rect(d), (std::vector<float>{58, 144, 64, 32}));
    EXPECT_EQ(std::vector<int>({d.r, d.g, d.b, d.a}), (std::vector<int>{0, 0, 0, 128}));
    EXPECT_TRUE(d.blend);

    const plat::DrawItem& lost = list[3];
    EXPECT_EQ(lost.kind, Kind::Placeholder);
    EXPECT_EQ(lost.texture, nullptr);
    EXPECT_TRUE(lost.turned);
    EXPECT_FLOAT_EQ(lost.angle, -90) << "counter-clockwise in the world is clockwise on the screen";
    EXPECT_FALSE(lost.hasPivot);

    const plat::DrawItem& m = list[4];
    EXPECT_TRUE(m.turned);
    EXPECT_EQ(m.flip, plat::kFlipHorizontal);
    EXPECT_FLOAT_EQ(m.angle, 0);

    const plat::DrawItem& t = list[5];
    EXPECT_EQ(t.kind, Kind::Text);
    EXPECT_EQ(t.texture, rasters.tag("text:Hola"));
    EXPECT_EQ(rect(t), (std::vector<float>{70, 40, 40, 20}));
    EXPECT_TRUE(t.turned && t.hasPivot);
    EXPECT_FLOAT_EQ(t.pivot.x, 20) << "a label turns about its object";
    EXPECT_FLOAT_EQ(t.pivot.y, 10);
    const plat::DrawItem& l = list[6];
    EXPECT_EQ(rect(l), (std::vector<float>{15, 40, 40, 20}));
    EXPECT_FLOAT_EQ(l.pivot.x, 75) << "still about its object";

    // What was asked: each picture at its drawn size (the missing one too),
    // the text at its size in screen pixels (40 and 3 reference pixels, a
    // 600 x 80 box, at a quarter).
    ASSERT_EQ(rasters.asked.size(), 3u);
    EXPECT_EQ(rasters.asked[0].id, "block");
    EXPECT_EQ(rasters.asked[0].w, 32);
    EXPECT_FALSE(rasters.asked[0].trim) << "a small picture is kept whole";
    EXPECT_EQ(rasters.asked[1].id, "lost");
    ASSERT_EQ(rasters.textsAsked.size(), 2u);
    EXPECT_EQ(rasters.textsAsked[0].px, 10);
    EXPECT_EQ(rasters.textsAsked[0].outlinePx, 1);
    EXPECT_FLOAT_EQ(rasters.textsAsked[0].boxW, 150);
    EXPECT_FLOAT_EQ(rasters.textsAsked[0].boxH, 20);
}

TEST_F(DrawListTest, AnOpaqueLayerOverTheWholeScreenCutsWhatIsUnderIt) {
    // The sky is 6 x 10 units: 192 x 320 px, 6 px wider than the screen on each side.
    struct Case {
        const char* what;
        bool opaque;
        float alpha, x, rotation;
        bool cuts;
    } cases[] = {
        {"opaque at full strength", true, 1, 0, 0, true},
        {"with transparent pixels", false, 1, 0, 0, false},
        {"fading", true, 0.9f, 0, 0, false},
        {"turned", true, 1, 0, 90, false},
        {"moved off one side", true, 1, 0.5f, 0, false},
    };
    sprite("Far", 0, 0, -5, "far");
    eng::Sprite* sky = sprite("Sky", 0, 0, 0, "sky");
    sky->size = {6, 10};
    sprite("Near", 0, 0, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rasters.opaque.clear();
        if (c.opaque) rasters.opaque.insert("sky");
        sky->color.a = c.alpha;
        sky->gameObject()->setLocalPosition({c.x, 0, 0});
        sky->gameObject()->setLocalRotation(c.rotation);
        build();
        if (c.cuts) {
            EXPECT_EQ(names(), (Names{"Sky", "Near"}));
            EXPECT_FALSE(list[0].blend) << "an opaque picture is copied";
            for (const auto& a : rasters.asked) EXPECT_NE(a.id, "far") << "what is hidden is not asked for";
        } else {
            EXPECT_EQ(names(), (Names{"-", "Far", "Sky", "Near"}));
        }
    }
    // What the screen shows of the upright sky: all but 6 px on each side.
    rasters.opaque.insert("sky");
    sky->color.a = 1;
    sky->gameObject()->setLocalPosition({0, 0, 0});
    sky->gameObject()->setLocalRotation(0);
    build();
    ASSERT_FALSE(rasters.asked.empty());
    const auto& a = rasters.asked.front();
    EXPECT_EQ(a.id, "sky") << "the cover is looked for first, from the top";
    EXPECT_TRUE(a.trim) << "a big layer copied 1:1 is trimmed";
    ASSERT_TRUE(a.hasVisible);
    EXPECT_EQ(std::vector<int>({a.visible.x, a.visible.y, a.visible.w, a.visible.h}),
              (std::vector<int>{6, 0, 180, 320}));
}

TEST_F(DrawListTest, ATrimmedRasterIsDrawnWhereItsPartLiesTurningAboutTheWholePicture) {
    // A 100 x 100 px picture (3.125 units) whose raster keeps only a 50 x 60
    // part at (10, 20); drawn at (40, 110).
    plat::RasterLayout part;
    part.w = 50;
    part.h = 60;
    part.trimmed = true;
    part.offX = 10;
    part.offY = 20;
    part.fullW = part.fullH = 100;
    rasters.layouts["layer"] = part;
    struct Case {
        bool flipX;
        float x;  // the part's left edge
        bool turned;
        float pivotX;
    } cases[] = {
        {false, 50, false, 0},  // upright: no pivot needed
        {true, 80, true, 10},   // mirrored: the part is mirrored too, the pivot still the centre
    };
    eng::Sprite* s = sprite("Layer", 0, 0, 0, "layer");
    s->size = {3.125f, 3.125f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flipX);
        s->flipX = c.flipX;
        build();
        ASSERT_EQ(list.size(), 2u);
        const plat::DrawItem& d = list[1];
        EXPECT_FLOAT_EQ(d.dst.x, c.x);
        EXPECT_FLOAT_EQ(d.dst.y, 130);
        EXPECT_FLOAT_EQ(d.dst.w, 50);
        EXPECT_FLOAT_EQ(d.dst.h, 60);
        EXPECT_EQ(d.turned, c.turned);
        EXPECT_EQ(d.hasPivot, c.turned);
        if (c.turned) {
            EXPECT_FLOAT_EQ(d.pivot.x, c.pivotX);
            EXPECT_FLOAT_EQ(d.pivot.y, 30);
        }
    }
}

TEST_F(DrawListTest, RastersAreAskedAtOutputPixelsAndDrawnAtLogicalSize) {
    struct Case {
        float pixelScale, scale;
        int rasterW;
        float drawnW, drawnX;
    } cases[] = {
        {1, 1, 32, 32, 123},           // to the pixel, placed on whole pixels
        {2, 1, 64, 32, 122.5f},        // twice the raster, the same size on the screen, not snapped
        {1, 1.5f, 48, 48, 114.5f},     // an animated scale: not snapped either
        {1, 1.3f, 42, 41.6f, 117.7f},  // and its raster rounded up to a step
    };
    // Centred on x = 138.5 px.
    eng::Sprite* s = sprite("Block", 1.515625f, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rasterW);
        opts.pixelScale = c.pixelScale;
        s->gameObject()->setLocalScale({c.scale, c.scale});
        build();
        ASSERT_EQ(rasters.asked.size(), 1u);
        EXPECT_EQ(rasters.asked[0].w, c.rasterW);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_NEAR(list[1].dst.w, c.drawnW, 1e-4);
        EXPECT_NEAR(list[1].dst.x, c.drawnX, 1e-4);
    }
}

}  // namespace
