// What each status type does when it is given, when it begins, on its tick and when it ends.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/buff.h"
#include "battle/player_obj.h"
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

// Shield HP a type-21 factor gives: a fixed amount, a share of the caster's HP or of one attribute.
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
        case 1:
        case 5:
        case 6:
        case 7:
        case 12:
        case 13:
        case 19:
        case 20:
        case 25:
            return true;
        default:
            return false;
    }
}

}  // namespace

buff* PlayerObj::getABuff(PlayerObj* caster, int type, std::vector<float> factor, float time) {
    if (outOfPlay() || node().destroyPending()) return nullptr;
    if (cantControled && (type == 1 || type == 2 || type == 5)) {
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
            case 2:
                world().destroy(old);  // the new taunt takes over below
                break;
            case 16:
                old->changeMemory(f0);
                return old->destroyPending() ? nullptr : old;
            case 21:
                old->changeMemory(static_cast<float>(shieldHp(caster, factor)));
                return old->destroyPending() ? nullptr : old;
            case 33:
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
        {1, "stun"},          {2, "taunt"},           {4, "burn"},           {5, "freeze"},
        {6, "invincible"},    {9, "electrification"}, {12, "cantControled"}, {13, "silenced"},
        {14, "timeKillSelf"}, {15, "timeSelfBoom"},   {17, "timeReborn"},    {18, "average"},
        {33, "voodoo"},
    };
    if (!Tools::tools) return {};
    const Tools& t = *Tools::tools;
    // An attribute change names the attribute and says it went up, whichever way it went.
    if (type == 0)
        return t.getLocalString("attribute" + std::to_string(static_cast<int>(f(0)))) +
               t.getLocalString("up");
    for (auto [k, key] : keys)
        if (k == type) return t.getLocalString(key);
    return {};
}

void buff::begin(PlayerObj& unit, PlayerObj* caster) {
    const float power = caster ? static_cast<float>(caster->attribute[2]) : 0.0f;
    // The types that scale a factor write it back, so the factor array keeps the final amount.
    if ((type == 4 || type == 7) && factor.size() < 2) factor.resize(2, 0.0f);
    if (type == 9 && factor.empty()) factor.resize(1, 0.0f);
    engine::Node* hp = unit.bloodBarNode.get();
    const float hpHeight = hp ? hp->rectSize().y : 0.0f;
    switch (type) {
        case 0:
            if (int* a = slotAt(unit.attribute, f(0))) *a += static_cast<int>(f(1));
            if (f(0) == 1 && f(1) < 0) makeVisual("otherGfx/armorBreak");
            break;
        case 1:
            unit._currentState = PlayerState::stun;
            unit.playAnimation("stun");
            break;
        case 2:
            unit.taunted = true;
            unit.targetBase = caster;
            makeVisual("otherGfx/disarm");
            break;
        case 3: {
            engine::Vec3& s = unit.node().localScale;
            s = {s.x + f(0), s.y + f(0), 0};
            break;
        }
        case 4:
            tick = f(0);
            factor[1] *= power;
            tickCount = 0;
            makeVisual("fire/Fire_09");
            break;
        case 5:
            unit.freezed = true;
            makeVisual("iceWater/IceWater_01");
            break;
        case 6:
            unit.invincible = true;
            break;
        case 7:
            unit.freezed = true;
            unit.invincible = true;
            tick = f(0);
            factor[1] *= caster ? static_cast<float>(caster->bloodMax) : 0.0f;
            tickCount = 0;
            makeVisual("iceWater/IceWater_06");
            break;
        case 8:
            tick = 1;
            tickCount = 0;
            break;
        case 9:
            factor[0] *= power;
            makeVisual("electric/Electric_10");
            break;
        case 10:
            memory = static_cast<float>(unit.passiveSkills.size());
            unit.passiveSkills.push_back(static_cast<int>(f(0)));
            break;
        case 11:
            unit.backDamage += f(0);
            break;
        case 12:
            unit.cantControled = true;
            break;
        case 13:
            unit.silenced = true;
            break;
        case 14:
            makeBar(unit, "countBar", 0);
            break;
        case 15:
            makeBar(unit, "countBar", hpHeight);
            break;
        case 16:
            makeVisual("iceWater/IceWater_17");
            memory = f(0);
            showCount();
            break;
        case 17: {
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
        case 18:
            unit.average = true;
            break;
        case 19:
            unit.attackTrueDamage = true;
            break;
        case 20:
            unit.skillTrueDamage = true;
            break;
        case 21:
            makeVisual("iceWater/IceWater_18");
            memory =
                std::min(static_cast<float>(shieldHp(caster, factor)), static_cast<float>(unit.bloodMax));
            unit.renewBloodBar();
            break;
        case 24:
            unit.allSuckRatio += f(0);
            makeVisual("otherGfx/yong");
            break;
        case 25:
            unit.attackBulletPass = true;
            break;
        case 26:
            unit.kuangRatio = {f(0), f(1)};
            break;
        case 27:
            if (float* r = slotAt(unit.damageRatio, f(0))) *r += f(1);
            break;
        case 28:
            unit.damageMaxRatio += f(0);
            break;
        case 29:
            if (float* r = slotAt(unit.typeGetDamageRatio, f(0))) *r += f(1);
            break;
        case 30:
            unit.skillGetDamageRatio += f(0);
            break;
        case 31:
            unit.beatbackRatio += f(0);
            break;
        case 32:
            unit.bulletSkyRatio += f(0);
            break;
        case 33:
            tick = 0.5f;
            tickCount = 0;
            makeBar(unit, "voodooBar", hpHeight + 20);
            makeVisual("iceWater/IceWater_20");
            memory += f(0);
            showCount();
            break;
        case 34:
            unit.moveSpeedAdd += f(0);
            break;
        case 35:
            unit.canBeTargeted = false;
            break;
        default:  // 22, 23: read where they matter; above 35: nothing
            break;
    }
}

void buff::tickAction(PlayerObj& unit) {
    switch (type) {
        case 4:
            unit.changeBlood(0, static_cast<int>(f(1)), nullptr, 2, true, false, false);
            break;
        case 7:
            unit.changeBlood(1, static_cast<int>(f(1)), nullptr, 2, false, false, false);
            break;
        case 8:
            if (int* a = slotAt(unit.attribute, f(0))) *a += static_cast<int>(f(1));
            memory += static_cast<float>(static_cast<int>(f(1)));
            break;
        case 33:
            trigVoodoo();
            break;
        default:
            break;
    }
}

void buff::endAction(PlayerObj& unit) {
    // A flag another status of the same type still holds stays up: a replaced taunt, or a stun
    // removed and given again in one frame, ends at the end of the frame after its successor began.
    const bool held = (extends(type) || type == 2) && succeeded(unit);
    const bool playing = !unit.outOfPlay();
    switch (type) {
        case 0:
            if (int* a = slotAt(unit.attribute, f(0))) *a -= static_cast<int>(f(1));
            break;
        case 1:
            if (!held && playing) {
                unit._currentState = PlayerState::idle;
                unit.playAnimation("idle");
            }
            break;
        case 2:
            if (!held) unit.taunted = false;
            break;
        case 3: {
            engine::Vec3& s = unit.node().localScale;
            s = {s.x - f(0), s.y - f(0), 0};
            break;
        }
        case 5:
            if (held) break;
            unit.freezed = false;
            if (playing) unit._currentState = PlayerState::idle;
            break;
        case 6:
            if (!held) unit.invincible = false;
            break;
        case 7:
            if (held) break;
            unit.freezed = false;
            unit.invincible = false;
            if (playing) unit._currentState = PlayerState::idle;
            break;
        case 8:
            if (int* a = slotAt(unit.attribute, f(0))) *a -= static_cast<int>(memory);
            break;
        case 10: {
            // The position it was added at, whatever sits there now.
            const int i = static_cast<int>(memory);
            if (i >= 0 && static_cast<size_t>(i) < unit.passiveSkills.size())
                unit.passiveSkills.erase(unit.passiveSkills.begin() + i);
            break;
        }
        case 11:
            unit.backDamage -= f(0);
            break;
        case 12:
            if (!held) unit.cantControled = false;
            break;
        case 13:
            if (!held) unit.silenced = false;
            break;
        case 14:
            unit.goDie(nullptr, true, true);
            break;
        case 15:
            if (!unit.isDead()) {
                const std::array<int, 2> boom{static_cast<int>(f(0)), 0};
                unit.castSkill(-1, &boom, nullptr, -1, false);
            }
            break;
        case 17:
            if (!unit.isDead())
                unit.reborn(static_cast<int>(f(0) * static_cast<float>(unit.bloodMax)), false);
            break;
        case 18:
            unit.average = false;
            break;
        case 19:
            if (!held) unit.attackTrueDamage = false;
            break;
        case 20:
            if (!held) unit.skillTrueDamage = false;
            break;
        case 21:
            memory = 0;
            unit.renewBloodBar();
            break;
        case 24:
            unit.allSuckRatio -= f(0);
            break;
        case 25:
            if (!held) unit.attackBulletPass = false;
            break;
        case 26:
            unit.kuangRatio = {0, 0};
            break;
        case 27:
            if (float* r = slotAt(unit.damageRatio, f(0))) *r -= f(1);
            break;
        case 28:
            unit.damageMaxRatio -= f(0);
            break;
        case 29:
            if (float* r = slotAt(unit.typeGetDamageRatio, f(0))) *r -= f(1);
            break;
        case 30:
            unit.skillGetDamageRatio -= f(0);
            break;
        case 31:
            unit.beatbackRatio -= f(0);
            break;
        case 32:
            unit.bulletSkyRatio -= f(0);
            break;
        case 34:
            unit.moveSpeedAdd -= f(0);
            break;
        case 35:
            unit.canBeTargeted = true;
            break;
        default:
            break;
    }
}
