#pragma once
// What the talent tree's run modifiers make of the bank, the slot machine and the prize wheel:
// the numbers their panels show and charge, read here from the run, in one place per room.
#include <array>

class ItemContext;

// The bank's terms (modifiers 7, 8, 9; talent skill 5; difficulty modifier 3).
struct bankRates {
    int depositRooms = 3;       // rooms until a deposit pays back: 3 − (int)modifier 7
    float depositFactor = 1.2f;  // 1.2 + talent 5 − difficulty 3
    float loanFactor = 1.2f;     // 1.2 − modifier 9 + difficulty 3
    float depositPercent = 20;   // the interest shown: talent 5 × 100 + 20 − difficulty 3 × 100
    float loanPercent = 20;      // 20 − modifier 9 × 100 + difficulty 3 × 100
    float loanCeilingFactor = 1;  // the largest loan: (1 + modifier 8) × coins held

    // What a deposit or loan of `amount` pays or takes back: at least 1.
    int depositReturn(int amount) const;
    int loanRepayment(int amount) const;
    int largestLoan(int coins) const;
};
bankRates bankRatesOf(const ItemContext& m);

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
