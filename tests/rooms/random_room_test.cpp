// The event room, entered from the road map with a test event at the head of the event pool and
// answered by pressing its buttons through the input queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rooms/random_room.h"
#include "rooms/rooms_fixture.h"

namespace {

// Plays events whose costs and rewards are given as rows of numbers, and checks what an answer
// takes from the run, gives to it and shows. EventRun writes such an event and its texts into the
// tables, leaves it alone in the event pool and enters the room; tests then press answers and read
// the purse, bag, heroes and labels. What is set before open shapes the target, the texts and the
// first state of the next button, while later changes are seen from the next frame or press on.
// One test builds the panel itself instead, to go through the configured events in four languages.
constexpr int testEvent = 7600;
const std::string roomPath = "mainGame/Canvas/roomNode/randomRoom";

// Gives each hero a name that ends in its index, so a test can build the expected text from
// costTargetIndex alone: target 2 reads as "Hero2". All three start at 100 of 100, which makes a
// case's damage or healing a plain difference.
struct EventRun : RoomRun {
    EventRun() {
        for (int k = 0; k < 3; ++k) text("heroName" + std::to_string(RunFixture::plainHero + k), "Hero" + std::to_string(k));
        for (size_t i = 0; i < 3; ++i) {
            f.hero(i).bloodMax = 100;
            f.hero(i).bloodNow = 100;
        }
    }
    // The same text in every language.
    void text(const std::string& key, const std::string& s) { f.tools.localConfig.insert(key, localMeta{key, s, s, s, s}); }
    // Event 7600 with these answers; with `texts` its question "Q", answers "A<j>" and results
    // "R<j>" (each naming the target when it has one).
    randomRoom& open(std::vector<std::vector<int>> cost, std::vector<std::vector<int>> reward, int target = 0,
                     bool texts = true) {
        eventMeta e;
        e.id = testEvent;
        e.chooseTargetType = target;
        // Counted before the move below, after which the parameter can't be relied on to hold its
        // rows.
        const size_t answers = cost.size();
        e.cost = std::move(cost);
        e.reward = std::move(reward);
        f.tools.eventConfig.insert(testEvent, std::move(e));
        if (texts) {
            // Only target type 1 puts the placeholder into the texts, so a question is stored as
            // "Q {target}" there and as plain "Q" otherwise.
            const std::string who = target == 1 ? " {target}" : "";
            text("eventQuestion" + std::to_string(testEvent), "Q" + who);
            for (size_t j = 0; j < answers; ++j) {
                // The event id and the answer index are joined without a separator: answer 1 of
                // event 7600 has the key "eventAnswer76001".
                text("eventAnswer" + std::to_string(testEvent) + std::to_string(j), "A" + std::to_string(j));
                text("eventResult" + std::to_string(testEvent) + std::to_string(j), "R" + std::to_string(j) + who);
            }
        }
        // The pool is replaced, not extended, so the room has no other event to draw. Tables and
        // texts have to be filled by now, because tests read the labels as soon as open returns.
        mg.eventPool = {testEvent};
        play(roomType::event);
        return room();
    }
    // Looks the panel up afresh on each call and dereferences the result, so it may be called only
    // while the event panel exists.
    randomRoom& room() { return *at(roomPath)->getComponent<randomRoom>(); }
    bool answerShown(int j) { return shown(at(roomPath + "/choiceButton" + std::to_string(j))); }
    // Success means the button could be pressed, not that the answer was accepted: a refused
    // answer passes here too, so check taken() afterwards. A failed assertion leaves only this
    // helper, and the calling test runs on.
    void answer(int j) { ASSERT_TRUE(press(roomPath + "/choiceButton" + std::to_string(j))); }
    bool taken() { return room().answered(); }
    // Reads the last child of the tips container. With no container or no tip it returns an empty
    // string, so a comparison with an expected text fails cleanly instead of reading a missing
    // node.
    std::string lastTip() {
        engine::Node* tips = f.tools.tipsContainer.get();
        if (!tips || tips->childCount() == 0) return "";
        engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
        return engine::getComponentInChildren<engine::Label>(*text)->text;
    }
    std::vector<int> hp() { return {f.hero(0).bloodNow, f.hero(1).bloodNow, f.hero(2).bloodNow}; }
    std::vector<int> professions() { return {f.hero(0).profession, f.hero(1).profession, f.hero(2).profession}; }
    // Turns the bag's free places into taken ones, out of six: after one item in an empty bag, 6 -
    // 5 gives 1.
    int bagItems() { return 6 - mg.inventory().checkEquipBagPosition(); }
    // Overwrites each place, so that none keeps {-1, 0}, the pair that marks an empty one.
    void fillBag() {
        for (auto& p : mg.inventory().equipBag) p = {900, 0};
    }
};

using Step = std::function<void(EventRun&)>;

}  // namespace

// Each case pays one cost row, {kind, amount}, for a reward row of {0, 0}, so that a change in the
// run comes from the cost alone. The number that opens a case's name is the kind.
TEST(EventRoom, EachCostKindPaidOrRefused) {
    struct Case {
        const char* what;
        std::vector<int> cost;
        Step before;
        bool taken;
        const char* tip;  // the refusal's text key, "" for none
        Step check;
    } cases[] = {
        {"0 costs nothing", {0, 0}, nullptr, true, "", nullptr},
        {"1 spends coins", {1, 8}, [](EventRun& r) { r.mg.purse().coinNum = 10; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 2); }},
        {"1 is refused beyond the coins held", {1, 12}, [](EventRun& r) { r.mg.purse().coinNum = 10; }, false, "noCoin",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 10); }},
        {"2 hurts the target, and can kill it", {2, 30}, [](EventRun& r) { for (size_t i = 0; i < 3; ++i) r.f.hero(i).bloodNow = 20; }, true, "",
         [](EventRun& r) {
             // The target is picked by the room, so the test asks for its index instead of fixing
             // one. A cost of 30 against 20 points kills that hero, and the other two must stay
             // alive.
             const int t = r.room().costTargetIndex;
             ASSERT_GE(t, 0);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(r.f.hero(static_cast<size_t>(i)).isDead(), i == t) << "hero " << i;
         }},
        {"3 spends talent points", {3, 2}, [](EventRun& r) { r.mg.purse().talentNum = 3; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().talentNum, 1); }},
        {"3 is refused beyond the points held", {3, 2}, [](EventRun& r) { r.mg.purse().talentNum = 1; }, false, "noTalent",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().talentNum, 1); }},
        {"4 hurts every hero", {4, 15}, nullptr, true, "", [](EventRun& r) { EXPECT_EQ(r.hp(), (std::vector<int>{85, 85, 85})); }},
        {"5 drops one bank dealing", {5, 0}, [](EventRun& r) { r.mg.bankBusinessList = {{0, 50, 3}, {1, 40, 2}}; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.bankBusinessList.size(), 1u); }},
        {"5 is refused without a bank dealing", {5, 0}, nullptr, false, "noBankBusiness", nullptr},
        {"6 takes every coin", {6, 0}, [](EventRun& r) { r.mg.purse().coinNum = 25; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 0); }},
        {"6 empties the purse, which fires blessing 102", {6, 0},
         [](EventRun& r) {
             // The purse goes from 25 to 0, and the blessing then pays its 7. A final 7 therefore
             // shows both that everything was taken and that the blessing fired afterwards.
             r.mg.purse().coinNum = 25;
             r.f.bless(blessType::coinsWhenBroke, {7});
         },
         true, "", [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 7); }},
        {"6 leaves a debt as it is", {6, 0}, [](EventRun& r) { r.mg.purse().coinNum = -4; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, -4); }},
        {"7 takes every talent point", {7, 0}, [](EventRun& r) { r.mg.purse().talentNum = 4; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().talentNum, 0); }},
        {"8 offers a curse", {8, 0}, [](EventRun& r) { r.mg.curses().evilEnergyPool = {r.f.tools.evilEnergyConfig.begin()->first}; }, true, "",
         [](EventRun& r) {
             // Paying only opens the offer; the curse joins the list once the offer is pressed.
             // The pool holds a single id, so there is something to offer.
             ASSERT_TRUE(r.press("mainGame/Canvas/getEvilEnergy"));
             EXPECT_EQ(r.mg.curses().evilEnergy.size(), 1u);
         }},
        {"9 takes every profession", {9, 0}, [](EventRun& r) { for (size_t i = 0; i < 3; ++i) r.f.hero(i).profession = 3; }, true, "",
         [](EventRun& r) { EXPECT_EQ(r.professions(), (std::vector<int>{-2, -2, -2})); }},
        {"10 takes one hero's profession", {10, 0}, [](EventRun& r) { for (size_t i = 0; i < 3; ++i) r.f.hero(i).profession = 3; }, true, "",
         [](EventRun& r) {
             // -2 stands for no profession. Which hero loses it is left to the room, so the check
             // counts heroes instead of naming one.
             const auto p = r.professions();
             EXPECT_EQ(std::count(p.begin(), p.end(), -2), 1);
         }},
        {"an unknown kind is always refused", {11, 0}, nullptr, false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventRun r;
        // A second answer, free, keeps the question open after a refusal.
        r.open({c.cost, {0, 0}}, {{0, 0}, {0, 0}}, c.cost[0] == 2 ? 1 : 0);
        // The setup runs after open, when the target is already chosen and the labels are written.
        // The frame that follows lets the room take in the changed purse or heroes before the
        // answer is pressed.
        if (c.before) c.before(r);
        r.f.frame();
        EXPECT_FALSE(r.shown(&r.next()));
        // Remembered for the refusal that has no text of its own: there the number of tips must
        // not grow, while a refusal with a text key is checked by the newest tip.
        const size_t tipsBefore = r.f.tools.tipsContainer->childCount();
        r.answer(0);
        EXPECT_EQ(r.taken(), c.taken);
        if (*c.tip) {
            EXPECT_EQ(r.lastTip(), r.f.tools.getLocalString(c.tip));
        } else if (!c.taken) {
            EXPECT_EQ(r.f.tools.tipsContainer->childCount(), tipsBefore);
        }
        if (c.check) c.check(r);
        // Taken: the result and the next button; refused: the question stays, and another answer
        // can be taken.
        EXPECT_EQ(r.answerShown(0), !c.taken);
        EXPECT_EQ(r.shown(&r.next()), c.taken);
        if (!c.taken) {
            r.answer(1);
            EXPECT_TRUE(r.taken());
            EXPECT_TRUE(r.shown(&r.next()));
        }
    }
}

TEST(EventRoom, EachRewardKind) {
    struct Case {
        const char* what;
        std::vector<int> reward;
        Step before;
        Step check;
    } cases[] = {
        {"0 gives nothing", {0, 5}, nullptr, [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 10); }},
        {"1 gains coins", {1, 7}, nullptr, [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 17); }},
        {"2 an item of the shop's level", {2, 0}, nullptr, [](EventRun& r) { EXPECT_EQ(r.bagItems(), 1); }},
        {"3 twice: the pool's first two blessings", {3, 2},
         [](EventRun& r) { r.mg.blessings().blessPool = {r.f.bless(0, {1}), r.f.bless(0, {1}), r.f.bless(0, {1})};
                           // bless also hands the new blessing to the run, so the bag is cleared;
                           // otherwise the three set up here would be counted with the two
                           // rewarded.
                           r.mg.blessings().blessBag.clear(); },
         [](EventRun& r) {
             // The three new ids are consecutive and end at 9000 + size - 1, so the first is 9000
             // + size - 3. The reward takes two from the front of the pool and leaves the third.
             const int first = 9000 + static_cast<int>(r.f.tools.blessConfig.size()) - 3;
             EXPECT_EQ(r.mg.blessings().blessBag, (std::vector<int>{first, first + 1}));
             EXPECT_EQ(r.mg.blessings().blessPool, (std::vector<int>{first + 2}));
         }},
        {"4 twice: two full potions", {4, 2}, nullptr,
         [](EventRun& r) {
             int full = 0;
             // In a potion pair the first number is the potion, negative for an empty place, and
             // the second how full it is. Each full one adds 1 to the count.
             for (const auto& p : r.mg.potions().magicBag) full += p[0] >= 0 && p[1] == 100;
             EXPECT_EQ(full, 2);
         }},
        {"5 heals every hero", {5, 20}, [](EventRun& r) { for (size_t i = 0; i < 3; ++i) r.f.hero(i).bloodNow = 50; },
         [](EventRun& r) { EXPECT_EQ(r.hp(), (std::vector<int>{70, 70, 70})); }},
        {"6 gains talent points", {6, 2}, nullptr, [](EventRun& r) { EXPECT_EQ(r.mg.purse().talentNum, 2); }},
        {"7 heals the weakest", {7, 60}, [](EventRun& r) { r.f.hero(1).bloodNow = 10; },
         [](EventRun& r) { EXPECT_EQ(r.hp(), (std::vector<int>{100, 70, 100})); }},
        {"8 an item of the quality at the level", {8, 2, 1}, nullptr,
         [](EventRun& r) {
             // The item is random within its quality, so the test looks for it in the pool of
             // quality 2 instead of expecting one id; the level is fixed at 1.
             const ItemPair p = r.mg.inventory().equipBag[0];
             const auto& pool = r.mg.inventory().equipPool[2];
             EXPECT_NE(std::find(pool.begin(), pool.end(), p[0]), pool.end());
             EXPECT_EQ(p[1], 1);
         }},
        {"9 the item at the level", {9, 251, 1}, nullptr,
         [](EventRun& r) { EXPECT_EQ(r.mg.inventory().equipBag[0], (ItemPair{251, 1})); }},
        {"10 loses coins, not below 0", {10, 15}, nullptr, [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, 0); }},
        {"10 leaves a debt alone", {10, 15}, [](EventRun& r) { r.mg.purse().coinNum = -3; },
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().coinNum, -3); }},
        {"11 loses talent points, not below 0", {11, 2}, [](EventRun& r) { r.mg.purse().talentNum = 1; },
         [](EventRun& r) { EXPECT_EQ(r.mg.purse().talentNum, 0); }},
        {"12 lifts one curse", {12, 0},
         [](EventRun& r) {
             // The same curse is held twice, so it makes no difference which one is lifted: one
             // must remain.
             const int id = r.f.tools.evilEnergyConfig.begin()->first;
             r.mg.curses().evilEnergy = {id, id};
         },
         [](EventRun& r) { EXPECT_EQ(r.mg.curses().evilEnergy.size(), 1u); }},
        {"13 fills every potion held", {13, 0},
         [](EventRun& r) {
             // The three places cover a part-full potion, an empty place and a held potion with
             // nothing left. The id decides what gets filled, so {id, 0} rises to 100 and {-1, 0}
             // stays as it is.
             const int id = r.mg.potions().potionPool.front();
             r.mg.potions().magicBag = {{id, 30}, {-1, 0}, {id, 0}};
         },
         [](EventRun& r) {
             const auto& bag = r.mg.potions().magicBag;
             EXPECT_EQ(bag[0][1], 100);
             EXPECT_EQ(bag[1], (ItemPair{-1, 0}));
             EXPECT_EQ(bag[2][1], 100);
         }},
        {"14 a random profession for every hero", {14, 0}, nullptr,
         [](EventRun& r) {
             for (int p : r.professions()) EXPECT_TRUE(p >= 0 && p < 7) << p;
         }},
        {"15 the blessing", {15, 16}, [](EventRun& r) { r.mg.blessings().blessBag.clear(); },
         [](EventRun& r) { EXPECT_EQ(r.mg.blessings().blessBag, (std::vector<int>{16})); }},
        {"16 a random profession for one hero", {16, 0}, nullptr,
         [](EventRun& r) {
             // Heroes of a new run have no profession, so two values still at -2 mean that exactly
             // one hero received one.
             const auto p = r.professions();
             EXPECT_EQ(std::count(p.begin(), p.end(), -2), 2);
         }},
        {"17 the profession for the target", {17, 3}, nullptr,
         [](EventRun& r) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_EQ(r.f.hero(static_cast<size_t>(i)).profession, i == r.room().costTargetIndex ? 3 : -2) << "hero " << i;
         }},
        {"18 the fallen stand up, the others heal", {18, 40},
         [](EventRun& r) {
             // Expected from these values: 0 + 40 = 40 with the hero back on its feet, 30 + 40 =
             // 70, and the untouched hero stays at its maximum of 100.
             r.f.hero(0).bloodNow = 0;
             r.f.hero(0).fight._currentState = PlayerState::death;
             r.f.hero(1).bloodNow = 30;
         },
         [](EventRun& r) {
             EXPECT_FALSE(r.f.hero(0).isDead());
             EXPECT_EQ(r.hp(), (std::vector<int>{40, 70, 100}));
         }},
        {"19 the profession for one hero", {19, 1}, nullptr,
         [](EventRun& r) {
             const auto p = r.professions();
             EXPECT_EQ(std::count(p.begin(), p.end(), 1), 1);
             EXPECT_EQ(std::count(p.begin(), p.end(), -2), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventRun r;
        // Kind 17 gives its profession to the event's target, so that case needs target type 1;
        // without a target the answer could not be taken.
        r.open({{0, 0}}, {c.reward}, c.reward[0] == 17 ? 1 : 0);
        // Set before the case's own setup, so that a case can override it, as the debt of -3 does.
        // From 10 coins, a gain of 7 gives 17 and a loss of 15 stops at 0.
        r.mg.purse().coinNum = 10;
        r.mg.purse().talentNum = 0;
        if (c.before) c.before(r);
        r.f.frame();
        r.answer(0);
        ASSERT_TRUE(r.taken());
        if (c.check) c.check(r);
    }
}

TEST(EventRoom, ChangeDesFillsOnlyWhatStandsInsideBraces) {
    EventRun r;
    // A placeholder reads {source|row|form}: source 0 is the costs, 1 the rewards, the row is the
    // answer, and the value is that row's second number. {0|0|0} thus finds {1, 30} and writes 30;
    // {1|0|1} finds {0, -3} and form 1 writes 300.
    randomRoom& room = r.open({{1, 30}, {0, 0}}, {{0, -3}, {2, 0}}, 1);
    const std::string target = "Hero" + std::to_string(room.costTargetIndex);
    const struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"{0|0|0}", "30"},
        {"{1|0|1}", "300"},          // |-3 x 100|
        {"pay {0|0|0} coins", "pay 30 coins"},
        {"a|b {0|0|0}", "a|b 30"},   // a "|" outside braces is text
        {"x|y|z", "x|y|z"},
        {"{target} and {target}", target + " and " + target},
        {"{2|0|0}", ""},             // another source writes nothing
        {"{0|7|0}", ""},             // no such row
        {"{0|0}", ""},
        {"{word}", "word"},
        {"open {0|0|0", "open {0|0|0"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(room.changeDes(c.text), c.shown) << c.text;
}

TEST(EventRoom, TextsNameTheTargetAndTheResultReplacesTheQuestion) {
    EventRun r;
    // The first hero has fallen: the target is always a living hero.
    r.f.hero(0).bloodNow = 0;
    r.f.hero(0).fight._currentState = PlayerState::death;
    randomRoom& room = r.open({{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, 1);
    // Either living hero may be picked, so the expected name is built from the index. The fallen
    // hero had to be set up before open, because the target is chosen while the room opens.
    ASSERT_TRUE(room.costTargetIndex == 1 || room.costTargetIndex == 2);
    const std::string name = "Hero" + std::to_string(room.costTargetIndex);
    EXPECT_EQ(r.label(roomPath + "/sceneText"), "Q " + name);
    EXPECT_EQ(r.label(roomPath + "/choiceButton0/text"), "A0");
    // Two answers: the third button is hidden.
    EXPECT_TRUE(r.answerShown(0));
    EXPECT_TRUE(r.answerShown(1));
    EXPECT_FALSE(r.answerShown(2));
    EXPECT_FALSE(r.shown(r.at(roomPath + "/resultText")));
    r.answer(1);
    EXPECT_FALSE(r.shown(r.at(roomPath + "/sceneText")));
    EXPECT_TRUE(r.shown(r.at(roomPath + "/resultText")));
    EXPECT_EQ(r.label(roomPath + "/resultText"), "R1 " + name);
    // Both buttons go, the one that was not pressed included, so a second answer can't be reached
    // by a click.
    EXPECT_FALSE(r.answerShown(0));
    EXPECT_FALSE(r.answerShown(1));
    EXPECT_TRUE(r.shown(&r.next()));
}

TEST(EventRoom, MissingTextsShowReadableFallbacks) {
    EventRun r;
    // An unknown target type names nobody: "{target}" reads as a hero.
    r.text("eventQuestion" + std::to_string(testEvent), "{target} waits");
    // The false keeps open from writing any texts, so the question set above survives and the keys
    // for the answer and the result stay absent.
    r.open({{0, 0}}, {{0, 0}}, 2, false);
    const Tools& t = r.f.tools;
    EXPECT_EQ(r.label(roomPath + "/sceneText"), t.getLocalString("eventSomeone") + " waits");
    EXPECT_EQ(r.label(roomPath + "/choiceButton0/text"), t.getLocalString("eventAnswerMissing"));
    r.answer(0);
    EXPECT_EQ(r.label(roomPath + "/resultText"), t.getLocalString("eventResultMissing"));
}

TEST(EventRoom, TheNextButtonShowsWhenNoAnswerCanBeTaken) {
    struct Case {
        const char* what;
        // Row j of the costs belongs with row j of the rewards. The coin cases rely on the
        // fixture's starting purse, which has to hold at least 5 and fewer than 50 coins.
        std::vector<std::vector<int>> cost, reward;
        int target;
        Step before;
        bool stuck;  // no answer can be taken: the next button shows at once
    } cases[] = {
        {"every answer beyond the coins", {{1, 50}, {1, 60}}, {{0, 0}, {0, 0}}, 0, nullptr, true},
        {"one answer affordable", {{1, 50}, {1, 5}}, {{0, 0}, {0, 0}}, 0, nullptr, false},
        {"no bank dealing and no talent", {{5, 0}, {3, 1}}, {{0, 0}, {0, 0}}, 0, nullptr, true},
        {"an unknown cost kind", {{12, 0}}, {{1, 5}}, 0, nullptr, true},
        {"a target the event does not name", {{2, 10}}, {{1, 5}}, 2, nullptr, true},
        {"a profession for a target the event does not name", {{0, 0}}, {{17, 3}}, 0, nullptr, true},
        {"an item for a full bag", {{1, 5}, {0, 0}, {0, 0}}, {{9, 251, 1}, {8, 2, 0}, {2, 0}}, 0,
         [](EventRun& r) { r.fillBag(); }, true},
        {"an item for a bag with room", {{1, 5}}, {{9, 251, 1}}, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventRun r;
        // Here the setup comes before open, unlike in the cost and reward tests, because the next
        // button is checked at once, with no frame in between.
        if (c.before) c.before(r);
        const int coins = r.mg.purse().coinNum;
        const auto hp = r.hp();
        r.open(c.cost, c.reward, c.target);
        EXPECT_EQ(r.shown(&r.next()), c.stuck);
        // A press on an answer that cannot be taken changes nothing.
        for (int j = 0; c.stuck && j < static_cast<int>(c.cost.size()); ++j) r.answer(j);
        // Coins and health are compared with the values noted before the room opened, so a price
        // paid in part, or paid for a refused reward, would show.
        if (c.stuck) {
            EXPECT_FALSE(r.taken());
            EXPECT_EQ(r.mg.purse().coinNum, coins);
            EXPECT_EQ(r.hp(), hp);
            // The room can be left.
            r.press(r.next());
            EXPECT_TRUE(r.shown(&r.map().node()));
        }
    }
}

TEST(EventRoom, AFullBagRefusesAnItemBeforeItsPriceIsPaid) {
    EventRun r;
    r.fillBag();
    r.mg.purse().coinNum = 10;
    r.open({{1, 5}, {0, 0}}, {{9, 251, 1}, {0, 0}});
    // The purse covers the price, 5 of 10 coins, so only the full bag can refuse this answer. The
    // 10 coins left afterwards show that the bag is checked before anything is paid.
    r.answer(0);
    EXPECT_FALSE(r.taken());
    EXPECT_EQ(r.lastTip(), r.f.tools.getLocalString("eventBagFull"));
    EXPECT_EQ(r.mg.purse().coinNum, 10);
    // A place sold off: the item can be taken now.
    r.mg.inventory().equipBag[3] = {-1, 0};
    r.answer(0);
    EXPECT_TRUE(r.taken());
    EXPECT_EQ(r.mg.purse().coinNum, 5);
    // Place 3 was the only empty one, so the item has to land there.
    EXPECT_EQ(r.mg.inventory().equipBag[3], (ItemPair{251, 1}));
}

TEST(EventRoom, AnAnswerThatBecomesUnaffordableLetsTheRoomBeLeft) {
    EventRun r;
    r.mg.purse().coinNum = 10;
    r.open({{1, 8}}, {{0, 0}});
    EXPECT_FALSE(r.shown(&r.next()));
    // The coins go elsewhere while the question is open (a potion that spends them all).
    r.mg.purse().changeCoin(coinChange::set, 2);
    // With 2 coins against a price of 8 the only answer is out of reach. The room notices on a
    // frame, so the button can't be expected before this one.
    r.f.frame();
    EXPECT_TRUE(r.shown(&r.next()));
}

TEST(EventRoom, OnlyOneAnswerIsTaken) {
    EventRun r;
    r.mg.purse().coinNum = 10;
    r.open({{0, 0}, {0, 0}}, {{1, 5}, {1, 7}});
    // Two presses in one frame, then one on the other answer's place.
    engine::Node* first = r.at(roomPath + "/choiceButton0");
    const engine::Vec2 centre = TestWorld::centreOf(*first);
    r.f.world.input().click(centre);
    r.f.world.input().click(centre);
    r.f.frame();
    // Calls press directly because answer would fail the test if the button can't be pressed, and
    // by now it should be hidden. One answer gives 10 + 5 = 15; taking the first twice would give
    // 20, taking both 22.
    r.press(roomPath + "/choiceButton1");
    EXPECT_EQ(r.mg.purse().coinNum, 15);
}

TEST(EventRoom, ShippedEventsShowNoKeyOrPlaceholder) {
    RunFixture f(0, nullptr, {1000, 1001, 1002});
    f.advance(3);
    // A text passes when it is not empty and has no brace and no piece of a key. This also forbids
    // the lower-case word "event" in the texts of events, answers and results, in each of the four
    // languages.
    auto clean = [](const std::string& s) {
        return !s.empty() && s.find('{') == std::string::npos && s.find('}') == std::string::npos &&
               s.find("event") == std::string::npos && s.find("heroName") == std::string::npos;
    };
    auto label = [](engine::Node& panel, const std::string& path) { return panel.find(path)->getComponent<engine::Label>()->text; };
    for (const char* language : {"sch", "tch", "en", "jp"}) {
        f.tools.language = language;
        for (const auto& [id, ev] : f.tools.eventConfig) {
            for (size_t j = 0; j < ev.cost.size(); ++j) {
                SCOPED_TRACE(std::string(language) + " event " + std::to_string(id) + " answer " + std::to_string(j));
                // An answered room shows only its result, so each answer gets a new panel. The
                // loop walks the child list while it calls destroy and so relies on the removal
                // waiting for the frame below.
                for (auto& c : f.mg.roomNode->children()) f.world.destroy(c.get());
                f.frame();
                // Every answer affordable, and a bag place for its item.
                f.mg.purse().coinNum = 999;
                f.mg.purse().talentNum = 99;
                f.mg.bankBusinessList = {{0, 10, 3}};
                for (auto& p : f.mg.inventory().equipBag) p = {-1, 0};
                engine::Node& panel = f.world.templates().instantiate(*f.tools.loadTemplate("randomRoom"), *f.mg.roomNode);
                auto& room = *panel.getComponent<randomRoom>();
                room.initRandomRoom(f.mg, id);
                EXPECT_TRUE(clean(label(panel, "sceneText"))) << label(panel, "sceneText");
                const std::string answer = label(panel, "choiceButton" + std::to_string(j) + "/text");
                EXPECT_TRUE(clean(answer)) << answer;
                // Takes the answer by a direct call instead of a click, since this test is about
                // texts. The assertion after it matters because the result label is only filled
                // for an answer that was taken.
                room.makeChoice(static_cast<int>(j));
                ASSERT_TRUE(room.answered());
                EXPECT_TRUE(clean(label(panel, "resultText"))) << label(panel, "resultText");
                // A curse the answer offered is taken, so the next one can show.
                for (int k = 0; k < 4; ++k)
                    if (engine::Node* offer = f.mg.battle().canvas->find("getEvilEnergy")) {
                        // Accepts up to four offers in turn, with a frame after each so that the
                        // pressed one can go before the next lookup.
                        offer->getComponent<engine::Button>()->onClick.invoke("test");
                        f.frame();
                    }
            }
        }
    }
}

TEST(EventRoom, AnAnswerThatKillsTheLastHeroEndsTheRun) {
    EventRun r;
    for (size_t i = 0; i < 2; ++i) {
        r.f.hero(i).bloodNow = 0;
        r.f.hero(i).fight._currentState = PlayerState::death;
    }
    r.f.hero(2).bloodNow = 10;
    r.mg.battle().haveReborned = true;  // no revive offer: the run is lost at once
    // Two heroes fell before the room opened, so the pick is forced to hero 2. Its 10 points can't
    // cover the cost of 30, and paying leaves nobody alive.
    randomRoom& room = r.open({{2, 30}, {0, 0}}, {{1, 5}, {0, 0}}, 1);
    ASSERT_EQ(room.costTargetIndex, 2);
    r.answer(0);
    r.f.advance(3);
    EXPECT_TRUE(r.f.hero(2).isDead());
    EXPECT_TRUE(r.mg.runScreen.endNode) << "the end screen";
    // The run ends while the event room is still handling its answer, so the test also wants no
    // fault counted by the world on the way to the end screen.
    EXPECT_EQ(r.f.world.faultCount(), 0);
}
