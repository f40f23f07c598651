#pragma once
// What the talent tree's run modifiers make of the slot machine and the prize wheel (the bank's are `bankRates`, rooms/bank.h):
// the numbers their panels show and charge, read here from the run, in one place per room.
#include <array>

class ItemContext;

// The slot machine: 5 spins + (int)modifier 13; free while modifier 14 is above 0.
int slotsSpinCount(const ItemContext& m);
bool slotsSpinsFree(const ItemContext& m);

// The prize wheel's sector 4 by modifier 15: the look shown (its index) and the outcome, −4
// (0), −5 (1), −3 (2), the wheel's third prize (3, `wheelThirdPrize`), −2 (4).
inline constexpr int wheelThirdPrize = 3;
struct wheelSector4 {
    int look = 0;
    int outcome = -4;
};
wheelSector4 wheelSector4Of(const ItemContext& m);
