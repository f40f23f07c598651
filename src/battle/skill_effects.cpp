// The effect kinds of a skill row, applied to one target at a time (the summons are in
// skill_summons.cpp). e4, e5, … are the row's elements 4, 5, …
#include <algorithm>
#include <cmath>

#include "battle/buff.h"
#include "battle/skill_cast.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// Applies a single effect row to a single target: applyEffect reads the kind from element 3 and
// either does the work in its own switch or passes the row's values to a helper. The cast is
// shared through the pass, but its caster is a weak handle, so a caster that is gone ends the call
// before anything changes. Amounts are worked out as floats and cut toward zero by toInt. damage
// and status fire the caster's passive triggers after their own work, and chanceCast can call
// castSkill, so one effect can start another cast.
int toInt(float v) { return static_cast<int>(v); }

// Modes 0 and 1 take the amount, crit and miss from countDamage. The others compute the amount
// here: 2 is a share of the target's max HP, 3 a flat amount, 4 a share of the caster's max HP, 5
// an amount per coin. With e5 0.25 and a target max of 1210, mode 2 takes 302 (302.5 cut). The
// fetter triggers at the end run whatever the mode was and whether or not the hit missed.
void damage(const castContext& cast, PlayerObj& caster, PlayerObj& target, int mode, float e5) {
    BattleContext* m = caster.mg.get();
    switch (mode) {
        case 0:
        case 1: {
            // One result feeds the HP change, the battle data and the attackHit test, so all of
            // them agree on the same amount and the same miss.
            const PlayerObj::damageReturn r = caster.countDamage(mode, e5, &caster, &target, cast.skill[0]);
            // A cast handed an exchange unit (a passive answering a hit) must not start another round
            // of thorns, life steal and hit triggers.
            target.changeBlood(hpChange::damage, r.damageNum, &caster, mode,
                               {.damageEvent = !cast.hasExchange, .crit = r.crit, .miss = r.miss});
            // Booked for casters on the player's side only, with the mode itself as the entry
            // kind: 0 or 1 here, while heal books under 2.
            if (caster.fight.isSelf && m) m->changeBattleData(caster.index, mode, r.damageNum);
            if (!r.miss && cast.commonAttack())
                caster.triggerPassiveSkill(triggerCode::attackHit, &target, 0);
            if (mode == 1) caster.triggerPassiveSkill(triggerCode::skillDamageDealt, &target, 0);
            break;
        }
        case 2:
            target.changeBlood(hpChange::damage, toInt(e5 * static_cast<float>(target.bloodMax)), &caster,
                               damageType::other, {.damageEvent = true});
            break;
        // A flat amount, passed without the damageEvent flag that modes 2 and 4 set.
        case 3:
            target.changeBlood(hpChange::damage, toInt(e5), &caster, damageType::other, {});
            break;
        case 4:
            target.changeBlood(hpChange::damage, toInt(e5 * static_cast<float>(caster.bloodMax)), &caster,
                               damageType::other, {.damageEvent = true});
            break;
        // The coin count comes from the battle's host, so without a battle context no HP changes.
        // The amount is sent as a loss, not as damage: e5 0.5 with 37 coins gives 18.
        case 5:
            if (m)
                target.changeBlood(hpChange::loss, toInt(e5 * static_cast<float>(m->host().coinCount())), &caster,
                                   damageType::other, {});
            break;
        default:
            break;
    }
    const int id = cast.skill[0];
    // The test is on the skill's family, so the level does not matter: a fetter whose skillId is
    // 110 owns ids 1100 to 1109. The triggers come after the HP change, so passives they start see
    // the target's new HP.
    if (skillOfFetter(id, 0)) caster.triggerPassiveSkill(triggerCode::fetter0Damage, &target, 0);
    if (skillOfFetter(id, 2)) caster.triggerPassiveSkill(triggerCode::fetter2Damage, &target, 0);
    if (skillOfFetter(id, 7)) caster.triggerPassiveSkill(triggerCode::fetter7Damage, &target, 0);
}

// Row layout: e4 is the status, e5 its duration, e6 and e7 the two values handed to the buff.
// Short rows work because rowAt reads a missing element as 0. The triggers follow getABuff, so a
// passive answering them runs after the status was handed over.
void status(const castContext& cast, PlayerObj& caster, PlayerObj& target, const std::vector<float>& row) {
    target.getABuff(&caster, toInt(rowAt(row, 4)), {rowAt(row, 6), rowAt(row, 7)}, rowAt(row, 5));
    const int id = cast.skill[0];
    if (skillOfFetter(id, 1)) caster.triggerPassiveSkill(triggerCode::fetter1Status, &target, 0);
    if (skillOfFetter(id, 6)) caster.triggerPassiveSkill(triggerCode::fetter6Status, &target, 0);
    if (skillOfFetter(id, 3)) caster.triggerPassiveSkill(triggerCode::fetter3Status, &target, 0);
}

// chance is a percentage compared with a whole roll from 0 to 99: 30 passes on rolls 0 to 29, 0
// never passes and 100 always does. What e5 means depends on the mode: a full skill id in 0, a
// family in 1, a level in 2.
void chanceCast(const castContext& cast, PlayerObj& caster, int mode, float e5, float chance) {
    // Drawn before the mode is looked at, so even an unknown mode uses up one engine draw.
    const int roll = caster.world().random().range(0, 100);
    if (!(static_cast<float>(roll) < chance)) return;
    switch (mode) {
        case 0: {
            // e5 is already a full id here; the new cast takes over the level of the current one.
            const std::array<int, 2> entry{toInt(e5), cast.skill[1]};
            caster.castSkill(-1, &entry, nullptr, -1, false);
            break;
        }
        case 1:
            // The skill fires at its next chance, like one whose cooldown ran out.
            for (size_t i = 0; i < caster.skill.skills.size(); ++i)
                if (caster.skill.skills[i][0] / 10 == toInt(e5)) {
                    // What is queued is the position in skills, not the skill id. Family 110
                    // matches ids 1100 to 1109, and the break keeps one roll from queueing more
                    // than one cast. If the caster has no skill of the family, nothing is queued.
                    caster.skill.skillCastIndexArray.push_back(static_cast<int>(i));
                    break;
                }
            break;
        case 2: {
            // A random fetter's skill at level e5: skillId 110 with e5 2 becomes id 1102, level 2.
            const int key = randomFetterKey(caster.world());
            const std::array<int, 2> entry{skillTools().fetterConfig[key].skillId * 10 + toInt(e5), toInt(e5)};
            caster.castSkill(-1, &entry, nullptr, -1, true);
            break;
        }
        default:
            break;
    }
}

void visual(const castContext& cast, PlayerObj& caster, PlayerObj& target, float e4, float e5) {
    Tools& t = skillTools();
    const skillMeta& meta = t.skillConfig[cast.skill[0]];
    BattleContext* m = caster.mg.get();
    engine::Node* parent = m ? m->bulletParent.get() : nullptr;
    // Both are needed to build the node: the template name comes from the skill's config, and the
    // parent exists only with a battle context. Lacking either, the row shows nothing.
    if (meta.effectGfx.empty() || !parent) return;
    const float side = facesRight(caster) ? 1.0f : -1.0f;
    const engine::Vec3 at = target.node().position();
    engine::Node& gfx = t.setAObject(*t.loadTemplate(meta.effectGfx), *parent, at.x + side * e4, at.y + side * e5);
    const engine::SpriteRig* rig = caster.body._spriteRig.get();
    // Turns the effect to match a mirrored caster. The sign is flipped rather than set, so the
    // template keeps its own size and its own x direction.
    if (rig && rig->node().localScale().x < 0) {
        engine::Vec3 s = gfx.localScale();
        s.x = -s.x;
        gfx.setLocalScale(s);
    }
    // Owned by the visual itself: it goes on its own even when the caster falls meanwhile.
    engine::World& w = caster.world();
    // The timer runs long after this function returned, so the lambda copies the node's address,
    // and it refers to the world directly instead of reaching it through the caster.
    engine::Node* g = &gfx;
    w.after(g, meta.effectGfxLifeTime, [&w, g] { w.destroy(g); });
}

// Mode 0 scales the caster's attribute 2, mode 3 its attribute 1, mode 2 the target's max HP, and
// mode 1 the factor handed to the cast. An unknown mode returns before changeBlood, so it does not
// count as a heal of 0.
void heal(const castContext& cast, PlayerObj& caster, PlayerObj& target, int mode, float e5) {
    int amount = 0;
    switch (mode) {
        case 0:
            amount = toInt(e5 * static_cast<float>(caster.stats.attribute[2]));
            break;
        case 1:
            // −1 is the default in castContext and means no factor was handed in, so there is
            // nothing to scale. With a factor of 40 and e5 0.5 the heal is 20.
            if (cast.extraFactor == -1) return;
            amount = toInt(cast.extraFactor * e5);
            break;
        case 2:
            // The floor of 1 matters for small units: 0.01 of 50 max HP is 0.5, which toInt would
            // cut to 0.
            amount = std::max(1, toInt(e5 * static_cast<float>(target.bloodMax)));
            break;
        case 3:
            amount = toInt(e5 * static_cast<float>(caster.stats.attribute[1]));
            break;
        default:
            return;
    }
    target.changeBlood(hpChange::heal, amount, nullptr, damageType::other, {.damageEvent = true});
    // Of the heal modes only 0 is booked, and the figure is the amount computed above, not the HP
    // the target really gained.
    if (mode == 0 && caster.fight.isSelf)
        if (BattleContext* m = caster.mg.get()) m->changeBattleData(caster.index, 2, amount);
}

// Family 0 stands for the common attack, and step is then the new attack id itself. For other
// families step is added to the id of each matching skill: 1101 with step 1 becomes 1102.
void changeSkill(PlayerObj& caster, int family, int step) {
    if (family == 0) {
        caster.skill.attackId = step;
        return;
    }
    const Tools& t = skillTools();
    for (size_t i = 0; i < caster.skill.skills.size(); ++i) {
        if (caster.skill.skills[i][0] / 10 != family) continue;
        caster.skill.skills[i][0] += step;
        // Looked up after the id has moved, so the cooldowns below are those of the new skill.
        // Whatever was left of the old cooldown is replaced by the new skill's starting value.
        const skillMeta& now = t.skillConfig[caster.skill.skills[i][0]];
        // The cooldown arrays are matched to skills by position; the size checks cover arrays
        // shorter than the skill list.
        if (i < caster.skill.skillCD.size()) caster.skill.skillCD[i] = now.skillCD;
        if (i < caster.skill.skillCDNow.size()) caster.skill.skillCDNow[i] = now.skillCDStart;
    }
}

// Mode 0 draws a random fetter's skill at level e5. Mode 1 takes e5 as a full id and reads the
// level from its last digit, so 1103 is learnt at level 3. Other modes learn nothing.
void learnSkill(PlayerObj& caster, int mode, float e5) {
    std::array<int, 2> entry{};
    if (mode == 0) {
        const int key = randomFetterKey(caster.world());
        entry = {skillTools().fetterConfig[key].skillId * 10 + toInt(e5), toInt(e5)};
    } else if (mode == 1) {
        entry = {toInt(e5), toInt(e5) % 10};
    } else {
        return;
    }
    const skillMeta& meta = skillTools().skillConfig[entry[0]];
    // The three arrays must grow together: position i in each describes the same skill, and
    // changeSkill and the cooldown kinds depend on that.
    caster.skill.skills.push_back(entry);
    caster.skill.skillCDNow.push_back(meta.skillCDStart);
    caster.skill.skillCD.push_back(meta.skillCD);
    if (caster.fight.isSelf && caster.index >= 0 && caster.index <= 2)
        caster.reShowSkill();
}

}  // namespace

// The elements after the kind change meaning from kind to kind; an unknown kind does nothing. The
// caster must still exist even for kinds that touch only the target.
void applyEffect(effectPass& pass, const std::vector<float>& row, PlayerObj& target) {
    const castContext& cast = *pass.cast;
    PlayerObj* self = cast.caster.get();
    if (!self) return;
    PlayerObj& caster = *self;
    engine::World& w = caster.world();
    BattleContext* m = caster.mg.get();
    const float e4 = rowAt(row, 4), e5 = rowAt(row, 5), e6 = rowAt(row, 6);
    switch (toInt(rowAt(row, 3))) {
        case effectKind::damage:
            damage(cast, caster, target, toInt(e4), e5);
            break;
        case effectKind::status:
            status(cast, caster, target, row);
            break;
        case effectKind::chanceCast:
            chanceCast(cast, caster, toInt(e4), e5, e6);
            break;
        case effectKind::visual:
            visual(cast, caster, target, e4, e5);
            break;
        case effectKind::sound:
            if (const std::string& sfx = skillTools().skillConfig[cast.skill[0]].effectSfx; !sfx.empty())
                skillTools().playAudio(sfx);
            break;
        case effectKind::heal:
            heal(cast, caster, target, toInt(e4), e5);
            break;
        // The caster lands within 1.5 to either side of the target, at its height and depth, and
        // makes it its own target. Target modes that start from targetBase then work from the unit
        // leapt to.
        case effectKind::leap: {
            const float dx = w.random().rangeFloat(-1.5f, 1.5f);
            const engine::Vec3 at = target.node().position();
            caster.node().setPosition({at.x + dx, at.y, at.z});
            caster.fight.targetBase = &target;
            break;
        }
        case effectKind::changeSkill:
            changeSkill(caster, toInt(e4), toInt(e5));
            break;
        // e4 is a share of max HP here: 0.5 of 800 revives with 400. reviveByAmount passes e4 as
        // the amount itself.
        case effectKind::reviveByShare:
            target.reborn(toInt(e4 * static_cast<float>(target.bloodMax)), false);
            break;
        // The same amount as damage mode 2, but without the damageEvent flag and without the
        // fetter triggers that damage fires.
        case effectKind::maxHpDamage:
            target.changeBlood(hpChange::damage, toInt(e4 * static_cast<float>(target.bloodMax)), &caster,
                               damageType::other, {});
            break;
        case effectKind::execute:
            // The threshold counts as met when equal: with e4 0.25 a unit at 50 of 200 dies and
            // one at 51 does not. Both values are turned into floats first, since whole-number
            // division would give 0 for a wounded unit.
            if (e4 >= static_cast<float>(target.bloodNow) / static_cast<float>(target.bloodMax))
                target.goDie(&caster, true, true);
            break;
        // Unlike chanceCast, the chance is a fraction: e4 0.25 passes on rolls 0 to 24. e5 names
        // the family, and one roll decides for all the caster's skills in it.
        case effectKind::refreshCooldown: {
            const int roll = w.random().range(0, 100);
            if (e4 > static_cast<float>(roll) / 100)
                for (size_t i = 0; i < caster.skill.skills.size() && i < caster.skill.skillCDNow.size(); ++i)
                    if (caster.skill.skills[i][0] / 10 == toInt(e5)) caster.skill.skillCDNow[i] = 0;
            break;
        }
        case effectKind::summonVoidGod:
            summonVoidGod(caster, row);
            break;
        case effectKind::summonEnemy:
            summonEnemy(caster, target, row);
            break;
        case effectKind::kill:
            target.goDie(nullptr, true, true);
            break;
        // The state is set directly instead of through goDie, so this row leaves HP alone and
        // recall can bring the unit back by setting it to idle.
        case effectKind::banish:
            // Banished: out of play and out of sight until recalled.
            target.fight._currentState = PlayerState::dying;
            target.playAnimation("idle");
            target.node().setPosition({10000, 10000, 0});
            break;
        // Brings the target back to the caster's position, but only once no other unit in
        // enemyGroup is still in play. The caster is left out by its index, and handles whose unit
        // is gone count as down.
        case effectKind::recall: {
            if (!m) break;
            bool othersDown = true;
            for (const auto& h : m->enemyGroup)
                if (PlayerObj* u = h.get(); u && u->index != caster.index && !u->outOfPlay()) othersDown = false;
            if (!othersDown) break;
            target.fight._currentState = PlayerState::idle;
            target.playAnimation("idle");
            target.node().setPosition(caster.node().position());
            break;
        }
        case effectKind::reviveByAmount:
            target.reborn(toInt(e4), false);
            break;
        case effectKind::breakShield:
            if (buff* b = target.checkBuff(statusType::shield)) w.destroy(b);
            break;
        case effectKind::shieldFromFactor:
            target.getABuff(&caster, statusType::shield, {-1, e4 * cast.extraFactor}, -1);
            break;
        case effectKind::retaliate:
            // Strikes back at the exchange unit (the one that hit or was hit), past any shield.
            if (PlayerObj* other = cast.targetExchange.get()) {
                // A non-zero e5 makes e4 a flat amount; otherwise e4 scales the factor handed in,
                // so 0.5 with a factor of 30 gives 15. The result is raised to at least 1.
                const int n = e5 != 0 ? toInt(e4) : toInt(e4 * cast.extraFactor);
                other->changeBlood(hpChange::loss, std::max(1, n), &caster, damageType::other, {});
            }
            break;
        case effectKind::breakReflection:
            if (buff* b = target.checkBuff(statusType::reflection)) w.destroy(b);
            break;
        // Works on the target's skills, while refreshCooldown works on the caster's. A skill whose
        // skillCD is −1 is left as it is.
        case effectKind::resetCooldowns:
            for (size_t i = 0; i < target.skill.skillCD.size() && i < target.skill.skillCDNow.size(); ++i)
                if (target.skill.skillCD[i] != -1) target.skill.skillCDNow[i] = 0;
            break;
        case effectKind::learnSkill:
            learnSkill(caster, toInt(e4), e5);
            break;
        case effectKind::setHp:
            target.changeBlood(hpChange::set, toInt(e4), nullptr, damageType::other, {});
            break;
        case effectKind::spendPassive: {
            // A one-shot passive spends itself.
            auto& p = caster.skill.passiveSkills;
            // Removes one entry only, so a passive held twice is spent once per application; if it
            // is no longer in the list, nothing happens.
            if (auto it = std::find(p.begin(), p.end(), cast.skill[0]); it != p.end()) p.erase(it);
            break;
        }
        case effectKind::summonMachine:
            summonMachine(caster, target, row);
            break;
        // Gives the target the amount on the caster, with the buff's timeMax as duration. An
        // amount that cuts to less than 1 is not passed on.
        case effectKind::copyVoodoo:
            if (const buff* v = caster.checkBuff(statusType::voodoo)) {
                const int n = toInt(v->memory);
                if (n >= 1)
                    target.getABuff(&caster, statusType::voodoo, {static_cast<float>(n), 0}, v->timeMax);
            }
            break;
        case effectKind::doubleVoodoo: {
            // Amount and time are copied into locals first, so nothing is read from the buff once
            // getABuff has run on the same unit.
            const buff* v = target.checkBuff(statusType::voodoo);
            const int n = v ? toInt(v->memory) : 0;
            const float t = v ? v->timeMax : 0;
            target.getABuff(&caster, statusType::voodoo, {static_cast<float>(n), 0}, t);
            break;
        }
        case effectKind::detonateVoodoo:
            if (buff* v = target.checkBuff(statusType::voodoo)) v->trigVoodoo();
            break;
        // Goes through potion places 0 to 2 and gives e4 energy only where a potion is held.
        case effectKind::potionEnergy:
            if (m)
                for (int i = 0; i < 3; ++i)
                    if (m->host().hasPotionIn(i)) m->host().changeMagicEnergy(1, i, toInt(e4));
            break;
        default:
            break;
    }
}
