// Casting: the common attack, active and passive skills, when their effect rows run, and the
// projectile a skill may launch. Everything a cast leaves for later is a timed wait owned by the
// caster, so it dies with the caster; targets are held by handle.
#include "battle/skill_cast.h"

#include <string>

#include "battle/bullet_control.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "battle/battle_log.h"
#include "battle/battle_context.h"
#include "services/tools.h"

Tools& skillTools() {
    return Tools::current();
}

bool skillOfFetter(int skillId, int fetter) {
    const fetterMeta* f = skillTools().fetterConfig.find(fetter);
    return f && skillId / 10 == f->skillId;
}

bool facesRight(const PlayerObj& unit) {
    const engine::SpriteRig* rig = unit.body._spriteRig.get();
    return rig && rig->node().localScale().x < 0;
}

int randomFetterKey(engine::World& w) {
    const int count = static_cast<int>(skillTools().fetterConfig.size());
    return w.random().range(0, count - 1);
}

namespace {

// The animation speed-up of attack speed and frenzy; a common attack's delays shrink by it.
float attackSpeedFactor(const PlayerObj& u) {
    return (u.missingBlood() * u.mods.kuangRatio[0] + static_cast<float>(u.stats.attribute[3])) / 100 + 1;
}

// A projectile in flight: its cast, the contact it reacts to and whether it has hit.
struct bulletFlight {
    std::shared_ptr<castContext> cast;
    int hitKind = -1;
    bool hit = false;
    engine::Weak<engine::Node> shot;
};

void runEffectRow(effectPass& pass, size_t i) {
    PlayerObj* caster = pass.cast->caster.get();
    if (!caster) return;
    const skillMeta& meta = skillTools().skillConfig[pass.cast->skill[0]];
    if (i >= meta.effectData.size()) return;
    const std::vector<float>& row = meta.effectData[i];
    // An interrupted active cast (stun, death, freeze, or already back to idle) loses its rows;
    // a projectile's hit and a passive do not depend on the caster still casting.
    const bool casting = caster->fight._currentState == PlayerState::skill && !caster->control.freezed;
    if (!pass.fromHit && !pass.cast->passive && !casting) return;
    std::vector<engine::Weak<PlayerObj>> targets;
    chooseTargets(pass, static_cast<int>(rowAt(row, 1)), rowAt(row, 2), targets);
    if (i == 0) pass.effect0Target = targets.empty() ? engine::Weak<PlayerObj>() : targets.front();
    for (const auto& h : targets)
        if (PlayerObj* t = h.get(); t && !t->destroyPending()) applyEffect(pass, row, *t);
}

void applyEffectRows(const std::shared_ptr<castContext>& cast, PlayerObj* hitUnit, bool fromHit) {
    PlayerObj* caster = cast->caster.get();
    if (!caster) return;
    auto pass = std::make_shared<effectPass>();
    pass->cast = cast;
    pass->hitUnit = hitUnit;
    pass->fromHit = fromHit;
    const int id = cast->skill[0];
    const size_t rows = skillTools().skillConfig[id].effectData.size();
    for (size_t i = 0; i < rows; ++i) {
        if (!caster->node().activeInHierarchy()) break;
        float delay = rowAt(skillTools().skillConfig[id].effectData[i], 0);
        if (delay == 0) {
            runEffectRow(*pass, i);
            continue;
        }
        if (cast->commonAttack()) delay /= attackSpeedFactor(*caster);
        caster->world().after(caster, delay, [pass, i] { runEffectRow(*pass, i); });
    }
}

void bulletHit(bulletFlight& flight, engine::Node* unitNode, int hitKind, bool touch) {
    PlayerObj* caster = flight.cast->caster.get();
    if (!caster) return;
    if (!touch) {
        // A timer call or the end of a timed flight: as if cast again, so the gate applies.
        applyEffectRows(flight.cast, nullptr, false);
        return;
    }
    if (hitKind != flight.hitKind || flight.hit || !unitNode) return;
    PlayerObj* unit = unitNode->getComponent<PlayerObj>();
    if (!unit || unit->outOfPlay()) return;
    applyEffectRows(flight.cast, unit, true);
    const skillMeta& meta = skillTools().skillConfig[flight.cast->skill[0]];
    bool once = meta.bulletCollideOne, destroyOnHit = meta.bulletCollideDestory;
    // Piercing common attacks pass through and hit every unit they touch.
    if (flight.cast->commonAttack() && caster->checkBuff(statusType::piercingAttacks))
        once = destroyOnHit = false;
    if (once) flight.hit = true;
    if (destroyOnHit)
        if (engine::Node* shot = flight.shot.get()) caster->world().destroy(shot);
}

void fireBullet(const std::shared_ptr<castContext>& cast) {
    PlayerObj* caster = cast->caster.get();
    if (!caster || !caster->fight.inBattle) return;
    if (!cast->passive && !(caster->fight._currentState == PlayerState::skill && !caster->control.freezed)) return;
    BattleContext* m = caster->mg.get();
    if (!m) return;
    engine::Node* parent = m->bulletParent.get();
    if (!parent) throw DataFault("the run controller has no bulletParent");
    Tools& t = skillTools();
    const skillMeta& meta = t.skillConfig[cast->skill[0]];
    const bool hero = caster->fight.isSelf;
    int hitKind = -1;
    engine::Vec2 aim{};
    engine::Node* followed = nullptr;
    switch (meta.bulletTarget) {
        case 0:
        case 2:
        case 3:
            hitKind = hero ? 0 : 1;
            if (PlayerObj* target = caster->fight.targetBase.get()) aim = target->node().position().xy();
            break;
        case 1:
            hitKind = hero ? 3 : 2;
            aim = caster->node().position().xy();
            followed = &caster->node();
            break;
        default:
            break;  // meets nothing
    }
    cast->skillTargetPos = aim;
    const engine::Vec3 at = caster->node().position();
    engine::Node& shot = t.setAObject(*t.loadTemplate(meta.bulletGfx), *parent, at.x + rowAt(meta.bulletOffsetPos, 0),
                                      at.y + rowAt(meta.bulletOffsetPos, 1));
    bulletControl* control = shot.getComponent<bulletControl>();
    if (!control) control = &shot.addComponent<bulletControl>();
    auto flight = std::make_shared<bulletFlight>();
    flight->cast = cast;
    flight->hitKind = hitKind;
    flight->shot = &shot;
    control->initBullet(
        m, hero ? "selfBullet" : "enemyBullet", meta.bulletType, aim, meta.bulletMoveSpeed, meta.bulletLifeTime,
        meta.bulletTick,
        [flight](engine::Node* unit, int kind, bool touch) { bulletHit(*flight, unit, kind, touch); },
        &caster->node(), followed);
    if (!meta.bulletSfx.empty()) t.playAudio(meta.bulletSfx);
}

void endCast(PlayerObj& u, bool commonAttack, int skillId) {
    if (u.outOfPlay() || u.fight._currentState == PlayerState::stun || !u.fight.inBattle || u.control.freezed) return;
    u.fight._currentState = PlayerState::idle;
    if (skillOfFetter(skillId, 8)) u.triggerPassiveSkill(triggerCode::fetter8CastEnd, nullptr, 0);
    bool castEnds = u.fight.isSelf && !commonAttack;
    if (!u.fight.isSelf) {
        const int type = skillTools().enemyConfig[u.id].type;
        castEnds = type == 2 || type == 4;
    }
    if (castEnds) u.triggerPassiveSkill(triggerCode::activeCastEnd, nullptr, 0);
}

}  // namespace

void PlayerObj::castSkill(int skillIndex, const std::array<int, 2>* castSkillId, PlayerObj* targetExchange,
                          float extraFactor, bool onlyCastEffect) {
    if (isDead()) return;
    BattleLog::cast(*this, skillIndex, castSkillId);
    Tools& t = skillTools();
    auto cast = std::make_shared<castContext>();
    cast->caster = this;
    cast->targetExchange = targetExchange;
    cast->hasExchange = targetExchange != nullptr;
    cast->extraFactor = extraFactor;
    cast->onlyCastEffect = onlyCastEffect;
    if (castSkillId) {
        cast->skill = *castSkillId;
        cast->skillIndex = -2;
        const skillMeta& meta = t.skillConfig[cast->skill[0]];
        cast->passive = meta.triggerType != triggerCode::none;
        if (!cast->passive && !onlyCastEffect) {
            fight._currentState = PlayerState::skill;
            playAnimation(meta.action);
        }
    } else {
        if (skillIndex == -1)
            cast->skill = {skill.attackId, 0};
        else if (skillIndex >= 0 && static_cast<size_t>(skillIndex) < skill.skills.size())
            cast->skill = skill.skills[static_cast<size_t>(skillIndex)];
        else
            throw DataFault("castSkill: no skill at index " + std::to_string(skillIndex));
        cast->skillIndex = skillIndex;
        const skillMeta& meta = t.skillConfig[cast->skill[0]];
        cast->passive = meta.triggerType != triggerCode::none;
        fight._currentState = PlayerState::skill;
        playAnimation(meta.action);
        if (skillIndex == -1) triggerPassiveSkill(triggerCode::attackStart, nullptr, 0);
    }
    const int id = cast->skill[0];
    if (skillOfFetter(id, 7)) triggerPassiveSkill(triggerCode::fetter7Cast, nullptr, 0);
    if (skillOfFetter(id, 10)) triggerPassiveSkill(triggerCode::fetter10Cast, nullptr, 0);

    // The cast end. A passive or effect-only cast never changes the caster's state, so it has none.
    if (!cast->passive && !onlyCastEffect) {
        const bool common = cast->commonAttack();
        const float wait = common ? attackInterval() : 1.0f;
        engine::Weak<PlayerObj> self(this);
        world().after(this, wait, [self, common, id] {
            if (PlayerObj* u = self.get()) endCast(*u, common, id);
        });
    }

    cast->skillTargetPos = {};
    const skillMeta& meta = t.skillConfig[id];
    if (meta.bulletType != bulletType::none) {
        // Even without a delay the shot leaves on the next frame, as a wait of 0 does.
        float delay = meta.bulletDelayTime;
        if (cast->commonAttack()) delay /= attackSpeedFactor(*this);
        world().after(this, delay, [cast] { fireBullet(cast); });
    } else {
        applyEffectRows(cast, nullptr, false);
    }
}

void PlayerObj::triggerPassiveSkill(int triggerType, PlayerObj* targetExchange, float factor) {
    if (isDead()) return;
    const Tools& t = skillTools();
    // By index, re-reading the length: a cast may add or remove passives (the one after a passive
    // that removes itself is skipped in this walk).
    for (size_t i = 0; i < skill.passiveSkills.size(); ++i) {
        const std::array<int, 2> entry{skill.passiveSkills[i], 0};
        if (t.skillConfig[entry[0]].triggerType != triggerType) continue;
        castSkill(0, &entry, targetExchange, factor, false);
    }
}
