// Blessings: the event kinds of doBless, the skills handed out at battle start, the bag's icons
// with their tooltip, pressed through the input queue.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/save_store.h"
#include "engine/ui.h"
#include "support/pointer_script.h"
#include "support/run_fixture.h"
#include "support/temp_store.h"
#include "support/test_world.h"
#include "ui/item_views.h"

namespace {

// A profile store on disk for the run's lifetime.
using DiskStore = TempStore;

// A blessing record of that type, not owned yet.
int record(RunFixture& f, int effectType, std::vector<float> factor) {
    const int id = f.bless(effectType, std::move(factor));
    f.mg.blessings().blessBag.pop_back();
    return id;
}

const std::string bar = "mainGame/Canvas/itemBar/";

}  // namespace

TEST(Blessings, EveryEventKindOfDoBless) {
    struct Case {
        const char* name;
        int type;            // the blessing owned (two of them: factors 7 and 9, in that order)
        int fired;           // the doBless call
        int coins;           // coins gained
        size_t bagAfter;     // blessings left
        int startCoin;       // the profile key afterwards (−1: never written)
        size_t contractsAfter;  // of two loans and a deposit
        int equipGiven;      // the id put into the equipment bag, −1 none
    };
    const Case cases[] = {
        {"100 stores ten coins per chapter for the next run", 100, 100, 0, 2, 20, 3, -1},
        {"100 not owned leaves the profile alone", 103, 100, 0, 2, -1, 3, -1},
        {"101 pays the first one's factor and uses it up", 101, 101, 7, 1, -1, 3, -1},
        {"102 pays, is used up and cancels one loan", 102, 102, 7, 1, -1, 2, -1},
        {"103 pays and stays", 103, 103, 7, 2, -1, 3, -1},
        {"107 pays and stays", 107, 107, 7, 2, -1, 3, -1},
        {"110 gives the equipment of its factor", 110, 110, 0, 2, -1, 3, 7},
        {"a rule type fires nothing", 104, 104, 0, 2, -1, 3, -1},
        {"a type the bag lacks does nothing", 101, 107, 0, 2, -1, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiskStore disk;
        RunFixture f;
        f.tools.store = &*disk.store;
        f.mg.missionNum = 2;
        f.mg.bankBusinessList = {{1, 50, 3}, {0, 20, 2}, {1, 30, 1}};
        f.item({7});  // the equipment blessing 110's factor names
        const int first = record(f, c.type, {7});
        const int second = record(f, c.type, {9});
        f.mg.blessings().getABless(first, false);
        f.mg.blessings().getABless(second, false);
        const int coins = f.mg.purse().coinNum;
        f.mg.doBless(c.fired);
        EXPECT_EQ(f.mg.purse().coinNum - coins, c.coins);
        ASSERT_EQ(f.mg.blessings().blessBag.size(), c.bagAfter);
        // A used-up blessing is the first of the two, and its icon goes with it.
        EXPECT_EQ(f.mg.blessings().blessBag.back(), second);
        f.frame();
        ASSERT_NE(f.world.find(bar + "blessIconParent"), nullptr);
        EXPECT_EQ(f.world.find(bar + "blessIconParent")->childCount(), c.bagAfter);
        EXPECT_EQ(disk.store->exists("startCoin") ? disk.store->load<int>("startCoin") : -1, c.startCoin);
        EXPECT_EQ(f.mg.bankBusinessList.size(), c.contractsAfter);
        EXPECT_EQ(f.mg.bankBusinessList[1][0] == 0 || f.mg.bankBusinessList[0][0] == 0, true) << "the deposit stays";
        // 110 puts its equipment into the first bag place, at level 0, with its icon.
        EXPECT_EQ(f.mg.inventory().equipBag[0], (ItemPair{c.equipGiven, 0}));
        EXPECT_EQ(itemViewsOf(f.mg)->equipBagNode[0].alive(), c.equipGiven >= 0);
        f.tools.store = nullptr;
    }
}

TEST(Blessings, Blessing102WithoutALoanStillPaysAndIsUsedUp) {
    RunFixture f;
    f.mg.bankBusinessList = {{0, 20, 2}};
    f.mg.blessings().getABless(record(f, 102, {5}), false);
    f.mg.purse().changeCoin(coinChange::set, 0);  // coins at 0 fire it
    EXPECT_EQ(f.mg.purse().coinNum, 5);
    EXPECT_TRUE(f.mg.blessings().blessBag.empty());
    EXPECT_EQ(f.mg.bankBusinessList.size(), 1u);
}

TEST(Blessings, SkillsHandedOutAtBattleStart) {
    using Passives = std::array<std::vector<int>, 3>;
    struct Bless {
        int type;
        int fetter = -1;
        int triggerLevel = 0;
        int skill = 7900;
    };
    struct Case {
        const char* name;
        std::vector<Bless> bag;
        Passives heroes;              // passives the blessings added, per hero
        std::vector<int> party;       // passives of the party unit
        std::vector<int> partyActive; // active skills of the party unit
    };
    // Hero 0: fetter 3 at level 1 and 2 entries, four filled slots of qualities 0, 1, 1, 4.
    // Hero 1: fetter 3 at level 0, an empty slot, below 30 % health. Hero 2: dead, fetter 3 too.
    const Case cases[] = {
        {"type 0 for everyone", {{0}}, {{{7900}, {7900}, {7900}}}, {}, {}},
        {"type 0 of a fetter from its level", {{0, 3, 1}}, {{{7900}, {}, {}}}, {}, {}},
        {"two copies apply twice", {{0, 3, 1}, {0, 3, 1}}, {{{7900, 7900}, {}, {}}}, {}, {}},
        {"type 1: an empty slot", {{1}}, {{{}, {7900}, {7900}}}, {}, {}},
        {"type 2: all slots filled", {{2}}, {{{7900}, {}, {}}}, {}, {}},
        {"type 3: two fetters or more", {{3}}, {{{7900}, {}, {}}}, {}, {}},
        {"type 5: once per low-quality item", {{5}}, {{{7900, 7900, 7900}, {7900}, {7900}}}, {}, {}},
        {"type 6: a quality-4 item", {{6}}, {{{7900}, {}, {}}}, {}, {}},
        {"type 11: below 30 % health, fallen or not", {{11}}, {{{}, {7900}, {7900}}}, {}, {}},
        {"type 12 at -2 with two living heroes of the fetter", {{12, 3, -2}}, {{{7900}, {7900}, {}}}, {}, {}},
        {"type 12 at -3: the dead hero does not count", {{12, 3, -3}}, {}, {}, {}},
        {"-n of another type: the party unit", {{13, 3, -2}}, {}, {7900}, {}},
        {"-100: the dead hero counts", {{13, 3, -100}}, {}, {7900}, {}},
        {"-100 needs all three", {{13, 4, -100}}, {}, {}, {}},
        {"type -1: the party unit", {{-1}}, {}, {7900}, {}},
        {"type -4: every living hero", {{-4}}, {{{7900}, {7900}, {}}}, {}, {}},
        {"type -6: the party unit's active skill", {{-6, -1, 0, 7901}}, {}, {}, {7901}},
        {"types acting elsewhere", {{-2}, {-3}, {-5}, {104}}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunFixture f(0, [](RunFixture& r) {
            r.markerSkills(7900, 10);
            r.fetterRecord(3, {1, 2});
            r.fetterRecord(4, {1, 2});
            r.item({7600, -1, false, 0, {}, 0, "", 0});
            r.item({7601, -1, false, 1, {}, 0, "", 1});
            r.item({7604, -1, false, 2, {}, 0, "", 4});
        });
        for (const Bless& b : c.bag) {
            const int id = f.bless(b.type, {static_cast<float>(b.skill)});
            blessMeta& m = *f.tools.blessConfig.find(id);
            m.fetter = b.fetter;
            m.triggerLevel = b.triggerLevel;
        }
        f.enter(0);
        f.hero(0).equips = {{{7600, 0}, {7601, 0}, {7601, 0}, {7604, 0}}};
        f.hero(0).fetter = {{3, 1}, {4, 0}};
        f.hero(1).equips = {{{7600, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
        f.hero(1).fetter = {{3, 0}};
        f.hero(1).bloodNow = f.hero(1).bloodMax / 5;
        f.hero(2).equips = {{{7600, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
        f.hero(2).fetter = {{3, 0}};
        f.hero(2).bloodNow = 0;
        f.hero(2).fight._currentState = PlayerState::death;
        std::array<size_t, 3> before{};
        for (size_t i = 0; i < 3; ++i) before[i] = f.hero(i).skill.passiveSkills.size();
        PlayerObj& party = *f.mg.battle().noname;
        const size_t partyBefore = party.skill.passiveSkills.size();
        const size_t activeBefore = party.skill.skills.size();
        f.mg.blessings().blessBattleStart();
        for (size_t i = 0; i < 3; ++i) {
            const auto& p = f.hero(i).skill.passiveSkills;
            EXPECT_EQ(std::vector<int>(p.begin() + static_cast<long>(before[i]), p.end()), c.heroes[i]) << "hero " << i;
        }
        EXPECT_EQ(std::vector<int>(party.skill.passiveSkills.begin() + static_cast<long>(partyBefore), party.skill.passiveSkills.end()),
                  c.party);
        std::vector<int> actives;
        for (size_t k = activeBefore; k < party.skill.skills.size(); ++k) actives.push_back(party.skill.skills[k][0]);
        EXPECT_EQ(actives, c.partyActive);
        if (!c.partyActive.empty()) {
            EXPECT_FLOAT_EQ(party.skill.skillCDNow.back(), 2);
            EXPECT_FLOAT_EQ(party.skill.skillCD.back(), 6);
        }
    }
}

// Through the begin-battle action: the blessing's passive reaches the hero, and a battle later it
// is there once again, not twice.
TEST(Blessings, BattleStartPassivesAreRebuiltEveryBattle) {
    RunFixture f(0, [](RunFixture& r) { r.markerSkills(7900, 10); });
    f.bless(blessType::fetterPassive, {7902});
    for (int battle = 0; battle < 2; ++battle) {
        f.enter(0);
        f.pressNext();
        for (size_t i = 0; i < 3; ++i) {
            const auto& p = f.hero(i).skill.passiveSkills;
            EXPECT_EQ(std::count(p.begin(), p.end(), 7902), 1) << "battle " << battle << " hero " << i;
        }
        f.killEnemies();
        f.advance(0.5f);
    }
}

TEST(Blessings, IconRowAndItsTooltipThroughTheInputQueue) {
    RunFixture f;
    const int a = record(f, 104, {0.5f});
    const int b = record(f, 1, {7900});
    f.tools.blessConfig.find(a)->icon = "bless1";
    f.tools.blessConfig.find(b)->icon = "bless2";
    f.mg.blessings().getABless(a, true);
    f.mg.blessings().getABless(b, false);
    EXPECT_EQ(f.mg.purse().battleGetBlessCount, 2);
    engine::Node* first = f.world.find(bar + "blessIconParent/blessIcon0");
    engine::Node* second = f.world.find(bar + "blessIconParent/blessIcon1");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->find("icon")->getComponent<engine::Image>()->sprite, "icon/bless2");
    EXPECT_GT(TestWorld::centreOf(*second).x, TestWorld::centreOf(*first).x);

    // Press and hold: the tooltip shows blessing b while the pointer is down, and goes on release.
    const engine::Vec2 at = TestWorld::centreOf(*second);
    pointerOf(f.world).down(at);
    engine::Node* tip = f.world.find("mainGame/Canvas/blessTips");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->find("name")->getComponent<engine::Label>()->text,
              f.tools.getLocalString("blessName" + std::to_string(b)));
    EXPECT_EQ(tip->find("fetter")->getComponent<engine::Label>()->text, f.tools.getLocalString("bless"));
    f.advance(0.5f);
    pointerOf(f.world).up(at);
    EXPECT_FALSE(tip->activeSelf());

    // Without a prize wheel asking for a blessing the icon does not move when dragged.
    pointerOf(f.world).down(at).glide(at, at + engine::Vec2{0, -160});
    EXPECT_EQ(TestWorld::centreOf(*second), at);
    pointerOf(f.world).up(at + engine::Vec2{0, -160});
    EXPECT_EQ(f.mg.blessings().blessBag, (std::vector<int>{a, b}));
}

// A prize wheel that takes a blessing: the dragged icon follows the pointer; dropped on the wheel
// the first copy of that blessing leaves the bag with its icon; dropped elsewhere it goes back.
TEST(Blessings, DraggedOntoAWheelThatAsksForABlessing) {
    for (bool overWheel : {true, false}) {
        SCOPED_TRACE(overWheel ? "dropped on the wheel" : "dropped beside it");
        RunFixture f;
        const int a = record(f, 104, {0.5f});
        const int b = record(f, 106, {1});
        f.mg.blessings().getABless(a, false);
        f.mg.blessings().getABless(b, false);
        f.mg.blessings().getABless(a, false);
        struct Wheel : prizeWheelPrice {
            bool overWheel = false;
            int paid = -1;
            bool wheelAsksBlessing() const override { return true; }
            bool wheelTakesBlessing(engine::Node& icon, int id) override {
                if (!overWheel || icon.position().y > 300) return false;
                paid = id;
                return true;
            }
            bool wheelDropArea(engine::Node&) const override { return false; }
            bool wheelPotionArea(engine::Node&) const override { return false; }
            void wheelTakesCost(int, int) override {}
        } wheel;
        wheel.overWheel = overWheel;
        f.mg.prizeWheel.provide(f.mg, wheel);
        const int& paid = wheel.paid;
        engine::Node* third = f.world.find(bar + "blessIconParent/blessIcon2");
        ASSERT_NE(third, nullptr);
        const engine::Vec2 from = TestWorld::centreOf(*third);
        const engine::Vec2 to{640, 260};
        pointerOf(f.world).down(from).glide(from, to);
        EXPECT_EQ(TestWorld::centreOf(*third), to);
        pointerOf(f.world).up(to);
        if (overWheel) {
            EXPECT_EQ(paid, a);
            EXPECT_EQ(f.mg.blessings().blessBag, (std::vector<int>{b, a}));
            EXPECT_EQ(f.world.find(bar + "blessIconParent")->childCount(), 2u);
        } else {
            EXPECT_EQ(f.mg.blessings().blessBag, (std::vector<int>{a, b, a}));
            EXPECT_EQ(TestWorld::centreOf(*third), from);
        }
    }
}

// Talent 20 at 2: a new run starts with the first two blessings of the pool, icons and all.
TEST(Blessings, StartingBlessingsOfTalent20) {
    RunFixture f(0, [](RunFixture& r) { r.heroRecord(7200, {{20, 2}}); }, {7200, RunFixture::plainHero + 1, RunFixture::plainHero + 2});
    ASSERT_EQ(f.mg.blessings().blessBag.size(), 2u);
    for (int id : f.mg.blessings().blessBag)
        EXPECT_EQ(std::count(f.mg.blessings().blessPool.begin(), f.mg.blessings().blessPool.end(), id), 0) << id;
    EXPECT_EQ(f.world.find(bar + "blessIconParent")->childCount(), 2u);
}

// Event blessings where the run raises their events, in a played battle: a hero's death (101,
// used up) and a won battle (107, kept). Against the same battle without the blessing.
TEST(Blessings, EventBlessingsFireInABattle) {
    struct Case {
        int type;
        bool heroDies;
        int extra;
        size_t bagAfter;
    } cases[] = {{101, true, 11, 0}, {107, false, 11, 1}, {101, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.heroDies ? " with a death" : ""));
        int coins[2] = {0, 0};
        for (int blessed = 0; blessed < 2; ++blessed) {
            RunFixture f;
            if (blessed) f.mg.blessings().getABless(record(f, c.type, {static_cast<float>(c.extra == 0 ? 11 : c.extra)}), false);
            f.enter(0);
            f.pressNext();
            f.advance(0.2f);
            if (c.heroDies) f.hero(2).changeBlood(hpChange::loss, 1000000, nullptr, damageType::other, {});
            f.advance(0.2f);
            f.killEnemies();
            f.advance(0.5f);
            coins[blessed] = f.mg.purse().coinNum;
            if (blessed) {
                EXPECT_EQ(f.mg.blessings().blessBag.size(), c.bagAfter);
            }
        }
        EXPECT_EQ(coins[1] - coins[0], c.extra);
    }
}
