#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class mainGame;

// A status effect on a unit: a component of the unit's node. The status module gives it its
// beginning, tick and end; the battle rules read its type and running value.
class buff : public engine::Component {
  public:
    const char* typeName() const override { return "buff"; }
    bool wantsUpdate() const override { return false; }

    engine::Weak<mainGame> mg;
    int type = 0;
    std::vector<float> factor;
    float tick = 0;
    float timeMax = -1;
    float timeCount = -1;  // seconds left; -1 permanent
    float tickCount = 0;
    float memory = 0;  // charges, shield HP, stacks

    // Changes the running value; at 0 or below the status ends.
    void changeMemory(float num);
};
