#pragma once
// A run controller with units placed by hand, for the battle suite. Its units record what the
// battle core asks of the skill module before the real casts run (see Fighter).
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

// Records every cast and every passive trigger of the unit, then lets the unit's own skill rules
// run. With `hits` off a cast is only recorded: the unit stays as the behaviour loop left it.
template <class Base>
struct Fighter : Base {
    bool hits = true;
    std::vector<int> casts;     // skill index of every cast, -1 for the common attack
    std::vector<int> triggers;  // passive trigger codes fired

    void castSkill(int skillIndex, const std::array<int, 2>* castSkillId, PlayerObj* targetExchange,
                   float extraFactor, bool onlyCastEffect) override {
        casts.push_back(skillIndex);
        if (hits) Base::castSkill(skillIndex, castSkillId, targetExchange, extraFactor, onlyCastEffect);
    }
    void triggerPassiveSkill(int code, PlayerObj* targetExchange, float factor) override {
        triggers.push_back(code);
        Base::triggerPassiveSkill(code, targetExchange, factor);
    }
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
    // A skill put into the skill table: active with trigger 0, passive otherwise. Set projectile
    // fields on the result before the next insert (the table may move its records).
    skillMeta& skill(int id, std::vector<std::vector<float>> effectData, int triggerType = 0);
    // The unit casts a skill by id, the way passives and effects do.
    void castById(PlayerObj& caster, int id, PlayerObj* exchange = nullptr, float factor = -1) {
        const std::array<int, 2> entry{id, 0};
        caster.castSkill(0, &entry, exchange, factor, false);
    }
    // Texts of the floating texts now shown.
    std::vector<std::string> movingTexts() const;
    void frame() { world.step(1.0f / 60.0f); }

    mainGame& mg;
};
