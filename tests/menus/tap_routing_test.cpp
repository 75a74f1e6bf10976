// The fixtures' tap goes where a finger goes: through the engine's control
// routing, so a control that a player could not tap takes nothing in a test.
#include "menus_fixture.h"

namespace {

class Taps : public eng::Cloneable<Taps, eng::Behaviour> {
public:
    int count = 0;
    void onTapped() override { ++count; }
};

struct BlockCase {
    const char* name;
    void (*block)(eng::GameObject& target, eng::GameObject& parent, eng::GameObject& cover);
    int coverTaps;  // what the covering control takes meanwhile
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class TapRouting : public cumulo_test::MenusTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TapRouting, AControlNoPlayerCouldTapTakesNothing) {
    eng::GameObject* panel = make("Panel");
    eng::GameObject* target = button("Boton", panel);
    auto* taps = target->add<Taps>();
    // Later in the tree, so drawn over the target once it is put there.
    eng::GameObject* cover = button("Tapa");
    auto* coverTaps = cover->add<Taps>();
    step();
    tap(target);
    ASSERT_EQ(taps->count, 1) << "open to taps, it takes them";
    GetParam().block(*target, *panel, *cover);
    tap(target);
    EXPECT_EQ(taps->count, 1);
    EXPECT_EQ(coverTaps->count, GetParam().coverTaps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TapRouting,
    ::testing::Values(
        BlockCase{"covered",
                  [](eng::GameObject& t, eng::GameObject&, eng::GameObject& c) { c.setPosition(t.position()); },
                  1},
        BlockCase{"inactive", [](eng::GameObject& t, eng::GameObject&, eng::GameObject&) { t.setActive(false); },
                  0},
        BlockCase{"inside_a_hidden_panel",
                  [](eng::GameObject&, eng::GameObject& p, eng::GameObject&) { p.setActive(false); }, 0},
        BlockCase{"locked",
                  [](eng::GameObject& t, eng::GameObject&, eng::GameObject&) {
                      t.get<eng::Control>()->interactable = false;
                  },
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
