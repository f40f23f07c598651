// The begin-battle action: the enemies of the stage, every start-of-battle effect in its order,
// and the units put into battle.
#include <string>
#include <vector>

#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "battle/battle_log.h"
#include "run/main_game.h"
#include "run/room_rules.h"
#include "services/tools.h"

namespace {

// A hero whose profession is every passes each profession test, so in one pass it can take the
// shield, count as a slayer, trade skills and gain frenzy.
bool countsAs(const solider& s, int p) {
    return s.profession == p || s.profession == professionId::every;
}

// skills, skillCDNow and skillCD run in parallel: index k in each belongs to the same skill. All
// three grow together here, and the lose-skill curse erases one index from all three. entry[0] is
// the key into skillConfig, entry[1] the level.
void appendSkill(solider& hero, const std::array<int, 2>& entry) {
    const skillMeta& meta = Tools::tools->skillConfig[entry[0]];
    hero.skill.skills.push_back(entry);
    hero.skill.skillCDNow.push_back(meta.skillCDStart);
    hero.skill.skillCD.push_back(meta.skillCD);
    hero.reShowSkill();
}

// The yin-yang coin of the curse-cancelling roll, for a moment in the middle of the screen.
void showYinYang(mainGame& m, bool yang) {
    // Purely a display: the roll is already stored in zhuge, so leaving early without a canvas
    // changes nothing in the battle.
    engine::Node* parent = m.battle().canvas.get();
    if (!parent) return;
    Tools& t = m.tools();
    engine::World& w = m.world();
    const engine::Vec3 centre = parent->position();
    engine::Node& coin = t.setAObject(*t.loadTemplate("yinyang"), *parent, centre.x, centre.y);
    engine::Node* icon = coin.find("icon");
    engine::Node* text = coin.find("text");
    engine::Weak<engine::Image> iconImage = icon ? icon->getComponent<engine::Image>() : nullptr;
    engine::Weak<engine::Label> textLabel = text ? text->getComponent<engine::Label>() : nullptr;
    if (engine::Label* label = textLabel.get()) {
        t.changeTextMeshOutLine(*label);
        label->text = t.getLocalString(yang ? "yang" : "yin");
    }
    if (icon) w.tweens().scale(*icon, {2, 2, 2}, 0.8f);
    if (text) w.tweens().scale(*text, {2, 2, 2}, 0.8f);
    engine::Node* c = &coin;
    // Both timers belong to the coin: it fades from 0.5 s and is destroyed at 0.8 s. The image and
    // label are held weakly and looked up again when the fade starts, since they may be gone by
    // then.
    w.after(c, 0.5f, [&w, c, iconImage, textLabel] {
        if (engine::Image* img = iconImage.get()) w.tweens().fade(*img, 0, 0.3f);
        if (engine::Label* label = textLabel.get()) w.tweens().fade(*label, 0, 0.3f);
        w.after(c, 0.3f, [&w, c] { w.destroy(c); });
    });
}

// The highest-level skill of a list (the first of equals), or nothing.
const std::array<int, 2>* highestSkill(const std::vector<std::array<int, 2>>& skills) {
    // The result points into the caller's list, so it is good only while that list stays
    // unchanged. For {11, 1}, {23, 3}, {33, 3} it is {23, 3}, because a later equal level does not
    // replace the first.
    const std::array<int, 2>* best = nullptr;
    for (const auto& s : skills)
        if (!best || s[1] > (*best)[1]) best = &s;
    return best;
}

}  // namespace

// The rolls in this method come from one generator, battle().randomBase, so the order of the steps
// is part of the result: adding, dropping or moving a draw shifts the ones after it.
void mainGame::beginBattle() {
    findRunNodes(*this);
    Tools& t = tools();
    engine::World& w = world();
    t.playAudio("click");
    if (engine::Node* tips = runScreen.enemyTips.get()) tips->setActive(false);
    if (engine::Node* next = nextButtonNode.get()) next->setActive(false);
    if (engine::Node* markers = runScreen.warningParent.get())
        for (auto& c : markers->children()) w.destroy(c.get());

    battle().resetBattleData();
    // Projectile contacts land on the same frames whatever the frames before the battle were.
    w.resetFixedStepPhase();
    // The group is emptied before the new enemies are set, so the later loops that start enemies
    // or cut their health do not meet those of the last battle.
    battle().enemyGroup.clear();
    if (engine::Node* parent = battle().enemyParent.get())
        for (auto& c : parent->children()) w.destroy(c.get());
    if (battle().battleLog) battle().battleLog->begin(battle());

    // The curse-cancelling roll: "yang" switches the curses off for this battle.
    battle().zhuge = false;
    if (!curses().evilEnergy.empty() && getAllTalentSkillData(talentType::curseRoll) != 0) {
        // Drawn only when the run holds a curse and has the talent. A roll of 49 sets zhuge, a
        // roll of 50 does not. zhuge then suppresses the extra enemies, the curses' battle-start
        // effects and the skill loss below.
        const int roll = battle().randomBase.Next(0, 100);
        battle().zhuge = roll < 50;
        showYinYang(*this, battle().zhuge);
    }

    tutorialStage(*this);
    for (const auto& row : t.stageConfig[roomEntry.stageId].enemy) battle().setAEnemy(row, battle().stepNum, 1, nullptr);
    if (battle().battleRoomTypeNow == battleCategory::common && !battle().zhuge) {
        // Drawn in every common battle, so the draws that follow do not depend on the curse.
        const int extraId = battle().randomBase.Next(0, 5);
        // One extra enemy per whole j below effectFactor[0], all with the same extraId. A factor
        // of 2 gives j = 0 and 1, so the rows are {extraId, 3} and {extraId, 5}.
        if (const evilEnergyMeta* curse = getEvilEnergyData(curseType::extraEnemies);
            curse && !curse->effectFactor.empty())
            for (int j = 0; curse->effectFactor[0] > static_cast<float>(j); ++j)
                battle().setAEnemy({static_cast<float>(extraId), 3.0f + 2.0f * static_cast<float>(j)}, battle().stepNum, 1,
                          nullptr);
    }

    // Reach and common attack from the main weapon.
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
        // Reach is a base for the weapon type plus 0.3 per index: type 2 at index 2 gets 4.7 + 0.6
        // = 5.3. A negative weapon id means no weapon, which gives the short reach and attack 0. A
        // type outside 1 to 4 leaves the reach as it was but still sets the attack.
        solider* s = heroAt(i);
        if (!s) continue;
        const float step = 0.3f * static_cast<float>(s->index);
        const int weapon = s->equips[0][0];
        if (weapon < 0) {
            s->stats.attackDistance = 1.2f + step;
            s->skill.attackId = 0;
            continue;
        }
        const equipMeta& e = t.equipConfig[weapon];
        if (e.weaponType == 2)
            s->stats.attackDistance = 4.7f + step;
        else if (e.weaponType == 3)
            s->stats.attackDistance = 7.2f + step;
        else if (e.weaponType == 1 || e.weaponType == 4)
            s->stats.attackDistance = 1.2f + step;
        s->skill.attackId = e.commonAttackId;
    }

    blessings().blessBattleStart();
    if (!battle().zhuge) curses().evilEnergyBattleStart();
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
        if (solider* s = heroAt(i)) s->startBattle();
    // Logged once dressed: the line shows the attributes the hero fights with.
    if (battle().battleLog)
        for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
            if (solider* s = heroAt(i)) battle().battleLog->spawn(*s);

    // Blessing 7: each fetter-7 entry brings the skill of a random fetter at the blessing's level.
    if (const std::vector<float>* b7 = getBlessData(blessType::randomFetterSkill); b7 && !b7->empty()) {
        // The key of the added skill is the fetter's skillId times ten plus the level: skillId 12
        // at level 2 gives 122. These skills are added before the snapshot further down, so a
        // skill lender can pass them on.
        const int level = static_cast<int>((*b7)[0]);
        const int records = static_cast<int>(t.fetterConfig.size());
        for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
            solider* s = heroAt(i);
            if (!s) continue;
            for (const auto& entry : s->fetter) {
                if (entry[0] != 7) continue;
                const int key = battle().randomBase.Next(0, records - 1);
                appendSkill(*s, {t.fetterConfig[key].skillId * 10 + level, level});
            }
        }
    }

    for (auto& e : battle().enemyGroup)
        if (PlayerObj* enemy = e.get()) enemy->startBattlePlayer(true);
    if (solider* p = party()) p->startBattlePlayer(true);
    // Set once the enemies and the party have been started. From here the game-speed update counts
    // battle time, and dragging heroes is refused.
    battle().inBattle = true;

    // Professions, hero by hero; skill lenders trade from the skill lists as they were here.
    std::array<std::vector<std::array<int, 2>>, 3> before;
    // Lending reads this snapshot, not the live lists. Otherwise a skill lent to the first hero
    // could be passed on by the next, and a skill lost to the curse could no longer be lent.
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
        if (solider* s = heroAt(i)) before[i] = s->skill.skills;
    // Null both when the curse is absent and when zhuge cancels it, so the loop needs only one
    // test.
    const evilEnergyMeta* loseSkill = battle().zhuge ? nullptr : getEvilEnergyData(curseType::loseSkill);
    int healthCut = 0;
    for (size_t d = 0; d < 3 && d < battle().soliderGroup.size(); ++d) {
        solider* s = heroAt(d);
        if (!s) continue;
        const bool alive = !s->isDead();
        if (countsAs(*s, professionId::shieldBearer) && alive) {
            s->getABuff(battle().noname.get(), statusType::shield, {-1, 30}, -1);
            doWinkEffect("professionIcon0", s->node());
        }
        if (countsAs(*s, professionId::slayer) && alive) ++healthCut;
        if (countsAs(*s, professionId::skillLender) && alive) {
            // The middle hero has two neighbours, each side hero only the middle one.
            const size_t neighbours[2] = {d == 1 ? 0u : 1u, 2u};
            // With three living lenders, hero 0 takes the best skill of hero 1, hero 1 takes one
            // from hero 0 and one from hero 2, and hero 2 takes one from hero 1. A missing or dead
            // neighbour, or one without skills, gives nothing.
            for (size_t k = 0; k < (d == 1 ? 2u : 1u); ++k) {
                const size_t n = neighbours[k];
                const solider* o = n < battle().soliderGroup.size() ? heroAt(n) : nullptr;
                if (!o || !countsAs(*o, professionId::skillLender) || o->isDead()) continue;
                if (const std::array<int, 2>* gift = highestSkill(before[n])) {
                    appendSkill(*s, *gift);
                    doWinkEffect("professionIcon5", s->node());
                }
            }
        }
        if (countsAs(*s, professionId::berserker) && alive) {
            s->getABuff(battle().noname.get(), statusType::frenzy, {100, 1}, -1);
            doWinkEffect("professionIcon6", s->node());
        }
        // Comes after lending, so a skill just borrowed can be the one lost. There is no test for
        // being alive: a dead hero with skills also loses one and uses up a draw. The cooldown
        // lists are checked for length because they may be shorter than the skill list.
        if (loseSkill && !s->skill.skills.empty()) {
            const auto lost = static_cast<size_t>(battle().randomBase.Next(0, static_cast<int>(s->skill.skills.size())));
            s->skill.skills.erase(s->skill.skills.begin() + static_cast<long>(lost));
            if (lost < s->skill.skillCD.size()) s->skill.skillCD.erase(s->skill.skillCD.begin() + static_cast<long>(lost));
            if (lost < s->skill.skillCDNow.size())
                s->skill.skillCDNow.erase(s->skill.skillCDNow.begin() + static_cast<long>(lost));
            s->reShowSkill();
        }
    }
    // The blessing counts as one more slayer, so it needs at least one living slayer hero to reach
    // the threshold of two.
    if (getBlessData(blessType::extraSlayer)) ++healthCut;
    if (healthCut >= 2) {
        for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
            if (solider* s = heroAt(i); s && countsAs(*s, professionId::slayer) && !s->isDead())
                doWinkEffect("professionIcon4", s->node());
        // Three heroes and the blessing make four at most. At a count of 3 an enemy with bloodMax
        // 200 is set to 140, whatever its health was; the cast drops fractions. The cut applies
        // only to battle categories above common.
        const float share = healthCut == 2 ? 0.9f : healthCut == 3 ? 0.7f : healthCut == 4 ? 0.4f : 1.0f;
        if (battle().battleRoomTypeNow > battleCategory::common && share < 1)
            for (auto& e : battle().enemyGroup)
                if (PlayerObj* enemy = e.get())
                    enemy->changeBlood(hpChange::set,
                                       static_cast<int>(static_cast<float>(enemy->bloodMax) * share), nullptr,
                                       damageType::other, {});
    }
    itemView().checkMagicUse();
}
