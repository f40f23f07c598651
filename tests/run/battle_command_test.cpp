#include "run/battle_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "data/codes.h"
#include "engine/node.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {

// The options come by value, so the stream pointers, which are good for this call alone, never
// reach the caller's copy and the same options can be run again.
std::string runCommand(BattleCommandOptions o, int& code, std::string* refusals = nullptr) {
    std::ostringstream out, err;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    o.out = &out;
    o.err = &err;
    code = runBattleCommand(o);
    if (refusals) *refusals = err.str();
    return out.str();
}

}  // namespace

TEST(BattleCommand, SameSeedSameOutput) {
    BattleCommandOptions o;
    o.seed = 7;
    o.log = true;
    int first = -1, second = -1;
    const std::string a = runCommand(o, first);
    // Both runs share one process, so equal logs also show that nothing the first run left behind
    // changes the second.
    const std::string b = runCommand(o, second);
    // A failure prints the last 600 characters. The size is tested first because the subtraction
    // is unsigned and would wrap on a shorter output.
    EXPECT_EQ(first, 0) << a.substr(a.size() > 600 ? a.size() - 600 : 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find(" spawn H0:1000 "), std::string::npos);
    EXPECT_NE(a.find("\nwinner: "), std::string::npos);
    EXPECT_NE(a.find("\nhero 2 (1002): dealt "), std::string::npos);
}

TEST(BattleCommand, HeroesThatFallLoseTheBattle) {
    BattleCommandOptions o;
    o.hard = 6;
    o.log = true;
    o.prepare = [](engine::World&) {
        Tools::tools->constConfig.at(0).hardStepData.at(5) = -199;
    };  // 1 HP to start
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(s.find("\nwinner: enemies\n"), std::string::npos)
        << s.substr(s.size() > 600 ? s.size() - 600 : 0);
    EXPECT_NE(s.find(" end loss\n"), std::string::npos);
    EXPECT_NE(s.find(" death H0:1000 "), std::string::npos);
}

// A refusal goes to the error stream, lists what does exist, and nothing reaches the output.
TEST(BattleCommand, UnknownHeroOrStage) {
    struct Case {
        std::array<int, 3> team;
        int stage;
        bool stageNamed;
        std::string refusal;
    };
    const Case cases[] = {
        {{1000, 1001, 4242}, 0, false, "error: there is no hero 4242; the heroes are 906-907, 909-911, 1000-1005, 1008\n"},
        {{1000, 1001, 1002}, 4242, true, "error: there is no stage 4242; the stages are 1, 15, 101-120, 201-218, 301-305, 10000\n"},
        // Named as 0, the stage is refused rather than taken for "the default stage".
        {{1000, 1001, 1002}, 0, true, "error: there is no stage 0; the stages are 1, 15, 101-120, 201-218, 301-305, 10000\n"},
    };
    for (const Case& c : cases) {
        BattleCommandOptions o;
        o.team = c.team;
        o.stage = c.stage;
        o.stageNamed = c.stageNamed;
        int code = -1;
        std::string refusals;
        EXPECT_EQ(runCommand(o, code, &refusals), "");
        EXPECT_EQ(refusals, c.refusal);
        EXPECT_EQ(code, 2);
    }
}

TEST(BattleCommand, AFaultCaughtDuringTheBattleFailsTheCommand) {
    BattleCommandOptions o;
    o.setUp = [](mainGame& mg) {
        // The exception is thrown from a timer two seconds in, not from the setup call itself, so
        // it arises while the battle is running.
        mg.world().after(&mg, 2.0f, [] { throw std::runtime_error("a rule went wrong"); });
    };
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 3);
    EXPECT_NE(s.find("\nfaults: 1 caught during the battle"), std::string::npos) << s;
}

// Blessing 46 (type 110) after a won elite battle with a fetter-0 piece worn: its equipment
// (the factor, 200) goes into the run's bag, at level 0, beside what the battle gave.
TEST(BattleCommand, Blessing46PutsItsEquipmentIntoTheBag) {
    BattleCommandOptions o;
    o.seed = 7;
    o.stage = 201;
    o.bless = {46};
    o.equips = {{0, 100, 0}, {1, 142, 2}, {2, 142, 2}};
    mainGame* run = nullptr;
    std::vector<ItemPair> bag;
    o.setUp = [&](mainGame& mg) { run = &mg; };
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        if (run) bag = run->inventory().equipBag;
        return true;
    };
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 0) << s;
    EXPECT_NE(s.find("\nwinner: heroes\n"), std::string::npos) << s;
    EXPECT_EQ(std::count(bag.begin(), bag.end(), ItemPair{200, 0}), 1) << "in the bag after the battle";
}

// The battle command has no run screen: the item rules change their states without any view
// (nothing registered on views, no item bar, potion bar or icon made), and an offer that cannot
// be shown is never taken.
TEST(BattleCommand, ItemRulesRunWithoutTheirViews) {
    BattleCommandOptions o;
    o.seed = 7;
    bool viewless = false, offerTaken = false;
    std::vector<ItemPair> bag, potions;
    std::vector<int> blessings, curses;
    int coins = 0;
    bool drawn = true;
    o.setUp = [&](mainGame& mg) {
        viewless = !mg.views;
        mg.inventory().getAEquip(100, 1);
        mg.blessings().getABless(1, false);
        mg.potions().getAMagic(1, 100);
        const int before = mg.purse().coinNum;
        mg.purse().changeCoin(coinChange::gain, 5);
        coins = mg.purse().coinNum - before;
        mg.curses().getAEvilEnergy(0, [&] { offerTaken = true; }, false);
        mg.inventory().checkUpEffect({100});
        bag = mg.inventory().equipBag;
        potions = mg.potions().magicBag;
        blessings = mg.blessings().blessBag;
        curses = mg.curses().evilEnergy;
        engine::Node& canvas = *mg.battle().canvas;
        drawn = canvas.find("itemBar") || canvas.find("potionBar") || canvas.find("getEvilEnergy") ||
                canvas.find("bottomBack/equipBag/equip0/equipIcon");
    };
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 0) << s;
    EXPECT_TRUE(viewless);
    EXPECT_FALSE(drawn);
    // Into the first free place, beside what the run starts with.
    EXPECT_EQ(std::count(bag.begin(), bag.end(), ItemPair{100, 1}), 1);
    EXPECT_EQ(std::count(potions.begin(), potions.end(), ItemPair{1, 100}), 1);
    EXPECT_EQ(blessings, std::vector<int>{1});
    EXPECT_EQ(coins, 5);
    EXPECT_TRUE(curses.empty());
    EXPECT_FALSE(offerTaken);
}

// --modifier takes effect for every run modifier a battle reads: the heroes' health (16) is made
// with it, and the damage dealt (17, 18), taken (19), the parry (21) and the last-chance block of
// a killing spell (22, in a boss battle the heroes lose) change the battle.
TEST(BattleCommand, EveryModifierABattleReadsTakesEffect) {
    struct Case {
        int key;
        float value;
        int stage, hard;
        const char* mustShow;  // a text of the summary with the modifier, or nullptr
    } cases[] = {
        {16, 50, 0, 0, "hp 250/250"}, {17, 0.5f, 0, 0, nullptr}, {18, 0.5f, 0, 0, nullptr},
        {19, 0.5f, 0, 0, nullptr},    {21, 100, 0, 0, nullptr},  {22, 5, 302, 11, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("--modifier " + std::to_string(c.key));
        BattleCommandOptions o;
        o.seed = 3;
        o.stage = c.stage;
        o.hard = c.hard;
        int code = -1;
        const std::string without = runCommand(o, code);
        o.modifiers = {{c.key, c.value}};
        const std::string with = runCommand(o, code);
        EXPECT_EQ(code, 0);
        EXPECT_NE(with, without);
        if (c.mustShow) EXPECT_NE(with.find(c.mustShow), std::string::npos) << with;
    }
}
