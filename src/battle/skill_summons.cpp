// The summons of the effect catalogue: the void god and the machine on the heroes' side, summoned
// and cloned enemies on the other.
#include <algorithm>
#include <string>

#include "battle/buff.h"
#include "battle/skill_cast.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/log.h"
#include "engine/world.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// Puts new units on the field in the middle of a battle. The god and the machine are made by the
// host and added to soliderGroup here, while enemies and clones come from setAEnemy. The two
// hero-side summons get their stats and blessing passives before startBattlePlayer and their buffs
// after it. They join the list before their attack distance is set, because that distance grows
// with the list's size. Without a battle context none of the three summons does anything.
int toInt(float v) { return static_cast<int>(v); }

// Picks the owned blessings whose type is in the list and adds the first element of effectFactor
// as a passive skill id. Blessings with an empty effectFactor are skipped, since there is no first
// element to read.
void addBlessPassives(const BattleContext& m, PlayerObj& unit, std::initializer_list<int> effectTypes) {
    const Tools& t = skillTools();
    for (int id : m.host().ownedBlessings()) {
        const blessMeta& b = t.blessConfig[id];
        if (!b.effectFactor.empty() && std::find(effectTypes.begin(), effectTypes.end(), b.effectType) != effectTypes.end())
            unit.skill.passiveSkills.push_back(toInt(b.effectFactor[0]));
    }
}

}  // namespace

// The god's only scaled stat is its attack: e4 times the summed attribute 0 of the first three
// units in the list. Attacks of 100, 120 and 80 with e4 0.5 give 150.
void summonVoidGod(PlayerObj& caster, const std::vector<float>& row) {
    BattleContext* m = caster.mg.get();
    PlayerObj* first = m && !m->soliderGroup.empty() ? m->soliderGroup[0].get() : nullptr;
    if (!first) return;  // no hero line to stand on
    // Drawn in hundredths, so −750 becomes x −7.5; height and depth are taken from the first unit
    // in the line.
    const int x = m->randomBase.Next(-900, -500);
    const engine::Vec3 at = first->node().position();
    PlayerObj& god = m->host().makeSummon("KORU/KORU_Units/nihilityGod", {static_cast<float>(x) / 100, at.y, at.z});
    m->soliderGroup.push_back(&god);
    god.skill.attackId = 1;
    // The size already includes the god: as fourth unit it gets 4 × 0.3 + 4.7 = 5.9, and a longer
    // line gives a longer reach.
    god.stats.attackDistance = static_cast<float>(m->soliderGroup.size()) * 0.3f + 4.7f;
    int attack = 0;
    for (size_t i = 0; i < 3 && i < m->soliderGroup.size(); ++i)
        if (PlayerObj* s = m->soliderGroup[i].get()) attack += s->stats.attribute[0];
    god.stats.attribute = {toInt(rowAt(row, 4) * static_cast<float>(attack)), 0, 0, 0, 0, 100, 10, 200};
    addBlessPassives(*m, god, {blessType::summonPassive, blessType::heroAndSummonPassive});
    god.startBattlePlayer(true);
    // Five seconds on the field, untouchable and uncontrollable.
    god.getABuff(&god, statusType::timedDeath, {}, 5);
    god.getABuff(&god, statusType::invincible, {}, 5);
    god.getABuff(&god, statusType::controlImmune, {}, 5);
}

// Does nothing for a caster on the player's side. e5 says what e6 is measured from: 0 the field's
// origin, 1 the caster, 2 the target; for other values x stays 0.
void summonEnemy(PlayerObj& caster, PlayerObj& target, const std::vector<float>& row) {
    if (caster.fight.isSelf) return;
    BattleContext* m = caster.mg.get();
    if (!m) return;
    const float e4 = rowAt(row, 4), e6 = rowAt(row, 6);
    float x = 0;
    switch (toInt(rowAt(row, 5))) {
        case 0:
            x = e6;
            break;
        case 1:
            x = caster.node().position().x + e6;
            break;
        case 2:
            x = target.node().position().x + e6;
            break;
        default:
            break;
    }
    // −1 asks for a clone of the caster; any other e4 is the id of the enemy to set. The limit on
    // field size below applies to clones only.
    if (e4 != -1) {
        PlayerObj& summoned = m->setAEnemy({e4, x}, m->stepNum, 1, &caster);
        summoned.startBattlePlayer(true);
        return;
    }
    // Clones stop at ten enemies on the field.
    if (m->enemyGroup.size() > 9) return;
    // Takes the place of the 1 passed for ordinary summons: a caster at 300 of 1200 HP passes
    // 0.25. The floats keep the division from being cut to 0.
    const float share = static_cast<float>(caster.bloodNow) / static_cast<float>(caster.bloodMax);
    PlayerObj& clone = m->setAEnemy({static_cast<float>(caster.id), x}, m->stepNum, share, &caster);
    clone.startBattlePlayer(false);
    if (const buff* reflect = caster.checkBuff(statusType::reflection))
        if (const int n = toInt(reflect->memory); n > 0)
            clone.getABuff(&caster, statusType::reflection, {static_cast<float>(n), 0}, -1);
}

// e4 is the mode: −1 builds a machine one level below the caster, −2 copies the target's HP and
// level, and any other value is itself the level.
void summonMachine(PlayerObj& caster, PlayerObj& target, const std::vector<float>& row) {
    const int mode = toInt(rowAt(row, 4));
    const float e5 = rowAt(row, 5), e6 = rowAt(row, 6);
    // A machine builds a smaller one only from level 2 up.
    if (mode == -1 && caster.stats.machineLevel < 2) return;
    BattleContext* m = caster.mg.get();
    if (!m) return;
    const int x = caster.world().random().range(-300, 300);
    const engine::Vec3 at = caster.node().position();
    PlayerObj& machine = m->host().makeSummon("KORU/KORU_Units/machinePrefab", {static_cast<float>(x) / 100, at.y, 0});
    if (mode == -1) {
        // e6 is a share of the caster's max HP in this mode, but a flat HP amount in the last
        // branch.
        machine.bloodMax = machine.bloodNow = toInt(e6 * static_cast<float>(caster.bloodMax));
    } else if (mode == -2) {
        machine.bloodMax = target.bloodMax;
        machine.bloodNow = target.bloodNow;
    } else {
        machine.bloodMax = machine.bloodNow = toInt(e6);
    }
    machine.renewBloodBar();
    // A level 3 caster builds a level 2 machine, which can build a level 1, where the check at the
    // top ends the chain.
    machine.stats.machineLevel = mode == -1 ? caster.stats.machineLevel - 1 : mode == -2 ? target.stats.machineLevel : mode;
    m->soliderGroup.push_back(&machine);
    machine.skill.attackId = 0;
    // Grows with the list, machine included, up to a cap: four units give 1.4, and from twelve
    // units on it stays at 1.8.
    machine.stats.attackDistance = std::min(static_cast<float>(m->soliderGroup.size()) * 0.05f + 1.2f, 1.8f);
    int a = toInt(e5 * static_cast<float>(caster.stats.attribute[0]));
    int p = toInt(e5 * static_cast<float>(caster.stats.attribute[2]));
    // Keeps weak casters from building a machine with no attack: attribute 3 with e5 0.25 is 0.75,
    // cut to 0 and raised to 1.
    if (a == 0) a = 1;
    if (p == 0) p = 1;
    machine.stats.attribute = {a, 0, p, 0, 0, 5, 5, 200};
    addBlessPassives(*m, machine,
                     {blessType::summonPassive, blessType::heroAndSummonPassive, blessType::machinePassive});
    if (m->host().getBlessData(blessType::machineFetterSkill)) {
        const Tools& t = skillTools();
        const int count = static_cast<int>(t.fetterConfig.size());
        // The draw repeats while it hits skill 1100: with no other fetter to hit it would never
        // end, so then the machine gets no skill (and no draw is made).
        bool another = false;
        // Looks at keys 0 to count − 2, the same ones the draw below can return. The two bounds
        // must change together, or the loop below could run for ever.
        for (int key = 0; key < count - 1 && !another; ++key)
            if (const fetterMeta* f = t.fetterConfig.find(key)) another = f->skillId * 10 != 1100;
        if (!another) {
            engine::logWarning("blessing 123: every fetter's skill is 1100, the machine gets no fetter skill");
        } else {
            int skill = 0;
            do {
                const int key = m->randomBase.Next(0, count - 1);
                skill = t.fetterConfig[key].skillId * 10;
            } while (skill == 1100);
            const skillMeta& meta = t.skillConfig[skill];
            // The id is the family times 10, so it goes in with level 0. As in learnSkill, all
            // three arrays get an entry so that their positions stay matched.
            machine.skill.skills.push_back({skill, 0});
            machine.skill.skillCDNow.push_back(meta.skillCDStart);
            machine.skill.skillCD.push_back(meta.skillCD);
        }
    }
    machine.startBattlePlayer(true);
    // Bigger by level: level 2 keeps the base size.
    machine.getABuff(&machine, statusType::grow, {static_cast<float>(machine.stats.machineLevel) * 0.5f - 1}, -1);
}
