#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/codes.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Node;
class SpriteRig;
}  // namespace engine
class BattleContext;
class buff;
class PlayerObj;

// Unit states, in the order of their stored values.
enum class PlayerState : int { idle = 0, run = 1, attack = 2, death = 3, skill = 4, stun = 5, dying = 6 };

// The parts of a unit's state: PlayerObj holds one of each; the fields keep the names the rest of
// the game uses.
// What the unit can be made to do, and whether others may pick it.
struct controlFlags {
    bool taunted = false;
    bool freezed = false;
    bool invincible = false;
    bool cantControled = false;
    bool silenced = false;
    bool canBeTargeted = true;
};

// Modifiers of the damage it deals and takes, and of its walking speed, set by statuses,
// blessings and curses.
struct damageModifiers {
    std::array<float, 2> damageRatio{};  // [0] outgoing, [1] incoming
    float damageMaxRatio = 0;
    std::array<float, 2> typeGetDamageRatio{};  // incoming: [0] common attack, [1] skill
    float skillGetDamageRatio = 0;
    float beatbackRatio = 0;
    float bulletSkyRatio = 0;
    float backDamage = 0;
    bool attackTrueDamage = false;
    bool skillTrueDamage = false;
    bool attackBulletPass = false;
    float allSuckRatio = 0;
    std::array<float, 2> kuangRatio{};  // frenzy at zero HP: [0] attack-speed points, [1] move-speed factor
    float moveSpeedAdd = 0;
};

// Its skills, their cooldowns and the cast queue.
struct skillState {
    std::vector<std::array<int, 2>> skills;  // {skill id, level}
    std::vector<int> passiveSkills;
    std::vector<int> skillCastIndexArray;  // indices into skills whose cooldown ran out, oldest first
    int attackId = 0;
    std::vector<float> skillCD;
    std::vector<float> skillCDNow;  // negative: ready and queued
    float attackCDNow = 0;
};

// Its numbers.
struct unitStats {
    // 0 attack, 1 defence, 2 skill power, 3 attack speed %, 4 cooldown speed %, 5 crit %,
    // 6 dodge %, 7 crit damage %.
    std::array<int, 8> attribute{0, 0, 0, 0, 0, 5, 5, 200};
    std::array<int, 8> attributeAddEternal{};
    float attackDistance = 0;
    int weaponType = 0;
    int machineLevel = 0;
    bool average = false;  // shares the damage it takes with its side
};

// Its place in the fight: side, state, target, who summoned it.
struct fightState {
    bool inBattle = false;
    bool isSelf = false;
    PlayerState _currentState = PlayerState::idle;
    engine::Weak<PlayerObj> targetBase;
    engine::Weak<PlayerObj> summoner;
};

// What shows of it in the world: its rig, walking, HP bar and the loner's warning mark.
struct unitBody {
    engine::Weak<engine::SpriteRig> _spriteRig;
    float _charMS = 2;
    float scaleBase = 1;
    engine::Vec3 _goalPos{};
    engine::Weak<engine::Node> bloodBarNode;
    engine::Weak<engine::Node> yongwarning;
};

// A fighter of a battle: heroes, enemies, summons and the hidden party unit. Heroes derive from it;
// everything else is this class.
class PlayerObj : public engine::Component {
  public:
    const char* typeName() const override { return "PlayerObj"; }

    // What a damage computation hands to changeBlood.
    struct damageReturn {
        int damageType = 0;
        int damageNum = 0;
        bool crit = false;
        bool miss = false;
    };

    int id = 0;
    engine::Weak<BattleContext> mg;
    int index = 0;
    int bloodNow = 0;
    int bloodMax = 0;
    controlFlags control;
    damageModifiers mods;
    skillState skill;
    unitStats stats;
    fightState fight;
    unitBody body;

    void update() override;

    // --- preparing for a battle
    void resetPlayerObj(BattleContext* _mg, bool _isSelf, int _id, int _index,
                        const std::vector<std::vector<int>>* attrChange, int _bloodMax,
                        std::optional<std::array<float, 2>> _bloodChange, PlayerObj* _summoner);
    void startBattlePlayer(bool triggerPassive);
    // The first status of that type on the unit, in component order.
    buff* checkBuff(int type) const;

    // --- behaviour
    void renewTargetBase();
    void SetMovePos(engine::Vec3 pos);

    // --- damage, healing and death
    damageReturn countDamage(int damageType, float ratio, PlayerObj* caster, PlayerObj* receiver,
                             int skillId);
    void changeBlood(hpChange type, int num, PlayerObj* damageOri, int damageType, hpFlags flags);
    void showMoveText(int type, const std::string& text);
    void goDie(PlayerObj* killer, bool adv, bool trigPassive);
    // Back to life with that HP after a second. atOnce (between battles): HP and state at once, so
    // a room entered within that second (and its snapshot) sees the hero alive; only the
    // animation waits.
    void reborn(int blood, bool wudi, bool atOnce = false);

    // --- skills and statuses (skill and status modules); virtual so a test can stand in a caster
    virtual void castSkill(int skillIndex, const std::array<int, 2>* castSkillId, PlayerObj* targetExchange,
                           float extraFactor, bool onlyCastEffect);
    virtual void triggerPassiveSkill(int triggerType, PlayerObj* targetExchange, float factor);
    buff* getABuff(PlayerObj* caster, int type, std::vector<float> factor, float time);

    // --- what a hero adds to a plain unit (the hero class overrides these)
    // The skill icons of the unit's panel follow its skill list.
    virtual void reShowSkill() {}
    // Back from death: a hero recounts its fetters.
    virtual void onReborn() {}
    // True when the unit wears an item above that quality.
    virtual bool wearsEquipAboveQuality(int /*quality*/) const { return false; }

    // --- helpers shared by the battle rules
    bool isDead() const { return fight._currentState == PlayerState::death; }
    // Dead or waiting out of play: neither acts nor can be chosen.
    bool outOfPlay() const {
        return fight._currentState == PlayerState::death || fight._currentState == PlayerState::dying;
    }
    bool checkCanBeTargeted(const PlayerObj& e) const { return !e.outOfPlay() && e.control.canBeTargeted; }
    // Missing-HP fraction; frenzy grows with it.
    float missingBlood() const;
    // Seconds between common attacks, with frenzy.
    float attackInterval() const;
    float distanceTo(const PlayerObj& other) const;
    void faceTo(float x);
    void playAnimation(std::string_view name);
    // Redraws the HP bar and the shield part of it.
    void renewBloodBar();
    // Alpha of every sprite of the unit, at once or over some seconds.
    void fadeSprites(float alpha, float seconds);

  private:
    // The engine's lifecycle hooks and the walking steps of update.
    void awake() override;
    void onDestroy() override;
    void DoMove();
    void renewMovePos();

    BattleContext* game() const;
    engine::Node* bloodBarAnchor();
    void setSpritesAlpha(float alpha);
    void stepSpriteFade(float dt);
    void damageKind(int num, PlayerObj* damageOri, int damageType, bool damageEvent, bool crit, bool miss);

    bool bossBar_ = false;  // the HP bar has the boss look
    // The statuses among the node's components, in component order; rebuilt when that list changes
    // (checkBuff runs several times a frame per unit, and most components are not statuses).
    mutable std::vector<buff*> buffs_;
    mutable uint32_t buffsVersion_ = ~0u;
    engine::Weak<engine::Node> bloodBarAnchor_;
    // A running fade of the sprites: from, to, seconds so far and in all.
    float spriteAlpha_ = 1, spriteAlphaFrom_ = 1, spriteAlphaTarget_ = 1, spriteFadeTime_ = 0,
          spriteFadeSeconds_ = 0;
};

// Plays an animation unless it is already the current one: the unit step asks for "idle" or "run"
// every frame, and restarting would hold the clip on its first frame.
void playUnitAnimation(engine::SpriteRig& rig, std::string_view name);
