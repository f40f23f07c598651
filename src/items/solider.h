#pragma once
#include <array>
#include <vector>

#include "battle/player_obj.h"

// A hero: a combat unit with four equipment slots, fetters, talents and a profession.
class solider : public PlayerObj {
public:
    const char* typeName() const override { return "solider"; }

    // Slots 0 main weapon, 1 vice weapon, 2 helmet, 3 armour: {equipment id, level}; −1 empty, −2 locked.
    std::array<std::array<int, 2>, 4> equips{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    std::vector<std::array<int, 2>> fetter;  // {fetter id, level}
    int talentSkillId = 0;
    int talentSkillLevel = 0;
    int profession = -2;
};
