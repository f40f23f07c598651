#pragma once
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class mainGame;

// Unit states, in the order of their stored values.
enum class PlayerState : int { idle = 0, run = 1, attack = 2, death = 3, skill = 4, stun = 5, dying = 6 };

// A fighter of a battle: heroes, enemies, summons and the hidden party unit. The battle core
// grows this class; the run controller only needs who the unit is and whether it is alive.
class PlayerObj : public engine::Component {
public:
    const char* typeName() const override { return "PlayerObj"; }

    int id = 0;
    engine::Weak<mainGame> mg;
    int index = 0;
    bool isSelf = false;
    bool inBattle = false;
    PlayerState _currentState = PlayerState::idle;
    std::array<int, 8> attribute{};
    std::array<int, 8> attributeAddEternal{};
};
