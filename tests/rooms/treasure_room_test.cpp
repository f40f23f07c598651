// The treasure choice, opened by an elite chest and by a treasure room, its offers and take button
// pressed through the input queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/rooms_fixture.h"

namespace {

// Plays a room until the treasure panel can open, presses offers and the take button, and compares
// the blessing pool and bag with copies made before the chest is pressed. Opening the chest moves
// up to three blessings from the front of the pool to the offers; taking adds just the selected
// one to the bag. A treasure room shows its panel with no offers and leaves the pool's size alone.
constexpr const char* choicePath = "mainGame/Canvas/roomNode/chooseTreasure";

std::string offer(int j) { return std::string(choicePath) + "/choiceButton" + std::to_string(j); }

}  // namespace

TEST(TreasureChoice, SelectThenTakeOneOfThreeBlessings) {
    struct Case {
        const char* what;
        std::vector<int> presses;  // offers pressed, in order
        int taken;                 // the offer gained, −1 none
    } cases[] = {
        {"one offer", {1}, 1},
        {"another offer replaces the selection", {0, 2}, 2},
        {"pressed again, the offer is unselected and nothing is taken", {1, 1}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomRun r;
        r.play(roomType::elite);
        // A copy, not a reference: the chest removes the first three entries, and the test still
        // needs them to name the offers.
        const std::vector<int> pool = r.mg.blessings().blessPool;
        // Four or more fill all three offers and still leave something in the pool to compare.
        ASSERT_GE(pool.size(), 4u);
        const std::vector<int> bag = r.mg.blessings().blessBag;
        ASSERT_TRUE(r.press("mainGame/Canvas/roomNode/chest"));
        ASSERT_NE(r.at(choicePath), nullptr);
        EXPECT_EQ(r.label(std::string(choicePath) + "/title"), r.f.tools.getLocalString("chooseTreasureTitle"));
        // The pool's three first blessings are offered and leave it, taken or not.
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(r.label(offer(j) + "/blessName"), r.f.tools.getLocalString("blessName" + std::to_string(pool[j])));
        EXPECT_EQ(r.mg.blessings().blessPool, std::vector<int>(pool.begin() + 3, pool.end()));
        const std::string take = std::string(choicePath) + "/choose";
        EXPECT_FALSE(r.shown(r.at(take))) << "nothing selected yet";
        EXPECT_TRUE(r.shown(&r.next())) << "the treasure may be left untaken";

        for (int j : c.presses) ASSERT_TRUE(r.press(offer(j)));
        engine::Node* tips = r.at("mainGame/Canvas/blessTips");
        EXPECT_EQ(r.shown(tips), c.taken >= 0) << "the tooltip shows the selected offer";
        // With taken at −1 no j matches, so every mark must be hidden.
        for (int j = 0; j < 3; ++j) EXPECT_EQ(r.shown(r.at(offer(j) + "/choose")), j == c.taken) << "mark " << j;

        // The take button stays once an offer has been pressed, even if that offer is unselected
        // again; pressing it then closes the panel with no gain.
        ASSERT_TRUE(r.press(take));
        ASSERT_FALSE(r.press(take)) << "one take";
        EXPECT_EQ(r.at(choicePath), nullptr);
        std::vector<int> want = bag;
        // The gained blessing goes to the end of the bag, so the order is compared as well.
        if (c.taken >= 0) want.push_back(pool[static_cast<size_t>(c.taken)]);
        EXPECT_EQ(r.mg.blessings().blessBag, want);
        EXPECT_EQ(r.mg.blessings().blessPool.size(), pool.size() - 3);
        EXPECT_FALSE(r.shown(r.at("mainGame/Canvas/blessTips")));
    }
}

TEST(TreasureChoice, ATreasureRoomOffersNothing) {
    RoomRun r;
    // The room's entry shuffles the pool; the panel takes nothing from it.
    const size_t pool = r.mg.blessings().blessPool.size();
    r.play(roomType::treasure);
    const std::string room = "mainGame/Canvas/roomNode/treasureRoom";
    ASSERT_NE(r.at(room), nullptr);
    EXPECT_EQ(r.label(room + "/title"), r.f.tools.getLocalString("treasureRoomTitle"));
    for (int j = 0; j < 3; ++j) EXPECT_FALSE(r.shown(r.at(room + "/choiceButton" + std::to_string(j))));
    EXPECT_FALSE(r.shown(r.at(room + "/choose")));
    // Only the size is compared, because the shuffle on entry may change the order.
    EXPECT_EQ(r.mg.blessings().blessPool.size(), pool);
    EXPECT_TRUE(r.shown(&r.next()));
}

TEST(TreasureChoice, AShortPoolOffersWhatItHas) {
    RoomRun r;
    r.play(roomType::elite);
    // Two blessings fill offers 0 and 1, hide offer 2 and leave the pool empty.
    r.mg.blessings().blessPool.resize(2);
    const std::vector<int> pool = r.mg.blessings().blessPool;
    ASSERT_TRUE(r.press("mainGame/Canvas/roomNode/chest"));
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r.shown(r.at(offer(j))), j < 2) << "offer " << j;
    EXPECT_TRUE(r.mg.blessings().blessPool.empty());
    ASSERT_TRUE(r.press(offer(1)));
    ASSERT_TRUE(r.press(std::string(choicePath) + "/choose"));
    // Offer 1 must give the second entry of the shortened pool, read from the copy because the
    // pool itself is now empty.
    EXPECT_EQ(r.mg.blessings().blessBag.back(), pool[1]);
}
