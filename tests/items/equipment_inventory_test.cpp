/*
 * Checks the equipment rules and their view: merging, swapping, refusing, selling, slot unlocking,
 * random items, icons, tooltips and markers. A place is a pair of hero and index, with hero -1 for
 * the bag; an item is a pair of id and level, with {-1, 0} for an empty place and {-2, 0} for a
 * locked slot. Most tests set items through the fixture's put, which also renews the icon, then
 * act through the pointer queue and read the places back. The two halves of a drop are also tested
 * apart: equipDropPlace turns an icon's position into a target pair, and dropEquip applies the
 * rules to such a pair.
 */
#include "items/equipment_inventory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/subtree.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "ui/equip_icon_input.h"

namespace {

// Three families of three levels: 700 weapons (quality 1), 701 helmets (quality 2), 702 armour
// (quality 0); 703 a second weapon family. Sell prices 5 (weapons), 7 (helmets), 3 (armour).
void inventoryTables(RunFixture& f) {
    // The ids of a family follow one another by level, so a merged 7010 becomes 7011 and then
    // 7012. The drop cases rely on this numbering.
    for (int l = 0; l < 3; ++l) {
        f.item({7000 + l, -1, false, 0, {}, 1, "equip/ironSword", 1});
        f.item({7010 + l, -1, false, 1, {}, 0, "equip/ironHelm", 2});
        f.item({7020 + l, -1, false, 2, {}, 0, "equip/vanguardPlate", 0});
        f.item({7030 + l, -1, false, 0, {}, 2, "equip/hunterBow", 3});
        f.tools.equipConfig.at(7000 + l).sellPrice = 5;
        f.tools.equipConfig.at(7010 + l).sellPrice = 7;
        f.tools.equipConfig.at(7020 + l).sellPrice = 3;
    }
}

// A run with the tables above in which the twelve hero slots start open and empty. The tests that
// need a locked slot lock it themselves.
struct Inventory : RunFixture {
    Inventory() : RunFixture(0, inventoryTables) {
        for (int h = 0; h < 3; ++h)
            for (int s = 0; s < 4; ++s) put(h, s, {-1, 0});
        frame();
    }
    // A negative hero reads the bag. No range is checked, so callers must pass a valid index.
    ItemPair at(int hero, int index) {
        return hero < 0 ? mg.inventory().equipBag[static_cast<size_t>(index)]
                        : this->hero(static_cast<size_t>(hero)).equips[static_cast<size_t>(index)];
    }
    // Sets a place without asking the drop rules. A hero slot goes through changeSoliderEquip
    // rather than a plain write, so that the hero object handles the change itself; a bag place is
    // only stored.
    void put(int hero, int index, ItemPair item) {
        if (hero < 0)
            mg.inventory().equipBag[static_cast<size_t>(index)] = item;
        else
            this->hero(static_cast<size_t>(hero)).changeSoliderEquip(index, item[0], item[1]);
        // The view does not follow the data alone: without this the place would keep its earlier
        // icon.
        mg.inventory().renewEquip(hero, index);
    }
    engine::Node* node(const std::string& path) { return world.find("mainGame/Canvas/" + path); }
    // The scene path of a place by the same rule as at: (-1, 4) gives bottomBack/equipBag/equip4
    // and (1, 2) gives bottomBack/solider1/equip2.
    static std::string place(int hero, int index) {
        return hero < 0 ? "bottomBack/equipBag/equip" + std::to_string(index)
                        : "bottomBack/solider" + std::to_string(hero) + "/equip" + std::to_string(index);
    }
    // The path must exist, since the node is used without a check.
    engine::Vec2 centre(const std::string& path) { return engine::screenRect(*node(path)).centre(); }
    // A press at `from`, a few moves, the release at `to`: one frame per event, through the queue.
    void drag(engine::Vec2 from, engine::Vec2 to) { pointerOf(world).drag(from, to); }
    void dragPlace(int fromHero, int from, int toHero, int to) {
        drag(centre(place(fromHero, from)), centre(place(toHero, to)));
    }
    // Presses a button of the open question by its path, as a player would.
    void answer(const char* button) { pointerOf(world).tap(centre(std::string("askNode/") + button)); }
    // The text of the last tip in the container, or an empty string when there is none. The drop
    // cases read the empty string as "nothing was refused".
    std::string lastTip() {
        engine::Node* tips = tools.tipsContainer.get();
        if (!tips || tips->childCount() == 0) return "";
        engine::Node* text = tips->child(tips->childCount() - 1)->find("text");
        return engine::getComponentInChildren<engine::Label>(*text)->text;
    }
    // Adds a curse of effect type 4 to the tables and to the owned list directly, without an offer
    // panel.
    void ownCurse4() {
        evilEnergyMeta e;
        e.id = 9400;
        e.effectType = 4;
        tools.evilEnergyConfig.insert(9400, std::move(e));
        mg.curses().evilEnergy.push_back(9400);
    }
};

}  // namespace

// Each case drags one item onto another place and checks both ends. A level-0 item dropped on a
// copy of its family below level 2 asks whether to merge, unless curse 4 forbids it for quality 1.
// Otherwise the two places exchange their contents, provided each piece fits where it would land;
// if one does not, nothing moves and a tip appears.
TEST(EquipmentInventory, EveryDropCase) {
    const ItemPair none{-1, 0};
    struct Case {
        const char* what;
        int fromHero, from;
        ItemPair dragged;
        int toHero, to;
        ItemPair there;
        bool curse4;
        // The answers are easy to mix up: "no" merges and "yes" exchanges the two items.
        const char* answer;  // nullptr: no question may be asked
        ItemPair fromAfter, toAfter;
        bool refused;
    } cases[] = {
        {"a level-0 item merges into a level-0 copy",
         -1,
         0,
         {7010, 0},
         -1,
         1,
         {7010, 0},
         false,
         "no",
         none,
         {7011, 1}},
        {"merging into level 1 gives level 2",
         -1,
         0,
         {7010, 0},
         -1,
         1,
         {7011, 1},
         false,
         "no",
         none,
         {7012, 2}},
        {"the merge question can answer exchange",
         -1,
         0,
         {7010, 0},
         -1,
         1,
         {7011, 1},
         false,
         "yes",
         {7011, 1},
         {7010, 0}},
        {"onto a level-2 copy: exchange, no question",
         -1,
         0,
         {7010, 0},
         -1,
         1,
         {7012, 2},
         false,
         nullptr,
         {7012, 2},
         {7010, 0}},
        {"a level-1 item is never merged into others",
         -1,
         0,
         {7011, 1},
         -1,
         1,
         {7010, 0},
         false,
         nullptr,
         {7010, 0},
         {7011, 1}},
        {"onto another family: exchange",
         -1,
         0,
         {7010, 0},
         -1,
         1,
         {7020, 0},
         false,
         nullptr,
         {7020, 0},
         {7010, 0}},
        {"onto an empty place: moves", -1, 0, {7010, 0}, -1, 5, none, false, nullptr, none, {7010, 0}},
        {"curse 4 stops merging quality 1",
         -1,
         0,
         {7000, 0},
         -1,
         1,
         {7000, 0},
         true,
         nullptr,
         {7000, 0},
         {7000, 0}},
        {"curse 4 lets quality 2 merge", -1, 0, {7010, 0}, -1, 1, {7010, 0}, true, "no", none, {7011, 1}},
        {"bag helmet into the helmet slot", -1, 0, {7010, 0}, 0, 2, none, false, nullptr, none, {7010, 0}},
        {"bag armour swaps with the worn armour",
         -1,
         2,
         {7020, 0},
         1,
         3,
         {7022, 2},
         false,
         nullptr,
         {7022, 2},
         {7020, 0}},
        {"bag weapon into the vice weapon slot",
         -1,
         0,
         {7000, 0},
         2,
         1,
         none,
         false,
         nullptr,
         none,
         {7000, 0}},
        {"bag weapon merges into a worn copy",
         -1,
         0,
         {7000, 0},
         0,
         0,
         {7001, 1},
         false,
         "no",
         none,
         {7002, 2}},
        {"bag helmet refused by a weapon slot",
         -1,
         0,
         {7010, 0},
         0,
         0,
         {7000, 0},
         false,
         nullptr,
         {7010, 0},
         {7000, 0},
         true},
        {"bag armour refused by the helmet slot",
         -1,
         0,
         {7020, 0},
         0,
         2,
         none,
         false,
         nullptr,
         {7020, 0},
         none,
         true},
        {"main weapon onto the empty vice slot",
         0,
         0,
         {7000, 0},
         0,
         1,
         none,
         false,
         nullptr,
         none,
         {7000, 0}},
        {"main weapon refused by an empty helmet slot",
         0,
         0,
         {7000, 0},
         0,
         2,
         none,
         false,
         nullptr,
         {7000, 0},
         none,
         true},
        {"worn helmet into an empty bag place",
         0,
         2,
         {7010, 0},
         -1,
         3,
         none,
         false,
         nullptr,
         none,
         {7010, 0}},
        {"worn helmet swaps with a bag helmet",
         0,
         2,
         {7011, 1},
         -1,
         3,
         {7012, 2},
         false,
         nullptr,
         {7012, 2},
         {7011, 1}},
        {"worn helmet refused: the bag item is armour",
         0,
         2,
         {7010, 0},
         -1,
         3,
         {7020, 0},
         false,
         nullptr,
         {7010, 0},
         {7020, 0},
         true},
        {"worn level-0 helmet merges into a bag copy",
         0,
         2,
         {7010, 0},
         -1,
         3,
         {7010, 0},
         false,
         "no",
         none,
         {7011, 1}},
        {"weapons swap between heroes",
         0,
         0,
         {7000, 0},
         1,
         1,
         {7030, 0},
         false,
         nullptr,
         {7030, 0},
         {7000, 0}},
        {"a weapon refused by another hero's armour slot",
         0,
         0,
         {7000, 0},
         1,
         3,
         {7020, 0},
         false,
         nullptr,
         {7000, 0},
         {7020, 0},
         true},
        {"armour onto another hero's empty armour slot",
         2,
         3,
         {7020, 0},
         0,
         3,
         none,
         false,
         nullptr,
         none,
         {7020, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new run for each case, because items, curses, questions and tips would carry over into
        // the next.
        Inventory f;
        if (c.curse4) f.ownCurse4();
        f.put(c.fromHero, c.from, c.dragged);
        f.put(c.toHero, c.to, c.there);
        f.frame();
        f.dragPlace(c.fromHero, c.from, c.toHero, c.to);
        engine::Node* question = f.node("askNode");
        // Checked both ways: a question that should not appear fails just as a missing one does.
        ASSERT_EQ(question != nullptr, c.answer != nullptr);
        if (c.answer) {
            EXPECT_EQ(question->find("des")->getComponent<engine::Label>()->text,
                      f.tools.getLocalString("equipStack"));
            f.answer(c.answer);
            EXPECT_EQ(f.node("askNode"), nullptr);
        }
        EXPECT_EQ(f.at(c.fromHero, c.from), c.fromAfter);
        EXPECT_EQ(f.at(c.toHero, c.to), c.toAfter);
        const std::string tip = f.lastTip();
        // A tip must appear exactly when the drop is refused, so merges, moves and exchanges have
        // to stay silent.
        EXPECT_EQ(tip.empty(), !c.refused) << tip;
        // Every occupied place shows its item, on its anchor.
        for (auto [h, i] : {std::pair{c.fromHero, c.from}, std::pair{c.toHero, c.to}}) {
            engine::Node* anchor = f.node(Inventory::place(h, i));
            engine::Node* icon = anchor->find("equipIcon");
            // Also the other way round: a place that was emptied must have no icon left on it.
            EXPECT_EQ(icon != nullptr, f.at(h, i)[0] >= 0) << Inventory::place(h, i);
        }
    }
}

// The tip names the piece that does not fit ("Armour cannot go there"), never the slot's kind.
TEST(EquipmentInventory, RefusalNamesThePieceThatDoesNotFit) {
    Inventory f;
    f.put(-1, 0, {7020, 0});
    // Slot 2 takes helmets, whose name is equipPositon1. The expected tip uses equipPositon2, the
    // armour being dragged.
    f.dragPlace(-1, 0, 0, 2);
    Tools& t = f.tools;
    EXPECT_EQ(f.lastTip(), t.getLocalString("cantEquip", {"{0}"}, {t.getLocalString("equipPositon2")}));
    // From a hero the tip names the bag item that would not fit.
    f.put(0, 0, {7000, 0});
    f.put(-1, 1, {7010, 0});
    f.advance(2);
    f.dragPlace(0, 0, -1, 1);
    // Here the helmet in the bag would have to go into the weapon slot, so the tip names position
    // 1 (the helmet) and not 0 (the weapon being dragged).
    EXPECT_EQ(f.lastTip(), t.getLocalString("cantEquip", {"{0}"}, {t.getLocalString("equipPositon1")}));
}

// An empty hero slot shows the kind of piece it takes (weapon, weapon, helmet, armour); a worn
// piece's icon covers it.
TEST(EquipmentInventory, EmptySlotsShowTheKindTheyTake) {
    Inventory f;
    f.put(1, 2, {7010, 0});
    for (int h = 0; h < 3; ++h)
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(Inventory::place(h, s));
            engine::Node* anchor = f.node(Inventory::place(h, s));
            engine::Node* kind = anchor->find("kind");
            ASSERT_NE(kind, nullptr);
            // Four slots map to three kinds: 0 and 1 are both weapons (0), 2 is the helmet (1) and
            // 3 the armour (2).
            const int position = s <= 1 ? 0 : s - 1;
            EXPECT_EQ(kind->getComponent<engine::Label>()->text,
                      f.tools.getLocalString("equipPositon" + std::to_string(position)));
            engine::Node* icon = anchor->find("equipIcon");
            // Only the slot dressed above has an icon, while the kind label must be found under it
            // as well.
            EXPECT_EQ(icon != nullptr, h == 1 && s == 2);
            // Drawn after the label, the icon covers it.
            if (icon) EXPECT_GT(icon->siblingIndex(), kind->siblingIndex());
        }
}

// The price is multiplied out first and truncated once at the end: 2 × 0.8 × 7 = 11.2 gives 11,
// whereas truncating 5.6 to 5 before doubling would give 10.
TEST(EquipmentInventory, SellPrice) {
    struct Case {
        int id;
        bool blessing106;
        int hard;
        int price;
    } cases[] = {
        {7010, false, 0, 7},  {7010, true, 0, 14}, {7010, false, 14, 5},  // (int)(0.8 × 7)
        {7010, true, 14, 11},                                             // (int)(2 × 0.8 × 7)
        {7000, true, 14, 4},                                              // quality 1: no doubling
        {7000, false, 13, 5},                                             // modifier 14 needs difficulty 14
    };
    Inventory f;
    // The expected prices rest on this step: 1 - 0.2 is the factor 0.8. If the table changes, the
    // test stops here instead of failing on each price.
    ASSERT_FLOAT_EQ(f.hardStep(14), 0.2f);
    for (const Case& c : cases) {
        // The cases share one run, so a blessing from an earlier case would double the later
        // prices.
        f.mg.blessings().blessBag.clear();
        if (c.blessing106) f.bless(blessType::doubleSellPrice, {0});
        f.mg.battle().hardChoose = c.hard;
        EXPECT_EQ(f.mg.inventory().equipSellPrice(c.id), c.price) << c.id << " at " << c.hard;
    }
}

TEST(EquipmentInventory, SellingThroughTheSellArea) {
    Inventory f;
    f.bless(blessType::doubleSellPrice, {0});
    // Together with the blessing this makes a helmet sell for 11, a price that needs both the
    // doubling and the reduction.
    f.mg.battle().hardChoose = 14;
    f.put(-1, 4, {7010, 0});
    f.put(1, 2, {7011, 1});
    f.frame();
    engine::Node* sell = f.node("sellNode");
    EXPECT_FALSE(sell->activeSelf());
    // The sell area shows while an icon is dragged, with its price.
    const engine::Vec2 from = f.centre(Inventory::place(-1, 4));
    // The pointer stays down between the calls, so the sell area can be examined in the middle of
    // the drag.
    PointerScript pointer = pointerOf(f.world);
    pointer.down(from).moveTo(from + engine::Vec2{40, 40});
    EXPECT_TRUE(sell->activeSelf());
    EXPECT_EQ(sell->find("coinText")->getComponent<engine::Label>()->text, "11");
    pointer.moveTo(f.centre("sellNode")).up(f.centre("sellNode"));
    EXPECT_FALSE(sell->activeSelf());
    EXPECT_EQ(f.at(-1, 4), (ItemPair{-1, 0}));
    // The run starts with 10 coins, and the sale pays the price that was shown.
    EXPECT_EQ(f.mg.purse().coinNum, 10 + 11);
    // From a hero slot: the slot empties and the hero is undressed.
    f.drag(f.centre(Inventory::place(1, 2)), f.centre("sellNode"));
    EXPECT_EQ(f.at(1, 2), (ItemPair{-1, 0}));
    EXPECT_EQ(f.mg.purse().coinNum, 10 + 11 + 11);
    // The sold helmet must also leave the hero's body: the second entry of its "hair" part is
    // empty again.
    EXPECT_EQ(f.hero(1).body._spriteRig->parts["hair"].at(1), "");
}

TEST(EquipmentInventory, DraggingIsForBetweenBattles) {
    Inventory f;
    f.put(-1, 0, {7010, 0});
    f.frame();
    for (bool battle : {true, false}) {
        // The two flags are set opposite to each other, so each pass shows that one of them alone
        // is enough to stop the drag.
        f.mg.battle().inBattle = battle;
        f.mg.gameEndState = !battle;
        f.dragPlace(-1, 0, 0, 2);
        EXPECT_EQ(f.at(-1, 0), (ItemPair{7010, 0}));
        EXPECT_EQ(f.at(0, 2), (ItemPair{-1, 0}));
        // The icon is back on its anchor.
        EXPECT_NE(f.node(Inventory::place(-1, 0) + "/equipIcon"), nullptr);
    }
}

// A long press shows the item's tooltip at its level, in and out of battle; the release and a
// drag put it away.
TEST(EquipmentInventory, LongPressShowsTheItemsTooltip) {
    struct Case {
        int hero, index;
        ItemPair item;
        bool inBattle;
    } cases[] = {{-1, 2, {7011, 1}, false}, {1, 2, {7012, 2}, true}, {-1, 0, {7000, 0}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero << "/" << c.index);
        Inventory f;
        f.put(c.hero, c.index, c.item);
        f.mg.battle().inBattle = c.inBattle;
        f.frame();
        const engine::Vec2 at = f.centre(Inventory::place(c.hero, c.index));
        f.world.input().pointerDown(at);
        // The pointer is held still for half a second, which is enough for the long press to
        // count.
        f.advance(0.5f);
        engine::Node* tip = f.node("blessTips");
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->activeSelf());
        EXPECT_EQ(tip->find("name")->getComponent<engine::Label>()->text,
                  f.tools.getLocalString("equipName" + std::to_string(c.item[0])));
        // Stars of the level: one, two or three.
        EXPECT_EQ(tip->find("icon/level")->getComponent<engine::Label>()->text.size(), 3u * static_cast<size_t>(c.item[1] + 1));
        f.world.input().pointerUp(at);
        f.frame();
        EXPECT_FALSE(tip->activeSelf());
        EXPECT_EQ(f.at(c.hero, c.index), c.item);  // a long press moves nothing
    }
    // Dragging after the long press hides it.
    Inventory f;
    f.put(-1, 0, {7010, 0});
    f.frame();
    const engine::Vec2 from = f.centre(Inventory::place(-1, 0));
    f.world.input().pointerDown(from);
    f.advance(0.5f);
    ASSERT_TRUE(f.node("blessTips")->activeSelf());
    // The pointer is still down from the long press, so these moves turn the same press into a
    // drag.
    f.world.input().pointerMove(from + engine::Vec2{60, 60});
    f.frame();
    f.world.input().pointerMove(from + engine::Vec2{120, 120});
    f.frame();
    EXPECT_FALSE(f.node("blessTips")->activeSelf());
    f.world.input().pointerUp(from + engine::Vec2{120, 120});
    f.frame();
}

TEST(EquipmentInventory, DropTargets) {
    Inventory f;
    f.put(-1, 0, {7010, 0});
    // Written straight into the slots: -2 marks it as locked, and the case below expects it to
    // count as no place at all.
    f.hero(2).equips[1] = {-2, 0};
    f.frame();
    engine::Node& icon = *f.node(Inventory::place(-1, 0) + "/equipIcon");
    // Targets that are not places have their own negative codes: -2 for nowhere, -3 for the sell
    // area and -4 for the prize wheel. The code -2 in a target is separate from the -2 that marks
    // a locked slot in an item.
    struct Case {
        const char* what;
        engine::Vec2 at;
        ItemPair target;
    } cases[] = {
        {"nowhere", {640, 400}, {-2, 0}},
        {"a hero slot", f.centre(Inventory::place(1, 3)), {1, 3}},
        {"near a slot's edge", f.centre(Inventory::place(0, 1)) + engine::Vec2{27, -27}, {0, 1}},
        {"a locked slot is no target", f.centre(Inventory::place(2, 1)), {-2, 0}},
        {"a bag place", f.centre(Inventory::place(-1, 5)), {-1, 5}},
        {"the sell area", f.centre("sellNode"), {-3, 0}},
    };
    for (const Case& c : cases) {
        // Only the icon is moved, with no pointer involved, so the target must come from the
        // icon's position. An offset of 27 on both axes still counts as the slot.
        icon.setPosition({c.at.x, c.at.y, 0});
        EXPECT_EQ(equipDropPlace(f.mg, icon), c.target) << c.what;
    }
    struct Wheel : prizeWheelPrice {
        std::vector<ItemPair> paid;
        bool wheelAsksBlessing() const override { return false; }
        bool wheelTakesBlessing(engine::Node&, int) override { return false; }
        bool wheelDropArea(engine::Node&) const override { return true; }
        void wheelTakesCost(int id, int level) override { paid.push_back({id, level}); }
    } wheel;
    f.mg.prizeWheel.provide(f.mg, wheel);
    // The icon still lies on the sell area from the last case, so -4 instead of -3 shows that the
    // wheel takes precedence.
    EXPECT_EQ(equipDropPlace(f.mg, icon), (ItemPair{-4, 0}));
    f.mg.inventory().dropEquip(-1, 0, {-4, 0});
    // The wheel receives the id and level once, and the item then leaves the bag.
    EXPECT_EQ(wheel.paid, (std::vector<ItemPair>{{7010, 0}}));
    EXPECT_EQ(f.at(-1, 0), (ItemPair{-1, 0}));
}

// The rules take the place they are handed only when they have it open.
TEST(EquipmentInventory, DropOnAPlaceTheRulesDoNotHave) {
    Inventory f;
    f.put(-1, 0, {7010, 0});
    f.hero(2).equips[1] = {-2, 0};
    f.frame();
    // In order: a locked slot, nowhere, an unknown code, a fourth hero, a fifth slot, a seventh
    // bag place and a negative index. Each must leave the item where it was.
    const ItemPair places[] = {{2, 1}, {-2, 0}, {-5, 0}, {3, 0}, {0, 4}, {-1, 6}, {-1, -1}};
    for (const ItemPair& p : places) {
        // Called directly, because a drag cannot produce most of these pairs and the rules must
        // hold without the position check before them.
        f.mg.inventory().dropEquip(-1, 0, p);
        EXPECT_EQ(f.at(-1, 0), (ItemPair{7010, 0})) << p[0] << "," << p[1];
        EXPECT_EQ(f.at(2, 1), (ItemPair{-2, 0}));
    }
}

TEST(EquipmentInventory, GettingItemsAndTheFullBag) {
    Inventory f;
    // The result is the number of free places, not the index of one: 6 for an empty bag.
    EXPECT_EQ(f.mg.inventory().checkEquipBagPosition(), 6);
    f.put(-1, 0, {7020, 0});
    // Leaves a gap at 1, so the next item shows that gaps are filled before the places further on.
    f.put(-1, 2, {7020, 0});
    EXPECT_EQ(f.mg.inventory().checkEquipBagPosition(), 4);
    // The counter is compared with its value here, so its starting value does not matter.
    const int counted = f.mg.purse().battleGetEquipCount;
    f.mg.inventory().getAEquip(7011, 1);
    EXPECT_EQ(f.at(-1, 1), (ItemPair{7011, 1}));  // the first empty place
    for (int id : {7000, 7001, 7002}) f.mg.inventory().getAEquip(id, 0);
    EXPECT_EQ(f.mg.inventory().checkEquipBagPosition(), 0);
    // One item into the gap and three into places 3, 4 and 5 make four.
    EXPECT_EQ(f.mg.purse().battleGetEquipCount, counted + 4);
    const auto full = f.mg.inventory().equipBag;
    f.mg.inventory().getAEquip(7030, 0);  // a full bag drops the item
    EXPECT_EQ(f.mg.inventory().equipBag, full);
    // An item that found no place is not counted as received.
    EXPECT_EQ(f.mg.purse().battleGetEquipCount, counted + 4);
    f.frame();
    for (int j = 0; j < 6; ++j) EXPECT_NE(f.node(Inventory::place(-1, j) + "/equipIcon"), nullptr) << j;
}

// The row is summed from the left, and the first index whose sum reaches r / 100 is the quality.
// For 81 the sums 0.5 and 0.8 fall short and 1.0 reaches it, giving 2. If none does, the quality
// is 0.
TEST(EquipmentInventory, QualityOfARoll) {
    struct Case {
        std::vector<float> row;
        int r;
        int quality;
    } cases[] = {
        {{0.5f, 0.3f, 0.2f}, 50, 0},  // r / 100 reaching the sum counts
        {{0.5f, 0.3f, 0.2f}, 51, 1},         {{0.5f, 0.3f, 0.2f}, 0, 0},
        {{0.5f, 0.3f, 0.2f}, 80, 1},         {{0.5f, 0.3f, 0.2f}, 81, 2},
        {{0.7f, 0.25f, 0.05f, 0, 0}, 99, 2}, {{0, 0, 0}, 10, 0},  // no sum reaches the roll
    };
    for (const Case& c : cases) EXPECT_EQ(autoChessQuality(c.row, c.r), c.quality) << c.r;
}

TEST(EquipmentInventory, RandomItemOfTheShopLevel) {
    Inventory f;
    f.mg.inventory().equipShopLevel = 3;
    // The same two draws, in the rule's order: the quality roll, then the pick in its pool.
    engine::Random copy = f.mg.battle().randomBase;
    const int r = copy.Next(0, 100);
    // Shop levels count from 1 and the rows from 0, so level 3 uses row 2.
    const int quality = autoChessQuality(f.tools.constConfig[0].autoChessRatio[2], r);
    const auto& pool = f.mg.inventory().equipPool[static_cast<size_t>(quality)];
    // The range depends on the quality just rolled, so the two draws cannot change places without
    // giving another item.
    const int pick = copy.Next(0, static_cast<int>(pool.size()));
    f.mg.inventory().getALevelRandomEquip();
    EXPECT_EQ(f.at(-1, 0), (ItemPair{pool[static_cast<size_t>(pick)], 0}));
    // Equal next values show that exactly these two draws were made.
    EXPECT_EQ(f.mg.battle().randomBase.nextU32(), copy.nextU32());
}

// The price depends on how many slots the hero already has open: one open slot costs cost[1], two
// cost cost[2]. Unlocking asks first and is paid in talent points.
TEST(EquipmentInventory, UnlockingASlot) {
    Inventory f;
    solider& h = f.hero(0);
    h.equips = {{{-2, 0}, {-2, 0}, {-2, 0}, {-1, 0}}};
    // The slots were written directly, so the icons and locks have to be renewed by hand.
    for (int s = 0; s < 4; ++s) f.mg.inventory().renewEquip(0, s);
    f.frame();
    const auto& cost = f.tools.constConfig[0].equipSlotCost;
    EXPECT_EQ(f.mg.inventory().equipSlotUnlockPrice(0), cost[1]);  // one open slot
    f.mg.battle().hardChoose = 12;
    f.hardStep(12) = 0.5f;
    // The step is added to 1, so 0.5 makes the price one and a half times as high, cut to a whole
    // number.
    EXPECT_EQ(f.mg.inventory().equipSlotUnlockPrice(0), static_cast<int>(1.5f * static_cast<float>(cost[1])));
    // Back to the plain price, which the text of the question is compared with below.
    f.mg.battle().hardChoose = 0;

    const std::string lock = "bottomBack/solider0/equip1/lock";
    ASSERT_TRUE(f.node(lock)->activeInHierarchy());
    // The lock node exists on an open slot too and is only hidden.
    EXPECT_FALSE(f.node("bottomBack/solider0/equip3/lock")->activeInHierarchy());
    f.world.input().click(f.centre(lock));
    f.frame();
    ASSERT_NE(f.node("askNode"), nullptr);
    EXPECT_EQ(f.node("askNode/des")->getComponent<engine::Label>()->text,
              "use " + std::to_string(cost[1]) + " to unlock vice weapon ?");
    f.answer("no");
    EXPECT_EQ(f.node("askNode"), nullptr);
    EXPECT_EQ(h.equips[1][0], -2);

    f.world.input().click(f.centre(lock));
    f.frame();
    // One point short, the closest amount that must still be refused.
    f.mg.purse().changeTalent(talentChange::set, cost[1] - 1);
    f.answer("yes");  // not enough talent points: the question stays
    EXPECT_NE(f.node("askNode"), nullptr);
    EXPECT_EQ(h.equips[1][0], -2);
    // The points change while the same question is open, so the second "yes" must look at the
    // current amount and not at the one from when it opened.
    f.mg.purse().changeTalent(talentChange::set, cost[1] + 3);
    f.answer("yes");
    EXPECT_EQ(f.node("askNode"), nullptr);
    EXPECT_EQ(h.equips[1], (ItemPair{-1, 0}));
    // cost[1] + 3 less the price leaves 3, so it was charged once and the refused attempt took
    // nothing.
    EXPECT_EQ(f.mg.purse().talentNum, 3);
    EXPECT_FALSE(f.node(lock)->activeSelf());
    EXPECT_EQ(f.mg.inventory().equipSlotUnlockPrice(0), cost[2]);
}

TEST(EquipmentInventory, IconLook) {
    Inventory f;
    struct Case {
        ItemPair item;
        // The border colour follows the quality of the family: 1, 2, 0 and 3 in the order of the
        // cases.
        engine::Color border;
        // Each level has its own set of star nodes: star0 alone for level 0, the pair star10 and
        // star11 for level 1, and star0 to star2 for level 2.
        std::vector<std::string> stars;
        float rotation;
    } cases[] = {
        {{7000, 0}, {0.76f, 1, 0.35f, 1}, {"star0"}, -45},
        {{7011, 1}, {0.3f, 0.74f, 1, 1}, {"star10", "star11"}, 0},
        {{7022, 2}, {1, 1, 1, 1}, {"star0", "star1", "star2"}, 0},
        {{7030, 0}, {0.84f, 0.2f, 1, 1}, {"star0"}, -45},
    };
    // These colours are stored from 0 to 255, hence the division before they are compared with the
    // image's 0 to 1.
    const std::vector<float>& plain = f.tools.fetterConfig[-1].fetterColor;
    for (const Case& c : cases) {
        f.put(-1, 0, c.item);
        // Looked up again after each put, so the checks do not hold on to a node from the previous
        // item.
        engine::Node& icon = *f.node(Inventory::place(-1, 0) + "/equipIcon");
        EXPECT_FLOAT_EQ(icon.localScale().x, 1.1f);
        const engine::Color back = icon.find("mask/back")->getComponent<engine::Image>()->color;
        EXPECT_FLOAT_EQ(back.r, plain[0] / 255);
        EXPECT_FLOAT_EQ(back.b, plain[2] / 255);
        const engine::Color border = icon.find("mask/border")->getComponent<engine::Image>()->color;
        EXPECT_FLOAT_EQ(border.r, c.border.r);
        EXPECT_FLOAT_EQ(border.g, c.border.g);
        EXPECT_FLOAT_EQ(border.b, c.border.b);
        std::vector<std::string> shown;
        // Goes through all five star nodes, so one left on from another level is caught as well.
        for (const char* s : {"star0", "star1", "star2", "star10", "star11"})
            if (icon.find(s)->activeSelf()) shown.emplace_back(s);
        EXPECT_EQ(shown, c.stars) << c.item[0];
        engine::Node& art = *icon.find("mask/icon");
        EXPECT_FLOAT_EQ(art.localRotation(), c.rotation);
        // 32 × 32 art: weapons keep their 96 (under 150), the rest shrink to 80.
        EXPECT_FLOAT_EQ(art.rectSize().x, c.rotation != 0 ? 96.0f : 80.0f);
        EXPECT_EQ(art.getComponent<engine::Image>()->sprite, f.tools.equipConfig[c.item[0]].image);
    }
}

TEST(EquipmentInventory, MergeMarkers) {
    Inventory f;
    f.put(-1, 0, {7010, 0});
    f.put(-1, 1, {7012, 2});  // level 2: nothing to merge into
    f.put(1, 0, {7001, 1});
    f.frame();
    // The flags follow the order of the ids passed in. 7011 matches the level-0 helmet in the bag
    // and 7000 the worn level-1 weapon; nothing owned is of the 7020 family, and 0 stands for no
    // item.
    const std::vector<bool> shelf = f.mg.inventory().checkUpEffect({7011, 7020, 0, 7000});
    EXPECT_EQ(shelf, (std::vector<bool>{true, false, false, true}));
    auto up = [&](int hero, int index) {
        return f.node(Inventory::place(hero, index) + "/equipIcon/up")->activeSelf();
    };
    EXPECT_TRUE(up(-1, 0));
    EXPECT_FALSE(up(-1, 1));
    // Worn pieces are marked like those in the bag.
    EXPECT_TRUE(up(1, 0));
    // The marker pulses: held opaque (the first turn of the pulse is at full already), then fading.
    f.advance(2.5f);
    const engine::Color c =
        f.node(Inventory::place(-1, 0) + "/equipIcon/up")->getComponent<engine::Image>()->color;
    EXPECT_LT(c.a, 1.0f);
    f.mg.inventory().hideUpEffect();
    EXPECT_FALSE(up(-1, 0));
    EXPECT_FALSE(up(1, 0));
}

TEST(EquipmentInventory, SwappedHeroesTakeTheirIconsAlong) {
    Inventory f;
    f.put(0, 2, {7011, 1});
    f.put(2, 0, {7000, 0});
    f.frame();
    // Drags one hero's handle onto the other's, which makes heroes 0 and 2 change places.
    f.drag(f.mg.heroDrags.handleBasePosition(0), f.mg.heroDrags.handleBasePosition(2));
    // Equipment belongs to the hero and not to the panel: the helmet of hero 0 is now found at
    // index 2. This is asserted first because the icon checks below mean nothing without the swap.
    ASSERT_EQ(f.hero(2).equips[2], (ItemPair{7011, 1}));
    EXPECT_NE(f.node(Inventory::place(2, 2) + "/equipIcon"), nullptr);
    EXPECT_EQ(f.node(Inventory::place(0, 2) + "/equipIcon"), nullptr);
    EXPECT_NE(f.node(Inventory::place(0, 0) + "/equipIcon"), nullptr);
    EXPECT_EQ(f.node(Inventory::place(2, 0) + "/equipIcon"), nullptr);
    // The moved icons answer for their new panel.
    f.dragPlace(2, 2, -1, 0);
    // Had the icon kept its old hero index, the drop would have read slot 2 of hero 0, which is
    // empty, and the helmet would not have reached the bag.
    EXPECT_EQ(f.at(-1, 0), (ItemPair{7011, 1}));
    EXPECT_EQ(f.hero(2).equips[2], (ItemPair{-1, 0}));
}
