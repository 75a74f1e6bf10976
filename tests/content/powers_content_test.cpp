/*
 * Builds a small world template with a player and the powers content, instantiates it, and checks
 * the copy both as data and in play. Names are looked up below the instantiated root, so a
 * reference still pointing into the template fails the wiring checks. The play tests then advance
 * the scene by steps or seconds and watch the shared game state, the camera bias and whether
 * hazards are destroyed. Objects expected to disappear are held by ObjRef, which turns false once
 * its object is gone.
 */
#include "content/powers_content.h"
#include "game/game_state.h"
#include "game/hazards/pickups.h"
#include "game/powers/activar_poder.h"
#include "game/powers/colicion_player.h"
#include "game/powers/mini_rocket.h"
#include "game/run/perder.h"
#include "powers/powers_fixture.h"

using namespace cumulo;
using cumulo_test::PowersTest;

namespace {

// The powers as the world template carries them, copied into a small scene.
class PowersContentTest : public PowersTest {
protected:
    // The base fixture has to be set up first, since it provides the scene used here. The player
    // and powers are assembled inside a template and only then instantiated, so the tests see
    // copied components with remapped references. The pointers root and player are valid only from
    // that point on.
    void SetUp() override {
        PowersTest::SetUp();
        templates = content::makeWorldTemplates();
        auto world = std::make_shared<eng::Template>("GameJugando");
        content::Maker m = content::Maker::of(*world);
        eng::GameObject* p = m("PlayerJugador1", world->root());
        p->tag = "Player";
        p->add<eng::Collider>()->radius = 0.45f;
        p->get<eng::Collider>()->shape = eng::Collider::Shape::Circle;
        p->addWith<Perder>([&](Perder& x) { x.Player = p; });
        content::addPowers(m, world->root(), p, templates);
        step();
        root = scene().instantiate(*world, {0, 0, 0});
        player = root->child("PlayerJugador1");
        step();
    }

    // Also finds inactive objects, which the tests rely on because the three powers start hidden.
    // Gives null for an unknown name.
    eng::GameObject* obj(const std::string& name) { return root->findDescendant(name); }

    content::WorldTemplates templates;
    eng::GameObject* root = nullptr;
    eng::GameObject* player = nullptr;
};

TEST_F(PowersContentTest, TheWorldCarriesThreeHiddenPowersTheSweepAndTheStarters) {
    struct Expected {
        const char* name;
        const char* tag;
        const char* sprite;
        bool burbuja;
    };
    for (const Expected& e :
         {Expected{"Rocket", "Rocket", "rocket", false}, Expected{"Burbuja", "", "bubble", true},
          Expected{"MiniRocket", "MiniRocket", "minirocket", false}}) {
        SCOPED_TRACE(e.name);
        eng::GameObject* o = obj(e.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->parent(), player);
        EXPECT_EQ(o->tag, e.tag);
        EXPECT_FALSE(o->activeSelf());
        ASSERT_NE(o->get<eng::Sprite>(), nullptr);
        EXPECT_EQ(o->get<eng::Sprite>()->sprite, e.sprite);
        auto* p = o->get<Poderes>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->isBurbuja, e.burbuja);
        EXPECT_EQ(p->Completo.get(), o);  // the copy's own object, not the template's
        EXPECT_EQ(p->_animator.get(), o->get<eng::Animator>());
        EXPECT_TRUE(o->get<eng::Animator>()->clips.count("Final"));
        EXPECT_GT(p->tiempoPoder, 0);
        EXPECT_LT(p->m_BiasY, 0.5f);
        auto* d = o->get<DestruirItemMalo>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Control.get(), o);
    }
    EXPECT_NE(obj("MiniRocket")->get<MiniRocket>(), nullptr);

    auto* c = player->get<ColicionPlayer>();
    ASSERT_NE(c, nullptr);
    // The collision component and the activator below each hold their own references to the
    // powers. Both sets must lead to the same copied objects, or one would start a power that the
    // other doesn't know about.
    EXPECT_EQ(c->rocket.get(), obj("Rocket"));
    EXPECT_EQ(c->buble.get(), obj("Burbuja"));
    EXPECT_EQ(c->miniRocket.get(), obj("MiniRocket"));
    EXPECT_EQ(c->Efect.get(), obj("EfectoPoder"));
    EXPECT_EQ(c->Limpiador.get(), obj("Limpiador"));
    auto* a = obj("ActivarPoder")->get<ActivarPoder>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->poder1.get(), obj("Rocket"));
    EXPECT_EQ(a->poder2.get(), obj("Burbuja"));
    EXPECT_EQ(a->poder3.get(), obj("MiniRocket"));
    EXPECT_EQ(a->Limpiador.get(), obj("Limpiador"));

    ASSERT_NE(templates.powerUpItem, nullptr);
    EXPECT_EQ(templates.powerUpItem->root()->tag, "ActivarPoder");
    EXPECT_NE(templates.powerUpItem->root()->get<eng::Collider>(), nullptr);
}

TEST_F(PowersContentTest, ASpawnedItemStartsAPowerThatMakesHazardsHarmlessUntilItEnds) {
    // Spawned at the origin, where the character stands, so the first step already collects and
    // destroys it. The power counts as active only after the second step.
    eng::ObjRef item = scene().instantiate(*templates.powerUpItem, {0, 0, 0}, 0, root);
    step();
    EXPECT_FALSE(item);
    step();
    ASSERT_TRUE(game().partidaActual.poderActivo);
    EXPECT_LT(cam->bias, 0.5f);

    // A hazard on the character: harmless, and broken by the power or the sweep.
    eng::GameObject* h = scene().create("Mina", root);
    h->tag = "Malo";
    h->add<eng::Collider>()->size = {0.5f, 0.5f};
    // Kept as an ObjRef because the raw pointer h would dangle once the hazard is destroyed in the
    // next step.
    eng::ObjRef hazard = h;
    step();
    EXPECT_FALSE(hazard);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(game().partidaActual.conVida);

    // Every power is over within its timer, the lowering and the wind-down.
    run(7.0 + 0.6 + 2.6);
    // 7.0 + 0.6 + 2.6 gives 10.2 s. The test doesn't assume which power the item started, so all
    // three must be hidden again at the end, with the camera bias back at 0.5 or more.
    EXPECT_FALSE(game().partidaActual.poderActivo);
    EXPECT_GE(cam->bias, 0.5f);
    for (const char* n : {"Rocket", "Burbuja", "MiniRocket"}) EXPECT_FALSE(obj(n)->activeSelf()) << n;
}

TEST_F(PowersContentTest, APowerThatFadedOutShowsFullyTheNextTime) {
    eng::GameObject* r = obj("Rocket");
    r->setActive(true);
    step();
    run(5.0 + 0.6 + 2.6);
    ASSERT_FALSE(r->activeSelf());
    // Confirms that the fade really left the sprite almost transparent; otherwise the check for
    // full alpha below would prove nothing.
    EXPECT_LT(r->get<eng::Sprite>()->color.a, 0.1f);
    r->setActive(true);
    // No step runs between the activation and this check, so the alpha must be restored by the
    // activation itself, not by a later update.
    EXPECT_EQ(r->get<eng::Sprite>()->color.a, 1.0f);
}

TEST_F(PowersContentTest, TheSweepZoneCoversTheViewAroundTheCharacter) {
    std::vector<eng::ObjRef> hazards;
    // Two opposite corners and a point between them. Each hazard is 0.5 wide and high, so to touch
    // them all the zone must reach at least x = -1.65 and 1.65, and y = 8.25 and -2.25.
    for (eng::Vec3 at : {eng::Vec3{-1.9f, 8.5f, 0}, eng::Vec3{1.9f, -2.5f, 0}, eng::Vec3{0, 4, 0}}) {
        eng::GameObject* h = scene().create("Mina", root);
        h->tag = "Malo";
        h->add<eng::Collider>()->size = {0.5f, 0.5f};
        h->setPosition(at);
        hazards.push_back(h);
    }
    step();
    // Switched on by hand, without starting a power, so only the sweep can account for the hazards
    // being gone one step later.
    obj("Limpiador")->setActive(true);
    step();
    for (auto& h : hazards) EXPECT_FALSE(h);
}

}  // namespace
