/*
 * Covers the life of a potion in the three-slot bar: gaining, recharging, drinking, copying,
 * discarding and the tooltip. A slot is a pair of id and energy, {-1, 0} when empty, and a drink
 * needs 100 energy. Most tests register a potion of their own, put it into the bar directly or
 * through getAMagic, then drink it by a call or by simulated pointer input and compare purse,
 * heroes, slot and icon. Where chance is involved, a copy of the run's generator foretells the
 * draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "engine/ui.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "ui/button_event.h"
#include "ui/item_views.h"

namespace {

// Potions made here (9901, 9902, …) keep the tests apart from the shipped potion table.
struct PotionRun : RunFixture {
    using RunFixture::RunFixture;

    // Registers a potion and returns its id, without placing it in the bar. Each effect row is
    // {kind, value}; drop empties the slot after a drink, and energyAdd is what the potion regains
    // when a room is entered.
    int potion(int useType, std::vector<std::vector<float>> effect, bool drop = false, int energyAdd = 20) {
        potionMeta p;
        p.id = nextId++;
        p.icon = "potion1";
        p.useType = useType;
        p.drop = drop;
        p.effect = std::move(effect);
        p.energyAdd = energyAdd;
        // Kept aside because p is moved into the table before the return.
        const int id = p.id;
        tools.potionConfig.insert(id, std::move(p));
        return id;
    }
    // Writes the health directly instead of going through changeBlood, so a case starts from exact
    // numbers.
    void setBlood(std::array<int, 3> hp) {
        for (size_t i = 0; i < 3; ++i) hero(i).bloodNow = hp[i];
    }
    void expectBlood(std::array<int, 3> hp) {
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(hero(i).bloodNow, hp[i]) << "hero " << i;
    }
    engine::Node* tooltip() { return world.find("mainGame/Canvas/blessTips"); }
    // Follows the tooltip pointer unchecked, so a test must first know that the tooltip exists.
    std::string tipText(const char* path) { return tooltip()->find(path)->getComponent<engine::Label>()->text; }
    // The button receives the pointer, while the icon below is the picture with the energy text
    // and the cantUse mark.
    engine::Node* slotButton(int i) { return world.find("mainGame/Canvas/potionBar/magic" + std::to_string(i)); }
    engine::Node& icon(int i) { return *itemViewsOf(mg)->magicIcon[static_cast<size_t>(i)]; }
    bool cantUse(int i) { return icon(i).find("cantUse")->activeSelf(); }
    engine::Vec2 centre(const engine::Node& n) { return engine::screenRect(n).centre(); }
    // A tap through the input queue: down and up at the node's centre, then a frame.
    void tap(engine::Node* n) {
        // A failed assertion returns from this helper only; the calling test carries on after it.
        ASSERT_NE(n, nullptr);
        pointerOf(world).tap(centre(*n));
    }
    void dragTo(engine::Node& n, engine::Vec2 to) { pointerOf(world).drag(centre(n), to); }
    // Counts up within one fixture, so each potion of a test gets its own id; a new fixture starts
    // again at 9901.
    int nextId = 9901;
};

std::string energyText(engine::Node& icon) { return icon.find("energy/num")->getComponent<engine::Label>()->text; }

}  // namespace

TEST(Potions, UseTypesDecideWhenAPotionMayBeDrunk) {
    struct Case {
        int useType;
        bool inBattle;
        int category, shop;
        bool usable;
    } cases[] = {
        {potionUse::inBattle, true, battleCategory::boss, -1, true},
        {potionUse::inBattle, false, battleCategory::none, -1, false},
        {potionUse::inShop, false, battleCategory::none, roomType::equipmentShop, true},
        {potionUse::inShop, false, battleCategory::none, roomType::potionShop, true},
        {potionUse::inShop, false, battleCategory::none, -1, false},
        {potionUse::outOfBattle, false, battleCategory::none, -1, true},
        {potionUse::outOfBattle, true, battleCategory::common, -1, false},
        {potionUse::always, true, battleCategory::elite, -1, true},
        {potionUse::always, false, battleCategory::none, -1, true},
        {potionUse::inCommonBattle, true, battleCategory::common, -1, true},
        {potionUse::inCommonBattle, true, battleCategory::elite, -1, false},
        {potionUse::inCommonBattle, false, battleCategory::none, -1, false},
        {7, false, battleCategory::none, -1, false},
    };
    // One run serves all the cases, so every state that decides usability is set anew in each
    // pass.
    PotionRun f;
    for (const Case& c : cases) {
        // A drunk potion is left at 0 energy, so the slot gets a full one each time and only the
        // use type can refuse the drink.
        f.mg.potions().magicBag = {ItemPair{f.potion(c.useType, {{8, 1}}), 100}, ItemPair{-1, 0}, ItemPair{-1, 0}};
        f.mg.battle().inBattle = c.inBattle;
        f.mg.battle().battleRoomTypeNow = c.category;
        f.mg.potions().openShopRoom = c.shop;
        // The flags above were written directly, so the mark on the icon has to be refreshed by
        // hand before it is read.
        f.mg.itemView().checkMagicUse();
        EXPECT_EQ(f.cantUse(0), !c.usable) << c.useType << " " << c.inBattle;
        // Talent points pile up over the cases, so the gain is measured against the value just
        // before the drink. The effect row {8, 1} is worth exactly one point.
        const int talent = f.mg.purse().talentNum;
        EXPECT_EQ(f.mg.potions().drinkPotion(0), c.usable) << c.useType << " " << c.inBattle;
        EXPECT_EQ(f.mg.purse().talentNum, talent + (c.usable ? 1 : 0)) << c.useType;
    }
}

TEST(Potions, EveryEffectKind) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> effect;
        // Runs once the potion is already in slot 0, so it may read that slot; an empty function
        // is skipped, as is an empty check.
        std::function<void(PotionRun&)> setUp;
        bool used;
        std::function<void(PotionRun&)> check;
    };
    // Some rows rest on rounding and order. Healing {50, 30, 30} by 80.7 gives {50, 110, 30}: the
    // amount is cut to 80, and the first of two equally weak heroes receives it. The group heal
    // also drops its fraction, so 31 + 67.6 ends at 98.
    const std::vector<Case> cases = {
        {"free shopping, no shop open", {{0, 0}}, nullptr, false, nullptr},
        {"free shopping in a potion shop", {{0, 0}}, [](PotionRun& f) { f.mg.potions().openShopRoom = roomType::potionShop; }, true, nullptr},
        {"free shopping asks the open shop for its zeros", {{0, 0}},
         [](PotionRun& f) {
             f.mg.potions().openShopRoom = roomType::equipmentShop;
             // The purse is used as a counter here: exactly one talent point shows that the signal
             // was raised once.
             f.mg.potions().freeShopping.connect(f.mg, [&f] { ++f.mg.purse().talentNum; });
         },
         true, [](PotionRun& f) { EXPECT_EQ(f.mg.purse().talentNum, 1); }},
        {"stepNum coins", {{1, 0}}, [](PotionRun& f) { f.mg.battle().stepNum = 7; }, true,
         [](PotionRun& f) { EXPECT_EQ(f.mg.purse().coinNum, 17); }},
        {"sell the first bag item", {{2, 2}},
         [](PotionRun& f) {
             f.item({7600});
             f.tools.equipConfig.at(7600).sellPrice = 3;
             f.mg.inventory().equipBag[0] = {7600, 1};
         },
         true,
         [](PotionRun& f) {
             // The run starts with 10 coins and the item sells at 3 times the effect value 2, so
             // 10 + 6 = 16.
             EXPECT_EQ(f.mg.purse().coinNum, 16);
             EXPECT_EQ(f.mg.inventory().equipBag[0], (ItemPair{-1, 0}));
         }},
        {"sell with an empty first place", {{2, 2}}, nullptr, false, [](PotionRun& f) { EXPECT_EQ(f.mg.purse().coinNum, 10); }},
        {"upgrade the first bag item for every coin", {{3, 0}},
         [](PotionRun& f) {
             f.mg.inventory().equipBag[0] = {910, 0};
             f.mg.purse().coinNum = 50;
         },
         true,
         [](PotionRun& f) {
             EXPECT_EQ(f.mg.purse().coinNum, 0);
             // Both halves of the pair change, from {910, 0} to {912, 2}, in exchange for all 50
             // coins.
             EXPECT_EQ(f.mg.inventory().equipBag[0], (ItemPair{912, 2}));
         }},
        {"upgrade without coins", {{3, 0}},
         [](PotionRun& f) {
             f.mg.inventory().equipBag[0] = {910, 0};
             f.mg.purse().coinNum = 0;
         },
         false, [](PotionRun& f) { EXPECT_EQ(f.mg.inventory().equipBag[0], (ItemPair{910, 0})); }},
        {"talent points", {{8, 2}}, nullptr, true, [](PotionRun& f) { EXPECT_EQ(f.mg.purse().talentNum, 2); }},
        {"recharge the others of another id", {{9, 0}},
         [](PotionRun& f) {
             const int other = f.potion(potionUse::always, {{8, 1}});
             f.mg.potions().magicBag[1] = {other, 10};
             // Takes the id of the potion about to be drunk, which makes slot 2 a second copy of
             // it.
             f.mg.potions().magicBag[2] = {f.mg.potions().magicBag[0][0], 10};
         },
         true,
         [](PotionRun& f) {
             EXPECT_EQ(f.mg.potions().magicBag[1][1], 100);
             EXPECT_EQ(f.mg.potions().magicBag[2][1], 10);  // a second copy of the same potion stays
         }},
        {"copy with two empty slots", {{10, 0}}, nullptr, false,
         [](PotionRun& f) {
             // With nothing to copy no panel may open; the player gets a message and the potion
             // stays full.
             EXPECT_EQ(f.world.find("mainGame/Canvas/choosePotion"), nullptr);
             EXPECT_EQ(f.newestTip(), f.tools.getLocalString("noPotionToCopy"));
         }},
        {"single heal of the weakest", {{5, 80.7f}},
         [](PotionRun& f) { f.setBlood({50, 30, 30}); }, true,
         [](PotionRun& f) { f.expectBlood({50, 110, 30}); }},
        {"single heal stands a fallen hero up", {{5, 80}},
         [](PotionRun& f) { f.setBlood({50, 30, 30}); f.hero(2).changeBlood(hpChange::loss, 1000000, nullptr, damageType::other, {}); }, true,
         [](PotionRun& f) {
             // The fallen hero is chosen before the one with 30 health, and the heal counts from
             // 0, which gives exactly 80.
             f.advance(1.1f);  // the rebirth takes a second
             f.expectBlood({50, 30, 80});
         }},
        {"group heal of the missing health", {{6, 0.4f}},
         [](PotionRun& f) { f.setBlood({100, 31, 200}); }, true,
         [](PotionRun& f) { f.expectBlood({140, 98, 200}); }},  // 169 × 0.4 = 67.6
        {"duplicate the first item", {{11, 0}},
         [](PotionRun& f) { f.mg.inventory().equipBag[0] = {910, 1}; }, true,
         [](PotionRun& f) { EXPECT_EQ(f.mg.inventory().equipBag[1], (ItemPair{910, 1})); }},
        {"duplicate with an empty first place", {{11, 0}}, nullptr, false,
         [](PotionRun& f) { EXPECT_EQ(f.mg.inventory().checkEquipBagPosition(), 6); }},
        {"duplicate into a full bag", {{11, 0}},
         [](PotionRun& f) { f.mg.inventory().equipBag.assign(6, ItemPair{910, 1}); }, false,
         [](PotionRun& f) { EXPECT_EQ(f.mg.inventory().equipBag, std::vector<ItemPair>(6, ItemPair{910, 1})); }},
        {"random item of the shop level", {{12, 0}}, nullptr, true,
         [](PotionRun& f) {
             // The function returns the number of free places, so 5 of 6 means exactly one item
             // was added.
             ASSERT_EQ(f.mg.inventory().checkEquipBagPosition(), 5);
             EXPECT_EQ(f.mg.inventory().equipBag[0][1], 0);
             // The item is drawn at random, so the check only asks that its id belongs to one of
             // the pools.
             bool pooled = false;
             for (const auto& pool : f.mg.inventory().equipPool)
                 pooled = pooled || std::find(pool.begin(), pool.end(), f.mg.inventory().equipBag[0][0]) != pool.end();
             EXPECT_TRUE(pooled) << f.mg.inventory().equipBag[0][0];
         }},
        {"random item into a full bag", {{12, 0}},
         [](PotionRun& f) { f.mg.inventory().equipBag.assign(6, ItemPair{910, 1}); }, false, nullptr},
        {"front blessing", {{13, 0}},
         [](PotionRun& f) { f.mg.blessings().blessPool = {3, 15}; }, true,
         [](PotionRun& f) {
             // The blessing is taken from the front of the pool, moved to the bag and counted as
             // gained; 15 stays behind as the new front.
             EXPECT_EQ(f.mg.blessings().blessBag, (std::vector<int>{3}));
             EXPECT_EQ(f.mg.blessings().blessPool, (std::vector<int>{15}));
             EXPECT_EQ(f.mg.purse().battleGetBlessCount, 1);
         }},
        {"front blessing of an empty pool", {{13, 0}},
         [](PotionRun& f) { f.mg.blessings().blessPool.clear(); }, false,
         [](PotionRun& f) { EXPECT_TRUE(f.mg.blessings().blessBag.empty()); }},
        {"no such kind", {{99, 1}}, nullptr, false, nullptr},
        {"a used row and an unused one", {{2, 1}, {8, 1}}, nullptr, true, [](PotionRun& f) { EXPECT_EQ(f.mg.purse().talentNum, 1); }},
    };
    for (const Case& c : cases) {
        // A new run for every case, because the effects change coins, bags, blessings and health
        // that the next case expects untouched.
        PotionRun f;
        // Has to come before setUp: the recharge case reads this slot's id there.
        f.mg.potions().magicBag[0] = {f.potion(potionUse::always, c.effect), 100};
        if (c.setUp) c.setUp(f);
        const int unlocked = f.mg.purse().battleUnlockequipCount;
        // One working row is enough for the drink to count: with {2, 1} and {8, 1} the sale finds
        // no item, yet the talent point is given and the potion is spent.
        EXPECT_EQ(f.mg.potions().drinkPotion(0), c.used) << c.what;
        // These potions do not drop, so a used one stays in its slot at 0 energy, and a refused
        // one keeps its 100.
        EXPECT_EQ(f.mg.potions().magicBag[0][1], c.used ? 0 : 100) << c.what;
        // Each successful drink raises this counter by one, whatever the effect; a refused one
        // leaves it alone.
        EXPECT_EQ(f.mg.purse().battleUnlockequipCount, unlocked + (c.used ? 1 : 0)) << c.what;
        f.frame();
        if (c.check) c.check(f);
    }
}

namespace {

// Stands in for the party unit and notes the skills it is told to cast instead of running them.
struct PartyCaster : PlayerObj {
    std::vector<std::array<int, 2>> casts;
    void castSkill(int skillIndex, const std::array<int, 2>* castSkillId, PlayerObj*, float, bool) override {
        // Only casts that name a skill outright, with index -1 and a skill pair, are noted. The
        // pair is copied, so the record does not depend on the caller's array.
        if (skillIndex == -1 && castSkillId) casts.push_back(*castSkillId);
    }
};

}  // namespace

TEST(Potions, PartySkillIsCastByThePartyUnit) {
    PotionRun f;
    auto& caster = f.world.createNode("caster").addComponent<PartyCaster>();
    f.mg.battle().noname = &caster;
    // The effect value is a float while skill ids are whole: 6005.9 must be cut to 6005, not
    // rounded up to 6006.
    f.mg.potions().magicBag[0] = {f.potion(potionUse::always, {{4, 6005.9f}}), 100};
    EXPECT_TRUE(f.mg.potions().drinkPotion(0));
    ASSERT_EQ(caster.casts.size(), 1u);
    EXPECT_EQ(caster.casts[0], (std::array<int, 2>{6005, 0}));
}

TEST(Potions, TalentGambleMovesHeroZerosLevel) {
    // Hero 500 has six talent rows: up two at most to row 4, down one at least to 0.
    struct Case {
        int level;
    } cases[] = {{0}, {1}, {3}, {4}};
    for (const Case& c : cases) {
        PotionRun f(0, [](RunFixture& r) { r.heroRecord(500, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}); },
                    {500, RunFixture::plainHero + 1, RunFixture::plainHero + 2});
        f.hero(0).talentSkillLevel = c.level;
        f.mg.potions().magicBag[0] = {f.potion(potionUse::always, {{7, 0}}), 100};
        // A copy of the generator: drawing from it foretells the drink's number without advancing
        // the run's own sequence.
        engine::Random draws = f.mg.battle().randomBase;
        const int r = draws.Next(0, 100);
        EXPECT_TRUE(f.mg.potions().drinkPotion(0));
        // A draw of 51 or more moves up and 50 or less moves down. From level 3 that gives min(5,
        // 4) = 4 or 2, and from level 0 it gives 2 or stays at 0.
        const int want = static_cast<float>(r) / 100.0f > 0.5f ? std::min(c.level + 2, 4) : std::max(c.level - 1, 0);
        EXPECT_EQ(f.hero(0).talentSkillLevel, want) << c.level << " r " << r;
        // The two generators agree on their next number only if the drink drew exactly once.
        EXPECT_EQ(f.mg.battle().randomBase.nextU32(), draws.nextU32());
    }
    // A hero id above 999 does not gamble, and the potion is kept.
    PotionRun f;
    f.mg.potions().magicBag[0] = {f.potion(potionUse::always, {{7, 0}}), 100};
    EXPECT_FALSE(f.mg.potions().drinkPotion(0));
    EXPECT_EQ(f.mg.potions().magicBag[0][1], 100);
}

TEST(Potions, EnergyAndDropAfterADrink) {
    struct Case {
        const char* what;
        int energy;
        bool drop;
        bool drunk;
        ItemPair after;  // {−1 = the drink's own id, energy}
        bool iconShown;
    } cases[] = {
        {"99 energy cannot be drunk", 99, true, false, {-1, 99}, true},
        {"kept potion restarts from 0", 100, false, true, {-1, 0}, true},
        {"dropped potion empties its slot", 100, true, true, {-2, 0}, false},
    };
    for (const Case& c : cases) {
        PotionRun f;
        const int id = f.potion(potionUse::always, {{8, 1}}, c.drop);
        f.mg.potions().getAMagic(id, c.energy);
        EXPECT_EQ(f.mg.potions().drinkPotion(0), c.drunk) << c.what;
        // The table's -2 means an empty slot, whose id is -1; its -1 stands for the potion's own
        // id, which is known only once the case runs.
        const int wantId = c.after[0] == -1 ? id : -1;
        EXPECT_EQ(f.mg.potions().magicBag[0], (ItemPair{wantId, c.after[1]})) << c.what;
        EXPECT_EQ(f.icon(0).activeSelf(), c.iconShown) << c.what;
        // The energy text is read only while the icon is shown, as an emptied slot has hidden it.
        if (c.iconShown) EXPECT_EQ(energyText(f.icon(0)), std::to_string(c.after[1]) + "%") << c.what;
    }
}

TEST(Potions, Blessings117And121And120) {
    struct Case {
        const char* what;
        int blessing;
        // For 117 and 121 this is a chance in percent. 100 and 0 leave one outcome whatever number
        // is drawn, so the cases need no particular seed. For 120 it is the heal, with 7.9 cut to
        // 7.
        float factor;
        bool drop;
        int draws;  // from randomBase
        // An id of -1 means the slot is emptied; 0 stands for the drunk potion's own id.
        ItemPair after;
        int heal;
    } cases[] = {
        {"117 refills", 117, 100, false, 1, {0, 100}, 0},
        {"117 at 0 never refills", 117, 0, false, 1, {0, 0}, 0},
        {"121 keeps a dropping potion", 121, 100, true, 1, {0, 0}, 0},
        {"121 at 0 lets it go", 121, 0, true, 1, {-1, 0}, 0},
        {"121 draws nothing for a potion that stays", 121, 100, false, 0, {0, 0}, 0},
        {"120 heals every hero", 120, 7.9f, false, 0, {0, 0}, 7},
    };
    for (const Case& c : cases) {
        PotionRun f;
        f.bless(c.blessing, {c.factor});
        const int id = f.potion(potionUse::always, {{8, 1}}, c.drop);
        f.mg.potions().magicBag[0] = {id, 100};
        // Far enough below full health that the heal of 7 is not cut short.
        for (size_t i = 0; i < 3; ++i) f.hero(i).bloodNow = 10;
        engine::Random draws = f.mg.battle().randomBase;
        // Advances the copy by the expected number of draws. A chance of 0 still uses up one draw,
        // while a potion that stays anyway uses none for 121.
        for (int k = 0; k < c.draws; ++k) draws.Next(0, 100);
        EXPECT_TRUE(f.mg.potions().drinkPotion(0)) << c.what;
        EXPECT_EQ(f.mg.potions().magicBag[0], (ItemPair{c.after[0] == -1 ? -1 : id, c.after[1]})) << c.what;
        EXPECT_EQ(f.mg.battle().randomBase.nextU32(), draws.nextU32()) << c.what;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(f.hero(i).bloodNow, 10 + c.heal) << c.what << " hero " << i;
    }
}

TEST(Potions, GainingFillsTheFirstEmptySlot) {
    PotionRun f;
    const int a = f.potion(potionUse::always, {{8, 1}});
    const int b = f.potion(potionUse::inBattle, {{8, 1}});
    // Written straight into the slot, so it does not count as gained; the counter below reaches 2
    // from the two getAMagic calls alone.
    f.mg.potions().magicBag[0] = {a, 30};
    f.mg.potions().getAMagic(b, 100);
    EXPECT_EQ(f.mg.potions().magicBag[1], (ItemPair{b, 100}));
    EXPECT_TRUE(f.icon(1).activeSelf());
    EXPECT_TRUE(f.cantUse(1));  // a battle potion between battles
    // The result is the number of empty slots, not an index: two of three are taken, so 1 is left.
    EXPECT_EQ(f.mg.potions().checkPotionBagPosition(), 1);
    f.mg.potions().getAMagic(a, 50);
    EXPECT_EQ(f.mg.purse().battleGetMagicCount, 2);
    // A fourth potion is lost and nothing else changes.
    const auto before = f.mg.potions().magicBag;
    f.mg.potions().getAMagic(b, 10);
    EXPECT_EQ(f.mg.potions().magicBag, before);
    EXPECT_EQ(f.mg.purse().battleGetMagicCount, 2);
    // Energy stops at 100 and at 0.
    f.mg.changeMagicEnergy(1, 0, 90);
    EXPECT_EQ(f.mg.potions().magicBag[0][1], 100);
    EXPECT_EQ(energyText(f.icon(0)), "100%");
    f.mg.changeMagicEnergy(0, 0, 150);
    EXPECT_EQ(f.mg.potions().magicBag[0][1], 0);
}

TEST(Potions, RandomIdSkipsHeldOnesAndStopsWhenThePoolRunsDry) {
    PotionRun f;
    // These potions are not drunk, only drawn, so they need no effects.
    const int a = f.potion(3, {}), b = f.potion(3, {}), c = f.potion(3, {}), d = f.potion(3, {});
    f.mg.potions().potionPool = {a, b, c, d};
    f.mg.potions().magicBag = {ItemPair{a, 0}, ItemPair{b, 0}, ItemPair{c, 0}};
    // Only d is not yet held, so every draw must give it; twenty repeats make a lucky hit on d
    // practically impossible.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(f.mg.potions().getRandomPotionId(), d);

    f.mg.potions().potionPool = {a, b, c};
    std::vector<std::string> warnings;
    // Collects warnings for as long as the sink lives, which is to the end of the test.
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    engine::Random draws = f.mg.battle().randomBase;
    EXPECT_EQ(f.mg.potions().getRandomPotionId(), -1);
    EXPECT_EQ(f.mg.battle().randomBase.nextU32(), draws.nextU32());  // no draw
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("getRandomPotionId"), std::string::npos);
    // What a dry pool gives is no potion: gaining it changes nothing.
    f.mg.potions().magicBag[2] = {-1, 0};
    f.mg.potions().getAMagic(-1, 100);
    EXPECT_EQ(f.mg.potions().magicBag[2], (ItemPair{-1, 0}));
    EXPECT_EQ(f.mg.purse().battleGetMagicCount, 0);
}

TEST(Potions, EnergyRechargesAtRoomEntry) {
    struct Case {
        float b118, hard13;
        // Starts at 30 and gains energyAdd 20, plus the blessing, minus the difficulty step, each
        // cut to a whole number first. With 3.5 that is 30 + 20 - 3 = 47, where cutting only the
        // sum 46.5 would give 46.
        int want;
    } cases[] = {{0, 0, 50}, {5.7f, 0, 55}, {0, 3.5f, 47}, {5.7f, 3.5f, 52}};  // (int) of each part
    for (const Case& c : cases) {
        PotionRun f(13, [&](RunFixture& r) { r.hardStep(13) = c.hard13; });
        if (c.b118 > 0) f.bless(blessType::potionEnergyPerRoom, {c.b118});
        f.mg.potions().magicBag[0] = {f.potion(potionUse::always, {{8, 1}}, false, 20), 30};
        // A gain of 90 on top of 30 passes 100 in every case, even after the step is taken off, so
        // this slot shows the upper limit.
        f.mg.potions().magicBag[2] = {f.potion(potionUse::always, {{8, 1}}, false, 90), 30};
        f.enter(roomType::event);
        EXPECT_EQ(f.mg.potions().magicBag[0][1], c.want) << c.b118 << " " << c.hard13;
        EXPECT_EQ(f.mg.potions().magicBag[2][1], 100);
        // An empty slot between two potions is passed over and gains no energy.
        EXPECT_EQ(f.mg.potions().magicBag[1], (ItemPair{-1, 0}));
        EXPECT_EQ(energyText(f.icon(0)), std::to_string(c.want) + "%");
    }
}

TEST(Potions, UsabilityIsCheckedAtBattleStartAndEnd) {
    PotionRun f;
    // Slot 0 works only in battle and slot 1 only outside it, so their marks must swap at each
    // change. The test does not call checkMagicUse itself: the game has to refresh them.
    f.mg.potions().getAMagic(f.potion(potionUse::inBattle, {{8, 1}}), 100);
    f.mg.potions().getAMagic(f.potion(potionUse::outOfBattle, {{8, 1}}), 100);
    EXPECT_TRUE(f.cantUse(0));
    EXPECT_FALSE(f.cantUse(1));
    EXPECT_TRUE(f.cantUse(2));  // empty
    f.enter(roomType::equipmentShop);
    // Leaves the shop for the next room, which is a battle, as the assertion below confirms.
    f.pressNext();
    f.frame();
    ASSERT_TRUE(f.mg.battle().inBattle);
    EXPECT_FALSE(f.cantUse(0));
    EXPECT_TRUE(f.cantUse(1));
    f.killEnemies();
    // Gives the run time to notice that the enemies are gone and to leave the battle.
    f.advance(0.5f);
    ASSERT_FALSE(f.mg.battle().inBattle);
    EXPECT_TRUE(f.cantUse(0));
    EXPECT_FALSE(f.cantUse(1));
}

TEST(Potions, ATapOnTheBarDrinksALongPressDoesNot) {
    PotionRun f;
    // The 35 is the energy regained per room; the tooltip's recovery line must show this number.
    const int id = f.potion(potionUse::always, {{8, 2}}, false, 35);
    f.mg.potions().getAMagic(id, 100);
    f.frame();
    engine::Node* button = f.slotButton(0);
    ASSERT_NE(button, nullptr);

    // Held past 0.3 s: the potion's tooltip shows while it is down, the release drinks nothing.
    f.world.input().pointerDown(f.centre(*button));
    f.advance(0.5f);
    engine::Node* tip = f.tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(f.tipText("name"), f.tools.getLocalString("potionName" + std::to_string(id)));
    EXPECT_EQ(f.tipText("energySpeed/des"), f.tools.getLocalString("potionEnergyRecover", {"{0}"}, {"35"}));
    f.world.input().pointerUp(f.centre(*button));
    f.frame();
    // The release hides the tooltip, and since the press was a long one it must not also count as
    // a tap.
    EXPECT_FALSE(tip->activeSelf());
    EXPECT_EQ(f.mg.purse().talentNum, 0);

    f.tap(button);
    EXPECT_EQ(f.mg.purse().talentNum, 2);
    EXPECT_EQ(f.mg.potions().magicBag[0][1], 0);
    // The drink's visual comes and goes within half a second.
    EXPECT_NE(f.world.find("mainGame/Canvas/potionEffect"), nullptr);
    f.advance(0.6f);
    EXPECT_EQ(f.world.find("mainGame/Canvas/potionEffect"), nullptr);
    // At 0 energy a second tap does nothing.
    f.tap(button);
    EXPECT_EQ(f.mg.purse().talentNum, 2);
}

TEST(Potions, TheTooltipOfADroppedPotionGoesWithIt) {
    // The desktop package shows a potion's tooltip while the pointer rests on it; a tap drinks it
    // there and a potion that drops empties its slot: its tooltip goes with it, and the pointer
    // leaving afterwards hides nothing else.
    for (bool leaveFirst : {false, true}) {
        PotionRun f;
        const int id = f.potion(potionUse::always, {{8, 1}}, true);
        f.mg.potions().getAMagic(id, 100);
        f.frame();
        engine::Node* button = f.slotButton(0);
        ASSERT_NE(button, nullptr);
        // Switched on by hand to get the desktop behaviour, where resting the pointer is enough to
        // show the tooltip.
        button->getComponent<buttonEvent>()->hover = true;
        f.world.input().pointerMove(f.centre(*button));
        f.frame();
        engine::Node* tip = f.tooltip();
        ASSERT_NE(tip, nullptr);
        ASSERT_TRUE(tip->activeSelf());
        if (leaveFirst) {
            // Dropped some other way while it is shown, then the pointer leaves the empty slot.
            EXPECT_TRUE(f.mg.potions().drinkPotion(0));
            // A point away from the slot's button, so the pointer leaves a slot that is already
            // empty.
            f.world.input().pointerMove({640, 100});
        } else {
            f.tap(button);
        }
        f.frame();
        EXPECT_EQ(f.mg.potions().magicBag[0][0], -1) << leaveFirst;
        // However the potion went, its tooltip must not stay behind over an empty slot.
        EXPECT_FALSE(tip->activeSelf()) << leaveFirst;
    }
}

TEST(Potions, DraggingOntoTheDiscardArea) {
    struct Case {
        const char* what;
        bool inBattle, gameEnd, ontoArea;
        bool discarded;
    } cases[] = {
        {"between battles onto the area", false, false, true, true},
        {"between battles elsewhere", false, false, false, false},
        {"during a battle", true, false, true, false},
        {"after the run ended", false, true, true, false},
    };
    for (const Case& c : cases) {
        PotionRun f;
        const int id = f.potion(potionUse::always, {{8, 1}});
        f.mg.potions().getAMagic(id, 40);
        f.mg.battle().inBattle = c.inBattle;
        f.mg.gameEndState = c.gameEnd;
        f.frame();
        engine::Node& button = *f.slotButton(0);
        // Remembered before the drag, because the button follows the pointer and has to return
        // here afterwards.
        const engine::Vec3 start = button.position();
        engine::Node& area = *f.mg.battle().canvas->find("potionBar/sellNode");
        // The area shows only while dragging: its place is that of the hidden node.
        const engine::Vec2 to = c.ontoArea ? engine::Vec2{area.position().x, area.position().y} : engine::Vec2{640, 400};
        const engine::Vec2 from = f.centre(button);
        // The drag is played in parts rather than through dragTo, so that the area and the button
        // can be checked while the pointer is still down.
        PointerScript pointer = pointerOf(f.world);
        pointer.down(from).glide(from, to, 2);
        // The area appears only when discarding is allowed: not during a battle and not after the
        // run has ended.
        EXPECT_EQ(area.activeSelf(), !c.inBattle && !c.gameEnd) << c.what;
        if (c.inBattle) EXPECT_EQ(button.position().x, start.x) << c.what;  // it does not move
        pointer.up(to);
        EXPECT_FALSE(area.activeSelf()) << c.what;
        EXPECT_EQ(f.mg.potions().magicBag[0], c.discarded ? (ItemPair{-1, 0}) : (ItemPair{id, 40})) << c.what;
        EXPECT_EQ(f.icon(0).activeSelf(), !c.discarded) << c.what;
        // The button belongs to the slot and not to the potion, so it goes back to its place even
        // when the potion was discarded.
        EXPECT_EQ(button.position().x, start.x) << c.what;
        EXPECT_EQ(button.position().y, start.y) << c.what;
        EXPECT_EQ(f.mg.purse().talentNum, 0) << c.what;  // a drag never drinks
    }
}

TEST(Potions, CopyChoosesAnotherPotionThroughItsPanel) {
    PotionRun f;
    const int copy = f.potion(potionUse::always, {{10, 0}});
    const int other = f.potion(potionUse::inBattle, {{8, 1}});
    f.mg.potions().getAMagic(copy, 100);
    f.mg.potions().getAMagic(other, 40);
    f.frame();
    // For a copy potion the tap does not finish the drink: it opens the panel, and the slot
    // changes only on confirmation.
    f.tap(f.slotButton(0));
    f.frame();
    engine::Node* panel = f.world.find("mainGame/Canvas/choosePotion");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(f.mg.potions().magicBag[0], (ItemPair{copy, 100}));  // unchanged until confirmed
    EXPECT_EQ(panel->find("name")->getComponent<engine::Label>()->text, f.tools.getLocalString("choosePotionCopy"));
    // The choices are named after their slots, so the potion in slot 1 is potion1.
    engine::Node* choice = f.world.find("mainGame/Canvas/choosePotion/layout/potion1");
    ASSERT_NE(choice, nullptr);
    // The copy potion itself is not offered and slot 2 is empty, which leaves a single choice.
    EXPECT_EQ(panel->find("layout")->childCount(), 1u);
    engine::Node* confirm = panel->find("purchaseButton");
    // Hidden until a choice is made, so nothing can be confirmed without one.
    EXPECT_FALSE(confirm->activeSelf());

    // The close button is a way out: the copy potion stays as it was; a second tap opens it again.
    engine::Node* close = panel->find("close");
    ASSERT_TRUE(close && close->activeInHierarchy());
    // Choosing first brings up the tooltip, so closing has to clear that as well as the panel.
    f.tap(choice);
    f.tap(close);
    f.frame();
    EXPECT_EQ(f.world.find("mainGame/Canvas/choosePotion"), nullptr);
    EXPECT_FALSE(f.tooltip()->activeSelf());
    EXPECT_EQ(f.mg.potions().magicBag[0], (ItemPair{copy, 100}));
    f.tap(f.slotButton(0));
    f.frame();
    // The first panel is gone, so the panel, the choice and the confirm button are all looked up
    // again; the old pointers must not be used.
    panel = f.world.find("mainGame/Canvas/choosePotion");
    ASSERT_NE(panel, nullptr);
    choice = f.world.find("mainGame/Canvas/choosePotion/layout/potion1");
    confirm = panel->find("purchaseButton");

    f.tap(choice);
    EXPECT_TRUE(choice->find("choose")->activeSelf());
    ASSERT_TRUE(f.tooltip() && f.tooltip()->activeSelf());
    EXPECT_EQ(f.tipText("name"), f.tools.getLocalString("potionName" + std::to_string(other)));
    ASSERT_TRUE(confirm->activeSelf());
    f.tap(confirm);
    f.frame();
    EXPECT_FALSE(f.tooltip()->activeSelf());
    EXPECT_EQ(f.world.find("mainGame/Canvas/choosePotion"), nullptr);
    // The slot takes over both the id and the energy of the chosen potion, 40 and not the 100 the
    // copy potion had.
    EXPECT_EQ(f.mg.potions().magicBag[0], (ItemPair{other, 40}));
    EXPECT_EQ(energyText(f.icon(0)), "40%");
    EXPECT_TRUE(f.cantUse(0));  // now a battle potion, between battles
    // Turning into another potion is not counted as a drink, unlike the used potions in the effect
    // table.
    EXPECT_EQ(f.mg.purse().battleUnlockequipCount, 0);
}

TEST(Potions, ShippedPartySkillPotionsCastInABattle) {
    // Every shipped potion of kind 4 is drunk in a common battle: its skill runs without a fault.
    // The enemies outlast them all.
    PotionRun f(0, [](RunFixture& r) {
        for (int e = 0; e < 5; ++e) r.tools.enemyConfig.at(e).bloodMax = 1000000;
    });
    std::vector<int> ids;
    // The kind is the first number of the first effect row; potions without any row are skipped
    // before that row is read.
    for (const auto& [id, p] : f.tools.potionConfig)
        if (!p.effect.empty() && static_cast<int>(p.effect[0][0]) == potionKind::partySkill) ids.push_back(id);
    // Without this an empty list would let the loop below pass without drinking anything.
    ASSERT_FALSE(ids.empty());
    f.enter(roomType::equipmentShop);
    f.pressNext();
    f.frame();
    ASSERT_TRUE(f.mg.battle().inBattle);
    for (int id : ids) {
        // Each potion replaces the last one in the same slot with full energy, so the drinks do
        // not wait for a recharge.
        f.mg.potions().magicBag[0] = {id, 100};
        f.mg.itemView().checkMagicUse();
        EXPECT_TRUE(f.mg.potions().drinkPotion(0)) << id;
        // Lets the skill play for half a second, so that faults in its later steps are seen too.
        f.advance(0.5f);
        EXPECT_EQ(f.world.faultCount(), 0) << id;
        ASSERT_TRUE(f.mg.battle().inBattle) << id;
    }
}

// Talent 19 fills the bar at a new run's start with full potions of the pool, each drawn from
// randomBase and none twice; a fourth is lost.
TEST(Potions, StartingPotionsOfTalent19) {
    struct Case {
        // A fractional value gives one more potion, 2.5 bringing 3, and the three slots are the
        // limit, so 4 also brings 3.
        float talent;
        int potions;
    } cases[] = {{0, 0}, {1, 1}, {2.5f, 3}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talent);
        // The talent is part of the hero's record, set before the run starts, so the potions are
        // already in the bar when the fixture is ready.
        PotionRun f(0, [&](RunFixture& r) { r.heroRecord(7200, {{19, c.talent}}); },
                    {7200, RunFixture::plainHero + 1, RunFixture::plainHero + 2});
        // The function counts empty slots, so 3 minus its result is the number of potions held.
        EXPECT_EQ(3 - f.mg.potions().checkPotionBagPosition(), c.potions);
        std::set<int> ids;
        for (int i = 0; i < c.potions; ++i) {
            const ItemPair slot = f.mg.potions().magicBag[static_cast<size_t>(i)];
            EXPECT_EQ(slot[1], 100);
            // Drawn potions stay in the pool; what keeps them from coming twice is that they are
            // already held.
            EXPECT_NE(std::find(f.mg.potions().potionPool.begin(), f.mg.potions().potionPool.end(), slot[0]), f.mg.potions().potionPool.end());
            ids.insert(slot[0]);
            EXPECT_TRUE(f.icon(i).activeSelf());
        }
        // The set drops duplicates, so it is as large as the number of potions only if all of them
        // differ.
        EXPECT_EQ(ids.size(), static_cast<size_t>(c.potions));
    }
    // The shipped hero 1002 brings one.
    PotionRun shipped(0, nullptr, {1000, 1001, 1002});
    // Two slots left empty means one potion was brought.
    EXPECT_EQ(shipped.mg.potions().checkPotionBagPosition(), 2);
}
