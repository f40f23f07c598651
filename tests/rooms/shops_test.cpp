// The equipment and potion shops, pressed through the input queue: prices, the full bag, refreshes
// and free refreshes, the level raise, the tutorial shelves, the gift and the blessing of a free
// first place, the potion shelf that offers nothing held, the refill and its choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/log.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "map/map_fixture.h"
#include "rooms/rooms_fixture.h"
#include "map/road_map.h"
#include "rooms/auto_chess.h"
#include "rooms/potion_store.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "support/test_world.h"
#include "ui/item_views.h"

namespace {

// Talent skill `type` worth `value` on the first hero (its level-0 value).
auto talent(int type, float value) {
    // Captures by value, because the function outlives this call: Shop hands it to RunFixture as
    // its `tables` argument. It replaces the hero's whole effect list, so the named skill is the
    // sole one in force. The value is written twice, so both value columns agree.
    return [type, value](RunFixture& f) { f.tools.heroConfig.at(RunFixture::plainHero).effect = {{static_cast<float>(type), value, value}}; };
}

// A run with a shop panel put straight into the room node, without the map or a battle. `mg`
// refers into `f`, so `f` has to stay declared first: members are initialized in that order.
struct Shop {
    RunFixture f;
    mainGame& mg;
    // `hard` and `tables` go straight to RunFixture, so table changes made there are in place
    // before the run's first frame here.
    explicit Shop(int hard = 0, const std::function<void(RunFixture&)>& tables = nullptr) : f(hard, tables), mg(f.mg) {
        // The starting curses of a high difficulty are offered first, over everything: taken.
        for (int k = 0; k < 10; ++k) {
            // The frame comes first so that an offer due now is on the canvas before it is looked
            // for. The loop ends at the first frame without one, and the bound of ten keeps an
            // offer that will not close from hanging the test.
            f.frame();
            engine::Node* offer = mg.battle().canvas->find("getEvilEnergy");
            if (!offer || !offer->activeInHierarchy()) break;
            f.world.input().click(TestWorld::centreOf(*offer));
        }
        // If all ten passes were used, the last click is still in the queue; this frame handles
        // it.
        f.frame();
        // Set after the offers are dealt with, so the tests count from exactly 100 whatever came
        // before.
        mg.purse().coinNum = 100;
    }

    // The resource's root node must carry a T, since the component is dereferenced unchecked. The
    // reference is good until the node is destroyed, so tests that reopen a shop take a new one.
    template <class T>
    T& place(const char* resource) {
        engine::Node& n = f.world.templates().instantiate(*f.tools.loadTemplate(resource), *mg.roomNode);
        mg.roomEventNode = &n;
        return *n.getComponent<T>();
    }
    // Shelf and prices are made here, so a test sets difficulty steps, blessings and run modifiers
    // before this call; coins and the bag may still change afterwards.
    autoChess& chess() {
        autoChess& a = place<autoChess>("autoChess");
        a.initAutoChess(mg, false);
        return a;
    }
    // As with chess(), the potion pool, the held potions and run modifier 10 have to be set before
    // this call, because it fills the shelf and prices it.
    potionStore& store() {
        potionStore& s = place<potionStore>("potionStore");
        s.initPotionStore(mg, 0);
        return s;
    }
    // A press through the input queue at the centre of the node, then one frame.
    void press(engine::Node* n) {
        // A failed ASSERT returns from this helper alone, and the test goes on after the call. A
        // path that find() cannot resolve ends up here as null.
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(n->activeInHierarchy()) << n->name << " is hidden";
        f.world.input().click(TestWorld::centreOf(*n));
        f.frame();
    }
    void press(roomPanel& p, const char* path) { press(p.node().find(path)); }
    std::string text(roomPanel& p, const char* path) {
        engine::Node* n = p.node().find(path);
        return n ? n->getComponent<engine::Label>()->text : "<none>";
    }
    // Hidden parents count as hidden too. False also comes back for a path that does not exist, so
    // a check for "not shown" depends on the path being spelled right.
    bool shown(roomPanel& p, const char* path) {
        engine::Node* n = p.node().find(path);
        return n && n->activeInHierarchy();
    }
    // Counts each place's own flag, not whether its parents are active.
    int placesShown(autoChess& a) {
        return static_cast<int>(std::count_if(a.equipIcon.begin(), a.equipIcon.end(),
                                              [](auto& w) { return w->activeSelf(); }));
    }
    // The bag has six places and the call gives the number still free: after one purchase it
    // returns 5, and the count is 1.
    int bagCount() const { return 6 - mg.inventory().checkEquipBagPosition(); }
    // The run's item tooltip, which both shops show for the chosen place.
    bool tooltipShown() {
        engine::Node* n = mg.battle().canvas->find("blessTips");
        return n && n->activeInHierarchy();
    }
    // Nothing is checked on the way, so the tooltip must have been created and the path must lead
    // to a Label. Call it once tooltipShown() has held.
    std::string tipText(const char* path) { return mg.battle().canvas->find("blessTips")->find(path)->getComponent<engine::Label>()->text; }
};

// placePath(1) gives "shelf/place1" and placePath(1, "price") gives "shelf/place1/price". An empty
// child adds no slash; a null one is not allowed.
std::string placePath(int i, const char* child = "") {
    return "shelf/place" + std::to_string(i) + (*child ? std::string("/") + child : "");
}

// ---------------------------------------------------------------- the equipment shop

TEST(EquipmentShop, EveryShelfNameBreaksOnlyBetweenWords) {
    // The pixel font draws a Latin letter 8 px wide at the shelf's size: each place's name label
    // holds the longest word of every short name, so no "Traveller's" splits into two lines.
    Shop s;
    autoChess& a = s.chess();
    s.f.tools.language = "en";  // the Chinese names break between any two characters
    // Goes through eight places though a level 1 shop shows three, so labels that appear only
    // after a raise are measured as well.
    for (int i = 0; i < 8; ++i) {
        engine::Node* label = a.node().find(placePath(i, "name"));
        ASSERT_NE(label, nullptr) << i;
        const float width = label->rectSize().x;
        for (const auto& [id, e] : s.f.tools.equipConfig) {
            const std::string name = s.f.tools.getLocalString("equipNameShort" + std::to_string(id));
            size_t longest = 0, run = 0;
            // `run` is the length of the current word and falls back to 0 at a space. For "Old
            // Traveller's" it climbs to 3, resets, then climbs to 11, so the label must be at
            // least 88 px wide.
            for (char c : name) run = c == ' ' ? 0 : run + 1, longest = std::max(longest, run);
            EXPECT_LE(8.0f * static_cast<float>(longest), width) << "place " << i << ": " << name;
        }
    }
}

TEST(EquipmentShop, ShelfPriceUnderModifier15AndTalent3) {
    // `hard15` is a surcharge and `talent3` a discount, both as fractions. The extra coin for an
    // unchanged price belongs to the surcharge: 3 without one stays 3. For 10 with a discount of
    // 0.25, 7.5 truncates to 7; for 7 with a full discount, 0 is lifted to 1.
    struct Case {
        int price;
        float hard15, talent3;
        int want;
    } cases[] = {
        {3, 0, 0, 3},      {3, 0.2f, 0, 4},  // 3.6 truncates to the price itself, so one more
        {10, 0.5f, 0, 15}, {7, 0, 1.0f, 1},  // every price is at least 1
        {10, 0, 0.25f, 7}, {3, 0.2f, 0.5f, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoChess::shelfPrice(c.price, c.hard15, c.talent3), c.want)
            << c.price << " " << c.hard15 << " " << c.talent3;

    // The shelf shows what the rule gives for each item's price, and charges what it shows.
    Shop s(15, talent(3, 0.5f));
    // Has to come before chess(), which prices the shelf.
    s.f.hardStep(15) = 0.2f;
    autoChess& a = s.chess();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.text(a, placePath(i, "price").c_str()),
                  std::to_string(autoChess::shelfPrice(s.f.tools.equipConfig[a.equipID[static_cast<size_t>(i)]].price,
                                                       0.2f, 0.5f)));
    // Item and price are noted before the purchase, so the checks below do not depend on what the
    // place holds once it is sold.
    const int id = a.equipID[1];
    const int price = std::stoi(s.text(a, placePath(1, "price").c_str()));
    // Buying takes two presses: the first selects the place, the second pays for it.
    s.press(a, placePath(1).c_str());
    s.press(a, "purchaseButton");
    EXPECT_EQ(s.mg.purse().coinNum, 100 - price);
    // A bag entry is the item id with its level; a bought item arrives at level 0 in the first
    // empty place.
    EXPECT_EQ(s.mg.inventory().equipBag[0], (ItemPair{id, 0}));
    EXPECT_FALSE(s.shown(a, placePath(1).c_str()));
    EXPECT_FALSE(s.shown(a, "purchaseButton"));
}

TEST(EquipmentShop, AFullBagBuysNothingAndSaysNothing) {
    Shop s;
    autoChess& a = s.chess();
    // Six equal items given this way do not merge but take six places, which the assertion below
    // confirms before the test relies on a full bag.
    for (int j = 0; j < 6; ++j) s.mg.inventory().getAEquip(a.equipID[0], 0);
    ASSERT_EQ(s.bagCount(), 6);
    s.press(a, placePath(0).c_str());
    // A full bag does not stop a place from being selected; the refusal comes at the purchase
    // button.
    EXPECT_TRUE(s.shown(a, placePath(0, "choose").c_str()));
    s.press(a, "purchaseButton");
    EXPECT_EQ(s.mg.purse().coinNum, 100);
    EXPECT_TRUE(s.shown(a, placePath(0).c_str()));
    // A place freed: the same button buys now.
    s.mg.inventory().equipBag[5] = {-1, 0};
    // The place is not pressed again: the selection has to outlast the refused purchase.
    s.press(a, "purchaseButton");
    EXPECT_LT(s.mg.purse().coinNum, 100);
    EXPECT_FALSE(s.shown(a, placePath(0).c_str()));
}

TEST(EquipmentShop, RefreshCostsAndFreeRefreshes) {
    // In the first row two refreshes are free, so coins stay at 100 twice and the third costs 1,
    // leaving 99. In the second the cost is 1 + 2 = 3, giving 97 and then 94. In the third the
    // purchase comes first and uses up the free refreshes, so both refreshes cost 1.
    struct Case {
        float free;   // run modifier 11
        float hard4;  // difficulty modifier 4, at step 4
        bool buyFirst;
        std::vector<int> coinsAfterEachRefresh;
        std::vector<std::string> labelAfterEach;
    } cases[] = {
        {2, 0, false, {100, 100, 99}, {"0", "1", "1"}},
        {0, 2, false, {97, 94}, {"3", "3"}},
        {2, 0, true, {-1, -2}, {"1", "1"}},  // relative to the coins after the purchase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.free << " " << c.hard4 << " " << c.buyFirst);
        Shop s(c.hard4 > 0 ? 4 : 0);
        s.f.hardStep(4) = c.hard4;
        s.mg.battle().curEffect[11.0f] = c.free;
        autoChess& a = s.chess();
        // The label shows what the next refresh will cost: 0 while a free one is left, otherwise 1
        // plus the truncated modifier.
        EXPECT_EQ(s.text(a, "refreshButton/num"), c.free > 0 ? "0" : std::to_string(1 + static_cast<int>(c.hard4)));
        // Stays 0 when nothing is bought first, which makes the table's coins absolute; after a
        // purchase they are offsets from what is left.
        int base = 0;
        if (c.buyFirst) {
            s.press(a, placePath(0).c_str());
            s.press(a, "purchaseButton");
            // One purchase drops both free refreshes at once, not one of them.
            EXPECT_EQ(a.freeRefresh, 0);
            EXPECT_EQ(s.text(a, "refreshButton/num"), "1");
            base = s.mg.purse().coinNum;
        }
        for (size_t k = 0; k < c.coinsAfterEachRefresh.size(); ++k) {
            s.press(a, "refreshButton");
            EXPECT_EQ(s.mg.purse().coinNum, base + c.coinsAfterEachRefresh[k]) << "refresh " << k;
            EXPECT_EQ(s.text(a, "refreshButton/num"), c.labelAfterEach[k]) << "refresh " << k;
        }
    }
    // A refused refresh keeps the shelf.
    Shop s;
    autoChess& a = s.chess();
    s.mg.purse().coinNum = 0;
    // A copy, not a reference, so a shelf that did change would show in the comparison.
    const auto before = a.equipID;
    s.press(a, "refreshButton");
    EXPECT_EQ(a.equipID, before);
    EXPECT_EQ(s.mg.purse().coinNum, 0);
}

TEST(EquipmentShop, TheLevelRaiseStaysWithTheRunAndEndsAtTheTop) {
    // Copied out, because the Shop it is read from is a temporary that is gone at the end of this
    // statement.
    const std::vector<int> shelfNum = Shop().f.tools.constConfig[0].shelfNum;
    // Pins the table that the literal place counts below, 3 and 6, rely on.
    ASSERT_EQ(shelfNum, (std::vector<int>{3, 4, 4, 5, 6}));
    {
        Shop s;
        autoChess& a = s.chess();
        EXPECT_EQ(s.text(a, "level"), "LV.1");
        EXPECT_EQ(s.placesShown(a), 3);
        // upgradeShopCost {0, 4, 6, 8, 10}: the price of leaving each level.
        const int prices[] = {4, 6, 8, 10};
        int coins = 100;
        // `level` is the level being left. Coins go 100, 96, 90, 82, 72. The shelf table counts
        // from 0, so after the raise to level + 1 its entry is shelfNum[level]: leaving level 1
        // gives shelfNum[1] = 4 places.
        for (int level = 1; level <= 4; ++level) {
            EXPECT_EQ(s.text(a, "upgradeButton/num"), std::to_string(prices[level - 1]));
            s.press(a, "upgradeButton");
            coins -= prices[level - 1];
            EXPECT_EQ(s.mg.purse().coinNum, coins);
            // The level is kept in the run's inventory, not in the panel, which is why it can
            // outlive the shop.
            EXPECT_EQ(s.mg.inventory().equipShopLevel, level + 1);
            EXPECT_EQ(s.text(a, "level"), "LV." + std::to_string(level + 1));
            EXPECT_EQ(s.placesShown(a), shelfNum[static_cast<size_t>(level)]);
        }
        EXPECT_FALSE(s.shown(a, "upgradeButton"));
        // The next shop of the run opens at the top level, without the raise.
        s.f.world.destroy(&a.node());
        // Lets the destroyed panel go before the next one is placed; `a` must not be used from
        // here on.
        s.f.frame();
        autoChess& again = s.chess();
        EXPECT_EQ(s.text(again, "level"), "LV.5");
        EXPECT_FALSE(s.shown(again, "upgradeButton"));
        EXPECT_EQ(s.placesShown(again), 6);
    }
    {
        // Difficulty modifier 5 adds to the price, truncated; a refused raise changes nothing.
        Shop s(5);
        s.f.hardStep(5) = 1.5f;
        autoChess& a = s.chess();
        // 4 + 1.5 = 5.5, truncated to 5.
        EXPECT_EQ(s.text(a, "upgradeButton/num"), "5");
        // Four coins would cover the unmodified price of 4 but not 5, so the refusal shows that
        // the modified price is the one tested.
        s.mg.purse().coinNum = 4;
        const auto before = a.equipID;
        s.press(a, "upgradeButton");
        EXPECT_EQ(s.mg.inventory().equipShopLevel, 1);
        EXPECT_EQ(a.equipID, before);
        EXPECT_EQ(s.mg.purse().coinNum, 4);
    }
}

TEST(EquipmentShop, Blessing105MakesTheFirstPlaceOfAVisitFree) {
    Shop s;
    // Given before the shop opens, since the first shelf is priced as it is built.
    s.f.bless(blessType::freeFirstItem, {1});
    autoChess& a = s.chess();
    EXPECT_EQ(s.text(a, placePath(0, "price").c_str()), "0");
    s.press(a, "refreshButton");
    // Ordinary prices are at least 1, so "0" can come only from the blessing, and a restocked
    // shelf no longer has it.
    EXPECT_NE(s.text(a, placePath(0, "price").c_str()), "0");
    // The next visit's first shelf is free again, and the free place is bought for nothing.
    s.f.world.destroy(&a.node());
    s.f.frame();
    autoChess& again = s.chess();
    // Read here and not assumed to be 100, because the refresh above was paid for.
    const int coins = s.mg.purse().coinNum;
    s.press(again, placePath(0).c_str());
    s.press(again, "purchaseButton");
    EXPECT_EQ(s.mg.purse().coinNum, coins);
    EXPECT_EQ(s.bagCount(), 1);
}

TEST(EquipmentShop, TheTutorialShelves) {
    // Declared before the Shop so that it is destroyed after it; the tools hold a plain pointer to
    // its store, which the last line of the test clears.
    TempStore disk;
    Shop s;
    s.f.tools.store = &*disk.store;
    // The saved step has to be there before the shop opens, because it decides which shelf is laid
    // out.
    disk.store->save("guideStep", 0);
    s.mg.battle().curEffect[11.0f] = 1;
    autoChess& a = s.chess();
    EXPECT_EQ(std::vector<int>(a.equipID.begin(), a.equipID.begin() + 3), (std::vector<int>{100, 110, 110}));
    s.press(a, "refreshButton");
    EXPECT_EQ(a.equipID[0], 100);
    s.f.tools.store = nullptr;
}

TEST(EquipmentShop, Talent25GivesOnePlaceFree) {
    // The talent's value is a chance in percent; 0 and 100 take the luck out of the test.
    for (float chance : {0.0f, 100.0f}) {
        SCOPED_TRACE(chance);
        Shop s(0, talent(25, chance));
        s.mg.battle().curEffect[11.0f] = 1;
        autoChess& a = s.chess();
        // The gift moves an item from the shelf to the bag as the shop opens, so one count rises
        // as the other falls: 1 in the bag and 2 places shown, with no coins spent.
        const int gifts = chance > 0 ? 1 : 0;
        EXPECT_EQ(s.bagCount(), gifts);
        EXPECT_EQ(s.placesShown(a), 3 - gifts);
        EXPECT_EQ(s.mg.purse().coinNum, 100);
    }
}

TEST(EquipmentShop, MergeMarkersFollowTheBag) {
    Shop s;
    autoChess& a = s.chess();
    const int e = a.equipID[0];
    EXPECT_FALSE(s.shown(a, placePath(0, "equipIcon/up").c_str()));
    // No frame is run after this: the markers on the shelf and in the bag change within the call
    // itself.
    s.mg.inventory().getAEquip(e, 0);
    EXPECT_TRUE(s.shown(a, placePath(0, "equipIcon/up").c_str()));
    EXPECT_TRUE(itemViewsOf(s.mg)->equipBagNode[0]->find("up")->activeSelf());
    // An item at level 2 takes no merge.
    s.mg.inventory().equipBag[0] = {e, 2};
    // The entry above was written straight into the bag, so the views have to be told to catch up.
    s.mg.inventory().renewEquip(-1, 0);
    EXPECT_FALSE(s.shown(a, placePath(0, "equipIcon/up").c_str()));
}

TEST(EquipmentShop, TheChosenPlaceShowsItsItemsTooltip) {
    Shop s;
    autoChess& a = s.chess();
    s.press(a, placePath(1).c_str());
    ASSERT_TRUE(s.tooltipShown());
    EXPECT_EQ(s.tipText("name"), s.f.tools.getLocalString("equipName" + std::to_string(a.equipID[1])));
    s.press(a, placePath(0).c_str());
    // Choosing another place swaps the tooltip's contents; it need not be closed first.
    EXPECT_EQ(s.tipText("name"), s.f.tools.getLocalString("equipName" + std::to_string(a.equipID[0])));
    // The panel's back, clear of the shelf that stands over its centre.
    s.f.world.input().click(TestWorld::centreOf(*a.node().find("back")) + engine::Vec2{-380, -190});
    s.f.frame();
    EXPECT_FALSE(s.tooltipShown());
    s.press(a, placePath(2).c_str());
    s.press(a, "purchaseButton");
    EXPECT_FALSE(s.tooltipShown());
    // Leaving the shop with a tooltip open takes it away.
    s.press(a, placePath(0).c_str());
    s.f.world.destroy(&a.node());
    s.f.frame();
    EXPECT_FALSE(s.tooltipShown());
}

// A free-shopping potion drunk in either shop: every price shows 0 and the purchase is free. The
// shop's own potions may be drunk only while a shop is open.
TEST(Shops, FreeShoppingWhileAShopIsOpen) {
    for (int type : {roomType::equipmentShop, roomType::potionShop}) {
        SCOPED_TRACE(type);
        Shop s;
        // An id added by the test itself, so the case does not hang on which potions the tables
        // contain.
        const int freePotion = 9951;
        potionMeta p;
        p.id = freePotion;
        p.icon = "potion1";
        p.useType = potionUse::inShop;
        p.effect = {{0, 0}};
        // `p` is moved from here and must not be read afterwards.
        s.f.tools.potionConfig.insert(freePotion, std::move(p));
        s.mg.potions().magicBag = {{freePotion, 100}, {-1, 0}, {-1, 0}};
        // The bag was filled directly, so the marks for potions that cannot be drunk now are
        // brought up to date by hand.
        s.mg.itemView().checkMagicUse();
        EXPECT_TRUE(itemViewsOf(s.mg)->magicIcon[0]->find("cantUse")->activeSelf());
        // The cast gives both arms the common type roomPanel&. Only the chosen arm runs, so a
        // single shop is opened.
        roomPanel& panel = type == roomType::equipmentShop ? static_cast<roomPanel&>(s.chess()) : s.store();
        EXPECT_EQ(s.mg.potions().openShopRoom, type);
        // The open shop listens for free shopping (and the equipment shop for changed places).
        EXPECT_EQ(s.mg.potions().freeShopping.size(), 1);
        EXPECT_EQ(s.mg.inventory().shopUpEffect.size(), type == roomType::equipmentShop ? 1 : 0);
        EXPECT_FALSE(itemViewsOf(s.mg)->magicIcon[0]->find("cantUse")->activeSelf());
        // Counted on both sides of the drink, so a fault raised while the shop reacts fails the
        // test even if drinkPotion returns true.
        const int faults = s.f.world.faultCount();
        ASSERT_TRUE(s.mg.potions().drinkPotion(0));
        EXPECT_EQ(s.f.world.faultCount(), faults);
        // The potion shop's place0 is left out because it is free anyway and would prove nothing.
        const std::vector<std::string> prices =
            type == roomType::equipmentShop ? std::vector<std::string>{placePath(0, "price"), placePath(1, "price"), placePath(2, "price")}
                                            : std::vector<std::string>{"shelf/place1/price", "shelf/refill/price"};
        for (const std::string& price : prices) EXPECT_EQ(s.text(panel, price.c_str()), "0") << price;
        const char* place = "shelf/place1";  // charged in both shops
        s.press(panel, place);
        s.press(panel, "purchaseButton");
        EXPECT_FALSE(s.shown(panel, place));
        EXPECT_EQ(s.mg.purse().coinNum, 100);
        s.f.world.destroy(&panel.node());
        // Once the panel is gone the shop's listener must be too, and openShopRoom returns to -1,
        // its value when no shop is open.
        s.f.frame();
        EXPECT_EQ(s.mg.potions().openShopRoom, -1);
        EXPECT_TRUE(s.mg.potions().freeShopping.empty());
        EXPECT_TRUE(itemViewsOf(s.mg)->magicIcon[0]->find("cantUse")->activeSelf());
    }
}

// Entered from the road map and bought by pressing the screen, as a player does.
TEST(EquipmentShop, EnteredThroughTheMapAndBoughtByPressing) {
    for (int type : {roomType::equipmentShop, roomType::potionShop}) {
        SCOPED_TRACE(type);
        RoomRun run;
        mainGame& mg = run.mg;
        auto press = [&](engine::Node& n) { run.press(n); };
        run.play(type);
        // An ASSERT that fails inside play() ends play() alone, so the test has to stop itself
        // here.
        if (::testing::Test::HasFatalFailure()) return;
        engine::Node* panel = mg.roomEventNode.get();
        ASSERT_NE(panel, nullptr);
        // The autoplay bot finds the shops by these paths.
        EXPECT_EQ(run.f.world.find(type == roomType::equipmentShop ? "mainGame/Canvas/roomNode/autoChess"
                                                                   : "mainGame/Canvas/roomNode/potionStore"),
                  panel);
        // Set after the battle, so the sum below does not depend on what the run earned.
        mg.purse().coinNum = 100;
        // Place 2 or place 1, matching the index used for the id below; the potion shop's place 0
        // costs nothing and would not test payment.
        const char* path = type == roomType::equipmentShop ? "shelf/place2" : "shelf/place1";
        const int price = std::stoi(panel->find((std::string(path) + "/price").c_str())->getComponent<engine::Label>()->text);
        const int id = type == roomType::equipmentShop ? panel->getComponent<autoChess>()->equipID[2]
                                                       : panel->getComponent<potionStore>()->potionID[1];
        press(*panel->find(path));
        press(*panel->find("purchaseButton"));
        EXPECT_EQ(mg.purse().coinNum, 100 - price);
        if (type == roomType::equipmentShop)
            EXPECT_EQ(mg.inventory().equipBag[0], (ItemPair{id, 0}));
        else
            EXPECT_EQ(mg.potions().magicBag[0], (ItemPair{id, 100}));
        EXPECT_FALSE(panel->find(path)->activeSelf());
        EXPECT_TRUE(mg.nextButtonNode->activeInHierarchy());
    }
}

// ---------------------------------------------------------------- the potion shop

TEST(PotionShop, PricesUnderTalent4) {
    struct Case {
        float talent4, effect10;
        const char* full;
        const char* refill;
    } cases[] = {
        {0.2f, 0, "29", "4"},  // 0.8 × 37 = 29.6
        {0, 0, "37", "5"},
        {0.2f, 1, "29", "0"},  // run modifier 10: the refill is free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.talent4 << " " << c.effect10);
        Shop s(0, [&](RunFixture& f) {
            talent(4, c.talent4)(f);
            // The shelf is drawn at random, so potions 1 to 20 all get one price and the expected
            // label holds whichever is offered.
            for (int id = 1; id <= 20; ++id) f.tools.potionConfig.at(id).price = 37;
        });
        s.mg.battle().curEffect[10.0f] = c.effect10;
        potionStore& p = s.store();
        EXPECT_EQ(s.text(p, "shelf/place1/price"), c.full);
        EXPECT_EQ(s.text(p, "shelf/refill/price"), c.refill);
    }
    // The refill starts from 5, and 0.8 × 5 = 4.
    EXPECT_EQ(potionStore::fullPotionPrice(37, 0.2f), 29);
    EXPECT_EQ(potionStore::refillPrice(0.2f), 4);
}

TEST(PotionShop, TheShelfNeverOffersAHeldPotion) {
    // In the second row the empty slot, -1, rules nothing out: the pool less the held 1 and 3
    // leaves 2, 4, 5 and 6 for two places.
    struct Case {
        std::vector<int> pool;
        std::vector<ItemPair> bag;
        std::set<int> offered;  // what the two places may hold
        int emptyPlaces;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {{1, 0}, {2, 0}, {3, 0}}, {4, 5}, 0},
        {{1, 2, 3, 4, 5, 6}, {{1, 0}, {-1, 0}, {3, 0}}, {2, 4, 5, 6}, 0},
        {{1, 2, 3, 4}, {{1, 0}, {2, 0}, {3, 0}}, {4}, 1},    // the second place finds nothing left
        {{1, 2, 3}, {{1, 0}, {2, 0}, {3, 0}}, {}, 2},        // the pool has run dry
        {{4, 4, 4}, {{-1, 0}, {-1, 0}, {-1, 0}}, {4}, 1},   // one id, many times
    };
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(testing::Message() << "case " << (&c - cases) << " seed " << seed);
            Shop s;
            // Reseeded after the run is set up and before the shelf is drawn, so each seed gives a
            // repeatable draw.
            s.mg.battle().randomBase.reseed(seed);
            s.mg.potions().potionPool = c.pool;
            s.mg.potions().magicBag = c.bag;
            int warnings = 0;
            // Installed after the Shop is built, so warnings from the run's own start are not
            // counted.
            engine::ScopedLogSink sink([&](engine::LogLevel l, std::string_view) { warnings += l == engine::LogLevel::Warning; });
            potionStore& p = s.store();
            int empty = 0;
            for (size_t k = 0; k < 2; ++k) {
                const int id = p.potionID[k];
                const std::string place = "shelf/place" + std::to_string(k);
                EXPECT_EQ(s.shown(p, place.c_str()), id != -1);
                if (id == -1) {
                    ++empty;
                    continue;
                }
                EXPECT_TRUE(c.offered.count(id)) << id;
            }
            EXPECT_EQ(empty, c.emptyPlaces);
            // A place left empty must be logged, and a filled shelf must log no warning.
            EXPECT_EQ(warnings > 0, c.emptyPlaces > 0);
            if (empty == 0) {
                EXPECT_NE(p.potionID[0], p.potionID[1]);
            }
        }
    }
}

TEST(PotionShop, BuyingAndAFullBar) {
    Shop s;
    s.mg.potions().magicBag = {{-1, 0}, {-1, 0}, {-1, 0}};
    potionStore& p = s.store();
    // Place 0 is the free potion and place 1 the charged one.
    const int free = p.potionID[0], full = p.potionID[1];
    const int price = std::stoi(s.text(p, "shelf/place1/price"));
    s.press(p, "shelf/place0");
    ASSERT_TRUE(s.tooltipShown());
    EXPECT_EQ(s.tipText("name"), s.f.tools.getLocalString("potionName" + std::to_string(free)));
    s.press(p, "purchaseButton");
    EXPECT_FALSE(s.tooltipShown());
    s.press(p, "shelf/place1");
    s.press(p, "purchaseButton");
    // The second number is energy: the free potion comes empty, at 0, and the paid one full, at
    // 100.
    EXPECT_EQ(s.mg.potions().magicBag[0], (ItemPair{free, 0}));
    EXPECT_EQ(s.mg.potions().magicBag[1], (ItemPair{full, 100}));
    EXPECT_EQ(s.mg.purse().coinNum, 100 - price);
    EXPECT_FALSE(s.shown(p, "shelf/place0"));
    EXPECT_FALSE(s.shown(p, "shelf/place1"));

    // A full bar: neither potion can be bought, for nothing or for coins.
    Shop t;
    t.mg.potions().magicBag = {{7, 100}, {8, 100}, {9, 100}};
    // The held 7, 8 and 9 are in the pool but cannot be offered, so 1, 2 and 3 are needed to fill
    // both places.
    t.mg.potions().potionPool = {1, 2, 3, 7, 8, 9};
    potionStore& q = t.store();
    for (const char* place : {"shelf/place0", "shelf/place1"}) {
        t.press(q, place);
        t.press(q, "purchaseButton");
        EXPECT_TRUE(t.shown(q, place));
        EXPECT_EQ(t.f.newestTip(), t.f.tools.getLocalString("potionBarFull"));  // the refusal says why
    }
    EXPECT_EQ(t.mg.purse().coinNum, 100);
    EXPECT_EQ(t.mg.potions().magicBag, (std::vector<ItemPair>{{7, 100}, {8, 100}, {9, 100}}));
}

TEST(PotionShop, TheRefillIsPaidWhenItsChoiceOpensAndAddsModifier28) {
    // With modifier 28 at 0 the refill fills the potion: 20 becomes 100. With 50 it adds that
    // much: 20 becomes 70, while 80 would reach 130 and stops at 100.
    struct Case {
        int hard;
        float mod28;
        std::vector<ItemPair> bar;
        int slotChosen;
        int want;  // the chosen slot's energy after the refill; −1: refused, all full
    } cases[] = {
        {0, 0, {{7, 100}, {8, 20}, {9, 100}}, 1, 100},
        {28, 50, {{7, 20}, {8, 100}, {-1, 0}}, 0, 70},
        {28, 50, {{7, 80}, {8, 30}, {9, 100}}, 0, 100},  // capped at 100
        {0, 0, {{7, 100}, {-1, 0}, {9, 100}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hard << " " << c.mod28 << " slot " << c.slotChosen);
        Shop s(c.hard);
        s.f.hardStep(28) = c.mod28;
        s.mg.potions().potionPool = {1, 2, 3};
        s.mg.potions().magicBag = c.bar;
        s.mg.purse().coinNum = 100;
        potionStore& p = s.store();
        const int price = std::stoi(s.text(p, "shelf/refill/price"));
        s.press(p, "shelf/refill");
        s.press(p, "purchaseButton");
        engine::Node* panel = s.mg.battle().canvas->find("choosePotion");
        // With no potion below 100 there is nothing to choose, so no panel opens, no coins go and
        // the refill stays on sale.
        if (c.want < 0) {
            EXPECT_EQ(panel, nullptr);
            EXPECT_EQ(s.mg.purse().coinNum, 100);
            EXPECT_TRUE(s.shown(p, "shelf/refill"));
            continue;
        }
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(s.mg.purse().coinNum, 100 - price);
        // An icon is expected for each held potion below 100. The bar {20, 100, empty} gives 1,
        // and {80, 30, 100} gives 2.
        const size_t below = static_cast<size_t>(std::count_if(c.bar.begin(), c.bar.end(), [](const ItemPair& b) { return b[0] != -1 && b[1] < 100; }));
        ASSERT_EQ(panel->find("layout")->childCount(), below);
        s.f.frame();  // the layout places its icons
        // Icons are named after the bar slot, not their position in the layout: in the first row
        // the only icon is potion1.
        const std::string icon = "layout/potion" + std::to_string(c.slotChosen);
        ASSERT_NE(panel->find(icon.c_str()), nullptr);
        // The confirm button stays hidden until a potion is picked, so the choice cannot be
        // confirmed empty.
        EXPECT_FALSE(panel->find("purchaseButton")->activeSelf());
        s.press(panel->find(icon.c_str()));
        EXPECT_TRUE(panel->find((icon + "/choose").c_str())->activeSelf());
        ASSERT_TRUE(s.tooltipShown());
        EXPECT_EQ(s.tipText("name"), s.f.tools.getLocalString("potionName" + std::to_string(c.bar[static_cast<size_t>(c.slotChosen)][0])));
        s.press(panel->find("purchaseButton"));
        s.f.frame();
        EXPECT_FALSE(s.tooltipShown());
        EXPECT_EQ(s.mg.battle().canvas->find("choosePotion"), nullptr);
        EXPECT_EQ(s.mg.potions().magicBag[static_cast<size_t>(c.slotChosen)][1], c.want);
        EXPECT_EQ(s.mg.purse().coinNum, 100 - price);  // the choice costs nothing more
        EXPECT_FALSE(s.shown(p, "shelf/refill"));
    }
}

}  // namespace
