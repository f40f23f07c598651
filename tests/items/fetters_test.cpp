/*
 * Dresses a hero in made-up items, recounts its fetters, and checks the resulting levels, the
 * skills they bring and the auras and panel that show them. The setup function registers fetters
 * and items before the run starts. The first test overwrites one hero's four slots per case, calls
 * recheckFetter and compares the fetter and skill lists, order included. The second recounts twice
 * on another hero, then follows the result into the scene nodes after a frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/widgets.h"
#include "support/run_fixture.h"

namespace {

using Entries = std::vector<std::array<int, 2>>;

// Fetters 0, 1, 5 need 2 or 4 pieces, 2 needs 2 or 3, 7 and 8 as shipped. Items: 7000 fetter 0;
// 7010 and 7011 (one family) and 7020 fetter 1; 7030 (two-handed) and 7040 fetter 2; 7050 fetter 5;
// 7070 fetter 7; 7090 no fetter; 7200, 7210, 7220, 7230 fetter 8.
void fetterTables(RunFixture& f) {
    // The list holds the piece counts at which the levels start, counted from 0: two pieces give
    // level 0 and four give level 1.
    for (int id : {0, 1, 5}) f.fetterRecord(id, {2, 4});
    f.fetterRecord(2, {2, 3});
    // The triple is the aura's colour in 0 to 255 parts; the aura test reads its red part back as
    // 60 / 255.
    f.fetterRecord(7, {1, 2, 3, 4}, {60, 200, 220});
    // Without blessing 109 the counts must match exactly: one piece gives level 0 and four give
    // level 1, while two or three give nothing.
    f.fetterRecord(8, {1, 4});
    const std::pair<int, int> items[] = {{7000, 0}, {7010, 1},  {7011, 1}, {7020, 1}, {7040, 2}, {7050, 5},
                                         {7070, 7}, {7090, -1}, {7200, 8}, {7210, 8}, {7220, 8}, {7230, 8}};
    for (auto [id, fetter] : items) f.item({id, fetter});
    f.item({7030, 2, true});
}

}  // namespace

TEST(Fetters, CountingLevelsAndSkills) {
    RunFixture f(0, fetterTables);
    struct Case {
        const char* what;
        std::array<int, 4> slots;
        std::vector<int> blessings;  // effect types owned
        // Each entry is {fetter, level}, and the lists are compared in order.
        Entries expected;
    } cases[] = {
        {"one family counts once", {7010, 7011, -1, -1}, {}, {}},
        {"two families of fetter 1", {7010, 7020, -1, -1}, {}, {{1, 0}}},
        {"a two-handed item counts two", {7030, -1, -1, -1}, {}, {{2, 0}}},
        {"two-handed and one more reach level 1", {7030, 7040, -2, -2}, {}, {{2, 1}}},
        {"fetter 7 alone", {7070, -1, -1, -1}, {}, {{7, 0}}},
        {"fetter 7 counts the other tags, none included", {7070, 7090, 7050, -1}, {}, {{7, 2}}},
        {"fetter 8, one piece", {7200, -1, -1, -1}, {}, {{8, 0}}},
        {"fetter 8, two pieces", {7200, 7210, -1, -1}, {}, {}},
        {"fetter 8, three pieces", {7200, 7210, 7220, -1}, {}, {}},
        {"fetter 8, four pieces", {7200, 7210, 7220, 7230}, {}, {{8, 1}}},
        {"fetter 8 with 114 and a fetter-7 item", {7070, 7200, 7210, -1}, {114}, {{7, 1}, {8, 0}}},
        {"fetter 8 with 109 follows its thresholds", {7200, 7210, -1, -1}, {109}, {{8, 0}}},
        {"fetter 8 with 109, four pieces", {7200, 7210, 7220, 7230}, {109}, {{8, 1}}},
        {"114 lowers every threshold by one", {7000, 7070, -1, -1}, {114}, {{0, 0}, {7, 1}}},
        {"without 114 one piece of fetter 0 is not enough", {7000, 7070, -1, -1}, {}, {{7, 1}}},
        {"116 gives fetter 8 to a bare hero", {-1, -1, -1, -1}, {116}, {{8, 0}}},
        {"116 appends after the counted ones", {7030, -1, -1, -1}, {116}, {{2, 0}, {8, 0}}},
    };
    solider& h = f.hero(0);
    // One hero serves every case, so the blessings are cleared and all four slots overwritten
    // before each recount.
    for (const Case& c : cases) {
        f.mg.blessings().blessBag.clear();
        for (int type : c.blessings) f.bless(type, {0});
        for (size_t j = 0; j < 4; ++j) h.equips[j] = {c.slots[j], 0};
        h.recheckFetter();
        EXPECT_EQ(h.fetter, c.expected) << c.what;
        Entries skills;
        // The skill id is built from fetter and level: {2, 1} expects skill 7000 + 20 + 1 = 7021
        // at level 1.
        for (auto& e : c.expected) skills.push_back({7000 + 10 * e[0] + e[1], e[1]});
        EXPECT_EQ(h.skill.skills, skills) << c.what;
    }
}

TEST(Fetters, AurasPanelAndName) {
    RunFixture f(0, fetterTables);
    solider& h = f.hero(1);
    h.equips = {{{7070, 0}, {7090, 0}, {7050, 0}, {7010, 0}}};  // fetter 7 at level 3
    h.recheckFetter();
    // Fetter 7 still sees four different tags, 7, none, 5 and now 2, so it stays at level 3, while
    // the two-handed 7030 alone gives fetter 2 its two pieces.
    h.equips[3] = {7030, 0};  // fetter 7 at level 3 and fetter 2
    h.recheckFetter();
    f.frame();
    ASSERT_EQ(h.fetter, (Entries{{2, 0}, {7, 3}}));
    engine::Node* body = h.body._spriteRig->node().find("UnitRoot/Root/BodySet/P_Body");
    ASSERT_NE(body, nullptr);
    std::vector<engine::Node*> auras;
    for (auto& c : body->children())
        if (c->name == "Fire_26(Clone)") auras.push_back(c.get());
    ASSERT_EQ(auras.size(), 2u);  // the first recount's aura went with the second
    EXPECT_FLOAT_EQ(auras[0]->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(auras[0]->localRotation(), -45);
    EXPECT_FLOAT_EQ(auras[1]->localScale().x, 2.5f);  // fetter 7 grows by half a step per level
    EXPECT_FLOAT_EQ(auras[1]->localRotation(), -75);
    EXPECT_FLOAT_EQ(auras[1]->find("Fire_26")->getComponent<engine::SpriteRenderer>()->color.r, 60.0f / 255);
    // The rings go round the middle of the figure; the body part stands on the feet.
    for (engine::Node* a : auras) EXPECT_GT(a->position().y, body->position().y);

    engine::Node* panel = f.mg.battle().soliderMessageNode[1].get();
    EXPECT_TRUE(panel->find("skillLayout/skill0")->activeSelf());
    EXPECT_TRUE(panel->find("skillLayout/skill1")->activeSelf());
    // Two fetters fill two places of the layout; the third must be hidden.
    EXPECT_FALSE(panel->find("skillLayout/skill2")->activeSelf());
    EXPECT_EQ(panel->find("name")->getComponent<engine::Label>()->text,
              f.tools.getLocalString("heroName7101"));

    // A dead hero shows no aura.
    h.changeBlood(hpChange::set, 0, nullptr, damageType::other, {});
    // The slots are unchanged, so the same items are counted again, this time for a hero without
    // health.
    h.recheckFetter();
    f.frame();
    for (auto& c : body->children()) EXPECT_NE(c->name, "Fire_26(Clone)");
}
