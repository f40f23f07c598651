// The bank: its rates, the three dealings pressed through the input queue, the contracts counted
// down and settled at room entries, the badge and the list panel, and the insurance on offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/back_key.h"
#include "engine/widgets.h"
#include "engine/subtree.h"
#include "rooms/bank.h"
#include "rooms/rooms_fixture.h"
#include "support/temp_store.h"

namespace {

// Plays the bank room through its buttons and checks what each dealing leaves behind in the run. A
// concluded deposit or loan becomes an entry of mg.bankBusinessList, read here as {kind, coins
// due, rooms left}, with kind 0 for a deposit and 1 for a loan. Later room entries lower the last
// number, and an entry that finds it at 0 settles the contract against the purse and removes it.
// The purse, that list and the badge over the bank button are the shared state the tests compare.
// The rates are checked first as plain values, without a run.
const std::string bankPath = "mainGame/Canvas/roomNode/BANK";
const std::string tipsPath = "mainGame/Canvas/bankBusinessTips";
using Contracts = std::vector<std::array<int, 3>>;

// Starts with the bank already open, so a test can press its buttons right away. Paths are
// resolved anew on each call, because panels are destroyed and rebuilt between rooms.
struct BankRun : RoomRun {
    // A bank entered from the map with these coins and run modifiers.
    explicit BankRun(int coins = 40, std::map<float, float> effects = {}) {
        // Modifiers and coins are put in place before the room is entered, since the panel is
        // built on entry: the amount it opens with is half of these coins.
        mg.battle().curEffect = std::move(effects);
        mg.purse().coinNum = coins;
        play(roomType::bank);
        f.advance(0.5f);
    }
    // Dereferences the lookup without a check, so it may be called only while the bank is the open
    // room.
    BANK& bank() { return *at(bankPath)->getComponent<BANK>(); }
    std::string room(const std::string& child) { return bankPath + "/" + child; }
    bool shownAt(const std::string& child) { return shown(at(room(child))); }
    // Reads the last child of the container as the newest tip. With no container or no tip yet the
    // result is an empty string, so a comparison with an expected text fails instead of crashing.
    std::string lastTip() {
        engine::Node* tips = f.tools.tipsContainer.get();
        if (!tips || tips->childCount() == 0) return "";
        engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
        return engine::getComponentInChildren<engine::Label>(*text)->text;
    }
    // Presses the slider at a share of its length (0 its left end, 1 its right end).
    void slideTo(float share) {
        // The target is computed from the slider's rectangle on screen, at mid-height, so the
        // press keeps hitting the bar if the layout moves. One click sets the value; no drag is
        // needed.
        engine::Node& s = *at(room("goldSlider"));
        const engine::ScreenRect r = engine::screenRect(s);
        f.world.input().click({r.x + share * r.w, r.y + r.h / 2});
        f.frame();
    }
    // Folds visibility and number into one string: the count while the red mark is shown, "hidden"
    // otherwise. A stale number on a hidden mark therefore can't pass for a live one.
    std::string badge() {
        engine::Node* red = at("mainGame/Canvas/bankButton/red");
        return shown(red) ? label("mainGame/Canvas/bankButton/red/text") : "hidden";
    }
    // Enters a heal room from the run (no battle): one room entry with its countdown.
    void enterRoom() {
        // Goes into the room through the fixture and not over the map, so a test can make several
        // entries in a row without looking for a linked room each time.
        f.enter(roomType::heal);
        f.frame();
    }
    // k holds the placeholders and v their replacements, position by position. Expected texts come
    // from the string table, so the tests don't depend on the wording.
    std::string text(const std::string& key, std::vector<std::string> k = {}, std::vector<std::string> v = {}) {
        return f.tools.getLocalString(key, k, v);
    }
};

}  // namespace

TEST(BankRates, PayoutsRatesAndTheShownInterest) {
    struct Case {
        const char* what;
        bankRates r;
        int amount;
        int payout, repayment, rooms;
        const char *depositRate, *loanRate;
        int depositInterest, loanInterest;
    } cases[] = {
        {"40 at the plain rates", {}, 40, 48, 48, 3, "20", "20", 8, 8},
        {"5 at 20 %: the computed 1 is shown as 1", {}, 5, 6, 6, 3, "20", "20", 1, 1},
        {"1 coin: at least one back", {}, 1, 1, 1, 3, "20", "20", 1, 1},
        {"talent 5 and difficulty 3", {0.1f, 0.125f, 0, 0, 0}, 100, 117, 132, 3, "17.5", "32.5", 17, 32},
        {"modifier 7 cuts the term to 0 rooms", {0, 0, 3, 0, 0}, 40, 48, 48, 0, "20", "20", 8, 8},
        {"modifier 9 lowers the loan", {0, 0, 0, 0, 0.05f}, 100, 120, 115, 3, "20", "15", 20, 15},
        // 6 × 1.375 = 8.25 and 6 × 1.325 = 7.95, truncated.
        {"a payout truncated", {0.3f, 0.125f, 0, 0, 0}, 6, 8, 7, 3, "37.5", "32.5", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.r.depositPayout(c.amount), c.payout);
        EXPECT_EQ(c.r.loanRepayment(c.amount), c.repayment);
        EXPECT_EQ(c.r.depositRooms(), c.rooms);
        EXPECT_EQ(bankRates::percentText(c.r.depositRate()), c.depositRate);
        EXPECT_EQ(bankRates::percentText(c.r.loanRate()), c.loanRate);
        // The shown interest is truncated too, but never below 1: 6 coins at 37.5 % give 2.25,
        // shown as 2, while 1 coin at 20 % gives 0.2, shown as 1.
        EXPECT_EQ(bankRates::shownInterest(c.r.depositRate(), c.amount), c.depositInterest);
        EXPECT_EQ(bankRates::shownInterest(c.r.loanRate(), c.amount), c.loanInterest);
    }
    // The fourth field raises the most that can be borrowed as a share of the coins held: 30 × 1.5
    // = 45. Without it the ceiling is the coins themselves.
    EXPECT_EQ((bankRates{0, 0, 0, 0.5f, 0}).loanCeiling(30), 45);
    EXPECT_EQ((bankRates{}).loanCeiling(31), 31);
}

// Follows a dealing from the opened panel to the stored contract. In the last row modifier 8 lifts
// the ceiling from 40 to 60 and modifier 9 lowers the rate from 20 % to 10 %, so the interest is
// 6, the debt 66 and the purse 40 + 60 = 100.
TEST(Bank, EachDealingPressedAndConcluded) {
    struct Case {
        const char* what;
        int dealing;
        std::map<float, float> effects;
        float slide;  // where the slider is pressed; < 0 left as it opens
        std::string amountShown, interestShown;
        Contracts contracts;
        int coinsAfter;
    } cases[] = {
        {"a deposit opens at half the coins", 0, {}, -1, "20", "4", {{0, 24, 3}}, 20},
        {"a deposit of every coin", 0, {}, 1, "40", "8", {{0, 48, 3}}, 0},
        {"modifier 7 shortens the term", 0, {{7.0f, 1.0f}}, 1, "40", "8", {{0, 48, 2}}, 0},
        {"a loan opens at half the coins", 1, {}, -1, "20", "4", {{1, 24, 3}}, 60},
        {"modifier 8 raises the ceiling, 9 lowers the interest", 1, {{8.0f, 0.5f}, {9.0f, 0.1f}}, 1, "60", "6",
         {{1, 66, 3}}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankRun r(40, c.effects);
        ASSERT_NE(r.at(bankPath), nullptr);
        EXPECT_EQ(r.label(r.room("title")), r.text("BANKTitle"));
        EXPECT_EQ(r.label(r.room("businessButton0/text")), r.text("bankBusinessName0"));
        EXPECT_EQ(r.label(r.room("businessButton1/text")), r.text("bankBusinessName1"));
        // The third button carries the name of the insurance drawn for this visit, so the expected
        // text has to be read from the panel's own draw.
        EXPECT_EQ(r.label(r.room("businessButton2/text")), r.text("blessName" + std::to_string(r.bank().insureType)));
        EXPECT_TRUE(r.shown(&r.next())) << "the bank may be left without a dealing";
        EXPECT_FALSE(r.shownAt("sceneText"));

        ASSERT_TRUE(r.press(r.room("businessButton" + std::to_string(c.dealing))));
        // The pressed button slides first; the description and the controls are checked once that
        // time has passed.
        r.f.advance(0.3f);
        EXPECT_TRUE(r.shownAt("sceneText"));
        // Taken from the run after entry, so the expected description includes the row's
        // modifiers.
        const bankRates rates = bankRates::of(r.mg);
        if (c.dealing == 0)
            EXPECT_EQ(r.label(r.room("sceneText")),
                      r.text("bankBusinessLongDes0", {"{0}", "{1}"},
                             {std::to_string(rates.depositRooms()), bankRates::percentText(rates.depositRate())}));
        else
            EXPECT_EQ(r.label(r.room("sceneText")), r.text("bankBusinessLongDes1", {"{1}"}, {bankRates::percentText(rates.loanRate())}));
        EXPECT_EQ(r.label(r.room("confirmButton/text")), r.text("bankBusinessName" + std::to_string(c.dealing)));
        for (int other = 0; other < 3; ++other)
            if (other != c.dealing) EXPECT_FALSE(r.shownAt("businessButton" + std::to_string(other))) << other;
        // A dealing opened slides to the first dealing's place.
        const float firstX = r.bank().businessButton[0]->rect().anchoredPosition.x;
        // Comparing with the first button's position also holds for dealing 0, which has no
        // distance to cover.
        EXPECT_EQ(r.bank().businessButton[static_cast<size_t>(c.dealing)]->rect().anchoredPosition.x, firstX);
        if (c.slide >= 0) r.slideTo(c.slide);
        EXPECT_EQ(r.label(r.room("goldText")), c.amountShown);
        EXPECT_EQ(r.label(r.room("interestText")), r.text("interestAll") + ":" + c.interestShown);

        ASSERT_TRUE(r.press(r.room("confirmButton")));
        r.f.advance(1.0f);
        // The coins move at once, while the contract keeps the amount with interest: a deposit of
        // 20 takes 20 now and stores 24, a loan of 20 adds 20 now and stores 24 to be repaid.
        EXPECT_EQ(r.mg.bankBusinessList, c.contracts);
        EXPECT_EQ(r.mg.purse().coinNum, c.coinsAfter);
        EXPECT_EQ(r.badge(), "1");
        for (const char* gone : {"confirmButton", "backButton", "goldSlider", "interestText"}) EXPECT_FALSE(r.shownAt(gone)) << gone;
        // Concluded: no way back to another dealing.
        for (int other = 0; other < 3; ++other)
            if (other != c.dealing) EXPECT_FALSE(r.shownAt("businessButton" + std::to_string(other))) << other;
        // The result of this press is left unchecked on purpose: whether or not the button still
        // takes it, the list must not grow to a second contract.
        r.press(r.room("businessButton" + std::to_string(c.dealing)));
        r.f.advance(0.3f);
        EXPECT_EQ(r.mg.bankBusinessList.size(), 1u);
        EXPECT_TRUE(r.shown(&r.next()));
    }
}

TEST(Bank, BackReturnsToTheThreeDealings) {
    BankRun r;
    for (int dealing : {1, 2, 0}) {
        SCOPED_TRACE(dealing);
        // Read before the press, because opening the dealing moves the button away from this
        // place.
        const engine::Vec2 home = r.bank().businessButton[static_cast<size_t>(dealing)]->rect().anchoredPosition;
        ASSERT_TRUE(r.press(r.room("businessButton" + std::to_string(dealing))));
        // A second press while it slides opens nothing more.
        r.press(r.room("businessButton" + std::to_string(dealing)));
        r.f.advance(0.3f);
        ASSERT_TRUE(r.shownAt("backButton"));
        ASSERT_TRUE(r.press(r.room("backButton")));
        // Checked before time advances: the dealing's controls vanish with the press itself, and
        // the three buttons are expected back only after the slide.
        for (const char* gone : {"sceneText", "confirmButton", "backButton", "goldSlider", "goldText", "interestText", "insureImage"})
            EXPECT_FALSE(r.shownAt(gone)) << gone;
        r.f.advance(0.3f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.shownAt("businessButton" + std::to_string(i))) << i;
        EXPECT_EQ(r.bank().businessButton[static_cast<size_t>(dealing)]->rect().anchoredPosition.x, home.x);
        // The phase must be back at choosing, or the next dealing of the loop could not be opened.
        EXPECT_EQ(r.bank().phase(), BANK::Phase::choosing);
    }
    // Opening and leaving all three dealings has no lasting effect on the run.
    EXPECT_TRUE(r.mg.bankBusinessList.empty());
    EXPECT_EQ(r.badge(), "hidden");
}

TEST(Bank, WithoutCoinsNoDealAndAnInsuranceRefused) {
    // A deposit or loan needs at least one coin, so both are turned away with a tip before their
    // panel opens. The insurance opens even with an empty purse and is refused only at the
    // purchase.
    BankRun r(0);
    for (int dealing : {0, 1}) {
        ASSERT_TRUE(r.press(r.room("businessButton" + std::to_string(dealing))));
        r.f.advance(0.3f);
        EXPECT_EQ(r.lastTip(), r.text("noBANK"));
        EXPECT_FALSE(r.shownAt("sceneText"));
    }
    ASSERT_TRUE(r.press(r.room("businessButton2")));
    r.f.advance(0.3f);
    const int offered = r.bank().insureType;
    EXPECT_EQ(r.label(r.room("sceneText")), r.text("blessDes" + std::to_string(offered)));
    EXPECT_EQ(r.label(r.room("goldText")), "10");
    EXPECT_EQ(r.label(r.room("confirmButton/text")), r.text("buy"));
    EXPECT_TRUE(r.shownAt("insureImage"));
    // A copy, so that the refused purchase can be compared with the bag as it was and the later
    // one with its size plus one.
    const auto bag = r.mg.blessings().blessBag;
    ASSERT_TRUE(r.press(r.room("confirmButton")));
    EXPECT_EQ(r.lastTip(), r.text("noCoin"));
    EXPECT_EQ(r.mg.blessings().blessBag, bag);
    EXPECT_TRUE(r.shownAt("confirmButton")) << "refused: nothing else happens";

    // With the price in hand the insurance is bought, once.
    r.mg.purse().coinNum = 25;
    // The refusal left the panel open, so the same button is pressed again without choosing the
    // insurance anew. The price of 10 leaves 15 of the 25 coins.
    ASSERT_TRUE(r.press(r.room("confirmButton")));
    EXPECT_EQ(r.mg.purse().coinNum, 15);
    ASSERT_EQ(r.mg.blessings().blessBag.size(), bag.size() + 1);
    EXPECT_EQ(r.mg.blessings().blessBag.back(), offered);
    EXPECT_FALSE(r.shownAt("confirmButton"));
    EXPECT_FALSE(r.shownAt("backButton"));
}

TEST(Bank, TheInsuranceIsDrawnAmongTheIdsTheBagLacks) {
    struct Case {
        const char* what;
        std::vector<int> list, bag;
        std::vector<int> offered;  // the ids the bag lacks (or may hold again), in list order
    } cases[] = {
        {"every id held: none offered", {9003, 9004}, {9003, 9004}, {}},
        {"only the one not held", {9003, 9004}, {9003}, {9004}},
        {"9001 and 9002 may be held again", {9001, 9002, 9003}, {9001, 9002, 9003}, {9001, 9002}},
        {"nothing held: any of them", {9001, 9003, 9004}, {}, {9001, 9003, 9004}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The draw needs only the run, not an open bank, so each row gets a bare fixture with its
        // own list and bag.
        RunFixture f;
        f.tools.constConfig.at(0).insureList = c.list;
        f.mg.blessings().blessBag = c.bag;
        for (int i = 0; i < 20; ++i) {
            // The generator is copied before the draw; replaying the draw on the copy tells which
            // id must come out, without fixing a seed in the test.
            engine::Random before = f.mg.battle().randomBase;
            const int id = BANK::drawInsurance(f.mg);
            if (c.offered.empty()) {
                // Nothing can be offered, so -1 stands for no insurance.
                EXPECT_EQ(id, -1);
                continue;
            }
            // One draw of the run's generator among them, whatever the bag holds.
            const int k = before.Next(0, static_cast<int>(c.offered.size()));
            EXPECT_EQ(id, c.offered[static_cast<size_t>(k)]);
            // Equal next values show that the draw used the generator exactly once. An additional
            // draw would shift the random results that follow in the run. Both sides advance here,
            // which is harmless because the copy is renewed in each round.
            EXPECT_EQ(before.Next(0, 1000), f.mg.battle().randomBase.Next(0, 1000));
        }
    }
    // With none to offer the insurance button is not shown; deposit and loan still are.
    BankRun r(40);
    // The bank opened by the constructor has already made its draw, so after the list and bag are
    // changed a new panel must be built to see the effect.
    r.f.tools.constConfig.at(0).insureList = {9003};
    r.mg.blessings().blessBag = {9003};
    r.f.world.destroy(r.at(bankPath));
    // The frame lets the destroyed panel leave the tree; the new one has the same path, and the
    // lookups below must find that one.
    r.f.frame();
    engine::Node& panel = r.f.world.templates().instantiate(*r.f.tools.loadTemplate("BANK"), *r.mg.roomNode);
    panel.getComponent<BANK>()->initBANK(r.mg, false);
    r.f.frame();
    EXPECT_FALSE(r.shownAt("businessButton2"));
    EXPECT_TRUE(r.shownAt("businessButton0"));
    EXPECT_TRUE(r.shownAt("businessButton1"));
}

// A contract that reaches 0 stays listed for one more entry. The loan starts with 3 rooms: the
// entries show 2, 1 and then the text for 0, and the fourth settles it, 60 - 24 = 36 coins. With
// modifier 7 at 3 the term starts at 0, so the first entry pays the deposit, 20 + 24 = 44.
TEST(Bank, ContractsCountDownAndSettleAtRoomEntries) {
    struct Case {
        const char* what;
        int dealing;
        std::map<float, float> effects;
        std::vector<std::string> shown;  // the list panel's description after each entry until settled
        int coinsAfter;                  // once settled
    } cases[] = {
        // Borrowed 20 of 40 (60 held), 24 taken back at the fourth entry: coins may go below 0.
        {"a loan settles at the fourth room after it", 1, {}, {"2", "1", "ben"}, 60 - 24},
        {"modifier 7 at 3: a deposit due at the next entry", 0, {{7.0f, 3.0f}}, {}, 20 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankRun r(40, c.effects);
        ASSERT_TRUE(r.press(r.room("businessButton" + std::to_string(c.dealing))));
        r.f.advance(0.3f);
        ASSERT_TRUE(r.press(r.room("confirmButton")));
        // Copied before any entry: the list's own element counts down and is finally removed,
        // while the amount due and the kind stay as concluded.
        const auto contract = r.mg.bankBusinessList.at(0);
        const std::string kind = std::to_string(contract[0]);
        // The list panel names the contract as concluded.
        ASSERT_TRUE(r.press("mainGame/Canvas/bankButton"));
        EXPECT_TRUE(r.shown(r.at(tipsPath)));
        const std::string des = tipsPath + "/tips/layout/bankBusiness/des";
        EXPECT_EQ(r.label(tipsPath + "/tips/layout/bankBusiness/title"), r.text("bankBusinessName" + kind));
        EXPECT_EQ(r.label(des), contract[2] == 0 ? r.text("ben")
                                                  : r.text("bankBusinessDes" + kind, {"{0}", "{1}"},
                                                           {std::to_string(contract[1]), std::to_string(contract[2])}));
        ASSERT_TRUE(r.press(tipsPath + "/close"));
        EXPECT_FALSE(r.shown(r.at(tipsPath)));
        // For a contract that starts at 0 this list is empty, and the loop is skipped.
        for (const std::string& left : c.shown) {
            r.enterRoom();
            ASSERT_EQ(r.mg.bankBusinessList.size(), 1u);
            EXPECT_EQ(r.badge(), "1");
            r.press("mainGame/Canvas/bankButton");
            r.f.frame();
            EXPECT_EQ(r.label(des), left == "ben" ? r.text("ben")
                                                  : r.text("bankBusinessDes" + kind, {"{0}", "{1}"}, {std::to_string(contract[1]), left}));
            r.press(tipsPath + "/close");
        }
        // The contract is at 0 by now, so this is the entry that settles it.
        r.enterRoom();
        EXPECT_TRUE(r.mg.bankBusinessList.empty());
        EXPECT_EQ(r.mg.purse().coinNum, c.coinsAfter);
        EXPECT_EQ(r.badge(), "hidden");
        // An empty list shows the tip, not the panel.
        ASSERT_TRUE(r.press("mainGame/Canvas/bankButton"));
        EXPECT_EQ(r.lastTip(), r.text("noBankBusiness"));
        EXPECT_FALSE(r.shown(r.at(tipsPath)));
    }
}

TEST(Bank, ALoanRepaidBelowZeroRefusesPurchasesUntilCoinsComeBack) {
    BankRun r(10);
    ASSERT_TRUE(r.press(r.room("businessButton1")));
    r.f.advance(0.3f);
    r.slideTo(1);
    ASSERT_TRUE(r.press(r.room("confirmButton")));
    // The right end borrows all 10 coins' worth, and 10 × 1.2 = 12 is owed after 3 rooms.
    ASSERT_EQ(r.mg.bankBusinessList, (Contracts{{1, 12, 3}}));
    r.mg.purse().coinNum = 5;  // spent meanwhile
    // Three entries bring the count to 0 and the fourth takes the 12 coins: 5 - 12 = -7. Settling
    // doesn't stop at an empty purse.
    for (int i = 0; i < 4; ++i) r.enterRoom();
    EXPECT_EQ(r.mg.purse().coinNum, -7);
    // The call returns the coins really spent: 0 while the purse is negative, 1 once the gain of 8
    // has brought it from -7 to 1.
    EXPECT_EQ(r.mg.purse().changeCoin(coinChange::spend, 1), 0);
    r.mg.purse().changeCoin(coinChange::gain, 8);
    EXPECT_EQ(r.mg.purse().changeCoin(coinChange::spend, 1), 1);
}

TEST(Bank, DebtReliefCancelsALoanAndTheBadgeFollows) {
    BankRun r(40);
    r.mg.bankBusinessList = {{1, 30, 2}, {0, 20, 1}, {1, 12, 3}};
    // Assigning the list directly doesn't touch the badge, so it is renewed by hand here. After
    // the relief below it must follow without such a call.
    r.mg.renewBankBadge();
    EXPECT_EQ(r.badge(), "3");
    r.mg.blessings().getABless(9002, false);
    r.mg.purse().changeCoin(coinChange::takeToZero, 100);
    ASSERT_EQ(r.mg.bankBusinessList.size(), 2u);
    // The kinds are added up because the test leaves open which of the two loans is cancelled: one
    // loan (1) and the deposit (0) give 1.
    EXPECT_EQ(r.mg.bankBusinessList[0][0] + r.mg.bankBusinessList[1][0], 1) << "one loan and the deposit stay";
    EXPECT_EQ(r.badge(), "2");
    EXPECT_EQ(r.mg.purse().coinNum, 15);
}

TEST(Bank, AResumedRunKeepsItsContractsAndReplaysTheRoom) {
    // Leaves a run inside its second room and resumes it. The contract must have been counted down
    // exactly once for that room, and whatever was done inside it must be undone.
    RoomRun r;
    r.play(roomType::heal);
    // The second room of the chapter, a bank, entered with a contract from the first.
    r.mg.bankBusinessList = {{1, 36, 1}};
    r.mg.purse().coinNum = 40;
    roomNode* second = nullptr;
    for (int j = 0; j < r.map().maxCount && !second; ++j)
        if (roomNode* n = r.map().slot(1, j); n && n->isUsed && n->enterRoomButton->interactable) second = n;
    ASSERT_NE(second, nullptr);
    second->resetType(roomType::bank);
    // resetType changes the room on screen; the map's stored type has to match, or the resumed run
    // would rebuild a different room.
    r.map().mapSet[1][static_cast<size_t>(second->roomIndex)][0] = roomType::bank;  // as the map stores it
    r.press(r.next());
    r.press(second->node());
    r.f.advance(4);
    // The entry lowered the count from 1 to 0. The 36 coins are not yet due, which is why the
    // purse still holds 40.
    const Contracts after = {{1, 36, 0}};
    ASSERT_EQ(r.mg.bankBusinessList, after);
    const int insurance = r.at(bankPath)->getComponent<BANK>()->insureType;
    // A dealing made in the room is lost with it when the run is left.
    ASSERT_TRUE(r.press(bankPath + "/businessButton0"));
    ASSERT_TRUE(r.press(bankPath + "/confirmButton"));
    ASSERT_EQ(r.mg.bankBusinessList.size(), 2u);

    // Written when the run started, which the fixture did before it had a store.
    r.store().save("hardChoose", 0);
    // Removes the whole run with its controller, so from here on the checks use the new controller
    // and lookups in the world.
    r.f.world.destroy(r.mg.battle().canvas->parent());
    r.f.frame();
    mainGame& again = r.f.runController();
    again.initGame(nullptr, {}, 0, true);
    r.f.advance(4);
    // A second countdown on resuming would have settled the loan and emptied the list. The deposit
    // made before leaving is gone, and its coins are back in the purse.
    EXPECT_EQ(again.bankBusinessList, after);
    EXPECT_EQ(again.purse().coinNum, 40);
    engine::Node* red = r.f.world.find("mainGame/Canvas/bankButton/red");
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(red->activeInHierarchy());
    engine::Node* room = r.f.world.find(bankPath);
    ASSERT_NE(room, nullptr);
    // The same insurance is on offer again, so leaving and resuming doesn't give a new draw.
    EXPECT_EQ(room->getComponent<BANK>()->insureType, insurance);
}

TEST(Bank, TheListPanelClosesWithAClickAnywhereOrEsc) {
    BankRun r(40);
    // The panel opens only with at least one contract; with an empty list the button would just
    // show a tip.
    r.mg.bankBusinessList = {{0, 24, 2}};
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "a click beside the list");
        ASSERT_TRUE(r.press("mainGame/Canvas/bankButton"));
        ASSERT_TRUE(r.shown(r.at(tipsPath)));
        if (esc) {
            // The return value tells that the key was used up by a panel. It must close the list
            // alone and not the bank beneath it.
            ASSERT_TRUE(backOnEsc(r.f.world));
            r.f.frame();
        } else {
            r.f.world.input().click({1000, 200});
            r.f.frame();
        }
        EXPECT_FALSE(r.shown(r.at(tipsPath)));
        EXPECT_TRUE(r.at(bankPath)) << "the bank stays open under it";
    }
}

// Half of one coin truncates to none; the amount starts at one coin, so a deposit never pays back
// a coin for nothing and a loan never costs one.
TEST(Bank, WithOneCoinTheAmountIsThatCoin) {
    for (int dealing : {0, 1}) {
        SCOPED_TRACE(dealing);
        BankRun r(1);
        ASSERT_TRUE(r.press(r.room("businessButton" + std::to_string(dealing))));
        r.f.advance(0.3f);
        // Even the left end of the slider stays at one coin, so the amount can't be brought down
        // to 0.
        r.slideTo(0);
        EXPECT_EQ(r.label(r.room("goldText")), "1");
        ASSERT_TRUE(r.press(r.room("confirmButton")));
        // 1 × 1.2 = 1.2 is truncated to 1, for the payout as for the repayment.
        EXPECT_EQ(r.mg.bankBusinessList, (Contracts{{dealing, 1, 3}}));
        EXPECT_EQ(r.mg.purse().coinNum, dealing == 0 ? 0 : 2);
    }
}
