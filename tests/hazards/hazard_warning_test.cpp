// The warning markers at the top of the screen: a column's marker shows while
// a hazard waits above the view in that column, and only then.
#include "game/hazards/hazard_warning.h"
#include "support/world_fixture.h"

using cumulo_test::WorldTest;

namespace {

class AvisoTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine.screenWidth = 540;
        engine.screenHeight = 960;
        eng::GameObject* camara = scene().create("FollowCam");
        camara->add<eng::Camera>()->orthoSize = 6;  // view from y -6 to +6
        eng::GameObject* o = scene().create("AvisoPeligro");
        aviso = o->addWith<cumulo::HazardWarning>([&](cumulo::HazardWarning& a) {
            for (int i = 0; i < 3; ++i) {
                marca[i] = scene().create("Marca" + std::to_string(i), o);
                marca[i]->add<eng::Sprite>();
                a.marcas[i] = marca[i];
            }
        });
    }
    eng::GameObject* hazard(float x, float y) {
        eng::GameObject* h = scene().create("Malo");
        h->tag = "Malo";
        h->setLocalPosition({x, y, 0});
        return h;
    }
    bool shown(int i) { return marca[i]->activeSelf(); }

    cumulo::HazardWarning* aviso = nullptr;
    eng::GameObject* marca[3] = {};
};

TEST_F(AvisoTest, AMarkerShowsOverTheColumnOfAHazardAboveTheView) {
    struct Case {
        float x, y;
        bool left, centre, right;
    };
    const Case cases[] = {
        {-1.9f, 9.0f, true, false, false},   // just above the view, left column
        {0.1f, 13.5f, false, true, false},   // centre, near the end of the reach
        {1.9f, 4.0f, false, false, false},   // already in view: no marker
        {1.9f, 14.5f, false, false, false},  // beyond the reach
        {3.2f, 9.0f, false, false, false},   // beside the columns (a bird, a missile drifting off)
    };
    for (const Case& c : cases) {
        eng::GameObject* h = hazard(c.x, c.y);
        step();
        EXPECT_EQ(shown(0), c.left) << c.x << "," << c.y;
        EXPECT_EQ(shown(1), c.centre) << c.x << "," << c.y;
        EXPECT_EQ(shown(2), c.right) << c.x << "," << c.y;
        h->destroy();
        step();
    }
}

TEST_F(AvisoTest, TheMarkerSitsUnderTheTopEdgeAndGoesWhenTheHazardComesIntoView) {
    eng::GameObject* h = hazard(1.9f, 8.0f);
    step();
    ASSERT_TRUE(shown(2));
    EXPECT_NEAR(marca[2]->position().x, 1.9f, 1e-4f);
    EXPECT_NEAR(marca[2]->position().y, 6.0f - aviso->margen, 1e-3f);
    h->setLocalPosition({1.9f, 5.0f, 0});
    step();
    EXPECT_FALSE(shown(2));
}

}  // namespace
