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
    engine::SpriteRig* rig = body._spriteRig.get();
    engine::Node* bar = body.bloodBarNode.get();
    if (fight.inBattle && !outOfPlay()) {
        // A skill whose cooldown runs out joins the queue once and waits there until it is cast.
        const float cooldownSpeed = static_cast<float>(stats.attribute[4]) / 100 + 1;
        for (size_t i = 0; i < skill.skills.size() && i < skill.skillCDNow.size(); ++i) {
            if (skill.skillCDNow[i] < 0) continue;
            skill.skillCDNow[i] -= dt * cooldownSpeed;
            if (skill.skillCDNow[i] < 0) skill.skillCastIndexArray.push_back(static_cast<int>(i));
        }
        if (skill.attackCDNow > 0) skill.attackCDNow -= dt;
        if (bar) bar->setActive(true);
        if (rig)
            rig->setFloat("attackSpeed",
                          (missingBlood() * mods.kuangRatio[0] + static_cast<float>(stats.attribute[3])) / 100 + 1);
        engine::Vec3 q = self.position();
        q.x = std::clamp(q.x, -9.0f, 9.0f);
        self.setPosition(q);
    } else if (bar) {
        // Between battles the heroes still show their HP.
        bar->setActive(fight.isSelf && index >= 0 && index <= 2 && !outOfPlay() && !(m && m->inBattle));
    }
    if (bar) {
        engine::Vec2 at = w.worldToScreen(bloodBarAnchor()->position());
        bar->setPosition({at.x, at.y, 0});
    }

    // Frozen: the timers above still run, nothing else does.
    if (control.freezed && !outOfPlay()) {
        if (rig) rig->speed = 0;
        return;
    }
    if (rig) rig->speed = 1;
    renewTargetBase();
    PlayerObj* target = fight.targetBase.get();

    switch (fight._currentState) {
        case PlayerState::idle:
        case PlayerState::skill:
            if (fight.inBattle && target) faceTo(target->node().position().x);
            if (fight._currentState == PlayerState::idle) playAnimation("idle");
            break;
        case PlayerState::run:
            DoMove();
            playAnimation("run");
            break;
        default:
            return;
    }
    if ((fight._currentState != PlayerState::idle && fight._currentState != PlayerState::run) || !fight.inBattle) return;

    // A queued skill goes first and needs no target; a silenced unit keeps its queue for later.
    if (!skill.skillCastIndexArray.empty() && !control.silenced) {
        const int i = skill.skillCastIndexArray.front();
        // Queued before the skill list was rebuilt (fetters recounted between battles): it names
        // no skill any more and would fail every frame.
        if (i < 0 || static_cast<size_t>(i) >= skill.skills.size()) {
            skill.skillCastIndexArray.erase(skill.skillCastIndexArray.begin());
            return;
        }
        castSkill(i, nullptr, nullptr, -1, false);
        if (i >= 0 && static_cast<size_t>(i) < skill.skillCDNow.size() && static_cast<size_t>(i) < skill.skillCD.size())
            skill.skillCDNow[static_cast<size_t>(i)] = skill.skillCD[static_cast<size_t>(i)];
        if (!skill.skillCastIndexArray.empty()) skill.skillCastIndexArray.erase(skill.skillCastIndexArray.begin());
        triggerPassiveSkill(triggerCode::queuedCast, nullptr, 0);
        return;
    }
    if (!target) return;
    if (skill.attackCDNow <= 0 && stats.attackDistance > 0.8f * distanceTo(*target)) {
        castSkill(-1, nullptr, nullptr, -1, false);
        skill.attackCDNow = attackInterval();
        return;
    }
    renewMovePos();
}

void PlayerObj::renewTargetBase() {
    if (control.taunted) return;
    BattleContext* m = game();
    if (!m) return;
    if (PlayerObj* t = fight.targetBase.get()) {
        if (t->isDead()) {
            triggerPassiveSkill(triggerCode::targetDied, nullptr, 0);
            fight.targetBase.reset();
        } else if (!checkCanBeTargeted(*t)) {
            fight.targetBase.reset();
        }
    } else {
        fight.targetBase.reset();
    }
    PlayerObj* current = fight.targetBase.get();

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

    if (!fight.isSelf) {
        if (PlayerObj* choice = closest(m->soliderGroup)) {
            fight.targetBase = choice;
            faceTo(choice->node().position().x);
        }
        return;
    }
    if (checkBuff(statusType::lowestDefenceTarget)) {
        // The enemy of lowest defence, wherever it stands.
        int v = current ? current->stats.attribute[1] : 999999;
        PlayerObj* choice = nullptr;
        for (auto& handle : m->enemyGroup) {
            PlayerObj* c = handle.get();
            if (!c || !checkCanBeTargeted(*c)) continue;
            if (c->stats.attribute[1] < v) {
                choice = c;
                v = c->stats.attribute[1];
            }
        }
        if (choice) fight.targetBase = choice;
        return;
    }
    if (PlayerObj* choice = closest(m->enemyGroup)) fight.targetBase = choice;
}

void PlayerObj::SetMovePos(engine::Vec3 pos) {
    if (isDead()) return;
    body._goalPos = {pos.x, pos.y, 0};
    fight._currentState = PlayerState::run;
    playAnimation("run");
}

void PlayerObj::DoMove() {
    engine::Node& self = node();
    const engine::Vec3 pos = self.position();
    const float dx = body._goalPos.x - pos.x, dy = body._goalPos.y - pos.y;
    // Within about 0.316 of the goal the unit has arrived.
    if (dx * dx + dy * dy < 0.1f) {
        playAnimation("idle");
        fight._currentState = PlayerState::idle;
        return;
    }
    const engine::Vec3 diff = body._goalPos - pos;
    const float len = diff.length();
    const engine::Vec3 dir{diff.x / len, diff.y / len, diff.z / len};
    if (fight.inBattle) {
        body._charMS = 2 + mods.moveSpeedAdd;
        if (mods.kuangRatio[1] > 0) body._charMS *= mods.kuangRatio[1] * missingBlood() + 1;
    } else {
        body._charMS = 8;  // heroes hurry to their places between rooms
    }
    self.setPosition(pos + dir * body._charMS * world().time.deltaTime);
    if (engine::SpriteRig* rig = body._spriteRig.get()) {
        if (dir.x > 0)
            rig->node().setLocalScale({-body.scaleBase, body.scaleBase, 1});
        else if (dir.x < 0)
            rig->node().setLocalScale({body.scaleBase, body.scaleBase, 1});
    }
}

void PlayerObj::renewMovePos() {
    PlayerObj* t = fight.targetBase.get();
    if (!t) return;
    const float reach = 0.8f * stats.attackDistance;
    if (!(stats.attackDistance < 0.8f * distanceTo(*t))) return;
    const engine::Vec3 me = node().position();
    const float tx = t->node().position().x;
    SetMovePos({tx >= me.x ? tx - reach : tx + reach, me.y, 0});
}
