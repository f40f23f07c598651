// The hero detail panel, the odds panel and the profession roll, opened and pressed through the
// input queue as a player does.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>

#include "data/codes.h"
#include "engine/ui.h"
#include "rooms/rooms_fixture.h"
#include "run/profession_seeds.h"
#include "ui/hero_tips.h"
#include "ui/profession_roll.h"

namespace {

constexpr const char* canvasPath = "mainGame/Canvas";

// The helpers take paths relative to the run's canvas. A lookup that finds nothing gives a plain
// value where it can, so a missing node fails a comparison and not the whole process.
struct PanelRun : RoomRun {
    std::string path(const std::string& p) const { return std::string(canvasPath) + "/" + p; }
    bool shownAt(const std::string& p) { return shown(at(path(p))); }
    bool pressAt(const std::string& p) { return press(path(p)); }
    std::string text(const std::string& p) { return label(path(p)); }
    std::string sprite(const std::string& p) {
        engine::Node* n = at(path(p));
        auto* img = n ? n->getComponent<engine::Image>() : nullptr;
        return img ? img->sprite : "<none>";
    }
    // Looks the panel up afresh on each call. Once the roll is closed this is nullptr, which is
    // how the tests see that it has gone.
    randomProfession* roll() {
        engine::Node* n = at(path("randomProfession"));
        return n ? n->getComponent<randomProfession>() : nullptr;
    }
    // Opens hero i's detail panel from its portrait.
    void openDetail(int i) { ASSERT_TRUE(pressAt("bottomBack/solider" + std::to_string(i) + "/tipsButton")); }
};

}  // namespace

TEST(HeroDetailPanel, ShowsTheHeroFromItsPortrait) {
    PanelRun r;
    Tools& t = r.f.tools;
    solider& hero = r.f.hero(1);
    // The values go in before the panel opens, since the text is checked as it stands on opening.
    // The life line pairs bloodNow with bloodMax, here 150/200.
    hero.bloodNow = 150;
    hero.bloodMax = 200;
    hero.stats.attribute = {12, 3, 4, 5, 6, 7, 8, 200};
    r.openDetail(1);
    ASSERT_TRUE(r.shownAt("soliderTips/soliderTips"));
    const std::string attr = t.getLocalString("life") + ":150/200\n" + t.getLocalString("attribute0") + ":12\n" +
                             t.getLocalString("attribute1") + ":3\n" + t.getLocalString("attribute2") + ":4\n" +
                             t.getLocalString("attribute3") + ":5\n" + t.getLocalString("attribute4") + ":6\n" +
                             t.getLocalString("attribute5") + ":7%\n" + t.getLocalString("attribute6") + ":8%";
    EXPECT_EQ(r.text("soliderTips/soliderTips/attr"), attr);
    // A hero that has taken no profession still gets a name and a description, from the keys that
    // end in -2.
    EXPECT_EQ(r.text("soliderTips/soliderTips/profession"),
              "<i>[" + t.getLocalString("professionName-2") + "]</i>" + t.getLocalString("professionDes-2"));
    EXPECT_EQ(r.text("soliderTips/soliderTips/skill"), t.getLocalString("heroSkillDes" + std::to_string(hero.talentSkillId)));
    // No profession, no icon; the box stands 100 to the right of the portrait.
    EXPECT_FALSE(r.shownAt("soliderTips/soliderTips/professionIcon"));
    EXPECT_FLOAT_EQ(r.at(r.path("soliderTips/soliderTips"))->position().x, r.mg.battle().soliderMessageNode[1]->position().x + 100);
    // This mark belongs to a price raised by modifier 12, which is not set in this run.
    EXPECT_FALSE(r.shownAt("soliderTips/soliderTips/re/image2"));
    ASSERT_TRUE(r.pressAt("soliderTips/soliderTips/close"));
    EXPECT_FALSE(r.shownAt("soliderTips"));
}

TEST(HeroDetailPanel, ShowsAtMostFourFetterEntries) {
    // Blessings 114 and 116 can give a hero five entries; the panel has four places.
    struct Case {
        const char* what;
        // Each pair is a family index and a level counted from 0. {3, 1} is family 3 at its second
        // level and reads "LV2".
        std::vector<std::array<int, 2>> fetters;
        int shown;
    } cases[] = {
        {"none", {}, 0},
        {"two", {{0, 0}, {3, 1}}, 2},
        {"five: the first four", {{0, 0}, {1, 1}, {2, 2}, {7, 1}, {8, 0}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRun r;
        r.f.hero(0).fetter = c.fetters;
        heroTipsOf(r.mg)->showSoliderTips(0);
        for (int n = 0; n < 4; ++n) {
            const std::string place = "soliderTips/soliderTips/fetterLayout/fetter" + std::to_string(n);
            EXPECT_EQ(r.shownAt(place), n < c.shown) << n;
            // Places past the shown count have no entry to compare. In the case of two, reading
            // entry 2 would run past the end of the vector.
            if (n >= c.shown) continue;
            const auto& e = c.fetters[static_cast<size_t>(n)];
            EXPECT_EQ(r.text(place + "/num"), "LV" + std::to_string(e[1] + 1));
            // Skill records of a family are keyed by ten times its skillId; the odds panel builds
            // its description key the same way.
            const int skill = r.f.tools.fetterConfig[e[0]].skillId * 10;
            EXPECT_EQ(r.sprite(place + "/icon"), "icon/" + r.f.tools.skillConfig[skill].icon);
        }
    }
}

TEST(ProfessionRoll, DrawsFromTheHerosOwnSeed) {
    RunFixture f;
    // Every redrawn picture differs from the hero's current profession; one draw in a hundred
    // or so is every profession at once.
    for (int current : {professionId::none, professionId::every, 0, 3, 6}) {
        SCOPED_TRACE(current);
        std::map<int, int> seen;
        // Hero i draws from seed i + 1, and index 0 belongs to no hero's roll here. The four
        // values lie far apart, so a draw from the wrong seed shows in the checks below. They are
        // set again for each current profession, which makes every pass repeatable.
        f.mg.seed = {5, 1000, 2000, 3000};
        for (int i = 0; i < 20000; ++i) ++seen[drawProfession(f.mg, 1, current)];
        // This must come before the loop below: count() leaves the map alone, while seen[p]
        // inserts a zero entry for a missing key.
        EXPECT_EQ(seen.count(current), 0u);
        for (int p = professionId::every; p < professionId::count; ++p)
            if (p != current) EXPECT_GT(seen[p], 0) << p;
        if (current != professionId::every) {
            // One in a hundred of 20000 draws is 200, and the band allows 60 either way. With
            // fixed seeds the count is the same on each run, so the band cannot fail by chance.
            EXPECT_GT(seen[professionId::every], 140);
            EXPECT_LT(seen[professionId::every], 260);
        }
        // Hero 1's draws take hero 1's seed only.
        EXPECT_EQ(f.mg.seed[0], 5);
        // A lower bound: 20000 draws move the seed on by at least one each, and a draw may take
        // more than one step.
        EXPECT_GE(f.mg.seed[2], 2000 + 20000);
        EXPECT_EQ(f.mg.seed[1], 1000);
        EXPECT_EQ(f.mg.seed[3], 3000);
    }
    // The same seed rolls the same sequence (a resumed room).
    auto sequence = [&](int s) {
        // Rewinds hero 2's seed before the eight draws, so both calls below start from the same
        // state.
        f.mg.seed[3] = s;
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(drawProfession(f.mg, 2, 0));
        return out;
    };
    EXPECT_EQ(sequence(777), sequence(777));
}

TEST(ProfessionRoll, TakingAProfession) {
    struct Case {
        int profession;
        bool trigger;
        // Talent points added on top of the starting 3. Only the survivor gives one, and only with
        // the trigger set: 3 becomes 4 when it is taken, but stays 3 when it is restored, or else
        // each resume would pay again.
        int talentGained;
    } cases[] = {
        {professionId::survivor, true, 1},   // taken from the roll
        {professionId::survivor, false, 0},  // restored when a run resumes
        {professionId::earner, true, 0},
        {professionId::every, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profession);
        RunFixture f;
        f.mg.purse().talentNum = 3;
        f.hero(0).changeProfession(c.profession, c.trigger);
        EXPECT_EQ(f.hero(0).profession, c.profession);
        EXPECT_EQ(f.mg.purse().talentNum, 3 + c.talentGained);
        engine::Node* mark = f.mg.battle().soliderMessageNode[0]->find("profession");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->activeSelf());
        EXPECT_EQ(mark->getComponent<engine::Image>()->sprite, "icon/professionIcon" + std::to_string(c.profession));
    }
}

TEST(ProfessionRoll, PaidFromTheDetailPanelAndTakenWithYes) {
    PanelRun r;
    // One point pays for the roll and one is left over, so the purse can be checked both after
    // paying and after taking.
    r.mg.purse().talentNum = 2;
    r.openDetail(0);
    ASSERT_TRUE(r.pressAt("soliderTips/soliderTips/re"));
    // The point is spent as the reel starts, before any answer is given.
    EXPECT_EQ(r.mg.purse().talentNum, 1);
    EXPECT_EQ(r.mg.purse().battleTalentSkillUpCount, 1);
    randomProfession* roll = r.roll();
    ASSERT_NE(roll, nullptr);
    EXPECT_TRUE(roll->rollState);
    EXPECT_FALSE(r.shownAt("randomProfession/panel/yesButton"));
    // The reel turns a little over four seconds, then stops on its middle picture.
    r.f.advance(4.2f);
    EXPECT_TRUE(roll->rollState);
    // The reel stops at 4.25 s. The first wait ends just before that, at 4.2 s, and this one just
    // after, at 4.4 s.
    r.f.advance(0.2f);
    EXPECT_FALSE(roll->rollState);
    ASSERT_TRUE(r.shownAt("randomProfession/panel/yesButton"));
    EXPECT_TRUE(r.shownAt("randomProfession/panel/noButton"));
    // The picture on offer is slot 0. It is copied because the panel, and the roll pointer with
    // it, is gone after the answer.
    const int taken = roll->slotNow[0];
    EXPECT_NE(taken, professionId::none);
    EXPECT_EQ(r.text("randomProfession/panel/professionName"), r.f.tools.getLocalString("professionName" + std::to_string(taken)));
    ASSERT_TRUE(r.pressAt("randomProfession/panel/yesButton"));
    r.f.frame();
    EXPECT_EQ(r.roll(), nullptr);
    EXPECT_EQ(r.f.hero(0).profession, taken);
    // The result depends on the seed, so both outcomes are allowed for: a survivor brings a point
    // back and leaves 2, any other profession leaves 1.
    EXPECT_EQ(r.mg.purse().talentNum, 1 + (taken == professionId::survivor ? 1 : 0));
    // The detail panel shows the new profession.
    EXPECT_TRUE(r.shownAt("soliderTips/soliderTips/professionIcon"));
    EXPECT_EQ(r.sprite("soliderTips/soliderTips/professionIcon"), "icon/professionIcon" + std::to_string(taken));
}

TEST(ProfessionRoll, RefusedInBattleOrWithoutTheTalentPoints) {
    struct Case {
        const char* what;
        int talent;
        bool inBattle;
        // With 1.5 a roll costs 2 points where it otherwise costs 1: 3 points leave 1, and a
        // single point is refused and kept.
        float modifier12;
        int talentAfter;
        bool rolls;
    } cases[] = {
        {"in battle nothing happens", 5, true, 0, 5, false},
        {"too few points", 0, false, 0, 0, false},
        {"modifier 12 raises the price", 3, false, 1.5f, 1, true},
        {"and refuses what does not reach", 1, false, 1.5f, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelRun r;
        // The modifier and the chosen difficulty are both set before the panel opens, because its
        // price mark is checked on opening.
        r.f.hardStep(12) = c.modifier12;
        r.mg.battle().hardChoose = 12;
        r.mg.purse().talentNum = c.talent;
        heroTipsOf(r.mg)->showSoliderTips(2);
        EXPECT_EQ(r.shownAt("soliderTips/soliderTips/re/image2"), c.modifier12 > 0);
        // The flag covers the roll alone: the detail panel has already opened outside battle, and
        // the flag is cleared before the results are read.
        r.mg.battle().inBattle = c.inBattle;
        // Called directly and not through the button, so the refusal tested is that of
        // rollProfession itself.
        heroTipsOf(r.mg)->rollProfession(2);
        r.mg.battle().inBattle = false;
        EXPECT_EQ(r.mg.purse().talentNum, c.talentAfter);
        EXPECT_EQ(r.roll() != nullptr, c.rolls);
        EXPECT_EQ(r.mg.purse().battleTalentSkillUpCount, c.rolls ? 1 : 0);
    }
}

TEST(ProfessionRoll, TheSameAtAnyFrameRate) {
    // The reel moves by time: at 30, 60 or 144 frames a second it stops at the same moment on
    // the same pictures, having taken the same seeds.
    struct Result {
        std::array<int, 5> slots;
        std::array<int, 4> seeds;
        float stoppedAfter;
    };
    auto rollAt = [](float fps) {
        PanelRun r;
        // Hero 0 draws from the second seed, 41. All four are compared afterwards, so a draw that
        // depended on the frame count would show, whichever seed it took.
        r.mg.seed = {1, 41, 42, 43};
        r.mg.purse().talentNum = 1;
        heroTipsOf(r.mg)->rollProfession(0);
        randomProfession* roll = r.roll();
        float t = 0;
        // The limit of 10 s ends the loop if the reel never stops; the time checks below then fail
        // instead of the test hanging.
        while (roll->rollState && t < 10) {
            r.f.world.step(1.0f / fps);
            t += 1.0f / fps;
        }
        return Result{roll->slotNow, r.mg.seed, t};
    };
    const Result a = rollAt(60), b = rollAt(30), c = rollAt(144);
    EXPECT_EQ(a.slots, b.slots);
    EXPECT_EQ(a.slots, c.slots);
    EXPECT_EQ(a.seeds, b.seeds);
    EXPECT_EQ(a.seeds, c.seeds);
    // The time is counted in whole frames, so it can pass the true moment by up to one frame. At
    // 30 frames a second 4.25 s is 127.5 frames; the stop is seen on frame 128, at about 4.267 s.
    EXPECT_NEAR(a.stoppedAfter, 4.25f, 1.0f / 60);
    EXPECT_NEAR(b.stoppedAfter, 4.25f, 1.0f / 30);
    // Ties the stopping time to the reel's own curve: the distance turned by 4.25 s is the full
    // stopping distance.
    EXPECT_NEAR(randomProfession::turned(4.25f), randomProfession::stopDistance(), 1e-3f);
}

TEST(ProfessionRoll, RefusingKeepsTheOldProfession) {
    PanelRun r;
    // Without the trigger the profession is only put in place, as for a resumed run.
    r.f.hero(0).changeProfession(4, false);
    r.mg.purse().talentNum = 1;
    heroTipsOf(r.mg)->rollProfession(0);
    r.f.advance(4.5f);
    ASSERT_TRUE(r.pressAt("randomProfession/panel/noButton"));
    r.f.frame();
    EXPECT_EQ(r.roll(), nullptr);
    EXPECT_EQ(r.f.hero(0).profession, 4);
    // Refusing gives nothing back: the point paid for the roll stays spent.
    EXPECT_EQ(r.mg.purse().talentNum, 0);
}

TEST(OddsPanel, TabsCoversOddsAndPrices) {
    struct Case {
        int hard;
        int shopLevel;
        // Whether each cover is still on at the given difficulty: both at 5, only the second at
        // 15, neither at 21.
        bool mask0, mask1;
    } cases[] = {{5, 1, true, true}, {15, 2, false, true}, {21, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        PanelRun r;
        Tools& t = r.f.tools;
        r.mg.battle().hardChoose = c.hard;
        r.mg.inventory().equipShopLevel = c.shopLevel;
        ASSERT_TRUE(r.pressAt("heroTips/ratioButton"));
        const std::string p = "windowPool/ratioTips/";
        ASSERT_TRUE(r.shownAt(p + "layer0"));
        EXPECT_FALSE(r.shownAt(p + "layer1"));
        EXPECT_FALSE(r.shownAt(p + "layer2"));
        EXPECT_EQ(r.shownAt(p + "layer0/mask0"), c.mask0);
        EXPECT_EQ(r.shownAt(p + "layer0/mask1"), c.mask1);
        // Shop levels count from 1 and rows from 0, so level 3 reads row 2.
        const auto& row = t.constConfig[0].autoChessRatio[static_cast<size_t>(c.shopLevel - 1)];
        for (int q = 0; q < 5; ++q) {
            EXPECT_EQ(r.text(p + "layer0/ratio" + std::to_string(q)), fmt::format("{}%", row[static_cast<size_t>(q)] * 100));
            // The price for each quality is read from one record: 100, 110, 120, 130 and 140 for q
            // from 0 to 4.
            EXPECT_EQ(r.text(p + "layer0/coin" + std::to_string(q) + "/num"), std::to_string(t.equipConfig[100 + 10 * q].price));
        }
        EXPECT_EQ(r.text(p + "layer0/layout/element3/waveText"), t.getLocalString("fetter3"));
        // The bracketed part is a template with {0} replaced by "2/4" and {1} by the family's
        // name; the skill's description follows it.
        EXPECT_EQ(r.text(p + "layer1/scrollView/Viewport/Content/layout/fetter3/num"),
                  "<i>[" + t.getLocalString("fetterSkillTips", {"{0}", "{1}"}, {"2/4", t.getLocalString("fetter3")}) + "]</i>" +
                      t.getLocalString("skillDes" + std::to_string(t.fetterConfig[3].skillId * 10)));
        ASSERT_TRUE(r.pressAt(p + "label1"));
        EXPECT_FALSE(r.shownAt(p + "layer0"));
        EXPECT_TRUE(r.shownAt(p + "layer1"));
        // The chosen tab stands at full size and the one left behind shrinks to 0.8.
        EXPECT_FLOAT_EQ(r.at(r.path(p + "label1"))->localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(r.at(r.path(p + "label0"))->localScale().x, 0.8f);
        ASSERT_TRUE(r.pressAt(p + "close"));
        r.f.frame();
        // Closing removes this window from the tree, so the node itself is looked for and not just
        // its visibility.
        EXPECT_EQ(r.at(r.path("windowPool/ratioTips")), nullptr);
    }
}

TEST(OddsPanel, EquipmentIconsShowTheirTooltipWhileHeld) {
    PanelRun r;
    heroTipsOf(r.mg)->showRatioTips(0);
    // The piece shown: the last record of the family and quality with a price.
    int expected = 0;
    for (const auto& [id, e] : r.f.tools.equipConfig)
        if (e.fetter == 2 && e.quality == 1 && e.price > 0) expected = id;
    // A later match overwrites an earlier one in the loop above, so ratioEquipId must settle on
    // the same last record.
    EXPECT_EQ(ratioEquipId(2, 1), expected);
    engine::Node* icon = r.at(r.path("windowPool/ratioTips/layer0/layout/element2/equipIcon1"));
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = TestWorld::centreOf(*icon);
    r.f.world.input().pointerDown(at);
    // One frame with the pointer still down is enough, as the tooltip has no long-press delay
    // here.
    r.f.frame();
    engine::Node* tip = r.mg.itemView().itemTipsPanel();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->activeInHierarchy());
    r.f.world.input().pointerUp(at);
    r.f.frame();
    // The release hides the tooltip without destroying it, so the pointer taken above can still be
    // read.
    EXPECT_FALSE(tip->activeInHierarchy());
}

TEST(ProfessionRoll, WhileTheTutorialRunsItMustBeTakenAndHandsOverToTheGuide) {
    PanelRun r;
    // Step 0 puts the tutorial in progress. It has to be saved before the roll, which then leaves
    // out the refusal; the assertion below confirms the state the rest relies on.
    r.store().save("guideStep", 0);
    ASSERT_TRUE(r.f.tools.guideRunning());
    engine::Node* pause = r.mg.runScreen.pauseButton.get();
    ASSERT_NE(pause, nullptr);
    pause->setActive(false);  // the tutorial's run hides it
    r.mg.purse().talentNum = 1;
    r.openDetail(0);
    ASSERT_TRUE(r.pressAt("soliderTips/soliderTips/re"));
    r.f.advance(4.5f);
    EXPECT_TRUE(r.shownAt("randomProfession/panel/yesButton"));
    EXPECT_FALSE(r.shownAt("randomProfession/panel/noButton"));
    // The one answer stands in the middle of the panel, not on the left beside a hidden one.
    EXPECT_NEAR(TestWorld::centreOf(*r.at(r.path("randomProfession/panel/yesButton"))).x,
                TestWorld::centreOf(*r.at(r.path("randomProfession/panel"))).x, 1.0f);
    ASSERT_TRUE(r.pressAt("randomProfession/panel/yesButton"));
    r.f.frame();
    EXPECT_EQ(r.roll(), nullptr);
    // Taking the profession brings the pause button back and closes the detail panel, which
    // outside the tutorial stays open to show the new icon.
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(r.shownAt("soliderTips"));
    EXPECT_NE(r.f.hero(0).profession, professionId::none);
}
