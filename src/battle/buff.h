#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class BattleContext;
class PlayerObj;
struct statusRule;

// A status effect on a unit: a component of the unit's node. It begins in initBuff, counts down
// and ticks every frame, and its end runs once in onDestroy, whatever destroyed it.
class buff : public engine::Component {
  public:
    const char* typeName() const override { return "buff"; }

    engine::Weak<BattleContext> mg;
    int type = 0;
    std::vector<float> factor;
    float tick = 0;
    float timeMax = -1;
    float timeCount = -1;  // seconds left; -1 permanent
    float tickCount = 0;
    float memory = 0;                // charges, shield HP, stacks, an index
    engine::Weak<engine::Node> gfx;  // visual following the unit
    engine::Weak<engine::Node> bar;  // count bar on the unit's HP bar

    // The beginning, on a component just added to the unit's node.
    void initBuff(BattleContext* _mg, PlayerObj* caster, int _type, std::vector<float> _factor, float _time);
    // Changes the running value; at 0 or below the status ends.
    void changeMemory(float num);
    // The voodoo damage, now.
    void trigVoodoo();

    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    // The rows of the per-type actions (status_effects.cpp) use the helpers below.
    friend struct statusRule;
    // The per-type actions, read from the type's row.
    void begin(PlayerObj& unit, PlayerObj* caster);
    void tickAction(PlayerObj& unit);
    void endAction(PlayerObj& unit);
    // The localised text shown when the status begins, or "" for a type that shows none.
    std::string shownText() const;

    // f0, f1, ...; 0 where the caller gave fewer.
    float f(size_t i) const { return i < factor.size() ? factor[i] : 0.0f; }
    // The carrier while it is alive and not on its way out.
    PlayerObj* carrier() const;
    // Another live status of this type on the carrier carries on its effect.
    bool succeeded(const PlayerObj& unit) const;
    void makeVisual(const std::string& resource);
    void makeBar(PlayerObj& unit, const std::string& resource, float raise);
    void showCount();

    engine::Weak<PlayerObj> unit_;
    bool begun_ = false;
};
