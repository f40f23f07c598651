// What each status type does when it is given, when it begins, on its tick and when it ends: the
// battle's half of each type's row, in the order of the catalogue's half (data/catalogue.h), which
// holds its name, text and stacking rule.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/buff.h"
#include "battle/player_obj.h"
#include "data/catalogue.h"
#include "data/codes.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "battle/battle_log.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// A slot of an index table named by a factor; a bad index from the data changes nothing.
template <class T, size_t N>
T* slotAt(std::array<T, N>& table, float index) {
    // The cast drops the fraction, so 2.9 names slot 2. An index of -1 or of N and above gives
    // null, and because the callers use the same factor in begin and end, a bad index is skipped
    // on both sides.
    const int i = static_cast<int>(index);
    return i >= 0 && static_cast<size_t>(i) < N ? &table[static_cast<size_t>(i)] : nullptr;
}

// The HP a shield's factor gives: a fixed amount, a share of the caster's HP or of one attribute.
int shieldHp(const PlayerObj* caster, const std::vector<float>& factor) {
    // Missing entries read as zero, so an empty factor yields a shield of 0 HP.
    const float f0 = factor.size() > 0 ? factor[0] : 0.0f;
    const float f1 = factor.size() > 1 ? factor[1] : 0.0f;
    // Tested before the caster, so a fixed amount works with no caster at all: {-1, 300} gives
    // 300.
    if (f0 == -1) return static_cast<int>(f1);
    if (!caster) return 0;
    // A share of the HP the caster has at this moment, not of its maximum: {-2, 0.5} with 400 HP
    // left gives 200.
    if (f0 == -2) return static_cast<int>(f1 * static_cast<float>(caster->bloodNow));
    const int i = static_cast<int>(f0);
    // What remains must name an attribute. {2, 1.5} with attribute 2 at 80 gives 120, while an
    // index outside 0 to 7 gives no shield.
    if (i < 0 || i > 7) return 0;
    return static_cast<int>(f1 * static_cast<float>(caster->stats.attribute[static_cast<size_t>(i)]));
}


// The caster's skill power, which scales the damage of the types that hurt.
float power(const PlayerObj* caster) {
    // Without a caster the result is zero, so a multiplier scaled by it becomes 0 instead of
    // passing for a final amount.
    return caster ? static_cast<float>(caster->stats.attribute[2]) : 0.0f;
}

// Height of the unit's HP bar: count bars sit on top of it.
float hpBarHeight(PlayerObj& unit) {
    engine::Node* hp = unit.body.bloodBarNode.get();
    return hp ? hp->rectSize().y : 0.0f;
}

// For the merges, which receive the incoming factor as a bare vector because no second buff is
// created for it.
float factor0(const std::vector<float>& factor) {
    return factor.empty() ? 0.0f : factor[0];
}

}  // namespace

// The rules of one status type. held: another live status of the type still holds the flags this
// one set (a taunt that took over, a stun removed and given again in one frame), so they stay up;
// playing: the carrier is still in play.
struct statusRule {
    using Begin = void (*)(buff& b, PlayerObj& unit, PlayerObj* caster);
    using Tick = void (*)(buff& b, PlayerObj& unit);
    using End = void (*)(buff& b, PlayerObj& unit, bool held, bool playing);
    // A second status of a merging type, given to a unit that carries one: what it adds to the old.
    using Merge = void (*)(buff& old, PlayerObj* caster, const std::vector<float>& factor, float time);

    // Must equal the row's position in the table, since of() uses the type as an index.
    int type;
    // buff::begin pads the factor with zeros to this length first, so a begin that writes
    // factor[1] stays inside the vector even when the data gave fewer entries.
    size_t factorLength = 0;  // the factor entries begin writes a scaled amount back to
    Begin begin = nullptr;
    Tick tick = nullptr;
    End end = nullptr;
    Merge merge = nullptr;

    static constexpr std::array<statusRule, statusType::count> table();
    static const statusRule* of(int type);
};

// The lambdas capture nothing, which lets them become plain function pointers. Whatever has to
// last from begin to end is therefore kept in the buff or the unit. Rows that add to a number take
// off their own share in end and ignore held, so several can overlap and end in any order.
constexpr std::array<statusRule, statusType::count> statusRule::table() {
    using B = buff;
    using U = PlayerObj;
    return {{
        {.type = statusType::attributeChange,
         .begin = [](B& b, U& u, U*) {
             // The amount is cut to an int here and in end alike, so 7.9 adds 7 and later takes
             // back 7.
             if (int* a = slotAt(u.stats.attribute, b.f(0))) *a += static_cast<int>(b.f(1));
             // Attribute 1 is the defence that renewTargetBase compares, so the broken armour
             // shows when defence falls and not when it rises.
             if (b.f(0) == 1 && b.f(1) < 0) b.makeVisual("otherGfx/armorBreak");
         },
         .end = [](B& b, U& u, bool, bool) {
             if (int* a = slotAt(u.stats.attribute, b.f(0))) *a -= static_cast<int>(b.f(1));
         }},
        {.type = statusType::stun,
         .begin = [](B&, U& u, U*) {
             // PlayerObj::update returns early for states other than idle, skill and run, so this
             // state alone keeps the unit from walking and attacking.
             u.fight._currentState = PlayerState::stun;
             u.playAnimation("stun");
         },
         .end = [](B&, U& u, bool held, bool playing) {
             // When a new stun has taken over, the end of the old one must not wake the unit. A
             // unit out of play keeps its state instead of being stood up again.
             if (!held && playing) {
                 u.fight._currentState = PlayerState::idle;
                 u.playAnimation("idle");
             }
         }},
        {.type = statusType::taunt,
         .begin = [](B& b, U& u, U* caster) {
             // While this is set renewTargetBase returns at once, so the target assigned next is
             // not swapped for a closer enemy.
             u.control.taunted = true;
             u.fight.targetBase = caster;
             b.makeVisual("otherGfx/disarm");
         },
         .end = [](B&, U& u, bool held, bool) {
             // The target itself stays. From here renewTargetBase is free to choose again.
             if (!held) u.control.taunted = false;
         }},
        {.type = statusType::grow,
         .begin = [](B& b, U& u, U*) {
             // The growth is added, not multiplied: two statuses of 0.2 on a scale of 1 give 1.4.
             const engine::Vec3 s = u.node().localScale();
             u.node().setLocalScale({s.x + b.f(0), s.y + b.f(0), 0});
         },
         .end = [](B& b, U& u, bool, bool) {
             // The scale is read afresh, so growth from other statuses given in the meantime
             // survives.
             const engine::Vec3 s = u.node().localScale();
             u.node().setLocalScale({s.x - b.f(0), s.y - b.f(0), 0});
         }},
        {.type = statusType::burn,
         .factorLength = 2,
         .begin = [](B& b, U&, U* caster) {
             b.tick = b.f(0);
             // The multiplier becomes the final amount once, here: 0.5 with a skill power of 200
             // stores 100. Later changes to the caster's power do not alter a burn already
             // running.
             b.factor[1] *= power(caster);
             b.tickCount = 0;
             b.makeVisual("fire/Fire_09");
         },
         .tick = [](B& b, U& u) {
             // The scaled entry is all the tick needs, so the burn goes on without asking for its
             // caster.
             u.changeBlood(hpChange::damage, static_cast<int>(b.f(1)), nullptr, damageType::other, {.damageEvent = true});
         }},
        {.type = statusType::freeze,
         .begin = [](B& b, U& u, U*) {
             // update() still runs the cooldowns of a frozen unit, but stops its sprite and
             // returns before targeting and movement.
             u.control.freezed = true;
             b.makeVisual("iceWater/IceWater_01");
         },
         .end = [](B&, U& u, bool held, bool playing) {
             // Another freeze still holds the unit, so both the flag and the state are left to
             // that one.
             if (held) return;
             u.control.freezed = false;
             if (playing) u.fight._currentState = PlayerState::idle;
         }},
        {.type = statusType::invincible,
         .begin = [](B&, U& u, U*) { u.control.invincible = true; },
         .end = [](B&, U& u, bool held, bool) {
             if (!held) u.control.invincible = false;
         }},
        {.type = statusType::iceBlock,
         .factorLength = 2,
         .begin = [](B& b, U& u, U* caster) {
             u.control.freezed = true;
             u.control.invincible = true;
             b.tick = b.f(0);
             // The heal is a share of the caster's maximum HP, not the carrier's: 0.05 with a
             // maximum of 2000 stores 100 for each tick. Without a caster it heals 0.
             b.factor[1] *= caster ? static_cast<float>(caster->bloodMax) : 0.0f;
             b.tickCount = 0;
             b.makeVisual("iceWater/IceWater_06");
         },
         .tick = [](B& b, U& u) {
             u.changeBlood(hpChange::heal, static_cast<int>(b.f(1)), nullptr, damageType::other, {});
         },
         .end = [](B&, U& u, bool held, bool playing) {
             if (held) return;
             u.control.freezed = false;
             u.control.invincible = false;
             if (playing) u.fight._currentState = PlayerState::idle;
         }},
        {.type = statusType::growingAttribute,
         .begin = [](B& b, U&, U*) {
             // Set to a fixed value because both factor entries are taken: entry 0 names the
             // attribute and entry 1 is the step.
             b.tick = 1;
             b.tickCount = 0;
         },
         .tick = [](B& b, U& u) {
             if (int* a = slotAt(u.stats.attribute, b.f(0))) *a += static_cast<int>(b.f(1));
             // Sums the steps as they were really added, after the cut to int: 2.7 over three
             // ticks adds 2 each time and counts 6, not 8.1.
             b.memory += static_cast<float>(static_cast<int>(b.f(1)));
         },
         .end = [](B& b, U& u, bool, bool) {
             // Takes off the gathered sum instead of one step, so it fits however many ticks ran.
             if (int* a = slotAt(u.stats.attribute, b.f(0))) *a -= static_cast<int>(b.memory);
         }},
        {.type = statusType::electrification,
         .factorLength = 1,
         .begin = [](B& b, U&, U* caster) {
             // The scaled amount simply stays in the factor; this type has neither tick nor end.
             b.factor[0] *= power(caster);
             b.makeVisual("electric/Electric_10");
         }},
        {.type = statusType::grantedPassive,
         .begin = [](B& b, U& u, U*) {
             // The size before the push is the index of the new entry: with three passives it
             // lands at index 3.
             b.memory = static_cast<float>(u.skill.passiveSkills.size());
             u.skill.passiveSkills.push_back(static_cast<int>(b.f(0)));
         },
         .end = [](B& b, U& u, bool, bool) {
             // The position it was added at, whatever sits there now.
             const int i = static_cast<int>(b.memory);
             // The list can have become shorter since begin; an index past its end erases nothing.
             if (i >= 0 && static_cast<size_t>(i) < u.skill.passiveSkills.size())
                 u.skill.passiveSkills.erase(u.skill.passiveSkills.begin() + i);
         }},
        {.type = statusType::thorns,
         .begin = [](B& b, U& u, U*) { u.mods.backDamage += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.backDamage -= b.f(0); }},
        {.type = statusType::controlImmune,
         .begin = [](B&, U& u, U*) { u.control.cantControled = true; },
         .end = [](B&, U& u, bool held, bool) {
             // getABuff refuses control types while this flag is up, so it has to stay up as long
             // as another status of this type holds it.
             if (!held) u.control.cantControled = false;
         }},
        {.type = statusType::silence,
         .begin = [](B&, U& u, U*) { u.control.silenced = true; },
         .end = [](B&, U& u, bool held, bool) {
             // update() leaves the skill queue in place during silence, so casting goes on from
             // its front once this is cleared.
             if (!held) u.control.silenced = false;
         }},
        {.type = statusType::timedDeath,
         .begin = [](B& b, U& u, U*) { b.makeBar(u, "countBar", 0); },
         .end = [](B&, U& u, bool, bool) { u.goDie(nullptr, true, true); }},
        {.type = statusType::timedExplosion,
         .begin = [](B& b, U& u, U*) { b.makeBar(u, "countBar", hpBarHeight(u)); },
         .end = [](B& b, U& u, bool, bool) {
             // A unit that died before the time ran out does not explode.
             if (!u.isDead()) {
                 // The skill index -1 is the one update() passes for the common attack; here the
                 // pair made from the factor goes along with it.
                 const std::array<int, 2> boom{static_cast<int>(b.f(0)), 0};
                 u.castSkill(-1, &boom, nullptr, -1, false);
             }
         }},
        {.type = statusType::reflection,
         .begin = [](B& b, U&, U*) {
             b.makeVisual("iceWater/IceWater_17");
             // Memory holds the count. It is set before showCount so that the number on display is
             // the new one, and a merge later changes it through changeMemory.
             b.memory = b.f(0);
             b.showCount();
         },
         .merge = [](B& old, U*, const std::vector<float>& factor, float) { old.changeMemory(factor0(factor)); }},
        {.type = statusType::waitingRebirth,
         .begin = [](B& b, U& u, U*) {
             // Waiting makes sense only while another enemy fights on; otherwise the wait is over.
             BattleContext* m = b.mg.get();
             // The unit skips itself by its index, so a lone enemy finds nobody. With no battle
             // context it also counts as alone.
             bool another = false;
             if (m)
                 for (size_t i = 0; i < m->enemyGroup.size() && !another; ++i)
                     if (PlayerObj* e = m->enemyGroup[i].get())
                         another = static_cast<int>(i) != u.index && !e->outOfPlay();
             if (another) {
                 b.makeBar(u, "countBar", 0);
                 u.playAnimation("stun");
                 // update() does nothing further for this state, so the unit stays down until the
                 // status ends.
                 u.fight._currentState = PlayerState::dying;
             } else {
                 // The last fighter falls for good, and the enemies already waiting have nobody
                 // left to wait for, so the loop below finishes them too.
                 u.goDie(nullptr, true, true);
                 if (m)
                     for (size_t i = 0; i < m->enemyGroup.size(); ++i)
                         if (PlayerObj* e = m->enemyGroup[i].get(); e && e->fight._currentState == PlayerState::dying)
                             e->goDie(nullptr, true, true);
             }
         },
         .end = [](B& b, U& u, bool, bool) {
             // A wait that ran its course brings the unit back with a share of its maximum HP: 0.3
             // of 1000 gives 300. The test skips a unit that was finished off meanwhile.
             if (!u.isDead()) u.reborn(static_cast<int>(b.f(0) * static_cast<float>(u.bloodMax)), false);
         }},
        {.type = statusType::sharedDamage,
         .begin = [](B&, U& u, U*) { u.stats.average = true; },
         .end = [](B&, U& u, bool, bool) { u.stats.average = false; }},
        {.type = statusType::trueAttack,
         .begin = [](B&, U& u, U*) { u.mods.attackTrueDamage = true; },
         .end = [](B&, U& u, bool held, bool) {
             if (!held) u.mods.attackTrueDamage = false;
         }},
        {.type = statusType::trueSkillDamage,
         .begin = [](B&, U& u, U*) { u.mods.skillTrueDamage = true; },
         .end = [](B&, U& u, bool held, bool) {
             if (!held) u.mods.skillTrueDamage = false;
         }},
        {.type = statusType::shield,
         .begin = [](B& b, U& u, U* caster) {
             b.makeVisual("iceWater/IceWater_18");
             // Memory is the shield's HP, capped at the carrier's maximum: a fixed 500 on a unit
             // of 300 stores 300. It must be set before the bar is renewed.
             b.memory = std::min(static_cast<float>(shieldHp(caster, b.factor)), static_cast<float>(u.bloodMax));
             u.renewBloodBar();
         },
         .end = [](B& b, U& u, bool, bool) {
             // Cleared before the redraw, so the bar no longer counts this shield.
             b.memory = 0;
             u.renewBloodBar();
         },
         .merge = [](B& old, U* caster, const std::vector<float>& factor, float) {
             // The added HP comes from the new caster and the new factor, not from those of the
             // first shield.
             old.changeMemory(static_cast<float>(shieldHp(caster, factor)));
         }},
        {.type = statusType::lowestDefenceTarget},  // read where a hero aims
        {.type = statusType::knockBackImmune},      // read where a hit knocks back
        {.type = statusType::lifeSteal,
         .begin = [](B& b, U& u, U*) {
             u.mods.allSuckRatio += b.f(0);
             b.makeVisual("otherGfx/yong");
         },
         .end = [](B& b, U& u, bool, bool) { u.mods.allSuckRatio -= b.f(0); }},
        {.type = statusType::piercingAttacks,
         .begin = [](B&, U& u, U*) { u.mods.attackBulletPass = true; },
         .end = [](B&, U& u, bool held, bool) {
             if (!held) u.mods.attackBulletPass = false;
         }},
        {.type = statusType::frenzy,
         .begin = [](B& b, U& u, U*) { u.mods.kuangRatio = {b.f(0), b.f(1)}; },
         .end = [](B&, U& u, bool, bool) { u.mods.kuangRatio = {0, 0}; }},
        {.type = statusType::damageRatio,
         .begin = [](B& b, U& u, U*) {
             // The amount stays a float here, unlike an attribute change: {1, 0.25} adds 0.25 to
             // slot 1.
             if (float* r = slotAt(u.mods.damageRatio, b.f(0))) *r += b.f(1);
         },
         .end = [](B& b, U& u, bool, bool) {
             if (float* r = slotAt(u.mods.damageRatio, b.f(0))) *r -= b.f(1);
         }},
        {.type = statusType::damageCap,
         .begin = [](B& b, U& u, U*) { u.mods.damageMaxRatio += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.damageMaxRatio -= b.f(0); }},
        {.type = statusType::damageTakenByType,
         .begin = [](B& b, U& u, U*) {
             if (float* r = slotAt(u.mods.typeGetDamageRatio, b.f(0))) *r += b.f(1);
         },
         .end = [](B& b, U& u, bool, bool) {
             if (float* r = slotAt(u.mods.typeGetDamageRatio, b.f(0))) *r -= b.f(1);
         }},
        {.type = statusType::damageTakenPerSkill,
         .begin = [](B& b, U& u, U*) { u.mods.skillGetDamageRatio += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.skillGetDamageRatio -= b.f(0); }},
        {.type = statusType::knockBackChance,
         .begin = [](B& b, U& u, U*) { u.mods.beatbackRatio += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.beatbackRatio -= b.f(0); }},
        {.type = statusType::angledShots,
         .begin = [](B& b, U& u, U*) { u.mods.bulletSkyRatio += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.bulletSkyRatio -= b.f(0); }},
        {.type = statusType::voodoo,
         .begin = [](B& b, U& u, U*) {
             b.tick = 0.5f;
             b.tickCount = 0;
             // Set 20 higher than the bar of a timed explosion, so that a unit carrying both shows
             // them apart.
             b.makeBar(u, "voodooBar", hpBarHeight(u) + 20);
             b.makeVisual("iceWater/IceWater_20");
             // Memory counts the stacks and has to be raised before showCount draws it.
             b.memory += b.f(0);
             b.showCount();
         },
         .tick = [](B& b, U&) { b.trigVoodoo(); },
         // More stacks, and the time starts again at the new duration.
         .merge = [](B& old, U*, const std::vector<float>& factor, float time) {
             old.changeMemory(factor0(factor));
             // The new duration replaces what was left, even when it is shorter: 5 s left and a
             // new status of 3 s leaves 3 s.
             old.timeMax = time;
             old.timeCount = time;
         }},
        {.type = statusType::moveSpeed,
         .begin = [](B& b, U& u, U*) { u.mods.moveSpeedAdd += b.f(0); },
         .end = [](B& b, U& u, bool, bool) { u.mods.moveSpeedAdd -= b.f(0); }},
        {.type = statusType::untargetable,
         .begin = [](B&, U& u, U*) { u.control.canBeTargeted = false; },
         .end = [](B&, U& u, bool, bool) { u.control.canBeTargeted = true; }},
    }};
}

namespace {

// Built at compile time, so the rules are ready before any start-up code could ask for them.
constexpr std::array<statusRule, statusType::count> kRules = statusRule::table();

constexpr bool rulesInOrder() {
    // of() goes straight to the index, so a swapped row would apply the wrong effect. A row left
    // out at the end has type 0, which does not match its index, and stops the build as well.
    for (size_t i = 0; i < kRules.size(); ++i)
        if (kRules[i].type != static_cast<int>(i) || kRules[i].type != statusCatalogue[i].type) return false;
    return true;
}
static_assert(rulesInOrder(), "one rule per status type, in the catalogue's order");

}  // namespace

// Null for a type outside the table, so callers have to test the result.
const statusRule* statusRule::of(int type) {
    return type >= 0 && type < statusType::count ? &kRules[static_cast<size_t>(type)] : nullptr;
}

// Refusals come first, then the stacking rule, and a new component is added when neither has
// returned. The result is the status that now carries the effect, old or new, or null when it was
// refused or used up in a merge.
buff* PlayerObj::getABuff(PlayerObj* caster, int type, std::vector<float> factor, float time) {
    if (outOfPlay() || node().destroyPending()) return nullptr;
    // A type the catalogue does not know has no info: immunity and stacking are skipped and a new
    // status is added each time.
    const statusInfo* info = statusInfoOf(type);
    if (control.cantControled && info && info->control) {
        engine::logInfo(fmt::format("{} is immune to control and ignores status {}", node().name, type));
        return nullptr;
    }
    if (buff* old = checkBuff(type); old && info) {
        switch (info->stacking) {
            case statusStacking::extend:
                // The old status keeps its own factor and caster, and the new factor is dropped: 2
                // s left plus 3 s gives 5 s.
                old->timeCount += time;
                return old;
            case statusStacking::replace:
                // The old status can still run its end after the new one has begun, which is why
                // endAction asks whether it was succeeded.
                world().destroy(old);  // the new one takes over below
                break;
            case statusStacking::merge:
                // A merging type without a merge function falls through and gets a second status
                // beside the first.
                if (const statusRule* rule = statusRule::of(type); rule && rule->merge) {
                    rule->merge(*old, caster, factor, time);
                    // The merge may have finished the old status; the caller must not be handed
                    // one that is about to vanish.
                    return old->destroyPending() ? nullptr : old;
                }
                break;
            case statusStacking::beside:
                break;
        }
    }
    buff& b = node().addComponent<buff>();
    // Logged before initBuff, because the factor is moved away in that call.
    BattleLog::statusBegan(*this, type, factor, time, caster);
    b.initBuff(mg.get(), caster, type, std::move(factor), time);
    return &b;
}

std::string buff::shownText() const {
    // Without the tools there is no text table to ask, so the status has an empty text.
    if (!Tools::tools) return {};
    const Tools& t = *Tools::tools;
    // An attribute change names the attribute and says it went up, whichever way it went.
    if (type == statusType::attributeChange)
        return t.getLocalString("attribute" + std::to_string(static_cast<int>(f(0)))) +
               t.getLocalString("up");
    if (const statusInfo* info = statusInfoOf(type); info && info->textKey) return t.getLocalString(info->textKey);
    return {};
}

void buff::begin(PlayerObj& unit, PlayerObj* caster) {
    const statusRule* rule = statusRule::of(type);
    if (!rule) return;  // higher types: nothing
    // The types that scale a factor write it back, so the factor array keeps the final amount.
    if (factor.size() < rule->factorLength) factor.resize(rule->factorLength, 0.0f);
    // Runs after the padding above, which the begins that write into the factor depend on.
    if (rule->begin) rule->begin(*this, unit, caster);
}

void buff::tickAction(PlayerObj& unit) {
    if (const statusRule* rule = statusRule::of(type); rule && rule->tick) rule->tick(*this, unit);
}

void buff::endAction(PlayerObj& unit) {
    const statusInfo* info = statusInfoOf(type);
    const statusRule* rule = statusRule::of(type);
    if (!info || !rule || !rule->end) return;
    // With these two rules one status of the type takes over from another, so the flag may belong
    // to a successor. Merging types and those that stand beside each other get held as false.
    const bool holds = info->stacking == statusStacking::extend || info->stacking == statusStacking::replace;
    const bool held = holds && succeeded(unit);
    // Whether the unit is in play is found before the call, since an end such as that of timed
    // death changes it.
    rule->end(*this, unit, held, !unit.outOfPlay());
}
