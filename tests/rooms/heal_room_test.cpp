// The healing rules and the heal room, whose gifts are pressed through the input queue.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "rooms/rooms_fixture.h"

namespace {

// Checks healing at two levels: the first test calls singleHeal and groupHeal directly, the others
// open a heal room and read the amounts on its buttons or click them. setHeroes puts the three
// heroes into a known state and hpOf reads them back as one array, so a case compares the whole
// party at once. Each case builds its own run, so health and talent points don't carry over. The
// difficulty values must be set before the room is played, since the labels are read straight
// after it opens.
constexpr const char* healRoomPath = "mainGame/Canvas/roomNode/healRoom";

// Heroes of 100 HP at these HP; 0 is a fallen hero.
void setHeroes(RunFixture& f, std::array<int, 3> hp) {
    for (size_t i = 0; i < 3; ++i) {
        solider& s = f.hero(i);
        s.bloodMax = 100;
        s.bloodNow = hp[i];
        // Health and state are written directly here, past the game's own damage code, so the two
        // have to be kept in step by hand.
        s.fight._currentState = hp[i] == 0 ? PlayerState::death : PlayerState::idle;
    }
}

std::array<int, 3> hpOf(RunFixture& f) { return {f.hero(0).bloodNow, f.hero(1).bloodNow, f.hero(2).bloodNow}; }

}  // namespace

TEST(Healing, SingleAndGroupHeal) {
    struct Case {
        const char* what;
        std::array<int, 3> before;
        bool single;
        // In these cases 0 heals a share of what a hero lacks and 1 a fixed number of points. With
        // 37.9, hero 0 goes from 10 to 47 and hero 2 from 80 to 100, not 117. Single heals leave
        // it unread.
        int type;     // groupHeal's type
        float amount; // HPNum or HPRatio
        std::array<int, 3> after;
    } cases[] = {
        {"the fallen weakest stands up with the amount", {0, 40, 40}, true, 0, 30, {30, 40, 40}},
        {"the first of the weakest heals", {40, 25, 25}, true, 0, 10, {40, 35, 25}},
        {"a heal stops at the maximum", {90, 95, 99}, true, 0, 75, {100, 95, 99}},
        // 69 missing × 0.5 = 34.5: 34 healed.
        {"a share of the missing health, truncated", {31, 100, 0}, false, 0, 0.5f, {65, 100, 0}},
        {"fixed points, truncated; the fallen stay down", {10, 0, 80}, false, 1, 37.9f, {47, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFixture f;
        setHeroes(f, c.before);
        if (c.single)
            f.mg.singleHeal(static_cast<int>(c.amount));
        else
            f.mg.groupHeal(c.type, c.amount);
        f.advance(1.1f);  // a revived hero stands up after a second
        EXPECT_EQ(hpOf(f), c.after);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.hero(i).isDead(), c.after[i] == 0) << "hero " << i;
    }
}

TEST(HealRoom, EachGiftPressedOnceAtTheDifficultysAmounts) {
    struct Case {
        const char* gift;
        // The single gift goes to the weakest: 20 + 75 = 95. The group gift adds 37 to each: 87,
        // 57 and 97. The talent gift leaves health alone.
        std::array<int, 3> after;  // from 50, 20, 60 of 100
        int talent;
    } cases[] = {
        {"singleHealButton", {50, 95, 60}, 1},
        {"groupHealButton", {87, 57, 97}, 1},
        {"talentButton", {50, 20, 60}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gift);
        RoomRun r;
        // Difficulty modifier 2 at 0.25: single 75, group 37 (37.5 truncated).
        r.f.hardStep(2) = 0.25f;
        r.mg.battle().hardChoose = 2;
        r.mg.purse().talentNum = 1;
        setHeroes(r.f, {50, 20, 60});
        r.play(roomType::heal);
        const std::string room = healRoomPath;
        ASSERT_NE(r.at(room), nullptr);
        EXPECT_EQ(r.label(room + "/title"), r.f.tools.getLocalString("healRoomTitle"));
        EXPECT_EQ(r.label(room + "/singleHealButton/amount"), r.f.tools.getLocalString("single") + "+75");
        EXPECT_EQ(r.label(room + "/groupHealButton/amount"), r.f.tools.getLocalString("group") + "+37");
        EXPECT_EQ(r.label(room + "/talentButton/amount"), "1");
        // The room can be left without a gift.
        EXPECT_TRUE(r.shown(&r.next()));

        engine::Node* button = r.at(room + "/" + c.gift);
        ASSERT_TRUE(r.shown(button));
        // Two clicks in one frame, then another: one gift.
        const engine::Vec2 centre = TestWorld::centreOf(*button);
        r.f.world.input().click(centre);
        r.f.world.input().click(centre);
        r.f.frame();
        // This click reuses the centre measured while the button was shown, so it needs no lookup
        // of a panel that may be gone.
        r.f.world.input().click(centre);
        r.f.frame();
        r.f.advance(1);
        EXPECT_EQ(r.at(room), nullptr) << "the panel goes with the gift";
        EXPECT_EQ(hpOf(r.f), c.after);
        EXPECT_EQ(r.mg.purse().talentNum, c.talent);
        EXPECT_TRUE(r.shown(&r.next()));
    }
}

TEST(HealRoom, WithoutTheModifierTheFullAmounts) {
    RoomRun r;
    r.f.hardStep(2) = 0.25f;  // not reached at difficulty 0
    r.mg.battle().hardChoose = 0;
    r.play(roomType::heal);
    const std::string room = healRoomPath;
    EXPECT_EQ(r.label(room + "/singleHealButton/amount"), r.f.tools.getLocalString("single") + "+100");
    EXPECT_EQ(r.label(room + "/groupHealButton/amount"), r.f.tools.getLocalString("group") + "+50");
}
