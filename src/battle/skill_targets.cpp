// The target modes of an effect row. Lists are scanned in list order; ties are settled the way the
// comparisons below say, and every random pick is an engine draw.
#include <limits>

#include "battle/buff.h"
#include "battle/skill_cast.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/world.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// Finds the units that one effect row acts on and appends them to the caller's list as weak
// handles; the list is not cleared first, and it stays as it was when nothing fits. chooseTargets
// answers four modes straight from handles in the pass or the caster. The other modes need the
// battle context and scan its two unit lists, with opposing and own swapping those lists according
// to the caster's side. Most scans keep only units that the caster's checkCanBeTargeted accepts.
template <class List, class F>
void eachUnit(const List& list, F&& f) {
    for (const auto& h : list)
        if (PlayerObj* u = h.get()) f(*u);
}

// No shield counts as 0, so callers can add the result to HP without a check.
float shieldOf(const PlayerObj& u) {
    const buff* s = u.checkBuff(statusType::shield);
    return s ? s->memory : 0.0f;
}

// The projectile's hit unit, else the exchange unit, else the caster's target.
PlayerObj* referenceUnit(const effectPass& pass, const PlayerObj& caster) {
    // A hit unit that has gone since falls through to the next choice. The last choice may be null
    // as well, so callers must test the result.
    if (pass.fromHit)
        if (PlayerObj* u = pass.hitUnit.get()) return u;
    if (PlayerObj* u = pass.cast->targetExchange.get()) return u;
    return caster.fight.targetBase.get();
}

// An empty list returns before the draw, so no random number is used up. The upper bound is
// exclusive, which keeps i a valid index.
void pickOne(engine::World& w, const std::vector<PlayerObj*>& from, std::vector<engine::Weak<PlayerObj>>& out) {
    if (from.empty()) return;
    const int i = w.random().range(0, static_cast<int>(from.size()));
    out.emplace_back(from[static_cast<size_t>(i)]);
}

}  // namespace

// What range means depends on the mode: a distance for the range modes, an attribute index for
// strongestAlly, a status code for enemiesWithStatus.
void chooseTargets(const effectPass& pass, int mode, float range, std::vector<engine::Weak<PlayerObj>>& out) {
    PlayerObj* self = pass.cast->caster.get();
    if (!self) return;
    PlayerObj& caster = *self;
    switch (mode) {
        // These four modes come first because they need no battle context. They also skip
        // checkCanBeTargeted, so the unit is returned whatever its state.
        case targetMode::reference:
            if (PlayerObj* u = referenceUnit(pass, caster)) out.emplace_back(u);
            return;
        case targetMode::caster:
            out.emplace_back(&caster);
            return;
        case targetMode::firstRowTarget:
            if (PlayerObj* u = pass.effect0Target.get()) out.emplace_back(u);
            return;
        case targetMode::summoner:
            if (PlayerObj* u = caster.fight.summoner.get()) out.emplace_back(u);
            return;
        default:
            break;
    }
    BattleContext* m = caster.mg.get();
    if (!m) return;
    engine::World& w = caster.world();
    const bool hero = caster.fight.isSelf;
    // An enemy caster finds nothing in modes marked heroesOnly; a mode without an entry goes on to
    // the switch.
    if (const targetInfo* info = targetInfoOf(mode); info && info->heroesOnly && !hero) return;
    // Enemies as seen from the caster: enemyGroup for a hero, soliderGroup for the other side. own
    // below is the reverse, so a mode written with the two works for both sides.
    auto opposing = [&](auto&& f) {
        if (hero)
            eachUnit(m->enemyGroup, f);
        else
            eachUnit(m->soliderGroup, f);
    };
    auto own = [&](auto&& f) {
        if (hero)
            eachUnit(m->soliderGroup, f);
        else
            eachUnit(m->enemyGroup, f);
    };
    auto targetable = [&](const PlayerObj& u) { return caster.checkCanBeTargeted(u); };
    const float cx = caster.node().position().x;

    switch (mode) {
        // The comparison with the caster's x is strict, so a unit at exactly the same x is in
        // front in neither direction. The range limit itself is included.
        case targetMode::enemiesInFront: {
            const bool right = facesRight(caster);
            opposing([&](PlayerObj& u) {
                const float x = u.node().position().x;
                if (targetable(u) && (right ? x > cx : x < cx) && caster.distanceTo(u) <= range) out.emplace_back(&u);
            });
            break;
        }
        case targetMode::enemiesInRange:
            opposing([&](PlayerObj& u) {
                if (targetable(u) && caster.distanceTo(u) <= range) out.emplace_back(&u);
            });
            break;
        // The caster is not left out, so it can be among its own targets.
        case targetMode::alliesInRange:
            own([&](PlayerObj& u) {
                if (targetable(u) && caster.distanceTo(u) <= range) out.emplace_back(&u);
            });
            break;
        case targetMode::nearestEnemy:
        case targetMode::farthestEnemy: {
            // Nearest from 9999 down, farthest from 0 up; an equal distance replaces the choice.
            const bool nearest = mode == targetMode::nearestEnemy;
            // The start values work with <= and >=: a unit at distance 0 can still be the
            // farthest. With distances 3, 5 and 3, nearest picks the third unit.
            float best = nearest ? 9999.0f : 0.0f;
            PlayerObj* choice = nullptr;
            opposing([&](PlayerObj& u) {
                if (!targetable(u)) return;
                const float d = caster.distanceTo(u);
                if (nearest ? d <= best : d >= best) {
                    best = d;
                    choice = &u;
                }
            });
            if (choice) out.emplace_back(choice);
            break;
        }
        case targetMode::randomEnemy: {
            // A taunted enemy does not choose: it gets its current target without a draw or a
            // targetable check. If that target is gone the result is empty, not a random unit.
            if (!hero && caster.control.taunted) {
                if (PlayerObj* t = caster.fight.targetBase.get()) out.emplace_back(t);
                break;
            }
            // With this blessing, a hero's cast of fetter 2's skill takes the unit with the
            // highest sum of attributes 0 and 2 instead of a random one.
            if (hero && m->host().getBlessData(blessType::strongestTarget) &&
                skillOfFetter(pass.cast->skill[0], 2)) {
                // The strongest enemy; the first one on ties.
                PlayerObj* choice = nullptr;
                int best = 0;
                opposing([&](PlayerObj& u) {
                    if (!targetable(u)) return;
                    const int v = u.stats.attribute[0] + u.stats.attribute[2];
                    // !choice lets the first targetable unit in even when its sum is 0 or less.
                    // After that only a higher sum wins: 50 + 30 stays ahead of a later 80 + 0.
                    if (!choice || v > best) {
                        best = v;
                        choice = &u;
                    }
                });
                if (choice) out.emplace_back(choice);
                break;
            }
            std::vector<PlayerObj*> candidates;
            opposing([&](PlayerObj& u) {
                if (targetable(u)) candidates.push_back(&u);
            });
            pickOne(w, candidates, out);
            break;
        }
        case targetMode::weakestAlly: {
            // Lowest share of max HP with the shield counted in; ties go to the later one.
            float best = std::numeric_limits<float>::max();
            PlayerObj* choice = nullptr;
            own([&](PlayerObj& u) {
                if (!targetable(u)) return;
                // A unit with 300 HP and a shield of 100 out of 1000 counts as 0.4, so one at 350
                // of 1000 without a shield (0.35) is chosen before it.
                const float v = (static_cast<float>(u.bloodNow) + shieldOf(u)) / static_cast<float>(u.bloodMax);
                if (v <= best) {
                    best = v;
                    choice = &u;
                }
            });
            if (choice) out.emplace_back(choice);
            break;
        }
        // Compares absolute HP plus shield, not a share of max HP as weakestAlly does; on ties the
        // later unit wins.
        case targetMode::lowestHpEnemy: {
            int best = std::numeric_limits<int>::max();
            PlayerObj* choice = nullptr;
            opposing([&](PlayerObj& u) {
                if (!targetable(u)) return;
                const int v = u.bloodNow + static_cast<int>(shieldOf(u));
                if (v <= best) {
                    best = v;
                    choice = &u;
                }
            });
            if (choice) out.emplace_back(choice);
            break;
        }
        // Tests isDead in place of checkCanBeTargeted. For heroes only the first three positions
        // count, so summons, which are appended to the list, are not picked from behind them.
        case targetMode::randomDeadAlly: {
            std::vector<PlayerObj*> dead;
            if (hero) {
                for (size_t i = 0; i < 3 && i < m->soliderGroup.size(); ++i)
                    if (PlayerObj* s = m->soliderGroup[i].get(); s && s->isDead()) dead.push_back(s);
            } else {
                eachUnit(m->enemyGroup, [&](PlayerObj& u) {
                    if (u.isDead()) dead.push_back(&u);
                });
            }
            pickOne(w, dead, out);
            break;
        }
        case targetMode::enemiesBeyondReference: {
            // Beyond the reference in the caster's facing direction: strictly, so never the reference.
            PlayerObj* ref = referenceUnit(pass, caster);
            // Direction comes from the caster's facing, but both the starting point and the range
            // are measured from the reference. Facing right with the reference at x 2, a unit at 3
            // qualifies and one at 2 does not. Without a reference there are no targets.
            if (!ref) break;
            const bool right = facesRight(caster);
            const float rx = ref->node().position().x;
            opposing([&](PlayerObj& u) {
                const float x = u.node().position().x;
                if (&u != ref && targetable(u) && (right ? x > rx : x < rx) && ref->distanceTo(u) <= range)
                    out.emplace_back(&u);
            });
            break;
        }
        // The circle is drawn around the caster's current target, which is not left out itself.
        // Without a target the list stays empty.
        case targetMode::enemiesAroundTarget: {
            PlayerObj* t = caster.fight.targetBase.get();
            if (!t) break;
            opposing([&](PlayerObj& u) {
                if (targetable(u) && t->distanceTo(u) <= range) out.emplace_back(&u);
            });
            break;
        }
        case targetMode::strongestAlly: {
            if (m->soliderGroup.empty()) break;
            const int a = static_cast<int>(range);
            // range is cut to a whole number and used as an array index, so it is checked before
            // any access; a bad row throws instead of reading past the eight attributes.
            if (a < 0 || a > 7) throw DataFault("target mode 15 needs an attribute index 0..7");
            const auto k = static_cast<size_t>(a);
            // Position 0 is the first choice whatever its state; later units take over on >=.
            PlayerObj* choice = m->soliderGroup[0].get();
            // If the unit at position 0 is gone, the first targetable one after it becomes the
            // choice. With values 50, 70 and 70 the third unit is taken.
            for (size_t j = 1; j < m->soliderGroup.size(); ++j) {
                PlayerObj* s = m->soliderGroup[j].get();
                if (!s || !targetable(*s)) continue;
                if (!choice || s->stats.attribute[k] >= choice->stats.attribute[k]) choice = s;
            }
            if (choice) out.emplace_back(choice);
            break;
        }
        // Both sides go into one list before a single draw, so the larger side is more likely to
        // be hit.
        case targetMode::randomUnit: {
            std::vector<PlayerObj*> all;
            auto add = [&](PlayerObj& u) {
                if (targetable(u)) all.push_back(&u);
            };
            eachUnit(m->enemyGroup, add);
            eachUnit(m->soliderGroup, add);
            pickOne(w, all, out);
            break;
        }
        // range carries the status code here, not a distance. enemyGroup is read directly,
        // whichever side the caster is on.
        case targetMode::enemiesWithStatus:
            eachUnit(m->enemyGroup, [&](PlayerObj& u) {
                if (targetable(u) && u.checkBuff(static_cast<int>(range))) out.emplace_back(&u);
            });
            break;
        // A machineLevel other than 0 is what marks a machine. Neither range nor
        // checkCanBeTargeted is applied.
        case targetMode::machines:
            eachUnit(m->soliderGroup, [&](PlayerObj& u) {
                if (u.stats.machineLevel != 0) out.emplace_back(&u);
            });
            break;
        default:
            break;
    }
}
