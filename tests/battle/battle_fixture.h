#pragma once
// A run controller with units placed by hand, for the battle suite. The skill module does not
// exist yet, so the units here stand in their own common attack (see Fighter).
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "battle/player_obj.h"
#include "engine/widgets.h"
#include "items/solider.h"
#include "support/game_fixture.h"

// Records what the battle core asks of the skill module. With `hits`, a common attack does what the
// plain attack skill would: damage type 0 at the ratio of the attack skill's first effect row, and
// the caster is busy for one attack interval.
template <class Base>
struct Fighter : Base {
    bool hits = true;
    std::vector<int> casts;     // skill index of every cast, -1 for the common attack
    std::vector<int> triggers;  // passive trigger codes fired

    void castSkill(int skillIndex, const std::array<int, 2>*, PlayerObj*, float, bool) override {
        casts.push_back(skillIndex);
        PlayerObj* target = this->targetBase.get();
        if (!hits || skillIndex != -1 || !target) return;
        this->_currentState = PlayerState::skill;
        this->playAnimation("attack");
        const skillMeta& attack = Tools::tools->skillConfig[this->attackId];
        const float ratio =
            !attack.effectData.empty() && attack.effectData[0].size() > 5 ? attack.effectData[0][5] : 1.0f;
        const PlayerObj::damageReturn r = this->countDamage(0, ratio, this, target, this->attackId);
        target->changeBlood(0, r.damageNum, this, 0, true, r.crit, r.miss);
        this->world().after(this, this->attackInterval(), [this] {
            if (this->_currentState == PlayerState::skill) this->_currentState = PlayerState::idle;
        });
    }
    void triggerPassiveSkill(int code, PlayerObj*, float) override { triggers.push_back(code); }
    bool fired(int code) const { return std::find(triggers.begin(), triggers.end(), code) != triggers.end(); }
};
using Hero = Fighter<solider>;
using Enemy = Fighter<PlayerObj>;

struct BattleFixture : GameFixture {
    explicit BattleFixture(uint64_t seed = 1);

    // A hero at world x on the heroes' line, reset with the given attribute rows and max HP.
    Hero& hero(float x, std::vector<std::vector<int>> attr = {}, int blood = 200);
    // An enemy at world x on the enemies' line, placed by hand (not through setAEnemy).
    Enemy& enemy(float x, std::vector<std::vector<int>> attr = {}, int blood = 100);
    // A status on a unit, as the status module would leave it.
    buff& status(PlayerObj& unit, int type, float memory = 0, std::vector<float> factor = {});
    // Texts of the floating texts now shown.
    std::vector<std::string> movingTexts() const;
    void frame() { world.step(1.0f / 60.0f); }

    mainGame& mg;
};
