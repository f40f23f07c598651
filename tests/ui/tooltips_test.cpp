// The item tooltip: what it writes for each kind of item, the numbers the run's blessings,
// talents and difficulty put on them, and the mouse that rests on an icon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.h"
#include "support/run_fixture.h"
#include "support/test_world.h"
#include "ui/tooltips.h"

namespace {

// A tooltip panel of its own on the run canvas.
tips& panel(RunFixture& f) {
    // The template is instantiated under the battle canvas, so every call needs a fixture whose
    // run already has one. The returned reference belongs to that node and must not outlive the
    // fixture.
    engine::Node& n = f.tools.setAObject(*f.tools.loadTemplate("blessTips"), *f.mg.battle().canvas, 640, 360);
    return *n.getComponent<tips>();
}

// A missing path yields "(none)", so a wrong node name shows up as a readable mismatch instead of
// a crash. A node that is found must carry a Label.
std::string text(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    return n ? n->getComponent<engine::Label>()->text : "(none)";
}

}  // namespace

TEST(Tooltips, PotionEnergyPerRoomFromBlessing118Talent7AndModifier13) {
    // Each bonus drops its fraction before it joins the base of 20: 12.7 adds 12, 5.9 adds 5, and
    // 7.9 takes off 7. The modifier row tells this apart from truncating the total, since 20 - 7.9
    // would end at 12, not 13. All three together give 20 + 12 + 5 - 7 = 30.
    struct Case {
        const char* name;
        float bless118;  // 0: not owned
        float talent7;   // hero 0's talent at its level; 0: none
        float modifier13;
        int want;        // potion 1 regains 20 a room
    } cases[] = {
        {"nothing", 0, 0, 0, 20},
        {"blessing 118, truncated", 12.7f, 0, 0, 32},
        {"talent 7, truncated", 0, 5.9f, 0, 25},
        {"talent 7 below zero adds nothing", 0, -3, 0, 20},
        {"modifier 13, truncated", 0, 0, 7.9f, 13},
        {"all three", 12.7f, 5.9f, 7.9f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case keeps one row's blessing, talent and modifier from leaking into
        // the next.
        RunFixture f(0, [&c](RunFixture& r) {
            r.heroRecord(7210, {{7, c.talent7}});
            r.hardStep(13) = c.modifier13;
        });
        if (c.bless118 != 0) f.bless(blessType::potionEnergyPerRoom, {c.bless118});
        // The talent record is written in every case, but the hero is pointed at it only here, so
        // 0 tests a hero without this talent rather than a talent worth zero.
        if (c.talent7 != 0) {
            f.hero(0).talentSkillId = 7210;
            f.hero(0).talentSkillLevel = 0;
        }
        // Must match the index given to hardStep above. The step is selected in every row, so a
        // modifier of 0 means a chosen step that takes nothing away.
        f.mg.battle().hardChoose = 13;
        EXPECT_EQ(potionEnergyPerRoom(f.mg, 1), c.want);
        tips& t = panel(f);
        t.initTips(f.mg, 1, "potion", 0);
        engine::Node* line = t.node().find("energySpeed");
        // A failed ASSERT leaves the whole test, so the remaining rows would not run.
        ASSERT_TRUE(line->activeSelf());
        EXPECT_EQ(text(*line, "des"), f.tools.getLocalString("potionEnergyRecover", {"{0}"}, {std::to_string(c.want)}));
    }
}

TEST(Tooltips, EquipmentValuesWithBlessing108ForQualities2And3) {
    // The blessing scales each attribute by 1 + its value and drops the fraction: at 0.5, 12
    // becomes 18 and 25 becomes 37 (37.5); at 0.35 they become 16 (16.2) and 33 (33.75). Qualities
    // 1 and 4 keep 12 and 25 even with the blessing owned.
    struct Case {
        int quality;
        float bless108;  // 0: not owned
        std::vector<int> shown;
    } cases[] = {
        {2, 0, {12, 25}}, {2, 0.5f, {18, 37}}, {3, 0.35f, {16, 33}}, {1, 0.5f, {12, 25}}, {4, 0.5f, {12, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quality) + " " + std::to_string(c.bless108));
        RunFixture f(0, [&c](RunFixture& r) {
            r.fetterRecord(2, {2, 4});
            r.item({7700, 2, false, 1, {{0, 12}, {3, 25}}, 0, "equip/hunterBow", c.quality});
        });
        if (c.bless108 != 0) f.bless(blessType::armourAttributes, {c.bless108});
        tips& t = panel(f);
        t.initTips(f.mg, 7700, "equip", 1);
        // Attributes appear in the record's order, one per line, with no newline after the last.
        EXPECT_EQ(text(t.node(), "des"), f.tools.getLocalString("attribute0") + "+" + std::to_string(c.shown[0]) + "\n" +
                                             f.tools.getLocalString("attribute3") + "+" + std::to_string(c.shown[1]));
    }
}

TEST(Tooltips, EachKindWritesItsIconNameSubtitleAndDescription) {
    RunFixture f(0, [](RunFixture& r) {
        r.fetterRecord(2, {2, 4});
        r.item({7701, 2, true, 0, {{1, 4}}, 0, "equip/hunterBow", 0});
        r.item({7702, -1, false, 2, {{0, 3}}, 0, "equip/hunterBow", 0});
    });
    Tools& s = f.tools;
    const skillMeta& fetterSkill = s.skillConfig[7020];
    // The "2/4" in the subtitles comes from the thresholds given to fetterRecord, not from the
    // level passed in: the skill row passes 2 and the nested panel of item 7701 is opened with 0,
    // yet both read the same. Item 7702 has fetter -1, so it gets neither the double-piece line
    // nor a nested panel.
    struct Case {
        const char* type;
        int id, level;
        std::string sprite, name, subtitle, des;
        bool energy, nested;
    } cases[] = {
        {"bless", 1, 0, "icon/" + s.blessConfig[1].icon, s.getLocalString("blessName1"), s.getLocalString("bless"),
         s.getLocalString("blessDes1"), false, false},
        {"evilEnergy", 2, 0, "icon/" + s.evilEnergyConfig[2].icon, s.getLocalString("evilEnergyName2"),
         s.getLocalString("evilEnergy"), s.getLocalString("evilEnergyDes2"), false, false},
        {"potion", 1, 0, "icon/potion1", s.getLocalString("potionName1"), s.getLocalString("potion"),
         s.getLocalString("potionDes1"), true, false},
        {"skill", 7020, 2, "icon/" + fetterSkill.icon, s.getLocalString("skillName7020"),
         s.getLocalString("fetterSkillTips2", {"{0}", "{1}"}, {"2/4", s.getLocalString("fetter2")}),
         s.getLocalString("skillDes7020"), false, false},
        {"equip", 7701, 0, "equip/hunterBow", s.getLocalString("equipName7701"),
         s.getLocalString("fetter2") + "-" + s.getLocalString("equipPositon0"),
         s.getLocalString("doubleEquip", {"{0}"}, {s.getLocalString("fetter2")}) + "\n" +
             s.getLocalString("attribute1") + "+4",
         false, true},
        {"equip", 7702, 0, "equip/hunterBow", s.getLocalString("equipName7702"),
         s.getLocalString("fetter-1") + "-" + s.getLocalString("equipPositon2"), s.getLocalString("attribute0") + "+3",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        tips& t = panel(f);
        t.initTips(f.mg, c.id, c.type, c.level);
        engine::Node& n = t.node();
        EXPECT_EQ(n.find("icon")->getComponent<engine::Image>()->sprite, c.sprite);
        EXPECT_EQ(text(n, "name"), c.name);
        EXPECT_EQ(text(n, "fetter"), c.subtitle);
        EXPECT_EQ(text(n, "des"), c.des);
        // Compared in both directions, so a recovery line left visible on anything but a potion
        // fails too.
        EXPECT_EQ(n.find("energySpeed")->activeSelf(), c.energy);
        engine::Node* nested = n.find("skillBlessTips");
        EXPECT_EQ(nested->activeSelf(), c.nested);
        if (c.nested) {
            // The piece's fetter skill: skillId × 10, at the fetter's thresholds.
            EXPECT_EQ(text(*nested, "name"), s.getLocalString("skillName7020"));
            EXPECT_EQ(text(*nested, "fetter"), s.getLocalString("fetterSkillTips2", {"{0}", "{1}"}, {"2/4", s.getLocalString("fetter2")}));
        }
    }

    // Any other type leaves the tooltip as it was.
    tips& t = panel(f);
    // Fills the panel with known content first; the name checked at the end must survive both of
    // the following calls.
    t.initTips(f.mg, 1, "bless", 0);
    t.initTips(f.mg, 1, "talent", 0);
    t.refreshDes(1, "", 0);
    EXPECT_EQ(text(t.node(), "name"), s.getLocalString("blessName1"));
}

// A mouse resting half a second on a blessing icon opens its tooltip; leaving closes it. A pointer
// that only passes over opens nothing.
TEST(Tooltips, AMouseRestingOnAnIconOpensTheTooltip) {
    RunFixture f;
    // The icon looked up next exists only once a blessing is owned.
    f.mg.blessings().getABless(1, false);
    engine::Node* icon = f.world.find("mainGame/Canvas/itemBar/blessIconParent/blessIcon0");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = TestWorld::centreOf(*icon);
    // A panel that is absent and one that is inactive both count as closed, so this works before
    // the first opening as well.
    auto tipShown = [&f] {
        engine::Node* tip = f.world.find("mainGame/Canvas/blessTips");
        return tip && tip->activeSelf();
    };
    f.world.input().pointerMove(at);
    f.advance(0.3f);
    // The pointer leaves after 0.3 s, then 0.5 s more go by. A timer that kept running after the
    // exit would pass half a second here and open the panel.
    f.world.input().pointerMove({640, 400});
    f.advance(0.5f);
    EXPECT_FALSE(tipShown());

    f.world.input().pointerMove(at);
    // 0.45 s stays under the threshold and the next 0.1 s crosses it at 0.55 s. The earlier 0.3 s
    // must not count, or the panel would already be open at 0.75 s.
    f.advance(0.45f);
    EXPECT_FALSE(tipShown());
    f.advance(0.1f);
    EXPECT_TRUE(tipShown());
    EXPECT_EQ(text(*f.world.find("mainGame/Canvas/blessTips"), "name"), f.tools.getLocalString("blessName1"));
    f.world.input().pointerMove({640, 400});
    // Closing has no delay: a single frame after the pointer leaves is enough.
    f.frame();
    EXPECT_FALSE(tipShown());
}
