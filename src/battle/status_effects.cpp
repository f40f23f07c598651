// What each status type does when it is given, when it begins, on its tick and when it ends.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/buff.h"
#include "battle/player_obj.h"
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
    const int i = static_cast<int>(index);
    return i >= 0 && static_cast<size_t>(i) < N ? &table[static_cast<size_t>(i)] : nullptr;
}

// The HP a shield's factor gives: a fixed amount, a share of the caster's HP or of one attribute.
int shieldHp(const PlayerObj* caster, const std::vector<float>& factor) {
    const float f0 = factor.size() > 0 ? factor[0] : 0.0f;
    const float f1 = factor.size() > 1 ? factor[1] : 0.0f;
    if (f0 == -1) return static_cast<int>(f1);
    if (!caster) return 0;
    if (f0 == -2) return static_cast<int>(f1 * static_cast<float>(caster->bloodNow));
    const int i = static_cast<int>(f0);
    if (i < 0 || i > 7) return 0;
    return static_cast<int>(f1 * static_cast<float>(caster->attribute[static_cast<size_t>(i)]));
}

// Statuses of these types are never doubled: a second one lengthens the first.
bool extends(int type) {
    switch (type) {
        case statusType::stun:
        case statusType::freeze:
        case statusType::invincible:
        case statusType::iceBlock:
        case statusType::controlImmune:
        case statusType::silence:
        case statusType::trueAttack:
        case statusType::trueSkillDamage:
        case statusType::piercingAttacks:
            return true;
        default:
            return false;
    }
}

}  // namespace

buff* PlayerObj::getABuff(PlayerObj* caster, int type, std::vector<float> factor, float time) {
    if (outOfPlay() || node().destroyPending()) return nullptr;
    if (cantControled &&
        (type == statusType::stun || type == statusType::taunt || type == statusType::freeze)) {
        engine::logInfo(fmt::format("{} is immune to control and ignores status {}", node().name, type));
        return nullptr;
    }
    if (buff* old = checkBuff(type)) {
        const float f0 = factor.empty() ? 0.0f : factor[0];
        if (extends(type)) {
            old->timeCount += time;
            return old;
        }
        switch (type) {
            case statusType::taunt:
                world().destroy(old);  // the new taunt takes over below
                break;
            case statusType::reflection:
                old->changeMemory(f0);
                return old->destroyPending() ? nullptr : old;
            case statusType::shield:
                old->changeMemory(static_cast<float>(shieldHp(caster, factor)));
                return old->destroyPending() ? nullptr : old;
            case statusType::voodoo:
                old->changeMemory(f0);
                old->timeMax = time;
                old->timeCount = time;
                return old->destroyPending() ? nullptr : old;
            default:
                break;
        }
    }
    buff& b = node().addComponent<buff>();
    BattleLog::statusBegan(*this, type, factor, time, caster);
    b.initBuff(mg.get(), caster, type, std::move(factor), time);
    return &b;
}

std::string buff::shownText() const {
    static constexpr std::pair<int, const char*> keys[] = {
        {statusType::stun, "stun"},
        {statusType::taunt, "taunt"},
        {statusType::burn, "burn"},
        {statusType::freeze, "freeze"},
        {statusType::invincible, "invincible"},
        {statusType::electrification, "electrification"},
        {statusType::controlImmune, "cantControled"},
        {statusType::silence, "silenced"},
        {statusType::timedDeath, "timeKillSelf"},
        {statusType::timedExplosion, "timeSelfBoom"},
        {statusType::waitingRebirth, "timeReborn"},
        {statusType::sharedDamage, "average"},
        {statusType::voodoo, "voodoo"},
    };
    if (!Tools::tools) return {};
    const Tools& t = *Tools::tools;
    // An attribute change names the attribute and says it went up, whichever way it went.
    if (type == statusType::attributeChange)
        return t.getLocalString("attribute" + std::to_string(static_cast<int>(f(0)))) +
               t.getLocalString("up");
    for (auto [k, key] : keys)
        if (k == type) return t.getLocalString(key);
    return {};
}

void buff::begin(PlayerObj& unit, PlayerObj* caster) {
    const float power = caster ? static_cast<float>(caster->attribute[2]) : 0.0f;
    // The types that scale a factor write it back, so the factor array keeps the final amount.
    if ((type == statusType::burn || type == statusType::iceBlock) && factor.size() < 2)
        factor.resize(2, 0.0f);
    if (type == statusType::electrification && factor.empty()) factor.resize(1, 0.0f);
    engine::Node* hp = unit.bloodBarNode.get();
    const float hpHeight = hp ? hp->rectSize().y : 0.0f;
    switch (type) {
        case statusType::attributeChange:
            if (int* a = slotAt(unit.attribute, f(0))) *a += static_cast<int>(f(1));
            if (f(0) == 1 && f(1) < 0) makeVisual("otherGfx/armorBreak");
            break;
        case statusType::stun:
            unit._currentState = PlayerState::stun;
            unit.playAnimation("stun");
            break;
        case statusType::taunt:
            unit.taunted = true;
            unit.targetBase = caster;
            makeVisual("otherGfx/disarm");
            break;
        case statusType::grow: {
            const engine::Vec3 s = unit.node().localScale();
            unit.node().setLocalScale({s.x + f(0), s.y + f(0), 0});
            break;
        }
        case statusType::burn:
            tick = f(0);
            factor[1] *= power;
            tickCount = 0;
            makeVisual("fire/Fire_09");
            break;
        case statusType::freeze:
            unit.freezed = true;
            makeVisual("iceWater/IceWater_01");
            break;
        case statusType::invincible:
            unit.invincible = true;
            break;
        case statusType::iceBlock:
            unit.freezed = true;
            unit.invincible = true;
            tick = f(0);
            factor[1] *= caster ? static_cast<float>(caster->bloodMax) : 0.0f;
            tickCount = 0;
            makeVisual("iceWater/IceWater_06");
            break;
        case statusType::growingAttribute:
            tick = 1;
            tickCount = 0;
            break;
        case statusType::electrification:
            factor[0] *= power;
            makeVisual("electric/Electric_10");
            break;
        case statusType::grantedPassive:
            memory = static_cast<float>(unit.passiveSkills.size());
            unit.passiveSkills.push_back(static_cast<int>(f(0)));
            break;
        case statusType::thorns:
            unit.backDamage += f(0);
            break;
        case statusType::controlImmune:
            unit.cantControled = true;
            break;
        case statusType::silence:
            unit.silenced = true;
            break;
        case statusType::timedDeath:
            makeBar(unit, "countBar", 0);
            break;
        case statusType::timedExplosion:
            makeBar(unit, "countBar", hpHeight);
            break;
        case statusType::reflection:
            makeVisual("iceWater/IceWater_17");
            memory = f(0);
            showCount();
            break;
        case statusType::waitingRebirth: {
            // Waiting makes sense only while another enemy fights on; otherwise the wait is over.
            BattleContext* m = mg.get();
            bool another = false;
            if (m)
                for (size_t i = 0; i < m->enemyGroup.size() && !another; ++i)
                    if (PlayerObj* e = m->enemyGroup[i].get())
                        another = static_cast<int>(i) != unit.index && !e->outOfPlay();
            if (another) {
                makeBar(unit, "countBar", 0);
                unit.playAnimation("stun");
                unit._currentState = PlayerState::dying;
            } else {
                unit.goDie(nullptr, true, true);
                if (m)
                    for (size_t i = 0; i < m->enemyGroup.size(); ++i)
                        if (PlayerObj* e = m->enemyGroup[i].get();
                            e && e->_currentState == PlayerState::dying)
                            e->goDie(nullptr, true, true);
            }
            break;
        }
        case statusType::sharedDamage:
            unit.average = true;
            break;
        case statusType::trueAttack:
            unit.attackTrueDamage = true;
            break;
        case statusType::trueSkillDamage:
            unit.skillTrueDamage = true;
            break;
        case statusType::shield:
            makeVisual("iceWater/IceWater_18");
            memory =
                std::min(static_cast<float>(shieldHp(caster, factor)), static_cast<float>(unit.bloodMax));
            unit.renewBloodBar();
            break;
        case statusType::lifeSteal:
            unit.allSuckRatio += f(0);
            makeVisual("otherGfx/yong");
            break;
        case statusType::piercingAttacks:
            unit.attackBulletPass = true;
            break;
        case statusType::frenzy:
            unit.kuangRatio = {f(0), f(1)};
            break;
        case statusType::damageRatio:
            if (float* r = slotAt(unit.damageRatio, f(0))) *r += f(1);
            break;
        case statusType::damageCap:
            unit.damageMaxRatio += f(0);
            break;
        case statusType::damageTakenByType:
            if (float* r = slotAt(unit.typeGetDamageRatio, f(0))) *r += f(1);
            break;
        case statusType::damageTakenPerSkill:
            unit.skillGetDamageRatio += f(0);
            break;
        case statusType::knockBackChance:
            unit.beatbackRatio += f(0);
            break;
        case statusType::angledShots:
            unit.bulletSkyRatio += f(0);
            break;
        case statusType::voodoo:
            tick = 0.5f;
            tickCount = 0;
            makeBar(unit, "voodooBar", hpHeight + 20);
            makeVisual("iceWater/IceWater_20");
            memory += f(0);
            showCount();
            break;
        case statusType::moveSpeed:
            unit.moveSpeedAdd += f(0);
            break;
        case statusType::untargetable:
            unit.canBeTargeted = false;
            break;
        default:  // lowestDefenceTarget, knockBackImmune: read where they matter; higher types: nothing
            break;
    }
}

void buff::tickAction(PlayerObj& unit) {
    switch (type) {
        case statusType::burn:
            unit.changeBlood(hpChange::damage, static_cast<int>(f(1)), nullptr, damageType::other, true,
                             false, false);
            break;
        case statusType::iceBlock:
            unit.changeBlood(hpChange::heal, static_cast<int>(f(1)), nullptr, damageType::other, false, false,
                             false);
            break;
        case statusType::growingAttribute:
            if (int* a = slotAt(unit.attribute, f(0))) *a += static_cast<int>(f(1));
            memory += static_cast<float>(static_cast<int>(f(1)));
            break;
        case statusType::voodoo:
            trigVoodoo();
            break;
        default:
            break;
    }
}

void buff::endAction(PlayerObj& unit) {
    // A flag another status of the same type still holds stays up: a replaced taunt, or a stun
    // removed and given again in one frame, ends at the end of the frame after its successor began.
    const bool held = (extends(type) || type == statusType::taunt) && succeeded(unit);
    const bool playing = !unit.outOfPlay();
    switch (type) {
        case statusType::attributeChange:
            if (int* a = slotAt(unit.attribute, f(0))) *a -= static_cast<int>(f(1));
            break;
        case statusType::stun:
            if (!held && playing) {
                unit._currentState = PlayerState::idle;
                unit.playAnimation("idle");
            }
            break;
        case statusType::taunt:
            if (!held) unit.taunted = false;
            break;
        case statusType::grow: {
            const engine::Vec3 s = unit.node().localScale();
            unit.node().setLocalScale({s.x - f(0), s.y - f(0), 0});
            break;
        }
        case statusType::freeze:
            if (held) break;
            unit.freezed = false;
            if (playing) unit._currentState = PlayerState::idle;
            break;
        case statusType::invincible:
            if (!held) unit.invincible = false;
            break;
        case statusType::iceBlock:
            if (held) break;
            unit.freezed = false;
            unit.invincible = false;
            if (playing) unit._currentState = PlayerState::idle;
            break;
        case statusType::growingAttribute:
            if (int* a = slotAt(unit.attribute, f(0))) *a -= static_cast<int>(memory);
            break;
        case statusType::grantedPassive: {
            // The position it was added at, whatever sits there now.
            const int i = static_cast<int>(memory);
            if (i >= 0 && static_cast<size_t>(i) < unit.passiveSkills.size())
                unit.passiveSkills.erase(unit.passiveSkills.begin() + i);
            break;
        }
        case statusType::thorns:
            unit.backDamage -= f(0);
            break;
        case statusType::controlImmune:
            if (!held) unit.cantControled = false;
            break;
        case statusType::silence:
            if (!held) unit.silenced = false;
            break;
        case statusType::timedDeath:
            unit.goDie(nullptr, true, true);
            break;
        case statusType::timedExplosion:
            if (!unit.isDead()) {
                const std::array<int, 2> boom{static_cast<int>(f(0)), 0};
                unit.castSkill(-1, &boom, nullptr, -1, false);
            }
            break;
        case statusType::waitingRebirth:
            if (!unit.isDead())
                unit.reborn(static_cast<int>(f(0) * static_cast<float>(unit.bloodMax)), false);
            break;
        case statusType::sharedDamage:
            unit.average = false;
            break;
        case statusType::trueAttack:
            if (!held) unit.attackTrueDamage = false;
            break;
        case statusType::trueSkillDamage:
            if (!held) unit.skillTrueDamage = false;
            break;
        case statusType::shield:
            memory = 0;
            unit.renewBloodBar();
            break;
        case statusType::lifeSteal:
            unit.allSuckRatio -= f(0);
            break;
        case statusType::piercingAttacks:
            if (!held) unit.attackBulletPass = false;
            break;
        case statusType::frenzy:
            unit.kuangRatio = {0, 0};
            break;
        case statusType::damageRatio:
            if (float* r = slotAt(unit.damageRatio, f(0))) *r -= f(1);
            break;
        case statusType::damageCap:
            unit.damageMaxRatio -= f(0);
            break;
        case statusType::damageTakenByType:
            if (float* r = slotAt(unit.typeGetDamageRatio, f(0))) *r -= f(1);
            break;
        case statusType::damageTakenPerSkill:
            unit.skillGetDamageRatio -= f(0);
            break;
        case statusType::knockBackChance:
            unit.beatbackRatio -= f(0);
            break;
        case statusType::angledShots:
            unit.bulletSkyRatio -= f(0);
            break;
        case statusType::moveSpeed:
            unit.moveSpeedAdd -= f(0);
            break;
        case statusType::untargetable:
            unit.canBeTargeted = true;
            break;
        default:
            break;
    }
}
