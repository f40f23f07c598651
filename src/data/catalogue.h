#pragma once
// One row per status type, effect kind and target mode: its name, the text it shows, how a second
// one stacks, how long its effect row is. The battle rules, the validator and the coverage report
// all read these rows, so a new entry is described once. What a status does when it begins, ticks
// and ends is the battle's half of its row (battle/status_effects.cpp), kept in the same order.
#include <array>
#include <cstddef>

#include "data/codes.h"

// How a status is taken by a unit that already carries one of its type.
enum class statusStacking : unsigned char {
    beside,   // the new one runs beside the old one
    extend,   // never doubled: the old one lasts the new duration longer
    replace,  // the old one ends and the new one takes over
    merge,    // the old one's running value grows (the type's own rule says by how much)
};

// What factor 0 of a status names, for the validator (an effect row's e6).
enum class statusFactor : unsigned char {
    none,
    attribute,     // an attribute index 0..7
    passiveSkill,  // a skill id read as a passive
    anySkill,      // a skill id cast as it is
};

struct statusInfo {
    int type;
    const char* name;
    const char* textKey = nullptr;  // shown over the unit when it begins; nullptr for none
    statusStacking stacking = statusStacking::beside;
    statusFactor factor0 = statusFactor::none;
    bool control = false;     // refused by a unit immune to control
    bool endMatters = false;  // its end is the point: curse effects never shorten it
};

inline constexpr std::array<statusInfo, statusType::count> statusCatalogue = {{
    {.type = statusType::attributeChange, .name = "attributeChange", .factor0 = statusFactor::attribute},
    {.type = statusType::stun, .name = "stun", .textKey = "stun", .stacking = statusStacking::extend, .control = true},
    {.type = statusType::taunt, .name = "taunt", .textKey = "taunt", .stacking = statusStacking::replace, .control = true},
    {.type = statusType::grow, .name = "grow"},
    {.type = statusType::burn, .name = "burn", .textKey = "burn"},
    {.type = statusType::freeze, .name = "freeze", .textKey = "freeze", .stacking = statusStacking::extend, .control = true},
    {.type = statusType::invincible, .name = "invincible", .textKey = "invincible", .stacking = statusStacking::extend},
    {.type = statusType::iceBlock, .name = "iceBlock", .stacking = statusStacking::extend},
    {.type = statusType::growingAttribute, .name = "growingAttribute", .factor0 = statusFactor::attribute},
    {.type = statusType::electrification, .name = "electrification", .textKey = "electrification"},
    {.type = statusType::grantedPassive, .name = "grantedPassive", .factor0 = statusFactor::passiveSkill},
    {.type = statusType::thorns, .name = "thorns"},
    {.type = statusType::controlImmune, .name = "controlImmune", .textKey = "cantControled", .stacking = statusStacking::extend},
    {.type = statusType::silence, .name = "silence", .textKey = "silenced", .stacking = statusStacking::extend},
    {.type = statusType::timedDeath, .name = "timedDeath", .textKey = "timeKillSelf", .endMatters = true},
    {.type = statusType::timedExplosion, .name = "timedExplosion", .textKey = "timeSelfBoom", .factor0 = statusFactor::anySkill, .endMatters = true},
    {.type = statusType::reflection, .name = "reflection", .stacking = statusStacking::merge},
    {.type = statusType::waitingRebirth, .name = "waitingRebirth", .textKey = "timeReborn", .endMatters = true},
    {.type = statusType::sharedDamage, .name = "sharedDamage", .textKey = "average"},
    {.type = statusType::trueAttack, .name = "trueAttack", .stacking = statusStacking::extend},
    {.type = statusType::trueSkillDamage, .name = "trueSkillDamage", .stacking = statusStacking::extend},
    {.type = statusType::shield, .name = "shield", .stacking = statusStacking::merge},
    {.type = statusType::lowestDefenceTarget, .name = "lowestDefenceTarget"},
    {.type = statusType::knockBackImmune, .name = "knockBackImmune"},
    {.type = statusType::lifeSteal, .name = "lifeSteal"},
    {.type = statusType::piercingAttacks, .name = "piercingAttacks", .stacking = statusStacking::extend},
    {.type = statusType::frenzy, .name = "frenzy"},
    {.type = statusType::damageRatio, .name = "damageRatio"},
    {.type = statusType::damageCap, .name = "damageCap"},
    {.type = statusType::damageTakenByType, .name = "damageTakenByType"},
    {.type = statusType::damageTakenPerSkill, .name = "damageTakenPerSkill"},
    {.type = statusType::knockBackChance, .name = "knockBackChance"},
    {.type = statusType::angledShots, .name = "angledShots"},
    {.type = statusType::voodoo, .name = "voodoo", .textKey = "voodoo", .stacking = statusStacking::merge},
    {.type = statusType::moveSpeed, .name = "moveSpeed"},
    {.type = statusType::untargetable, .name = "untargetable"},
}};

// The row of a status type; nullptr for a type past the table (it begins and ends without effect).
constexpr const statusInfo* statusInfoOf(int type) {
    return type >= 0 && type < statusType::count ? &statusCatalogue[static_cast<size_t>(type)] : nullptr;
}

// The code table an effect row's e4 is a code of, for the coverage report.
namespace effectModes {
inline constexpr const char* damage = "damage modes";
inline constexpr const char* status = "status types";
inline constexpr const char* chanceCast = "chance-cast modes";
inline constexpr const char* heal = "heal modes";
}  // namespace effectModes

struct effectInfo {
    int kind;
    const char* name;
    size_t rowLength = 4;           // the fewest elements the kind reads: delay, target mode, range, kind, …
    const char* e4Codes = nullptr;  // the code table e4 names, if it names one
};

inline constexpr std::array<effectInfo, effectKind::count> effectCatalogue = {{
    {.kind = effectKind::damage, .name = "damage", .rowLength = 6, .e4Codes = effectModes::damage},
    {.kind = effectKind::status, .name = "status", .rowLength = 8, .e4Codes = effectModes::status},
    {.kind = effectKind::chanceCast, .name = "chanceCast", .rowLength = 7, .e4Codes = effectModes::chanceCast},
    {.kind = effectKind::visual, .name = "visual", .rowLength = 6},
    {.kind = effectKind::sound, .name = "sound"},
    {.kind = effectKind::heal, .name = "heal", .rowLength = 6, .e4Codes = effectModes::heal},
    {.kind = effectKind::leap, .name = "leap"},
    {.kind = effectKind::changeSkill, .name = "changeSkill", .rowLength = 6},
    {.kind = effectKind::reviveByShare, .name = "reviveByShare", .rowLength = 5},
    {.kind = effectKind::maxHpDamage, .name = "maxHpDamage", .rowLength = 5},
    {.kind = effectKind::execute, .name = "execute", .rowLength = 5},
    {.kind = effectKind::refreshCooldown, .name = "refreshCooldown", .rowLength = 6},
    {.kind = effectKind::summonVoidGod, .name = "summonVoidGod", .rowLength = 5},
    {.kind = effectKind::summonEnemy, .name = "summonEnemy", .rowLength = 7},
    {.kind = effectKind::kill, .name = "kill"},
    {.kind = effectKind::banish, .name = "banish"},
    {.kind = effectKind::recall, .name = "recall"},
    {.kind = effectKind::reviveByAmount, .name = "reviveByAmount", .rowLength = 5},
    {.kind = effectKind::breakShield, .name = "breakShield"},
    {.kind = effectKind::shieldFromFactor, .name = "shieldFromFactor", .rowLength = 5},
    {.kind = effectKind::retaliate, .name = "retaliate", .rowLength = 6},
    {.kind = effectKind::breakReflection, .name = "breakReflection"},
    {.kind = effectKind::resetCooldowns, .name = "resetCooldowns"},
    {.kind = effectKind::learnSkill, .name = "learnSkill", .rowLength = 6},
    {.kind = effectKind::setHp, .name = "setHp", .rowLength = 5},
    {.kind = effectKind::spendPassive, .name = "spendPassive"},
    {.kind = effectKind::summonMachine, .name = "summonMachine", .rowLength = 7},
    {.kind = effectKind::copyVoodoo, .name = "copyVoodoo"},
    {.kind = effectKind::doubleVoodoo, .name = "doubleVoodoo"},
    {.kind = effectKind::detonateVoodoo, .name = "detonateVoodoo"},
    {.kind = effectKind::potionEnergy, .name = "potionEnergy", .rowLength = 5},
}};

constexpr const effectInfo* effectInfoOf(int kind) {
    return kind >= 0 && kind < effectKind::count ? &effectCatalogue[static_cast<size_t>(kind)] : nullptr;
}

struct targetInfo {
    int mode;
    const char* name;
    bool heroesOnly = false;  // an enemy's cast of this mode chooses nobody
};

inline constexpr std::array<targetInfo, targetMode::count> targetCatalogue = {{
    {.mode = targetMode::reference, .name = "reference"},
    {.mode = targetMode::enemiesInFront, .name = "enemiesInFront"},
    {.mode = targetMode::enemiesInRange, .name = "enemiesInRange"},
    {.mode = targetMode::alliesInRange, .name = "alliesInRange"},
    {.mode = targetMode::nearestEnemy, .name = "nearestEnemy"},
    {.mode = targetMode::farthestEnemy, .name = "farthestEnemy"},
    {.mode = targetMode::caster, .name = "caster"},
    {.mode = targetMode::randomEnemy, .name = "randomEnemy"},
    {.mode = targetMode::firstRowTarget, .name = "firstRowTarget"},
    {.mode = targetMode::weakestAlly, .name = "weakestAlly"},
    {.mode = targetMode::lowestHpEnemy, .name = "lowestHpEnemy"},
    {.mode = targetMode::randomDeadAlly, .name = "randomDeadAlly"},
    {.mode = targetMode::enemiesBeyondReference, .name = "enemiesBeyondReference"},
    {.mode = targetMode::enemiesAroundTarget, .name = "enemiesAroundTarget"},
    {.mode = targetMode::summoner, .name = "summoner"},
    {.mode = targetMode::strongestAlly, .name = "strongestAlly", .heroesOnly = true},
    {.mode = targetMode::randomUnit, .name = "randomUnit"},
    {.mode = targetMode::enemiesWithStatus, .name = "enemiesWithStatus", .heroesOnly = true},
    {.mode = targetMode::machines, .name = "machines", .heroesOnly = true},
}};

constexpr const targetInfo* targetInfoOf(int mode) {
    return mode >= 0 && mode < targetMode::count ? &targetCatalogue[static_cast<size_t>(mode)] : nullptr;
}

// Each table holds its codes in order, one row per code.
namespace catalogueOrder {
template <class Row, size_t N, class Code>
constexpr bool inOrder(const std::array<Row, N>& rows, Code code) {
    for (size_t i = 0; i < N; ++i)
        if (rows[i].*code != static_cast<int>(i)) return false;
    return true;
}
static_assert(inOrder(statusCatalogue, &statusInfo::type));
static_assert(inOrder(effectCatalogue, &effectInfo::kind));
static_assert(inOrder(targetCatalogue, &targetInfo::mode));
}  // namespace catalogueOrder
