// Damage, healing and death: every HP change of a unit goes through changeBlood.
#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "battle/battle_log.h"
#include "battle/battle_context.h"
#include "services/tools.h"

namespace {

// A run modifier without inserting it: a missing key is 0.
float curEffectOf(const BattleContext& m, int key) {
    // Reads through curEffectValue, unlike the direct curEffect[22.0f] -= 1 in damageKind, so
    // asking for an absent modifier leaves the map as it was.
    return m.curEffectValue(key);
}

// Talent and difficulty modifiers by battle category: common, elite, boss or final.
int byCategory(int category, int common, int elite, int boss) {
    // Boss and final battles share one value. A result of 0 for a category not listed means "no
    // modifier", and countDamage tests for it before looking anything up.
    switch (category) {
        case battleCategory::common:
            return common;
        case battleCategory::elite:
            return elite;
        case battleCategory::boss:
        case battleCategory::finalBattle:
            return boss;
        default:
            return 0;
    }
}

// A hit lands on the shield first; what the shield cannot hold comes off the unit's HP.
// Returns whether there was a shield.
bool takeBehindShield(PlayerObj& unit, buff* shield, int dealt) {
    // Without a shield the full hit comes off HP. bloodNow may go below zero here; changeBlood
    // clamps it and handles the death afterwards.
    if (!shield) {
        unit.bloodNow -= dealt;
        return false;
    }
    // The shield's remaining strength is kept in memory. With 30 left and a hit of 50, the unit
    // loses 20 HP and the shield goes down to 0; with 80 left, the shield goes down to 30 and HP
    // is untouched.
    const float S = shield->memory;
    if (S >= static_cast<float>(dealt)) {
        shield->changeMemory(-static_cast<float>(dealt));
    } else {
        unit.bloodNow -= dealt - static_cast<int>(S);
        shield->changeMemory(-S);
    }
    // True even when the shield was used up by this hit, so the caller can fire the shieldAbsorbed
    // passive for partial blocks too.
    return true;
}

Tools& tools() {
    return Tools::current();
}

void loseBattle(BattleContext& m) {
    // Losing the final battle still counts as a win unless difficulty modifier 20 is on.
    if (m.battleRoomTypeNow != battleCategory::finalBattle)
        m.host().endStage(false);
    else
        m.host().endStage(m.host().getHardData(20) == 0);
}

// Pauses the game and asks whether to revive the heroes for a rewarded video. goDie calls this
// once the last hero is dead and no revive has been used. With no canvas to hold the dialog the
// battle is simply lost, and the game is not paused.
void offerReborn(BattleContext& m) {
    engine::Node* parent = m.canvas.get();
    if (!parent) {
        loseBattle(m);
        return;
    }
    Tools& t = tools();
    // Each way out of the dialog has to set timeScale back to 1, or the game stays frozen.
    m.world().time.timeScale = 0;
    // The answers arrive later, when the battle may be gone, so the callbacks hold a weak handle
    // and look the context up again each time.
    engine::Weak<BattleContext> game(&m);
    // Marks the offer as used, both in memory, where goDie tests it at the next wipe, and in the
    // save. Declining counts as using it; a video that could not be shown does not.
    auto saveReborned = [game] {
        if (BattleContext* g = game.get()) g->haveReborned = true;
        if (Tools::tools && Tools::tools->store) Tools::tools->store->save("haveReborned", true);
    };
    askCallback yes = [game, saveReborned](engine::Node& dialog) {
        BattleContext* g = game.get();
        if (!g) return;
        engine::Weak<engine::Node> asked(&dialog);
        const bool shown = g->host().showRewardedVideo([game, asked, saveReborned] {
            BattleContext* g = game.get();
            if (!g) return;
            // goDie cleared this flag before the offer. It is set again before the revives because
            // reborn and the heal in changeBlood both read it.
            g->inBattle = true;
            // Only the first three entries, the heroes, are revived, and only as many as the group
            // holds. reborn itself ignores a unit that is still in play.
            for (size_t i = 0; i < 3 && i < g->soliderGroup.size(); ++i)
                if (PlayerObj* s = g->soliderGroup[i].get()) s->reborn(s->bloodMax, true);
            if (engine::Node* d = asked.get()) g->world().destroy(d);
            saveReborned();
            g->world().time.timeScale = 1;
        });
        if (shown) return;
        // No video to watch (the player was told): the offer cannot be granted, so the battle ends
        // as it does where no revive is offered, and the game runs on rather than wait paused.
        g->world().destroy(&dialog);
        g->world().time.timeScale = 1;
        loseBattle(*g);
    };
    askCallback no = [game, saveReborned](engine::Node& dialog) {
        BattleContext* g = game.get();
        if (!g) return;
        saveReborned();
        g->world().destroy(&dialog);
        loseBattle(*g);
        g->inBattle = true;
        g->world().time.timeScale = 1;
    };
    t.setAAsk(*parent, t.getLocalString("adsToReborn"), {t.getLocalString("yes"), t.getLocalString("no")},
              {yes, no});
}

}  // namespace

// ---------------------------------------------------------------- damage computation

PlayerObj::damageReturn PlayerObj::countDamage(int damageType, float ratio, PlayerObj* caster,
                                               PlayerObj* receiver, int /*skillId*/) {
    // Works out the number for one hit but changes no HP; the result is meant for changeBlood. The
    // base comes from attack or skill power, then the run modifier, the receiver's ratio, talents,
    // difficulty and the caster's outgoing factor are applied in turn. Each step cuts the value to
    // a whole number, so changing their order can change the result. Without a caster or a
    // receiver the default result is returned with only its type set.
    damageReturn r;
    r.damageType = damageType;
    if (!caster || !receiver) return r;
    BattleContext* m = caster->game();
    engine::Random& random = world().random();
    int n = 0;
    float t = 0;
    if (damageType == damageType::skill) {
        // Skill damage: 1 % less per point of defence, at most 85 % less; no crit, no dodge.
        const auto power = static_cast<float>(caster->stats.attribute[2]);
        // With power 200, defence 50 and ratio 1.5: half is taken off, leaving 100, and the result
        // is 150. Defence above 85 brings no further reduction.
        const float base =
            caster->mods.skillTrueDamage
                ? power
                : (1 - std::min(0.01f * static_cast<float>(receiver->stats.attribute[1]), 0.85f)) * power;
        n = static_cast<int>(base * ratio);
        // Modifier 18 raises skill damage and modifier 17, below, the other kinds, for the
        // player's side only.
        if (caster->fight.isSelf && m) n = static_cast<int>((curEffectOf(*m, 18) + 1) * static_cast<float>(n));
        t = receiver->mods.typeGetDamageRatio[1];
    } else {
        // Every type except skill comes through here. True damage skips defence, the critical roll
        // and the dodge roll, and never falls below 2 at this step.
        if (caster->mods.attackTrueDamage) {
            n = std::max(2, static_cast<int>(static_cast<float>(caster->stats.attribute[0]) * ratio));
        } else {
            // With A = 100, a defence of 90 gives the scratch value 15, since 85 <= 90. A defence
            // of 80 gives (100 - 80) * ratio, so 20 at ratio 1. The scratch value is at least 1,
            // even for a tiny A.
            const auto A = static_cast<float>(caster->stats.attribute[0]);
            const auto D = static_cast<float>(receiver->stats.attribute[1]);
            // Against heavy armour an attack still scratches: 15 % of it, the ratio aside.
            if (0.85f * A <= D) {
                const float scratch = 0.15f * A;
                n = scratch > 1 ? static_cast<int>(scratch) : 1;
            } else {
                n = static_cast<int>((A - D) * ratio);
            }
            // Attribute 5 is the critical chance in percent and attribute 7 the critical damage in
            // percent: 150 turns 40 into 60. The dodge is rolled after this whether or not the hit
            // was critical, so both flags can be set on one result, and the criticalAttack passive
            // has run by then.
            const int critRoll = random.range(0, 100);
            if (critRoll < caster->stats.attribute[5]) {
                n = static_cast<int>(static_cast<float>(caster->stats.attribute[7]) / 100 * static_cast<float>(n));
                r.crit = true;
                caster->triggerPassiveSkill(triggerCode::criticalAttack, receiver, static_cast<float>(n));
            }
            const int dodgeRoll = random.range(0, 100);
            if (dodgeRoll < receiver->stats.attribute[6]) {
                n = 0;
                r.miss = true;
            }
        }
        if (caster->fight.isSelf && m) n = static_cast<int>((curEffectOf(*m, 17) + 1) * static_cast<float>(n));
        t = receiver->mods.typeGetDamageRatio[0];
    }
    // The receiver's ratio is an offset from 1: -0.5 halves the hit, and -1 or less would make it
    // zero or negative, which the max turns into 0.
    int a = std::max(0, static_cast<int>((t + 1) * static_cast<float>(n)));
    if (m) {
        // The talent helps the player's side both ways. With v = 0.25, a hit of 40 becomes 50 when
        // one of its units deals it and 30 when an enemy does.
        if (int talent = byCategory(m->battleRoomTypeNow, talentType::commonBattleDamage,
                                    talentType::eliteBattleDamage, talentType::bossBattleDamage)) {
            const float v = m->host().getAllTalentSkillData(talent);
            if (v > 0) a = static_cast<int>((caster->fight.isSelf ? 1 + v : 1 - v) * static_cast<float>(a));
        }
        // Difficulty strengthens only the enemies' hits: modifier 8 in common battles, 9 in elite
        // ones, 10 in boss and final ones.
        if (!caster->fight.isSelf)
            if (int hard = byCategory(m->battleRoomTypeNow, 8, 9, 10))
                a = static_cast<int>((1 + m->host().getHardData(hard)) * static_cast<float>(a));
    }
    // The outgoing factor counts in whole steps: 0.5 adds nothing, 1 doubles.
    r.damageNum = a * static_cast<int>(1 + caster->mods.damageRatio[0]);
    return r;
}

// ---------------------------------------------------------------- HP change

void PlayerObj::changeBlood(hpChange type, int num, PlayerObj* damageOri, int damageType, hpFlags flags) {
    // Applies one HP change of the given type, then runs the death check that all types but set
    // share. A dead unit takes nothing, not even a heal, so reborn has to change the state before
    // it calls this. Passives and side damage can call back into this method for the same or
    // another unit.
    if (isDead()) return;
    BattleLog::Hp logged(*this, static_cast<int>(type), num, damageOri, damageType, flags.crit, flags.miss);
    BattleContext* m = game();
    switch (type) {
        case hpChange::damage:
            damageKind(num, damageOri, damageType, flags.damageEvent, flags.crit, flags.miss);
            break;
        case hpChange::heal: {
            // The bonus is a share on top: 0.5 turns a heal of 20 into 30. No side is checked, and
            // heals from life steal and reborn pass through here as well.
            if (m) {
                const float t8 = m->host().getAllTalentSkillData(talentType::healingBonus);
                if (t8 > 0) num = static_cast<int>((t8 + 1) * static_cast<float>(num));
            }
            bloodNow = std::min(bloodMax, bloodNow + num);
            triggerPassiveSkill(triggerCode::healed, nullptr, 0);
            showMoveText(2, std::to_string(num));
            // The sound is for heals outside a battle; during one only the floating number shows.
            if (m && !m->inBattle && num > 0) tools().playAudio("heal");
            break;
        }
        case hpChange::set:
            // How a saved dead hero comes back: dead, with no death routine behind it.
            bloodNow = num;
            // The state is set by hand because the death check after the switch leaves out set.
            if (num <= 0) {
                fight.inBattle = false;
                fight._currentState = PlayerState::death;
                playAnimation("death");
                fadeSprites(0, 0);
            }
            break;
        case hpChange::loss:
            // A loss goes straight to HP, past shield, invincibility and reductions, yet it can
            // still kill through the check below. Amounts under 1 do nothing.
            if (num >= 1) {
                bloodNow -= num;
                showMoveText(0, std::to_string(num));
                if (!fight.inBattle) tools().playAudio("damage");
            }
            break;
        default:
            break;
    }
    logged.done();
    if (type != hpChange::set && bloodNow <= 0) {
        // Clamped before the passive runs, so that a rescue starts from 0: after an overkill of
        // 50, a heal of 20 leaves the unit at 20 and not at -30. Any HP above 0 then cancels
        // goDie.
        bloodNow = 0;
        triggerPassiveSkill(triggerCode::hpDepleted, nullptr, 0);  // a passive may still save the unit here
        if (bloodNow == 0) goDie(damageOri, true, true);
    }
    renewBloodBar();
}

// Takes a hit through its stages in order: invincibility, knockback and shocks, reflection,
// sharing, miss, then the reductions of the unit's side, the shield, the reactions and the number
// on screen. An early return leaves out every later stage. It only lowers bloodNow; the calling
// changeBlood decides about death.
void PlayerObj::damageKind(int num, PlayerObj* damageOri, int damageType, bool damageEvent, bool crit,
                           bool miss) {
    if (control.invincible) return;
    BattleContext* m = game();
    engine::World& w = world();
    // These side effects come before the reflection and miss tests, so a hit stopped there has
    // already pushed and shocked the unit.
    if (damageEvent) {
        if (damageOri && damageOri->mods.beatbackRatio > 0 && !checkBuff(statusType::knockBackImmune) &&
            !checkBuff(statusType::controlImmune)) {
            // beatbackRatio is a chance in percent, compared with one roll.
            const int r = w.random().range(0, 100);
            if (damageOri->mods.beatbackRatio > static_cast<float>(r)) {
                const engine::Vec3 at = node().position();
                // The push is one unit away from the source: with the source at x = 5 and this
                // unit at x = 3, it slides to x = 2. Equal positions push to the left.
                const float away = damageOri->node().position().x >= at.x ? -1.0f : 1.0f;
                w.tweens().move(node(), {at.x + away, at.y, at.z}, 0.2f);
            }
        }
        // Electrification: every hit also shocks, once per status, in component order.
        for (size_t i = 0; i < node().components().size(); ++i) {
            // The index is used, with the size read again on each pass, because the nested
            // changeBlood can run passives that change the component list.
            auto* b = dynamic_cast<buff*>(node().components()[i].get());
            if (!b || b->destroyPending() || b->type != statusType::electrification) continue;
            const int shock = b->factor.empty() ? 0 : static_cast<int>(b->factor[0]);
            // No source and empty flags: the shock cannot push, set off further shocks or feed
            // life steal, which keeps the recursion one level deep. An empty factor list asks for
            // 0.
            changeBlood(hpChange::damage, shock, nullptr, damageType::skill, {});
            if (engine::Node* parent = m ? m->bulletParent.get() : nullptr) {
                const engine::Vec3 at = node().position();
                engine::Node& gfx =
                    tools().setAObject(*tools().loadTemplate("electric/Electric_07"), *parent, at.x, at.y);
                engine::Node* g = &gfx;
                w.after(g, 0.3f, [&w, g] { w.destroy(g); });
            }
        }
    }
    // memory counts the reflections left. One is spent per hit, whatever its size, and the unit
    // loses no HP; what happens to the source is up to the reflected passive, which receives it
    // together with the amount.
    if (buff* reflect = checkBuff(statusType::reflection)) {
        reflect->changeMemory(-1);
        showMoveText(5, tools().getLocalString("reflect"));
        triggerPassiveSkill(triggerCode::reflected, damageOri, static_cast<float>(num));
        return;
    }
    if (stats.average && damageEvent && m) {
        // Shared out evenly among the living units of the side, this one included; no further sharing.
        std::vector<PlayerObj*> sharing;
        // The units are gathered before any damage is dealt, since a share can kill a unit or fire
        // passives while the groups are being walked.
        auto collect = [&](auto& list) {
            for (auto& h : list)
                if (PlayerObj* u = h.get(); u && !u->outOfPlay()) sharing.push_back(u);
        };
        if (fight.isSelf)
            collect(m->soliderGroup);
        else
            collect(m->enemyGroup);
        // Guards the division below against a count of zero.
        if (sharing.empty()) return;
        // Whole-number division drops the remainder: 100 among three units is 33 each. Each unit
        // then applies its own reductions and shield to its share.
        const int s = num / static_cast<int>(sharing.size());
        for (PlayerObj* u : sharing) u->changeBlood(hpChange::damage, s, damageOri, damageType::other, {});
        return;
    }
    if (miss) {
        showMoveText(5, tools().getLocalString("miss"));
        return;
    }

    buff* shield = checkBuff(statusType::shield);
    // Stays 0 when the hit is blocked or parried. The reactions further down still run in that
    // case, with a dealt amount of 0.
    int dealt = 0;
    if (fight.isSelf) {
        // By their use below, 19 is a share taken off the damage, 21 a parry chance in percent and
        // 22 the number of blocks left. Without a battle context all three count as 0.
        const float e19 = m ? curEffectOf(*m, 19) : 0;
        const float e21 = m ? curEffectOf(*m, 21) : 0;
        const float e22 = m ? curEffectOf(*m, 22) : 0;
        if (bloodNow <= static_cast<int>((1 - e19) * static_cast<float>(num)) &&
            damageType == damageType::skill && e22 > 0) {
            // The last-chance block: a spell that would kill is stopped, a limited number of times.
            showMoveText(5, tools().getLocalString("magicInvincible"));
            // Spends one block. m cannot be null here, because e22 is above 0 only when it was
            // read from m.
            m->curEffect[22.0f] -= 1;
        } else {
            // The roll is drawn for every hit that reaches this point, though only plain attacks
            // can be parried.
            const int r = world().random().range(0, 100);
            if (damageType == damageType::attack && e21 > static_cast<float>(r)) {
                showMoveText(5, tools().getLocalString("parry"));
                BattleLog::parried(*this);
            } else {
                const float overtime = m ? m->battleCountDamageAdd : 0;
                // The shares are added up, not multiplied. With e19 = 0.25, damageRatio[1] = 0.5
                // and no skill surcharge, taken is 1.25, so a hit of 40 deals 50, and an overtime
                // of 0.5 makes it 75. skillGetDamageRatio counts once for each skill the unit has.
                const float taken =
                    1 - e19 + mods.damageRatio[1] + mods.skillGetDamageRatio * static_cast<float>(skill.skills.size());
                dealt = std::max(1, static_cast<int>((1 + overtime) * (taken * static_cast<float>(num))));
                if (takeBehindShield(*this, shield, dealt))
                    triggerPassiveSkill(triggerCode::shieldAbsorbed, nullptr, 0);
            }
        }
    } else {
        // Enemies have no block or parry, and their own ratio and the overtime factor multiply
        // each other.
        const float overtime = m ? m->battleCountDamageAdd : 0;
        dealt = static_cast<int>((mods.damageRatio[1] + 1) * static_cast<float>(num) * (overtime + 1));
        // Bosses can be made to lose at most a share of their max HP to one hit.
        if (mods.damageMaxRatio > 0 && mods.damageMaxRatio * static_cast<float>(bloodMax) < static_cast<float>(dealt))
            dealt = static_cast<int>(mods.damageMaxRatio * static_cast<float>(bloodMax));
        // The minimum follows the cap, so a cap that rounds down to 0 still costs 1: 0.25 of 3 max
        // HP is 0.75, cut to 0, then raised to 1. The shield comes after both and takes the capped
        // amount.
        dealt = std::max(1, dealt);
        takeBehindShield(*this, shield, dealt);
    }

    // Reactions to a direct hit. They use dealt as it was before the shield took its part, so
    // damage that was absorbed still feeds thorns and life steal.
    if (damageEvent) {
        if (damageOri) {
            damageOri->triggerPassiveSkill(triggerCode::damageDealt, this, static_cast<float>(dealt));
            // Thorns: with backDamage 0.5, a hit of 30 returns 15. The returned damage carries
            // empty flags, so it cannot set off the attacker's own thorns in turn.
            if (mods.backDamage > 0)
                damageOri->changeBlood(hpChange::damage,
                                       static_cast<int>(mods.backDamage * static_cast<float>(dealt)), this,
                                       damageType::other, {});
            if (damageOri->mods.allSuckRatio > 0)
                damageOri->changeBlood(hpChange::heal,
                                       static_cast<int>(damageOri->mods.allSuckRatio * static_cast<float>(dealt)),
                                       nullptr, damageType::other, {});
        }
        if (fight.isSelf && m) m->changeBattleData(index, 3, dealt);
        triggerPassiveSkill(triggerCode::wasHit, damageOri, 0);
    }
    // Common attacks and side damage show their number only when critical; skills always do.
    if (dealt != 0) {
        if (damageType == damageType::attack || damageType == damageType::other) {
            if (crit) showMoveText(3, std::to_string(dealt));
        } else {
            showMoveText(1, std::to_string(dealt));
        }
    }
}

// ---------------------------------------------------------------- floating text

void PlayerObj::showMoveText(int type, const std::string& text) {
    // Shows a short text rising over the unit for half a second. Nothing appears when the unit has
    // no visible rig or the battle has no parent for the texts.
    engine::SpriteRig* rig = body._spriteRig.get();
    if (!rig || !rig->node().activeInHierarchy()) return;
    BattleContext* m = game();
    engine::Node* parent = m ? m->moveTextParent.get() : nullptr;
    if (!parent) return;
    engine::World& w = world();
    // The scatter is drawn from cosmetic() and not from random(), so that showing a text does not
    // use up a roll of the battle.
    const float dx = w.cosmetic().rangeFloat(-0.3f, 0.3f);
    const float dy = w.cosmetic().rangeFloat(-0.3f, 0.3f);
    const engine::Vec3 at = node().position() + engine::Vec3{dx, 1 + dy, 0};
    engine::Vec2 screen = w.worldToScreen(at);
    // Numbers that would print over one still rising stack above it instead. They all rise at the
    // same speed, so the stack holds. (Placement only: the draws above are unchanged.) A row fits
    // the 48 px font with a gap; one pass per number there is enough, the cap only guards the loop.
    constexpr float rowHeight = 44;
    // Repeated until a pass moves nothing, because stepping over one text can land on another that
    // was already checked in the same pass.
    for (size_t pass = 0, moved = 1; moved && pass <= parent->childCount(); ++pass) {
        moved = 0;
        for (const auto& other : parent->children()) {
            if (other->destroyPending() || other->name != "moveText") continue;
            const engine::Vec3 p = other->position();
            // A row's height minus a pixel, so that one just placed above never counts again.
            if (std::fabs(p.x - screen.x) < 72 && std::fabs(p.y - screen.y) < rowHeight - 1) {
                // A text wanted at y = 110 close to one at y = 100 goes to 144. The distance is
                // then 44, which no longer counts as overlapping.
                screen.y = p.y + rowHeight;
                moved = 1;
            }
        }
    }
    engine::Node& moving = w.templates().instantiate(*tools().loadTemplate("moveText"), *parent);
    moving.setPosition({screen.x, screen.y, 0});
    if (engine::Node* t = moving.find("text"))
        if (auto* label = t->getComponent<engine::Label>()) {
            label->text = text;
            // The callers here use 1 for skill damage, 2 for heals and 3 for critical hits. Plain
            // losses (0) and words such as a miss or a parry (5) take the white default.
            switch (type) {
                case 1:
                    label->color = {0, 1, 1, 1};
                    break;
                case 2:
                    label->color = {0, 1, 0, 1};
                    break;
                case 3:
                    label->color = {1, 1, 0, 1};
                    break;
                default:
                    label->color = {1, 1, 1, 1};
                    break;
            }
        }
    if (type == 3) {
        moving.setLocalScale({1.2f, 1.2f, 1.2f});
        if (engine::Node* icon = moving.find("icon")) icon->setActive(true);
    }
    w.tweens().move(moving, {screen.x, screen.y + 50, 0}, 0.5f);
    engine::Node* n = &moving;
    w.after(n, 0.5f, [&w, n] { w.destroy(n); });
}

// ---------------------------------------------------------------- death

void PlayerObj::goDie(PlayerObj* killer, bool adv, bool trigPassive) {
    // Runs a death once: the first test drops a second call for a unit already dead. It fires the
    // passives, clears the statuses, then checks whether the unit's side is wiped out. With
    // trigPassive false no passives are fired, but the end of the battle is still detected.
    if (isDead()) return;
    BattleLog::died(*this, killer);
    BattleContext* m = game();
    engine::World& w = world();
    if (engine::Node* y = body.yongwarning.get()) w.destroy(y);
    if (fight.inBattle && trigPassive) triggerPassiveSkill(triggerCode::died, nullptr, 0);
    // Set after the died passive but before the checks of both groups below, which must find this
    // unit dead to see that a side is finished.
    fight._currentState = PlayerState::death;
    playAnimation("death");
    if (fight.inBattle) {
        // Noted while the statuses are being removed, since the party passive for a frozen death
        // is fired only after the loop.
        bool frozen = false;
        for (auto& c : node().components())
            if (auto* b = dynamic_cast<buff*>(c.get()); b && !b->destroyPending()) {
                frozen = frozen || b->type == statusType::freeze;
                w.destroy(b);
            }
        if (frozen && trigPassive && m)
            if (PlayerObj* party = m->noname.get())
                party->triggerPassiveSkill(triggerCode::frozenUnitDied, nullptr, 0);
    }
    if (m && fight.isSelf) {
        m->host().doBless(blessType::coinsOnHeroDeath);
        if (m->host().getHardData(29) > 0) m->host().getARandomEvilEnergy(true);
        // Only the death of one of the three heroes can be the last hero's: a summoned ally that
        // outlives them (its time runs out under the end screen) must not lose the battle again.
        bool allDead = index >= 0 && index <= 2;
        // Empty slots are skipped and so do not count as living heroes.
        for (size_t i = 0; i < 3 && i < m->soliderGroup.size(); ++i)
            if (PlayerObj* s = m->soliderGroup[i].get(); s && !s->isDead()) allDead = false;
        if (allDead) {
            m->inBattle = false;
            const engine::Settings* settings = Tools::tools ? Tools::tools->settings : nullptr;
            const bool noAds = settings && settings->packageType() == 3;
            // The revive is offered at most once, and not where the caller passes adv as false or
            // for package type 3.
            if (m->haveReborned || !adv || noAds)
                loseBattle(*m);
            else
                offerReborn(*m);
        }
        // The hero's fetter visuals go with the hero module's fetter effects.
    } else if (m) {
        // Every unit in the hero group hears of the death, summoned allies included, and then the
        // party unit.
        if (fight.inBattle && trigPassive) {
            for (size_t i = 0; i < m->soliderGroup.size(); ++i)
                if (PlayerObj* s = m->soliderGroup[i].get())
                    s->triggerPassiveSkill(triggerCode::enemyDied, nullptr, 0);
            if (PlayerObj* party = m->noname.get())
                party->triggerPassiveSkill(triggerCode::enemyDied, nullptr, 0);
        }
        // A unit waiting to come back (dying) keeps the battle going.
        bool allDead = true;
        for (auto& h : m->enemyGroup)
            if (PlayerObj* e = h.get(); e && !e->isDead()) allDead = false;
        if (allDead) m->host().endStage(true);
        if (trigPassive && killer && killer->fight.isSelf && killer->index <= 2 && fight.inBattle) {
            killer->triggerPassiveSkill(triggerCode::killedEnemy, nullptr, 0);
            // The passive above also fires for a killer with a negative index, but kills are
            // counted only for the heroes 0 to 2.
            if (killer->index >= 0) {
                const int quality = tools().enemyConfig[id].warningQuality;
                // Quality 2 is counted in slot 1, quality 3 in slot 2 and any other value in slot
                // 0.
                const size_t g = quality == 2 ? 1 : quality == 3 ? 2 : 0;
                m->battleKillCount[killer->id][g] += 1;
            }
        }
    }
    fadeSprites(0, 1);
    // Cleared last, because the passive and kill checks above still need to know that the unit was
    // fighting.
    fight.inBattle = false;
}

// ---------------------------------------------------------------- rebirth

void PlayerObj::reborn(int blood, bool wudi, bool atOnce) {
    // A dying unit comes back this way only at the end of its waiting-rebirth status.
    if (!outOfPlay()) return;
    // Remembered so that the delayed rebirth can tell whether anything changed the unit in the
    // meantime.
    const PlayerState was = fight._currentState;
    fadeSprites(1, 1);
    BattleContext* m = game();
    if (fight.isSelf && m) {
        // A hero returns at the base x of its slot, wherever it fell, and keeps its height.
        const engine::Vec3 at = node().position();
        node().setPosition({m->host().soliderBaseX(index), at.y, 0});
    }
    if (atOnce) {
        // The state has to leave death before the heal, as changeBlood returns at once for a dead
        // unit.
        fight._currentState = PlayerState::idle;
        fight.inBattle = false;
        changeBlood(hpChange::heal, blood, nullptr, damageType::other, {});
        if (m && fight.isSelf && index >= 0 && index <= 2) onReborn();
        if (wudi && m) getABuff(m->noname.get(), statusType::invincible, {}, 3);
        world().after(this, 1.0f, [this] {
            if (fight._currentState == PlayerState::idle) playAnimation("idle");
        });
        return;
    }
    world().after(this, 1.0f, [this, was, blood, wudi] {
        // Another revive may have acted during the one-second wait; in that case this one is
        // dropped, so the unit is not healed twice.
        if (fight._currentState != was) return;
        BattleContext* g = game();
        fight._currentState = PlayerState::idle;
        // Read now and not when the rebirth was asked for: the unit joins the fight only if the
        // battle is running at this moment.
        fight.inBattle = g && g->inBattle;
        playAnimation("idle");
        changeBlood(hpChange::heal, blood, nullptr, damageType::other, {});
        if (g && fight.isSelf && index >= 0 && index <= 2)
            onReborn();
        if (wudi && g) getABuff(g->noname.get(), statusType::invincible, {}, 3);
    });
}
