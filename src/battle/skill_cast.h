#pragma once
// The inside of a cast, shared by casting (skill_cast.cpp), the target modes (skill_targets.cpp)
// and the effect catalogue (skill_effects.cpp, skill_summons.cpp). Not for the rest of the game:
// it casts through PlayerObj::castSkill and triggerPassiveSkill.
#include <array>
#include <memory>
#include <vector>

#include "battle/player_obj.h"
#include "engine/math.h"
#include "engine/object.h"

struct skillMeta;
class Tools;

// One cast. Waits and projectiles share it, so it holds handles, never pointers.
struct castContext {
    engine::Weak<PlayerObj> caster;
    int skillIndex = 0;          // index into skills; −1 the common attack, −2 a cast by id
    std::array<int, 2> skill{};  // {skill id, level}
    engine::Weak<PlayerObj> targetExchange;
    bool hasExchange = false;  // an exchange unit was handed in (it may be gone by now)
    float extraFactor = -1;
    bool onlyCastEffect = false;
    bool passive = false;
    engine::Vec2 skillTargetPos{};

    bool commonAttack() const { return skillIndex == -1; }
};

// One application of a skill's effect rows: at the cast, at a projectile hit or at a timer call.
struct effectPass {
    std::shared_ptr<castContext> cast;
    engine::Weak<PlayerObj> hitUnit;  // the unit a projectile touched
    bool fromHit = false;
    engine::Weak<PlayerObj> effect0Target;
};

Tools& skillTools();
// A skill belongs to fetter f when its family (id / 10) is the fetter's skill.
bool skillOfFetter(int skillId, int fetter);
// Element i of an effect row; rows are as long as their kind needs, a missing element reads 0.
inline float rowAt(const std::vector<float>& row, size_t i) { return i < row.size() ? row[i] : 0.0f; }
// The rig looks left; mirrored (negative x scale) it faces right.
bool facesRight(const PlayerObj& unit);
// The key of a random fetter record: engine draw in [0, record count − 1).
int randomFetterKey(engine::World& w);

// Targets of one effect row (target mode `mode`, parameter `range`), in the order they are hit.
void chooseTargets(const effectPass& pass, int mode, float range, std::vector<engine::Weak<PlayerObj>>& out);

// Effect kind row[3] on one target.
void applyEffect(effectPass& pass, const std::vector<float>& row, PlayerObj& target);

// The summons of the catalogue (skill_summons.cpp).
void summonVoidGod(PlayerObj& caster, const std::vector<float>& row);
void summonEnemy(PlayerObj& caster, PlayerObj& target, const std::vector<float>& row);
void summonMachine(PlayerObj& caster, PlayerObj& target, const std::vector<float>& row);
