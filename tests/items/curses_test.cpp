// Curses: the offer panel and its one re-draw, pressed through the input queue; the list panel
// behind the curse button; removal; the battle-start step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui.h"
#include "support/run_fixture.h"
#include "support/test_world.h"

namespace {

const std::string canvas = "mainGame/Canvas/";

// Clicks the centre of the node and runs one frame so that the queued click is handled. The click
// goes through the input queue, so a panel lying above the node would receive it instead. Returns
// false when the path does not exist.
bool press(RunFixture& f, const std::string& path) {
    engine::Node* n = f.world.find(path);
    if (!n) return false;
    f.world.input().click(TestWorld::centreOf(*n));
    f.frame();
    return true;
}

// Null while no offer is on the screen, which the tests use to tell that an offer has closed.
engine::Node* offer(RunFixture& f) { return f.world.find(canvas + "getEvilEnergy"); }

// A missing node gives "(none)", so the comparison fails with a readable text. A node that is
// found must carry a Label.
std::string text(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    return n ? n->getComponent<engine::Label>()->text : "(none)";
}

}  // namespace

// The re-draw button needs both the modifier and the caller's permission; each of the first two
// cases lacks one of them.
TEST(Curses, AnOfferIsAcceptedByAClickAndRedrawnOnlyWithTheModifier) {
    struct Case {
        float modifier20;
        bool canRe;
        bool redraw;
    } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.modifier20) + (c.canRe ? " canRe" : ""));
        RunFixture f;
        f.mg.battle().curEffect[20] = c.modifier20;
        f.mg.curses().evilEnergy.clear();
        // The order matters: the offer shows the head of the pool, here 3.
        f.mg.curses().evilEnergyPool = {3, 5, 7, 8};
        f.mg.getARandomEvilEnergy(c.canRe);
        f.frame();
        engine::Node* panel = offer(f);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->find("icon/icon")->getComponent<engine::Image>()->sprite, "icon/evilEnergy3");
        EXPECT_EQ(text(*panel, "name"), f.tools.getLocalString("evilEnergyName3"));
        EXPECT_EQ(text(*panel, "des"), f.tools.getLocalString("evilEnergyDes3"));
        EXPECT_EQ(panel->find("re")->activeSelf(), c.redraw);
        EXPECT_TRUE(f.mg.curses().evilEnergy.empty());  // nothing until accepted

        ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
        EXPECT_EQ(f.mg.curses().evilEnergy, std::vector<int>{3});
        // Accepting moves the head from the pool to the owned list and leaves the order of the
        // rest alone.
        EXPECT_EQ(f.mg.curses().evilEnergyPool, (std::vector<int>{5, 7, 8}));
        EXPECT_EQ(offer(f), nullptr);
        engine::Node* button = f.world.find(canvas + "itemBar/evilEnergyButton");
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->activeSelf());
        EXPECT_EQ(text(*button, "num"), "1");
    }
}

TEST(Curses, TheRedrawHappensOnceAndTheCurseTakenIsTheNewHead) {
    RunFixture f;
    f.mg.battle().curEffect[20] = 1;
    f.mg.curses().evilEnergy.clear();
    const std::vector<int> pool{0, 1, 2, 3, 4, 5, 6, 7};
    f.mg.curses().evilEnergyPool = pool;
    f.mg.getARandomEvilEnergy(true);
    f.frame();
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy/re"));
    // The press has already run one frame; the count below expects the replaced panel to be gone
    // after this one.
    f.frame();
    engine::Node* second = offer(f);
    ASSERT_NE(second, nullptr);
    const auto& onCanvas = f.world.find("mainGame/Canvas")->children();
    EXPECT_EQ(std::count_if(onCanvas.begin(), onCanvas.end(), [](auto& n) { return n->name == "getEvilEnergy"; }), 1);
    EXPECT_FALSE(second->find("re")->activeSelf());
    // The pool was reshuffled and the new offer is its head.
    std::vector<int> sorted = f.mg.curses().evilEnergyPool;
    // The shuffled order is not known, so both are compared sorted. Equality shows that the
    // re-draw neither removed the declined curse nor doubled another.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, pool);
    // Read from the pool after the shuffle, since the new head can be any of the eight, even the
    // declined one.
    const int head = f.mg.curses().evilEnergyPool[0];
    EXPECT_EQ(second->find("icon/icon")->getComponent<engine::Image>()->sprite, "icon/evilEnergy" + std::to_string(head));

    // Where the re-draw button was, a click now only accepts.
    f.world.input().click(TestWorld::centreOf(*second->find("re")));
    f.frame();
    EXPECT_EQ(f.mg.curses().evilEnergy, std::vector<int>{head});
    EXPECT_EQ(f.mg.curses().evilEnergyPool.size(), pool.size() - 1);
    EXPECT_EQ(std::count(f.mg.curses().evilEnergyPool.begin(), f.mg.curses().evilEnergyPool.end(), head), 0);
    EXPECT_EQ(offer(f), nullptr);
}

// Curse 9 is offered by id and is not in the pool. After the re-draw the offer comes from the pool
// {4, 6}, so the curse finally taken cannot be 9.
TEST(Curses, AGivenOffersCallbackRunsOnceAfterTheRedraw) {
    RunFixture f;
    f.mg.battle().curEffect[20] = 1;
    f.mg.curses().evilEnergy.clear();
    f.mg.curses().evilEnergyPool = {4, 6};
    int calls = 0;
    f.mg.curses().getAEvilEnergy(9, [&calls] { ++calls; }, true);
    f.frame();
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy/re"));
    // The re-draw replaces the offer without finishing it, so the callback is still waiting for
    // the acceptance.
    EXPECT_EQ(calls, 0);
    f.frame();
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(f.mg.curses().evilEnergy.size(), 1u);
    EXPECT_NE(f.mg.curses().evilEnergy[0], 9);
}

TEST(Curses, AnEmptyPoolOffersNothing) {
    RunFixture f;
    f.mg.curses().evilEnergyPool.clear();
    f.mg.getARandomEvilEnergy(true);
    f.frame();
    EXPECT_EQ(offer(f), nullptr);
}

TEST(Curses, ListPanelSizeIconsTooltipAndRemoval) {
    RunFixture f;
    f.mg.curses().evilEnergy.clear();
    f.mg.curses().evilEnergyPool = {0, 1, 2, 3, 4, 5, 6};
    // Each offer is accepted before the next is asked for. With no re-draw the pool keeps its
    // order, so the curses are owned as 0 to 6 and a curse's position equals its id.
    for (int k = 0; k < 7; ++k) {
        f.mg.getARandomEvilEnergy(false);
        f.frame();
        ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    }
    ASSERT_EQ(f.mg.curses().evilEnergy.size(), 7u);
    ASSERT_TRUE(press(f, canvas + "itemBar/evilEnergyButton"));
    engine::Node* list = f.world.find(canvas + "itemBar/evilEnergyList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(list->rectSize(), (engine::Vec2{450, 170}));  // (7 / 5) × 70 + 100
    engine::Node* layout = list->find("layout");
    ASSERT_EQ(layout->childCount(), 7u);
    // The icons are named by position in the list, counted from 0, so the sixth is blessIcon5 and
    // shows curse 5.
    engine::Node* sixth = layout->find("blessIcon5");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(sixth->find("icon")->getComponent<engine::Image>()->sprite, "icon/evilEnergy5");
    EXPECT_EQ(sixth->find("back")->getComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));

    // Press and hold on a curse: the item tooltip describes it.
    const engine::Vec2 at = TestWorld::centreOf(*sixth);
    f.world.input().pointerDown(at);
    f.frame();
    engine::Node* tip = f.world.find(canvas + "blessTips");
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(text(*tip, "name"), f.tools.getLocalString("evilEnergyName5"));
    EXPECT_EQ(text(*tip, "fetter"), f.tools.getLocalString("evilEnergy"));
    f.world.input().pointerUp(at);
    f.frame();
    EXPECT_FALSE(tip->activeSelf());

    // Removing rebuilds the open list; removing the last closes it and hides the button.
    f.mg.curses().removeAEvilEnergy(0);
    // The argument is a position in the owned list, not a curse id. The open list and the number
    // on the button are read after this frame.
    f.frame();
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(list->rectSize(), (engine::Vec2{450, 170}));  // 6 / 5 = 1
    EXPECT_EQ(layout->childCount(), 6u);
    EXPECT_EQ(text(*f.world.find(canvas + "itemBar/evilEnergyButton"), "num"), "6");
    while (!f.mg.curses().evilEnergy.empty()) f.mg.curses().removeAEvilEnergy(static_cast<int>(f.mg.curses().evilEnergy.size()) - 1);
    // The loop above removes from the end, so its index stays valid until the list is empty.
    f.frame();
    EXPECT_FALSE(list->activeSelf());
    EXPECT_FALSE(f.world.find(canvas + "itemBar/evilEnergyButton")->activeSelf());
}

// The battle-start step gives skills by effect type: 0 adds a passive to each hero, 1 a passive to
// the party object and 6 an active skill to it. With zhuge set the step gives nothing.
TEST(Curses, BattleStartStepUnlessTheRollCancelledThem) {
    auto tables = [](RunFixture& r) {
        r.markerSkills(7900, 4);
        // The factor holds the id of the skill to give, stored as a float.
        auto curse = [&r](int id, int type, float f0) {
            evilEnergyMeta e;
            e.id = id;
            e.effectType = type;
            e.effectFactor = {f0};
            r.tools.evilEnergyConfig.insert(id, std::move(e));
        };
        curse(7300, 0, 7900);
        curse(7301, 1, 7901);
        curse(7302, 6, 7902);
        curse(7303, 2, 7903);  // acts when enemies are placed, not here
    };
    for (bool zhuge : {false, true}) {
        SCOPED_TRACE(zhuge ? "yang" : "yin");
        RunFixture f(0, tables);
        // Curse 7300 is owned twice, so its passive must be added twice: duplicates stack.
        f.mg.curses().evilEnergy = {7300, 7301, 7302, 7303, 7300};
        f.enter(0);
        f.mg.battle().zhuge = zhuge;
        // The heroes may already have passives after entering, so the sizes are taken first and
        // only what the step appends is compared.
        std::array<size_t, 3> before{};
        for (size_t i = 0; i < 3; ++i) before[i] = f.hero(i).skill.passiveSkills.size();
        PlayerObj& party = *f.mg.battle().noname;
        const size_t passives = party.skill.passiveSkills.size(), actives = party.skill.skills.size();
        f.mg.curses().evilEnergyBattleStart();
        const std::vector<int> heroWant = zhuge ? std::vector<int>{} : std::vector<int>{7900, 7900};
        for (size_t i = 0; i < 3; ++i) {
            const auto& p = f.hero(i).skill.passiveSkills;
            // Starts at the old end of the list; for yin the tail is {7900, 7900}, for yang it is
            // empty.
            EXPECT_EQ(std::vector<int>(p.begin() + static_cast<long>(before[i]), p.end()), heroWant);
        }
        // One new passive comes from 7301. Curse 7303 would make it two if it acted in this step.
        EXPECT_EQ(party.skill.passiveSkills.size() - passives, zhuge ? 0u : 1u);
        EXPECT_EQ(party.skill.skills.size() - actives, zhuge ? 0u : 1u);
        if (!zhuge) {
            EXPECT_EQ(party.skill.passiveSkills.back(), 7901);
            // An entry of the active skills is itself a list with the skill id first.
            EXPECT_EQ(party.skill.skills.back()[0], 7902);
            // The cooldown list must grow along with the skills, so its last entry belongs to the
            // skill just added.
            EXPECT_FLOAT_EQ(party.skill.skillCDNow.back(), 2);
        }
    }
}

// Through the begin-battle action: every hero carries the curse's passive into the fight.
TEST(Curses, ACursePassiveReachesTheHeroesInABattle) {
    RunFixture f(0, [](RunFixture& r) {
        skillMeta s;
        s.id = 7905;
        s.action = "skill";
        r.tools.skillConfig.insert(s.id, std::move(s));
        evilEnergyMeta e;
        e.id = 7305;
        e.effectType = 0;
        e.effectFactor = {7905.9f};  // truncated
        r.tools.evilEnergyConfig.insert(e.id, std::move(e));
    });
    f.mg.curses().evilEnergy = {7305};
    f.enter(0);
    // Starts the battle by the player's route rather than by calling the battle-start step
    // directly.
    f.pressNext();
    for (size_t i = 0; i < 3; ++i) {
        const auto& p = f.hero(i).skill.passiveSkills;
        // A count of exactly 1 catches both a lost passive and a step that runs twice.
        EXPECT_EQ(std::count(p.begin(), p.end(), 7905), 1) << "hero " << i;
    }
}

// Offers asked for while one is on the screen wait their turn; each shows the pool's head of its
// moment, so two offers never hand out the same curse.
TEST(Curses, OffersAskedTogetherComeOneAfterAnother) {
    RunFixture f;
    f.mg.curses().evilEnergy.clear();
    f.mg.curses().evilEnergyPool = {2, 4, 6, 8};
    f.mg.getARandomEvilEnergy(true);
    // Asked for before a frame has run, so both requests are pending together and the second must
    // not open its own panel.
    f.mg.getARandomEvilEnergy(true);
    f.frame();
    const auto& onCanvas = f.world.find("mainGame/Canvas")->children();
    EXPECT_EQ(std::count_if(onCanvas.begin(), onCanvas.end(), [](auto& n) { return n->name == "getEvilEnergy"; }), 1);
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    // The frame inside the press has already opened the waiting offer. It shows 4, because
    // accepting 2 made 4 the head; a head chosen at the time of asking would have shown 2 again.
    EXPECT_EQ(offer(f)->find("icon/icon")->getComponent<engine::Image>()->sprite, "icon/evilEnergy4");
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    f.frame();
    EXPECT_EQ(offer(f), nullptr);
    EXPECT_EQ(f.mg.curses().evilEnergy, (std::vector<int>{2, 4}));
    EXPECT_EQ(f.mg.curses().evilEnergyPool, (std::vector<int>{6, 8}));
}

// A new run at a difficulty with modifier 7 at 1.5 starts with two curses, offered in turn.
TEST(Curses, StartingCursesOfTheDifficulty) {
    RunFixture f(7, [](RunFixture& r) { r.hardStep(7) = 1.5f; });
    // Copied before the first acceptance, because each one removes the head and the checks below
    // need the original order.
    const std::vector<int> pool = f.mg.curses().evilEnergyPool;
    // Two curses are taken, and a third must remain for the check of the rest to mean something.
    ASSERT_GE(pool.size(), 3u);
    f.frame();
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_NE(offer(f), nullptr) << k;
        EXPECT_EQ(offer(f)->find("icon/icon")->getComponent<engine::Image>()->sprite,
                  "icon/evilEnergy" + std::to_string(pool[k]));
        ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    }
    f.frame();
    EXPECT_EQ(offer(f), nullptr);
    EXPECT_EQ(f.mg.curses().evilEnergy, (std::vector<int>{pool[0], pool[1]}));
    // The remaining curses keep their order, so neither offer reshuffled the pool.
    EXPECT_EQ(f.mg.curses().evilEnergyPool, std::vector<int>(pool.begin() + 2, pool.end()));
}

// A panel opened after the offer (the road map, a question) goes beneath it: the offer can still
// be taken by a click.
TEST(Curses, TheOfferStaysOverPanelsOpenedAfterIt) {
    RunFixture f;
    f.mg.curses().evilEnergy.clear();
    f.mg.curses().evilEnergyPool = {1, 2};
    f.mg.getARandomEvilEnergy(false);
    // Created under the same canvas after the offer was asked for, which would normally draw it on
    // top.
    engine::Node& later = f.world.createNode("roadMap", f.mg.battle().canvas.get());
    later.rect().sizeDelta = {1280, 720};
    // The image makes the panel something a click can hit. If it lay above the offer it would take
    // the press below and the curse list would stay empty.
    later.addComponent<engine::Image>();
    f.frame();
    ASSERT_TRUE(press(f, canvas + "getEvilEnergy"));
    EXPECT_EQ(f.mg.curses().evilEnergy, std::vector<int>{1});
}
