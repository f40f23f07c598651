/*
 * Pins down the arithmetic of a hit and what follows from it. countDamage turns attributes into a
 * number; changeBlood applies a change of HP, passing it through shields, caps, reflection,
 * sharing and parries, and leads to death and the end of the battle. Tests call these directly,
 * mostly without running frames, then read HP, the triggers recorded by the units, the floating
 * texts and the battleEnds counters. Frames are stepped only where time matters, as in reviving,
 * clicks and the freeing of nodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "battle/battle_fixture.h"
#include "engine/ui.h"

// A common attack subtracts defence before the ratio: (100 - 50) x 1.2 = 60, and a crit at 200 %
// makes it 120. When defence leaves less than 15 % of the attack, as 100 - 90 does, 15 % is dealt
// instead and the ratio is ignored. Results are cut to whole numbers, which is why just under 30
// gives 29.
TEST(CountDamage, WorkedExamples) {
    BattleFixture b;
    Hero& caster = b.hero(0);
    Enemy& receiver = b.enemy(1);
    struct Case {
        const char* what;
        int type, attack, power, defence;
        float ratio, outgoing;
        int crit, dodge;  // percent chances
        int expected;
        bool crited, missed;
    } cases[] = {
        {"armour wins: 15 % of the attack, ratio aside", 0, 100, 0, 90, 1.5f, 0, 0, 0, 15, false, false},
        {"attack against defence", 0, 100, 0, 50, 1.2f, 0, 0, 0, 60, false, false},
        {"(1 - 0.85f) x 200 is just under 30", 1, 0, 200, 120, 1, 0, 0, 0, 29, false, false},
        {"half an outgoing step adds nothing", 0, 100, 0, 50, 1, 0.5f, 0, 0, 50, false, false},
        {"a whole outgoing step doubles", 0, 100, 0, 50, 1, 1.0f, 0, 0, 100, false, false},
        {"a sure crit at 200 %", 0, 100, 0, 50, 1.2f, 0, 100, 0, 120, true, false},
        {"a sure dodge", 0, 100, 0, 50, 1.2f, 0, 0, 100, 0, false, true},
        {"skills never crit nor miss", 1, 0, 100, 0, 1, 0, 100, 100, 100, false, false},
    };
    for (const Case& c : cases) {
        // Slots used here: 0 attack, 1 defence, 2 power, 5 crit chance, 6 dodge chance, 7 crit
        // damage in percent. The caster's dodge and the receiver's crit are 10 on purpose of
        // neither result: only the caster's crit and the receiver's dodge decide.
        caster.stats.attribute = {c.attack, 0, c.power, 0, 0, c.crit, 10, 200};
        receiver.stats.attribute = {0, c.defence, 0, 0, 0, 10, c.dodge, 200};
        caster.mods.damageRatio[0] = c.outgoing;
        // Triggers pile up over the cases, so without this a crit in one case would be seen in the
        // next.
        caster.triggers.clear();
        PlayerObj::damageReturn r = caster.countDamage(c.type, c.ratio, &caster, &receiver, 1);
        EXPECT_EQ(r.damageNum, c.expected) << c.what;
        EXPECT_EQ(r.crit, c.crited) << c.what;
        EXPECT_EQ(r.miss, c.missed) << c.what;
        EXPECT_EQ(caster.fired(9), c.crited) << c.what;  // a crit fires the caster's trigger 9
    }
}

// The shield of 50 takes its part of the 80, and the remaining 30 bring 200 HP down to 170.
TEST(ChangeBlood, ShieldTakesTheHitFirst) {
    BattleFixture b;
    Hero& hero = b.hero(0);
    Enemy& attacker = b.enemy(1);
    b.status(hero, 21, 50);
    hero.changeBlood(hpChange::damage, 80, &attacker, damageType::attack, {.damageEvent = true});
    EXPECT_EQ(hero.bloodNow, 170);
    // The emptied shield is no longer found at once, without waiting for a frame to free it.
    EXPECT_EQ(hero.checkBuff(21), nullptr);
    EXPECT_TRUE(hero.fired(24));
    EXPECT_TRUE(hero.fired(6));
    EXPECT_TRUE(attacker.fired(10));
}

// The cap is 5 % of the 1000 max HP, so one hit takes 50 at most: 300 is cut to 50, while 30 is
// below the cap and goes through whole.
TEST(ChangeBlood, DamageCapOfAnEnemy) {
    BattleFixture b;
    Enemy& boss = b.enemy(1, {}, 1000);
    boss.mods.damageMaxRatio = 0.05f;
    boss.changeBlood(hpChange::damage, 300, nullptr, damageType::skill, {});
    EXPECT_EQ(boss.bloodNow, 950);
    boss.changeBlood(hpChange::damage, 30, nullptr, damageType::skill, {});
    EXPECT_EQ(boss.bloodNow, 920);
}

// The status starts with two charges. Two of the three hits are reflected and cost no HP, and the
// third deals its 10, leaving 90.
TEST(ChangeBlood, ReflectionSpendsOneChargePerHit) {
    BattleFixture b;
    Hero& attacker = b.hero(0);
    Enemy& e = b.enemy(1);
    b.status(e, 16, 2);
    for (int hit = 0; hit < 3; ++hit)
        e.changeBlood(hpChange::damage, 10, &attacker, damageType::attack, {.damageEvent = true});
    EXPECT_EQ(e.bloodNow, 90);
    EXPECT_EQ(e.checkBuff(16), nullptr);
    EXPECT_EQ(std::count(e.triggers.begin(), e.triggers.end(), 25), 2);
    // Looked up by key, so the test holds whatever the language's wording is.
    const std::string reflect = b.tools.getLocalString("reflect");
    auto texts = b.movingTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), reflect), 2);
}

// The 100 damage is divided by the three living enemies, about 33 each, so each goes from 100 to
// 67. Counting the dead one would give 25 each and leave 75.
TEST(ChangeBlood, SharedDamageIsSplitAmongTheLiving) {
    BattleFixture b;
    Hero& attacker = b.hero(0);
    Enemy& hit = b.enemy(1);
    Enemy& second = b.enemy(2);
    Enemy& third = b.enemy(3);
    Enemy& dead = b.enemy(4);
    dead.fight._currentState = PlayerState::death;
    hit.stats.average = true;
    second.stats.average = true;  // shares are no damage events: nothing is shared twice
    hit.changeBlood(hpChange::damage, 100, &attacker, damageType::attack, {.damageEvent = true});
    for (Enemy* e : {&hit, &second, &third}) EXPECT_EQ(e->bloodNow, 67);
    EXPECT_EQ(dead.bloodNow, 100);
    // Even the unit that was hit takes its part as a share, so the trigger of a damage event stays
    // silent.
    EXPECT_FALSE(hit.fired(6));
}

TEST(ChangeBlood, DodgeShowsMissAndTriggersNoThorns) {
    BattleFixture b;
    Hero& attacker = b.hero(0);
    Enemy& e = b.enemy(1);
    // At 1 the whole damage comes back: a hit of 20 also costs the attacker 20, from 200 to 180. A
    // miss costs neither side anything.
    e.mods.backDamage = 1;
    struct Case {
        bool miss;
        int targetHp, attackerHp;
    } cases[] = {{true, 100, 200}, {false, 80, 180}};
    for (const Case& c : cases) {
        // Both cases share the two units, so HP and triggers are put back before each.
        e.bloodNow = 100;
        attacker.bloodNow = 200;
        e.triggers.clear();
        e.changeBlood(hpChange::damage, 20, &attacker, damageType::attack,
                      {.damageEvent = true, .miss = c.miss});
        EXPECT_EQ(e.bloodNow, c.targetHp) << c.miss;
        EXPECT_EQ(attacker.bloodNow, c.attackerHp) << c.miss;
        EXPECT_EQ(e.fired(6), !c.miss);
    }
    // The texts of both cases are counted together, and only the dodged hit may have shown one.
    auto texts = b.movingTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), b.tools.getLocalString("miss")), 1);
}

TEST(ChangeBlood, KindsAndTheirFloatingTexts) {
    BattleFixture b;
    Hero& hero = b.hero(0);
    hero.bloodNow = 150;
    // Only 50 HP are missing, so the heal stops at the maximum of 200, yet the floating text below
    // shows the full 80.
    hero.changeBlood(hpChange::heal, 80, nullptr, damageType::other, {});  // heal, capped
    EXPECT_EQ(hero.bloodNow, 200);
    hero.changeBlood(hpChange::loss, 30, nullptr, damageType::other, {});  // direct loss
    EXPECT_EQ(hero.bloodNow, 170);
    hero.changeBlood(hpChange::loss, 0, nullptr, damageType::other, {});  // below 1: nothing
    EXPECT_EQ(hero.bloodNow, 170);
    // The list holds exactly two texts, which also proves that the loss of 0 showed none.
    EXPECT_EQ(b.movingTexts(), (std::vector<std::string>{"80", "30"}));
    // Set HP to 0: dead at once, without the death routine.
    hero.changeBlood(hpChange::set, 0, nullptr, damageType::other, {});
    EXPECT_TRUE(hero.isDead());
    // He was the only hero, yet the battle goes on: setting HP to 0 skips the check for the last
    // of a side, which belongs to the death routine.
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);
    EXPECT_FALSE(hero.fired(18));
    hero.changeBlood(hpChange::heal, 50, nullptr, damageType::other, {});  // the dead take nothing
    EXPECT_EQ(hero.bloodNow, 0);
}

TEST(Death, LastEnemyEndsTheBattleButNotWhileAnotherIsDying) {
    BattleFixture b;
    Hero& killer = b.hero(0);
    Enemy& waiting = b.enemy(1);
    Enemy& last = b.enemy(2);
    b.mg.battle().inBattle = true;
    for (PlayerObj* u : std::initializer_list<PlayerObj*>{&killer, &waiting, &last})
        u->startBattlePlayer(false);
    // Put in this state by hand: a dying enemy is not dead yet and still holds the battle open.
    waiting.fight._currentState = PlayerState::dying;
    last.changeBlood(hpChange::damage, 500, &killer, damageType::attack, {.damageEvent = true});
    EXPECT_TRUE(last.isDead());
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);
    EXPECT_TRUE(killer.fired(3));
    EXPECT_TRUE(killer.fired(21));
    // Kills are counted under the killer's id, here 1000 for the first hero.
    EXPECT_EQ(b.mg.battle().battleKillCount[killer.id][0], 1);

    // Made an ordinary living unit again, so that the loss below can kill it.
    waiting.fight._currentState = PlayerState::idle;
    // A loss without any attacker ends the battle just as a killing blow does.
    waiting.changeBlood(hpChange::loss, 500, nullptr, damageType::other, {});
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);
    EXPECT_TRUE(b.mg.battleEnds.endStageWin);
}

TEST(Death, LastHeroLosesTheBattle) {
    // With the revive used up the battle is over at once.
    struct Case {
        int roomType, hard;
        bool win;
    } cases[] = {
        {0, 0, false},
        {3, 0, true},    // the final battle without modifier 20 counts as won
        {3, 20, false},  // with it, lost
    };
    for (const Case& c : cases) {
        BattleFixture b;
        // With the revive spent no offer is made, so the third death leads straight to the end of
        // the battle.
        b.mg.battle().haveReborned = true;
        b.mg.battle().battleRoomTypeNow = c.roomType;
        b.mg.battle().hardChoose = c.hard;
        b.mg.battle().inBattle = true;
        for (int i = 0; i < 3; ++i) b.hero(static_cast<float>(i)).startBattlePlayer(false);
        for (int i = 0; i < 3; ++i) {
            // Checked before each death, so the end may not come after the first or second hero
            // already.
            EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);
            b.mg.battle().soliderGroup[static_cast<size_t>(i)]->changeBlood(hpChange::loss, 999, nullptr,
                                                                   damageType::other, {});
        }
        EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1) << c.roomType << " " << c.hard;
        EXPECT_EQ(b.mg.battleEnds.endStageWin, c.win) << c.roomType << " " << c.hard;
        EXPECT_FALSE(b.mg.battle().inBattle);
        EXPECT_EQ(b.mg.battle().canvas->find("askNode"), nullptr);
    }
}

TEST(Death, ReviveOfferStopsTimeUntilAnswered) {
    // Without a video to watch "yes" is told "noAdv" and ends the battle as where no revive is
    // offered; "no" spends the revive. Either way time runs again.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        BattleFixture b;
        b.mg.battle().inBattle = true;
        for (int i = 0; i < 3; ++i) b.hero(static_cast<float>(i)).startBattlePlayer(false);
        // The loss of 999 is far above the 200 HP, so each hero dies from one change.
        for (auto& h : b.mg.battle().soliderGroup) h->changeBlood(hpChange::loss, 999, nullptr, damageType::other, {});
        engine::Node* ask = b.mg.battle().canvas->find("askNode");
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->find("des")->getComponent<engine::Label>()->text, b.tools.getLocalString("adsToReborn"));
        // The offer holds the battle at time scale 0, and the loss is not declared until it is
        // answered.
        EXPECT_EQ(b.world.time.timeScale, 0.0f);
        EXPECT_EQ(b.mg.battleEnds.endStageCalls, 0);

        ask->find(yes ? "yes" : "no")->getComponent<engine::Button>()->onClick.invoke("test");
        // The frame is needed for the click to take effect and the question to be freed; it runs
        // although time is stopped.
        b.frame();
        EXPECT_EQ(b.mg.battle().canvas->find("askNode"), nullptr);
        EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);
        EXPECT_FALSE(b.mg.battleEnds.endStageWin);
        // A refused video brings no revive, so "yes" leaves it unspent; "no" gives it up.
        EXPECT_EQ(b.mg.battle().haveReborned, !yes);
        EXPECT_EQ(b.world.time.timeScale, 1.0f);
        engine::Node* tips = b.tools.tipsContainer.get();
        ASSERT_NE(tips, nullptr);
        // "yes" shows one tip saying why nothing happened, while "no" has nothing to explain.
        EXPECT_EQ(tips->children().size(), yes ? 1u : 0u);
    }
}

TEST(Death, AnAllyOutlivingTheHeroesLosesNothingAgain) {
    // "yes" without a video leaves the revive unspent and the run lost. The summoned ally's death
    // afterwards (its time running out under the end screen) is not the last hero's: no second
    // offer stops time, no second loss.
    BattleFixture b;
    b.mg.battle().inBattle = true;
    for (int i = 0; i < 4; ++i) b.hero(static_cast<float>(i)).startBattlePlayer(false);
    PlayerObj& ally = *b.mg.battle().soliderGroup[3];
    // Indexes 0 to 2 are the run's three heroes. The fourth unit stands in for a summoned ally
    // because its index is 3.
    ASSERT_EQ(ally.index, 3);
    for (size_t i = 0; i < 3; ++i)
        b.mg.battle().soliderGroup[i]->changeBlood(hpChange::loss, 999, nullptr, damageType::other, {});
    engine::Node* ask = b.mg.battle().canvas->find("askNode");
    // The offer comes while the ally still lives, so an ally does not count as a surviving hero.
    ASSERT_NE(ask, nullptr);
    ask->find("yes")->getComponent<engine::Button>()->onClick.invoke("test");
    b.frame();
    ASSERT_EQ(b.mg.battleEnds.endStageCalls, 1);
    ASSERT_FALSE(b.mg.battle().haveReborned);
    ASSERT_NE(b.mg.runScreen.endNode.get(), nullptr);

    // Death is called directly, with no killer, as for a summon whose time has run out.
    ally.goDie(nullptr, true, true);
    b.frame();
    EXPECT_EQ(b.mg.battle().canvas->find("askNode"), nullptr);
    EXPECT_EQ(b.world.time.timeScale, 1.0f);
    // Still the one call from before: the ally's death reports no second end.
    EXPECT_EQ(b.mg.battleEnds.endStageCalls, 1);
}

// reborn moves the hero home at once but brings him to life only about a second later: he is still
// dead after 0.9 s and alive after 1.1 s.
TEST(Reborn, ComesBackAfterOneSecond) {
    BattleFixture b;
    b.mg.battle().inBattle = true;
    // Placed at x = 3, so the later position check can show that reborn moves him back to his own
    // place.
    Hero& h = b.hero(3);
    b.hero(4).startBattlePlayer(false);  // a living hero keeps the battle going
    h.startBattlePlayer(false);
    h.changeBlood(hpChange::loss, 999, nullptr, damageType::other, {});
    ASSERT_TRUE(h.isDead());
    b.advance(1.1f);
    EXPECT_EQ(h.body._spriteRig->color.a, 0.0f);  // faded out
    h.reborn(120, false);
    EXPECT_FLOAT_EQ(h.node().position().x, b.mg.soliderBaseX(h.index));
    b.advance(0.9f);
    EXPECT_TRUE(h.isDead());
    b.advance(0.2f);
    EXPECT_EQ(h.fight._currentState, PlayerState::idle);
    EXPECT_TRUE(h.fight.inBattle);
    EXPECT_EQ(h.bloodNow, 120);
    EXPECT_FLOAT_EQ(h.body._spriteRig->color.a, 1.0f);
    // He is alive with 120 HP now, so the call must change nothing, even after its one-second
    // delay has passed.
    h.reborn(50, false);  // only the dead come back
    b.advance(1.1f);
    EXPECT_EQ(h.bloodNow, 120);
}

// Type 0 is a common attack and 1 a skill. Effect 21 is a parry chance in percent and stops only
// attacks; 22 blocks a skill only if it would kill, so 300 against 200 HP is blocked and 50 is
// not. Effect 19 at 0.5 halves 50 to 25 and leaves 175. A parried or blocked hit still fires
// trigger 6, while invincibility prevents even that.
TEST(ChangeBlood, HeroGuards) {
    struct Case {
        const char* what;
        bool invincible;
        std::map<float, float> curEffect;
        int damageType, num;
        int hpAfter;
        const char* text;  // floating text key, or nullptr
        bool hitTaken;     // trigger 6
    } cases[] = {
        {"invincible", true, {}, 0, 50, 200, nullptr, false},
        {"sure parry of a common attack", false, {{21.0f, 100}}, 0, 50, 200, "parry", true},
        {"parry never stops a skill", false, {{21.0f, 100}}, 1, 50, 150, nullptr, true},
        {"last-chance block of a killing spell", false, {{22.0f, 1}}, 1, 300, 200, "magicInvincible", true},
        {"a spell that does not kill goes through", false, {{22.0f, 1}}, 1, 50, 150, nullptr, true},
        {"run modifier 19 lowers damage taken", false, {{19.0f, 0.5f}}, 0, 50, 175, nullptr, true},
    };
    BattleFixture b;
    Hero& h = b.hero(0);
    Enemy& attacker = b.enemy(1);
    for (const Case& c : cases) {
        // All cases use one hero, so HP, triggers, invincibility and effects are set anew each
        // time.
        h.bloodNow = 200;
        h.triggers.clear();
        h.control.invincible = c.invincible;
        b.mg.battle().curEffect = c.curEffect;
        // No frame runs between the cases, so earlier texts are still there and a new one lands at
        // this index.
        const size_t shown = b.movingTexts().size();
        h.changeBlood(hpChange::damage, c.num, &attacker, c.damageType, {.damageEvent = true});
        EXPECT_EQ(h.bloodNow, c.hpAfter) << c.what;
        EXPECT_EQ(h.fired(6), c.hitTaken) << c.what;
        if (c.text) {
            // Has to hold before the list is indexed, as a missing text would mean reading past
            // its end.
            ASSERT_GT(b.movingTexts().size(), shown) << c.what;
            EXPECT_EQ(b.movingTexts()[shown], b.tools.getLocalString(c.text)) << c.what;
        }
    }
}

// Numbers shown at one moment over one unit stack instead of printing over each other, and the
// stack keeps its spacing while they rise.
TEST(ChangeBlood, FloatingTextsOfOneMomentStack) {
    BattleFixture b;
    Hero& hero = b.hero(0);
    for (const char* text : {"11", "22", "33"}) hero.showMoveText(0, text);
    // Heights are sorted because the order of the nodes need not be their order on screen.
    auto heights = [&] {
        std::vector<float> ys;
        for (auto& n : b.mg.battle().moveTextParent->children())
            if (!n->destroyPending()) ys.push_back(n->position().y);
        std::sort(ys.begin(), ys.end());
        return ys;
    };
    // Measured at once and again ten frames later, when the texts have had time to rise.
    for (int frame : {0, 10}) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < frame; ++i) b.frame();
        const auto ys = heights();
        ASSERT_EQ(ys.size(), 3u);
        // Neighbours stay at least 43 apart, so the highest of the three is at least 86 above the
        // lowest.
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], 43.0f) << i;
    }
}

// The unit keeps a list of its statuses beside the node's components: one joining after a look,
// one marked to go and one gone at the frame's end are all seen as the components show them.
TEST(Statuses, CheckBuffFollowsTheComponentList) {
    BattleFixture b;
    Hero& hero = b.hero(0);
    // Looking before any status exists makes sure that an empty first answer is not kept once
    // statuses join.
    EXPECT_EQ(hero.checkBuff(21), nullptr);
    buff& first = b.status(hero, 21, 50);
    buff& second = b.status(hero, 21, 20);
    EXPECT_EQ(hero.checkBuff(21), &first);  // the first in component order
    EXPECT_EQ(hero.checkBuff(16), nullptr);
    // Only marks the status. It still exists until the frame ends, but checkBuff has to pass over
    // it already.
    b.world.destroy(&first);
    EXPECT_EQ(hero.checkBuff(21), &second);
    b.frame();  // frees the first: the list must not still hold it (asan would see the read)
    const buff* now = hero.checkBuff(21);
    // The frame may have ended the second status too, so null is accepted; what must not come back
    // is the freed first one.
    EXPECT_TRUE(now == nullptr || now == &second);
}
