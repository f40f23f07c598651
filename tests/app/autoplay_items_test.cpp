// The autoplay bot's judgement of equipment: a piece goes where it adds most, a copy merges into
// what is worn, and the drag it asks for does what it meant through the pointer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/autoplay_items.h"
#include "app/autoplay_policy.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

namespace {

struct BagCase {
    const char* name;
    int id;                // put in the bag (level 0); the heroes wear the starter weapons 900, 910, 920
    const char* why;       // the action the bot takes
    const char* target;    // where it drags the piece
    ItemPair worn;         // what that slot holds after the drag (and the merge's answer)
    int hero, slot;
};

class AutoplayItems : public testing::TestWithParam<BagCase> {};

}  // namespace

TEST_P(AutoplayItems, DragsABagPieceWhereItAddsMost) {
    const BagCase& c = GetParam();
    RunFixture f;
    for (int k = 0; k < 180; ++k) f.frame();
    f.mg.inventory().getAEquip(c.id, 0);
    f.frame();
    std::set<AutoplayPolicy::MoveKey> tried;
    const auto a = autoplayItems::equipmentAction(f.world, f.mg, *f.world.find("mainGame/Canvas"), tried);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->why, c.why);
    EXPECT_EQ(a->kind, BotAction::drag);
    ASSERT_NE(a->target, nullptr);
    EXPECT_EQ(a->target, f.world.find(std::string("mainGame/Canvas/") + c.target));
    PointerScript{f.world}.drag(TestWorld::centreOf(*a->node), TestWorld::centreOf(*a->target));
    // A merge asks first; the bot's answer is the merge.
    if (engine::Node* merge = f.world.find("mainGame/Canvas/askNode/no")) PointerScript{f.world}.tap(TestWorld::centreOf(*merge));
    EXPECT_EQ(f.hero(static_cast<size_t>(c.hero)).equips[static_cast<size_t>(c.slot)], c.worn);
    EXPECT_EQ(f.mg.inventory().equipBag[0], (ItemPair{-1, 0}));
    // The same drag is not asked for again in the room.
    const auto again = autoplayItems::equipmentAction(f.world, f.mg, *f.world.find("mainGame/Canvas"), tried);
    EXPECT_FALSE(again.has_value() && again->node == a->node && again->target == a->target);
}

INSTANTIATE_TEST_SUITE_P(
    Bag, AutoplayItems,
    testing::Values(
        // The iron helm's defence counts most at the front, and it wakes the sword's fetter there.
        BagCase{"helmet", 110, "equip: wear", "bottomBack/solider0/equip2", {110, 0}, 0, 2},
        // A copy of the front hero's sword merges into it.
        BagCase{"copy", 900, "equip: merge", "bottomBack/solider0/equip0", {901, 1}, 0, 0}),
    [](const testing::TestParamInfo<BagCase>& i) { return std::string(i.param.name); });

TEST(AutoplayItemsValue, AShelfPieceIsWorthWhatItAdds) {
    RunFixture f;
    f.frame();
    // A copy of a worn piece merges, a helmet fills an empty slot; no piece adds nothing.
    EXPECT_GT(autoplayItems::purchaseValue(f.mg, 900), 0.0f);
    EXPECT_GT(autoplayItems::purchaseValue(f.mg, 110), 0.0f);
    EXPECT_EQ(autoplayItems::purchaseValue(f.mg, -1), 0.0f);
}
