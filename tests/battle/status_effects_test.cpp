/*
 * Checks the life of a status from getABuff to its end: refusal, stacking, ticks, the visuals and
 * bars it shows, and the undoing of what it changed. A status is a component on the unit's node
 * and changes the unit inside getABuff, so tests read the unit right after that call. They then
 * move time on with advance or frame, which run the ticks and ends. Several checks sit slightly
 * before or after the moment they are about, because time moves in frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_fixture.h"
#include "data/config.h"
#include "engine/ui.h"

namespace {

// Destroyed components can still be listed until they are swept, so pending ones are left out;
// otherwise an ended status could be counted as running. Components of other kinds fail the cast
// and are passed over.
int liveStatuses(const PlayerObj& u, int type) {
    int n = 0;
    for (auto& c : u.node().components())
        if (auto* s = dynamic_cast<buff*>(c.get()); s && !s->destroyPending() && s->type == type) ++n;
    return n;
}

// Looks at direct children only and skips those waiting to be destroyed, so a result of 0 means
// the visual is gone or on its way out.
int childrenNamed(const engine::Node& n, const std::string& name) {
    int count = 0;
    for (auto& c : n.children())
        if (!c->destroyPending() && c->name == name) ++count;
    return count;
}

}  // namespace

TEST(Status, FieldsSetAtTheBeginningAreUndoneAtTheEnd) {
    using Field = std::function<float(PlayerObj&)>;
    // In some rows the first factor is an index: {1, 0.5} for type 27 puts 0.5 into
    // damageRatio[1], and {0, 7} for type 0 adds 7 to attribute 0.
    struct Case {
        int type;
        std::vector<float> factor;
        // Returns a float so that flags, ints and ratios fit in one table; a flag reads as 0 or 1.
        Field field;
        // Type 35 runs the other way round: the status takes canBeTargeted away, and its end gives
        // it back.
        float during, after;
    } cases[] = {
        {0, {0, 7}, [](PlayerObj& u) { return float(u.stats.attribute[0]); }, 7, 0},
        {3, {0.5f}, [](PlayerObj& u) { return u.node().localScale().x; }, 1.5f, 1},
        {6, {}, [](PlayerObj& u) { return float(u.control.invincible); }, 1, 0},
        {11, {0.5f}, [](PlayerObj& u) { return u.mods.backDamage; }, 0.5f, 0},
        {12, {}, [](PlayerObj& u) { return float(u.control.cantControled); }, 1, 0},
        {13, {}, [](PlayerObj& u) { return float(u.control.silenced); }, 1, 0},
        {18, {}, [](PlayerObj& u) { return float(u.stats.average); }, 1, 0},
        {19, {}, [](PlayerObj& u) { return float(u.mods.attackTrueDamage); }, 1, 0},
        {20, {}, [](PlayerObj& u) { return float(u.mods.skillTrueDamage); }, 1, 0},
        {24, {0.25f}, [](PlayerObj& u) { return u.mods.allSuckRatio; }, 0.25f, 0},
        {25, {}, [](PlayerObj& u) { return float(u.mods.attackBulletPass); }, 1, 0},
        {26, {30, 2}, [](PlayerObj& u) { return u.mods.kuangRatio[0] + u.mods.kuangRatio[1]; }, 32, 0},
        {27, {1, 0.5f}, [](PlayerObj& u) { return u.mods.damageRatio[1]; }, 0.5f, 0},
        {28, {0.1f}, [](PlayerObj& u) { return u.mods.damageMaxRatio; }, 0.1f, 0},
        {29, {0, 0.25f}, [](PlayerObj& u) { return u.mods.typeGetDamageRatio[0]; }, 0.25f, 0},
        {30, {0.125f}, [](PlayerObj& u) { return u.mods.skillGetDamageRatio; }, 0.125f, 0},
        {31, {40}, [](PlayerObj& u) { return u.mods.beatbackRatio; }, 40, 0},
        {32, {100}, [](PlayerObj& u) { return u.mods.bulletSkyRatio; }, 100, 0},
        {34, {1.5f}, [](PlayerObj& u) { return u.mods.moveSpeedAdd; }, 1.5f, 0},
        {35, {}, [](PlayerObj& u) { return float(u.control.canBeTargeted); }, 0, 1},
        {36, {0, 7}, [](PlayerObj& u) { return float(u.stats.attribute[0]); }, 0, 0},  // beyond the table
    };
    // One unit per case, all in one battle: each carries only its own status.
    BattleFixture b;
    Hero& caster = b.hero(0);
    std::vector<Enemy*> units;
    for (const Case& c : cases) {
        Enemy& e = b.enemy(2);
        units.push_back(&e);
        ASSERT_NE(e.getABuff(&caster, c.type, c.factor, 1), nullptr) << c.type;
        // No frame has run yet, so a change that waited for the first update would fail here.
        EXPECT_FLOAT_EQ(c.field(e), c.during) << c.type;
    }
    // The statuses last 1 s, so by 1.1 s their ends have run.
    b.advance(1.1f);
    for (size_t i = 0; i < units.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(liveStatuses(*units[i], c.type), 0) << c.type;
        EXPECT_FLOAT_EQ(c.field(*units[i]), c.after) << c.type;
    }
}

TEST(Status, BeginningShowsItsText) {
    struct Case {
        int type;
        std::vector<float> factor;
        std::vector<const char*> keys;  // joined; empty for a type without text
    } cases[] = {
        {1, {}, {"stun"}},      {4, {0.5f, 0}, {"burn"}},
        {13, {}, {"silenced"}}, {0, {3, 10}, {"attribute3", "up"}},
        {22, {}, {}},
    };
    BattleFixture b;
    for (const Case& c : cases) {
        Enemy& e = b.enemy(2);
        // Texts of earlier cases may still be floating, so the count is taken anew and only the
        // newest text is compared.
        const size_t shown = b.movingTexts().size();
        e.getABuff(&e, c.type, c.factor, 1);
        std::string expected;
        // The expected text is put together from the table's own rows: attribute index 3 with a
        // positive 10 gives attribute3 followed by up.
        for (const char* k : c.keys) {
            const localMeta* row = b.tools.localConfig.find(k);
            ASSERT_NE(row, nullptr) << k;
            // A key needs a text in all four languages; a single empty one fails.
            EXPECT_FALSE(row->sch.empty() || row->tch.empty() || row->en.empty() || row->jp.empty()) << k;
            expected += b.tools.getLocalString(k);
        }
        const auto texts = b.movingTexts();
        if (c.keys.empty()) {
            EXPECT_EQ(texts.size(), shown) << c.type;
        } else {
            ASSERT_EQ(texts.size(), shown + 1) << c.type;
            EXPECT_EQ(texts.back(), expected) << c.type;
        }
    }
}

TEST(Status, NobodyOutOfPlayOrImmuneTakesIt) {
    struct Case {
        const char* what;
        PlayerState state;
        bool immune;
        int type;
        bool taken;
    } cases[] = {
        {"dead", PlayerState::death, false, 6, false},
        {"dying", PlayerState::dying, false, 13, false},
        {"immune to stun", PlayerState::idle, true, 1, false},
        {"immune to taunt", PlayerState::idle, true, 2, false},
        {"immune to freeze", PlayerState::idle, true, 5, false},
        {"silence is no control", PlayerState::idle, true, 13, true},
    };
    BattleFixture b;
    Hero& caster = b.hero(0);
    for (const Case& c : cases) {
        Enemy& e = b.enemy(2);
        // State and immunity are written straight into the unit, so no death routine or other
        // status takes part in the result.
        e.fight._currentState = c.state;
        e.control.cantControled = c.immune;
        // A refusal has to show twice: as a null result and as no component left on the node.
        EXPECT_EQ(e.getABuff(&caster, c.type, {}, 2) != nullptr, c.taken) << c.what;
        EXPECT_EQ(liveStatuses(e, c.type), c.taken ? 1 : 0) << c.what;
    }
}

TEST(Status, ASecondStunLengthensTheFirst) {
    // Given for 2 s, and again for 2 s one second later: one stun with 3 s left then.
    BattleFixture b;
    Enemy& e = b.enemy(2);
    buff* first = e.getABuff(&e, 1, {}, 2);
    EXPECT_EQ(e.fight._currentState, PlayerState::stun);
    b.advance(1);
    // The second call returns the same object. One second of the first 2 s is used up, so 1 + 2 =
    // 3 s remain in timeCount, while timeMax stays at 2.
    EXPECT_EQ(e.getABuff(&e, 1, {}, 2), first);
    EXPECT_EQ(liveStatuses(e, 1), 1);
    EXPECT_NEAR(first->timeCount, 3, 1e-4f);
    EXPECT_FLOAT_EQ(first->timeMax, 2);
    // The stun now ends 4 s after the first call: at 3.9 s it still holds, and at 4.1 s it is
    // over.
    b.advance(2.9f);
    EXPECT_EQ(e.fight._currentState, PlayerState::stun);
    b.advance(0.2f);
    EXPECT_EQ(liveStatuses(e, 1), 0);
    EXPECT_EQ(e.fight._currentState, PlayerState::idle);
    EXPECT_EQ(e.body._spriteRig->animation(), "idle");
}

TEST(Status, ASecondTauntReplacesTheFirstAndRetargets) {
    BattleFixture b;
    Hero& near = b.hero(1);
    Hero& far = b.hero(-4);
    Enemy& e = b.enemy(2);
    e.getABuff(&near, 2, {}, 5);
    EXPECT_TRUE(e.control.taunted);
    EXPECT_EQ(e.fight.targetBase.get(), &near);
    b.frame();
    // The new taunt lasts 1 s although the old one had almost 5 s left. The newest counts, not the
    // longest, so the unit is free after 1.1 s.
    e.getABuff(&far, 2, {}, 1);
    EXPECT_EQ(e.fight.targetBase.get(), &far);
    b.advance(0.5f);
    // The first one's end ran and left the second in charge: still taunted, one visual.
    EXPECT_EQ(liveStatuses(e, 2), 1);
    EXPECT_TRUE(e.control.taunted);
    EXPECT_EQ(e.fight.targetBase.get(), &far);
    EXPECT_EQ(childrenNamed(e.node(), "disarm"), 1);
    b.advance(0.6f);
    EXPECT_FALSE(e.control.taunted);
    // From x = 2 the near hero is 1 away and the far one 6.
    EXPECT_EQ(e.fight.targetBase.get(), &near);  // free again, it takes the closer hero
    EXPECT_EQ(childrenNamed(e.node(), "disarm"), 0);
}

TEST(Status, ShieldsHoldAtMostMaxHpAndGrowByTheirMode) {
    struct Case {
        const char* what;
        std::vector<float> first, second;
        float expected;
    } cases[] = {
        {"fixed 100 on 80 max HP", {-1, 100}, {}, 80},
        {"a share of the caster's attack", {0, 2}, {}, 60},
        {"a second shield adds f1 x caster HP", {-1, 20}, {-2, 0.5f}, 45},
        {"growing stops at max HP too", {-1, 70}, {-1, 70}, 80},
    };
    BattleFixture b;
    Hero& caster = b.hero(0, {{0, 30}});
    caster.bloodNow = 50;
    // factor[0] is the mode: -1 takes factor[1] as it is, 0 multiplies the caster's attribute 0
    // (30 x 2 = 60), and -2 multiplies the caster's current HP (20 + 0.5 x 50 = 45). The sum is
    // cut at the target's max HP, so 70 + 70 ends at 80.
    for (const Case& c : cases) {
        Enemy& e = b.enemy(2, {}, 80);
        buff* shield = e.getABuff(&caster, 21, c.first, -1);
        if (!c.second.empty()) {
            // Growing returns the shield that is already there, so the unit does not carry two.
            EXPECT_EQ(e.getABuff(&caster, 21, c.second, -1), shield) << c.what;
        }
        EXPECT_EQ(liveStatuses(e, 21), 1) << c.what;
        EXPECT_FLOAT_EQ(shield->memory, c.expected) << c.what;
        // The HP bar shows the shield beside the HP, squeezed to fit.
        engine::Node* armor = e.body.bloodBarNode->find("whiteArmor");
        // HP and shield share a width of 120 in proportion: 80 HP beside a shield of 45 leaves the
        // shield 120 x 45 / 125 = 43.2.
        EXPECT_NEAR(armor->rectSize().x, 120 * c.expected / (80 + c.expected), 0.01f) << c.what;
    }
}

TEST(Status, BurnDealsDamageEventsOnItsTick) {
    BattleFixture b;
    Hero& caster = b.hero(0, {{2, 50}});
    Enemy& e = b.enemy(2);
    // factor[0] is the time between ticks in seconds. factor[1] is a share of the caster's
    // attribute 2, worked out when the status is given: 0.2 x 50 = 10 per tick.
    buff* burn = e.getABuff(&caster, 4, {0.5f, 0.2f}, 2.2f);
    EXPECT_FLOAT_EQ(burn->factor[1], 10);  // the status keeps the scaled amount
    EXPECT_EQ(childrenNamed(e.node(), "Fire_09"), 1);
    const int expected[] = {100, 90, 80, 70};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e.bloodNow, expected[k]) << k;
        EXPECT_EQ(std::count(e.triggers.begin(), e.triggers.end(), 6), k) << k;  // each hit is an event
        b.advance(0.5f);
        // The extra 0.05 s puts the later checks at 0.55, 1.05 and 1.55 s, just after a tick
        // instead of right on it.
        if (k == 0) b.advance(0.05f);
    }
}

TEST(Status, VoodooLosesItsStacksOnTickAndGrowingRestartsIt) {
    BattleFixture b;
    Enemy& e = b.enemy(2);
    buff* voodoo = e.getABuff(&e, 33, {3, 0}, 2);
    engine::Node* bar = e.body.bloodBarNode->find("voodooBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->find("progress/num")->getComponent<engine::Label>()->text, "3");
    // A tick comes every 0.5 s and costs one HP per stack: 100 - 3 = 97, then 94. The stacks are
    // not used up by it, as the 3 + 2 = 5 further down shows.
    b.advance(0.55f);
    EXPECT_EQ(e.bloodNow, 97);
    b.advance(0.5f);
    EXPECT_EQ(e.bloodNow, 94);
    // After 1.05 s of 2 s, a share of 0.95 / 2 = 0.475 is left.
    EXPECT_NEAR(bar->find("progress")->getComponent<engine::Image>()->fillAmount, 0.475f, 0.01f);

    // Growing adds the stacks and sets the time back to a full 2 s. A stun would instead add the 2
    // s to the 0.95 s left.
    EXPECT_EQ(e.getABuff(&e, 33, {2, 0}, 2), voodoo);
    EXPECT_FLOAT_EQ(voodoo->memory, 5);
    EXPECT_FLOAT_EQ(voodoo->timeCount, 2);
    EXPECT_FLOAT_EQ(voodoo->timeMax, 2);
    EXPECT_EQ(bar->find("progress/num")->getComponent<engine::Label>()->text, "5");
    b.advance(0.5f);
    EXPECT_EQ(e.bloodNow, 89);
    // Deals the stacks at once, without waiting for a tick: 89 - 5 = 84.
    voodoo->trigVoodoo();
    EXPECT_EQ(e.bloodNow, 84);
    // This is 0.5 + 1.6 = 2.1 s after the restart, so the status has ended and taken its bar
    // along.
    b.advance(1.6f);
    EXPECT_EQ(liveStatuses(e, 33), 0);
    EXPECT_EQ(e.body.bloodBarNode->find("voodooBar"), nullptr);
}

TEST(Status, CurseSevenShortensWhatHeroesGiveButNotTimedDeaths) {
    struct Case {
        const char* what;
        bool heroCaster;
        int type;
        float time, expected;
    } cases[] = {
        {"a hero's stun", true, 1, 5, 3},
        {"a hero's timed death keeps its time", true, 14, 5, 5},
        {"an enemy's stun", false, 1, 5, 5},
        {"a permanent status stays permanent", true, 13, -1, -1},
    };
    BattleFixture b;
    b.tools.evilEnergyConfig.insert(98, evilEnergyMeta{98, "evilEnergy98", 7, {0.3f}});
    b.tools.evilEnergyConfig.insert(99, evilEnergyMeta{99, "evilEnergy99", 7, {0.4f}});
    b.mg.curses().evilEnergy = {98, 99};  // two curses of type 7: the later one counts
    Hero& hero = b.hero(0);
    Enemy& other = b.enemy(3);
    // Just the 0.4 of the later curse applies: 5 x (1 - 0.4) = 3, where the earlier one would give
    // 3.5. A time of -1 must pass unscaled, since it is a marker and not a length.
    for (const Case& c : cases) {
        Enemy& target = b.enemy(2);
        // The cast gives both branches of the ?: one pointer type.
        PlayerObj* caster = c.heroCaster ? static_cast<PlayerObj*>(&hero) : &other;
        buff* s = target.getABuff(caster, c.type, {}, c.time);
        EXPECT_FLOAT_EQ(s->timeCount, c.expected) << c.what;
        // The maximum shrinks together with the count, so the share of time left still starts at
        // 1.
        EXPECT_FLOAT_EQ(s->timeMax, c.expected) << c.what;
    }
}

TEST(Status, GrowingAttributeRemovesAllItGaveAtTheEnd) {
    BattleFixture b;
    Enemy& e = b.enemy(2, {{0, 10}});
    // Type 8 adds 2 to attribute 0 with each second that passes, so four ticks bring 10 to 18.
    e.getABuff(&e, 8, {0, 2}, 5);
    const std::pair<float, int> checks[] = {{0.5f, 10}, {1.05f, 12}, {2.05f, 14}, {4.55f, 18}};
    float now = 0;
    // The table holds times since the start, so the loop advances by the difference to the
    // previous one.
    for (auto [at, attack] : checks) {
        b.advance(at - now);
        now = at;
        EXPECT_EQ(e.stats.attribute[0], attack) << at;
    }
    // Now 5.15 s have passed. The end has to take back the sum of the ticks, not a single step of
    // 2.
    b.advance(0.6f);
    EXPECT_EQ(liveStatuses(e, 8), 0);
    EXPECT_EQ(e.stats.attribute[0], 10);
}

TEST(Status, GrantedPassiveGoesFromThePositionItWasAddedAt) {
    BattleFixture b;
    Enemy& e = b.enemy(2);
    e.skill.passiveSkills = {100, 200};
    buff* s = e.getABuff(&e, 10, {300}, -1);
    EXPECT_EQ(e.skill.passiveSkills, (std::vector<int>{100, 200, 300}));
    e.skill.passiveSkills.push_back(400);
    e.skill.passiveSkills.erase(e.skill.passiveSkills.begin());  // another rule removed one meanwhile
    // 300 went in at position 2, and the list is now {200, 300, 400}. The end removes whatever
    // stands at position 2, here 400, so 300 stays.
    b.world.destroy(s);
    b.frame();
    EXPECT_EQ(e.skill.passiveSkills, (std::vector<int>{200, 300}));
}

TEST(Status, FreezeShowsAVisualOnTheUnitAndFreesItAtTheEnd) {
    BattleFixture b;
    Enemy& e = b.enemy(2);
    e.body.scaleBase = 1.5f;
    buff* freeze = e.getABuff(&e, 5, {}, 1);
    EXPECT_TRUE(e.control.freezed);
    engine::Node* gfx = freeze->gfx.get();
    ASSERT_NE(gfx, nullptr);
    EXPECT_EQ(gfx->parent(), &e.node());
    // The visual takes the unit's scaleBase in x and y, so it grows with the body it covers.
    EXPECT_EQ(gfx->localScale(), (engine::Vec3{1.5f, 1.5f, 0}));
    // Moved away by hand, so the next frame has to put it back.
    gfx->setPosition({9, 9, 0});
    b.frame();
    EXPECT_NEAR(gfx->position().x, e.node().position().x, 1e-5f);  // it follows the unit
    EXPECT_NEAR(gfx->position().y, e.node().position().y, 1e-5f);
    // Leaves the unit in another state, so that the idle checked below has to come from the end of
    // the freeze.
    e.fight._currentState = PlayerState::skill;
    b.advance(1.05f);
    EXPECT_FALSE(e.control.freezed);
    EXPECT_EQ(e.fight._currentState, PlayerState::idle);
    EXPECT_EQ(childrenNamed(e.node(), "IceWater_01"), 0);
}

TEST(Status, EveryStatusEndsOnceWhateverEndsIt) {
    enum class How { dies, timesOut, byHand };
    // The unit dies, the 1 s runs out, or the components are destroyed from outside. The checks
    // after the switch are shared, because each way must leave the unit in the same state.
    for (How how : {How::dies, How::timesOut, How::byHand}) {
        BattleFixture b;
        b.mg.battle().inBattle = true;
        Enemy& e = b.enemy(2, {{1, 20}});
        // A second fighting enemy keeps the side alive, so the death of e does not end the battle.
        b.enemy(4).startBattlePlayer(false);
        e.startBattlePlayer(false);
        e.getABuff(&e, 0, {1, -5}, 1);  // armour break, with its visual
        e.getABuff(&e, 11, {0.5f}, 1);
        e.getABuff(&e, 24, {0.3f}, 1);
        e.getABuff(&e, 33, {1, 0}, 1);
        e.getABuff(&e, 21, {-1, 30}, 1);
        EXPECT_EQ(e.stats.attribute[1], 15);
        const int hp = e.bloodNow;
        switch (how) {
            case How::dies:
                e.goDie(nullptr, true, true);
                b.frame();
                break;
            case How::timesOut:
                b.advance(1.1f);
                break;
            case How::byHand:
                // The loop walks the component list while destroying from it, so it counts on the
                // removal waiting for the frame that follows.
                for (auto& c : e.node().components())
                    if (auto* s = dynamic_cast<buff*>(c.get())) b.world.destroy(s);
                b.frame();
                break;
        }
        // Leaves time for a late or repeated end to show itself.
        b.advance(0.5f);
        const int h = static_cast<int>(how);
        for (int type : {0, 11, 21, 24, 33}) EXPECT_EQ(liveStatuses(e, type), 0) << h << " " << type;
        // An end that ran twice would give the armour back twice: 15 + 5 + 5 = 25.
        EXPECT_EQ(e.stats.attribute[1], 20) << h;
        EXPECT_FLOAT_EQ(e.mods.backDamage, 0) << h;
        EXPECT_FLOAT_EQ(e.mods.allSuckRatio, 0) << h;
        EXPECT_EQ(childrenNamed(e.node(), "armorBreak") + childrenNamed(e.node(), "yong") +
                      childrenNamed(e.node(), "IceWater_18") + childrenNamed(e.node(), "IceWater_20"),
                  0)
            << h;
        EXPECT_EQ(e.body.bloodBarNode->find("voodooBar"), nullptr) << h;
        // whiteArmor is part of the HP bar and shrinks to nothing, whereas voodooBar is taken off
        // the bar.
        EXPECT_EQ(e.body.bloodBarNode->find("whiteArmor")->rectSize().x, 0) << h;
        if (how == How::byHand) {
            EXPECT_EQ(e.bloodNow, hp) << h;  // voodoo ended before its tick
        }
    }
}

TEST(Status, TimedDeathKillsWhenItsBarRunsOut) {
    BattleFixture b;
    b.mg.battle().inBattle = true;
    Enemy& e = b.enemy(2);
    e.startBattlePlayer(false);
    e.getABuff(&e, 14, {}, 1);
    engine::Node* bar = e.body.bloodBarNode->find("countBar");
    ASSERT_NE(bar, nullptr);
    b.advance(0.5f);
    // Half of the time is left, which is 60 of a full width of 120. The tolerance allows for the
    // size of a frame.
    EXPECT_NEAR(bar->find("progress")->rectSize().x, 60, 1.5f);
    b.advance(0.55f);
    EXPECT_TRUE(e.isDead());
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);  // it was the last enemy
    EXPECT_EQ(e.body.bloodBarNode->find("countBar"), nullptr);
}

TEST(Status, TimedExplosionCastsUnlessTheUnitDiedFirst) {
    for (bool diesFirst : {false, true}) {
        BattleFixture b;
        b.mg.battle().inBattle = true;
        Enemy& e = b.enemy(2);
        e.hits = false;  // the cast is only recorded
        e.startBattlePlayer(false);
        // The fuse is 0.5 s, so the 0.6 s below pass it in both runs. Death ends the status early,
        // and that end must not cast.
        e.getABuff(&e, 15, {42}, 0.5f);
        EXPECT_NE(e.body.bloodBarNode->find("countBar"), nullptr);
        if (diesFirst) e.goDie(nullptr, true, true);
        b.advance(0.6f);
        EXPECT_EQ(e.casts, diesFirst ? std::vector<int>{} : std::vector<int>{-1}) << diesFirst;
    }
}

TEST(Status, WaitingRebirth) {
    // With another enemy fighting on, the unit waits out of play and comes back; otherwise it dies
    // at once, and takes every other waiting enemy with it.
    for (bool another : {true, false}) {
        BattleFixture b;
        b.mg.battle().inBattle = true;
        Enemy& e = b.enemy(2);
        Enemy& waiting = b.enemy(3);
        Enemy& fighting = b.enemy(4);
        for (Enemy* u : {&e, &waiting, &fighting}) u->startBattlePlayer(false);
        // Set by hand: this unit already waits for a rebirth. In the second run the third enemy is
        // dead too, so nobody on the side is left fighting.
        waiting.fight._currentState = PlayerState::dying;
        if (!another) fighting.fight._currentState = PlayerState::death;
        e.bloodNow = 10;
        e.getABuff(&e, 17, {0.5f}, 1);
        const auto texts = b.movingTexts();
        EXPECT_EQ(texts.back(), b.tools.getLocalString("timeReborn")) << another;
        if (!another) {
            EXPECT_TRUE(e.isDead());
            EXPECT_TRUE(waiting.isDead());
            // Two units died, but the stage end is called once.
            EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);
            continue;
        }
        EXPECT_EQ(e.fight._currentState, PlayerState::dying);
        EXPECT_EQ(e.body._spriteRig->animation(), "stun");
        EXPECT_NE(e.body.bloodBarNode->find("countBar"), nullptr);
        // One second of waiting is followed by one second of rebirth: still dying at 1.05 s, back
        // at 2.05 s.
        b.advance(1.05f);
        EXPECT_EQ(e.fight._currentState, PlayerState::dying);  // the rebirth takes one more second
        b.advance(1);
        EXPECT_EQ(e.fight._currentState, PlayerState::idle);
        // The rebirth adds to the HP the unit had left: 10 + 0.5 x 100 = 60.
        EXPECT_EQ(e.bloodNow, 60);
        EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);
    }
}

TEST(Status, NoStatusOutlivesItsUnit) {
    BattleFixture b;
    b.mg.battle().inBattle = true;
    Hero& caster = b.hero(-2, {{2, 50}});
    Enemy& e = b.enemy(2);
    e.startBattlePlayer(false);
    // Weak handles can still be asked whether the status is alive after the node is gone; a plain
    // pointer would dangle.
    std::vector<engine::Weak<buff>> given;
    const std::pair<int, std::vector<float>> statuses[] = {
        {4, {0.5f, 0.2f}}, {33, {3, 0}}, {14, {}}, {15, {42}}, {16, {2}}, {21, {-1, 30}}, {2, {}}, {5, {}},
    };
    for (auto& [type, factor] : statuses) given.push_back(e.getABuff(&caster, type, factor, 1));
    b.frame();
    // Both counts are taken after the statuses have shown their texts and bars, so anything added
    // later stands out.
    const size_t texts = b.mg.battle().moveTextParent->childCount();
    const size_t bars = b.mg.battle().bloodBarParent->childCount();
    // The node goes directly, not through goDie. The 2 s that follow are twice the duration, so a
    // timer that survived would have killed (14) or cast (15) by then.
    b.world.destroy(&e.node());
    b.advance(2);
    for (auto& s : given) EXPECT_FALSE(s.alive());
    // No end reached the unit: no death routine, no battle end, no floating texts.
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);
    // Old texts may fade in the meantime, so the count may fall but must not rise.
    EXPECT_LE(b.mg.battle().moveTextParent->childCount(), texts);
    // One bar fewer: the unit's own, together with what its statuses had hung on it.
    EXPECT_EQ(b.mg.battle().bloodBarParent->childCount(), bars - 1);
    EXPECT_FALSE(caster.isDead());
}

TEST(Status, RebirthWithInvincibilityGivesThreeSeconds) {
    BattleFixture b;
    b.mg.battle().inBattle = true;
    Hero& h = b.hero(0);
    b.hero(1).startBattlePlayer(false);
    h.startBattlePlayer(false);
    // Brings the hero down while the other one fights on, so reborn acts on a fallen unit and the
    // battle continues.
    h.changeBlood(hpChange::loss, 999, nullptr, damageType::other, {});
    h.reborn(50, true);
    // The rebirth takes 1 s and the invincibility starts when it completes, so it is there at 1.1
    // s and gone at 4.1 s.
    b.advance(1.1f);
    ASSERT_EQ(h.fight._currentState, PlayerState::idle);
    EXPECT_TRUE(h.control.invincible);
    EXPECT_EQ(liveStatuses(h, 6), 1);
    b.advance(3);
    EXPECT_FALSE(h.control.invincible);
    EXPECT_EQ(liveStatuses(h, 6), 0);
}
