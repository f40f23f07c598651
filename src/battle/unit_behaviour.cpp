// The per-frame step of a unit: timers, target, walking, and the choice between a queued skill,
// the common attack and walking into reach.
#include <algorithm>

#include "battle/buff.h"
#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "battle/battle_context.h"

void PlayerObj::update() {
    engine::World& w = world();
    const float dt = w.time.deltaTime;
    engine::Node& self = node();

    stepSpriteFade(dt);

    // Lower units draw in front.
    engine::Vec3 p = self.position();
    p.z = self.localPosition().y * 0.01f;
    self.setPosition(p);

    BattleContext* m = game();
    engine::SpriteRig* rig = _spriteRig.get();
    engine::Node* bar = bloodBarNode.get();
    if (inBattle && !outOfPlay()) {
        // A skill whose cooldown runs out joins the queue once and waits there until it is cast.
        const float cooldownSpeed = static_cast<float>(attribute[4]) / 100 + 1;
        for (size_t i = 0; i < skills.size() && i < skillCDNow.size(); ++i) {
            if (skillCDNow[i] < 0) continue;
            skillCDNow[i] -= dt * cooldownSpeed;
            if (skillCDNow[i] < 0) skillCastIndexArray.push_back(static_cast<int>(i));
        }
        if (attackCDNow > 0) attackCDNow -= dt;
        if (bar) bar->setActive(true);
        if (rig)
            rig->setFloat("attackSpeed",
                          (missingBlood() * kuangRatio[0] + static_cast<float>(attribute[3])) / 100 + 1);
        engine::Vec3 q = self.position();
        q.x = std::clamp(q.x, -9.0f, 9.0f);
        self.setPosition(q);
    } else if (bar) {
        // Between battles the heroes still show their HP.
        bar->setActive(isSelf && index >= 0 && index <= 2 && !outOfPlay() && !(m && m->inBattle));
    }
    if (bar) {
        engine::Vec2 at = w.worldToScreen(bloodBarAnchor()->position());
        bar->setPosition({at.x, at.y, 0});
    }

    // Frozen: the timers above still run, nothing else does.
    if (freezed && !outOfPlay()) {
        if (rig) rig->speed = 0;
        return;
    }
    if (rig) rig->speed = 1;
    renewTargetBase();
    PlayerObj* target = targetBase.get();

    switch (_currentState) {
        case PlayerState::idle:
        case PlayerState::skill:
            if (inBattle && target) faceTo(target->node().position().x);
            if (_currentState == PlayerState::idle) playAnimation("idle");
            break;
        case PlayerState::run:
            DoMove();
            playAnimation("run");
            break;
        default:
            return;
    }
    if ((_currentState != PlayerState::idle && _currentState != PlayerState::run) || !inBattle) return;

    // A queued skill goes first and needs no target; a silenced unit keeps its queue for later.
    if (!skillCastIndexArray.empty() && !silenced) {
        const int i = skillCastIndexArray.front();
        // Queued before the skill list was rebuilt (fetters recounted between battles): it names
        // no skill any more and would fail every frame.
        if (i < 0 || static_cast<size_t>(i) >= skills.size()) {
            skillCastIndexArray.erase(skillCastIndexArray.begin());
            return;
        }
        castSkill(i, nullptr, nullptr, -1, false);
        if (i >= 0 && static_cast<size_t>(i) < skillCDNow.size() && static_cast<size_t>(i) < skillCD.size())
            skillCDNow[static_cast<size_t>(i)] = skillCD[static_cast<size_t>(i)];
        if (!skillCastIndexArray.empty()) skillCastIndexArray.erase(skillCastIndexArray.begin());
        triggerPassiveSkill(triggerCode::queuedCast, nullptr, 0);
        return;
    }
    if (!target) return;
    if (attackCDNow <= 0 && attackDistance > 0.8f * distanceTo(*target)) {
        castSkill(-1, nullptr, nullptr, -1, false);
        attackCDNow = attackInterval();
        return;
    }
    renewMovePos();
}

void PlayerObj::renewTargetBase() {
    if (taunted) return;
    BattleContext* m = game();
    if (!m) return;
    if (PlayerObj* t = targetBase.get()) {
        if (t->isDead()) {
            triggerPassiveSkill(triggerCode::targetDied, nullptr, 0);
            targetBase.reset();
        } else if (!checkCanBeTargeted(*t)) {
            targetBase.reset();
        }
    } else {
        targetBase.reset();
    }
    PlayerObj* current = targetBase.get();

    // Closest opposing unit; the current target is kept until another is strictly closer.
    auto closest = [&](auto& list) {
        float d = current ? distanceTo(*current) : 9999.0f;
        PlayerObj* choice = nullptr;
        for (auto& handle : list) {
            PlayerObj* c = handle.get();
            if (!c || !checkCanBeTargeted(*c)) continue;
            const float dc = distanceTo(*c);
            if (dc < d) {
                choice = c;
                d = dc;
            }
        }
        return choice;
    };

    if (!isSelf) {
        if (PlayerObj* choice = closest(m->soliderGroup)) {
            targetBase = choice;
            faceTo(choice->node().position().x);
        }
        return;
    }
    if (checkBuff(statusType::lowestDefenceTarget)) {
        // The enemy of lowest defence, wherever it stands.
        int v = current ? current->attribute[1] : 999999;
        PlayerObj* choice = nullptr;
        for (auto& handle : m->enemyGroup) {
            PlayerObj* c = handle.get();
            if (!c || !checkCanBeTargeted(*c)) continue;
            if (c->attribute[1] < v) {
                choice = c;
                v = c->attribute[1];
            }
        }
        if (choice) targetBase = choice;
        return;
    }
    if (PlayerObj* choice = closest(m->enemyGroup)) targetBase = choice;
}

void PlayerObj::SetMovePos(engine::Vec3 pos) {
    if (isDead()) return;
    _goalPos = {pos.x, pos.y, 0};
    _currentState = PlayerState::run;
    playAnimation("run");
}

void PlayerObj::DoMove() {
    engine::Node& self = node();
    const engine::Vec3 pos = self.position();
    const float dx = _goalPos.x - pos.x, dy = _goalPos.y - pos.y;
    // Within about 0.316 of the goal the unit has arrived.
    if (dx * dx + dy * dy < 0.1f) {
        playAnimation("idle");
        _currentState = PlayerState::idle;
        return;
    }
    const engine::Vec3 diff = _goalPos - pos;
    const float len = diff.length();
    const engine::Vec3 dir{diff.x / len, diff.y / len, diff.z / len};
    if (inBattle) {
        _charMS = 2 + moveSpeedAdd;
        if (kuangRatio[1] > 0) _charMS *= kuangRatio[1] * missingBlood() + 1;
    } else {
        _charMS = 8;  // heroes hurry to their places between rooms
    }
    self.setPosition(pos + dir * _charMS * world().time.deltaTime);
    if (engine::SpriteRig* rig = _spriteRig.get()) {
        if (dir.x > 0)
            rig->node().setLocalScale({-scaleBase, scaleBase, 1});
        else if (dir.x < 0)
            rig->node().setLocalScale({scaleBase, scaleBase, 1});
    }
}

void PlayerObj::renewMovePos() {
    PlayerObj* t = targetBase.get();
    if (!t) return;
    const float reach = 0.8f * attackDistance;
    if (!(attackDistance < 0.8f * distanceTo(*t))) return;
    const engine::Vec3 me = node().position();
    const float tx = t->node().position().x;
    SetMovePos({tx >= me.x ? tx - reach : tx + reach, me.y, 0});
}
