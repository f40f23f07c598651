/*
 * Turns the run's modifiers, talent skill 5 and difficulty modifier 3 into the terms of the bank,
 * the slot machine and the wheel. Nothing is cached, so a bankRates already returned doesn't
 * follow later changes of the run.
 */
#include "rooms/room_rates.h"

#include <algorithm>
#include <limits>

#include "battle/battle_context.h"
#include "items/item_context.h"

namespace {

// (int) of a product that may not fit an int: saturated instead of undefined.
int truncatedSaturating(float v) {
    // NaN differs from itself. It has to be caught first, as it would fail both range checks and
    // reach the cast.
    if (!(v == v)) return 0;
    // As a float the int maximum rounds up to 2147483648, which an int can't hold, hence >= and
    // not >.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

bankRates bankRatesOf(const ItemContext& m) {
    bankRates r;
    const float r7 = m.battle().curEffectValue(7), r8 = m.battle().curEffectValue(8), r9 = m.battle().curEffectValue(9);
    const float t5 = m.getAllTalentSkillData(5), h3 = m.getHardData(3);
    r.depositRooms = 3 - static_cast<int>(r7);
    r.depositFactor = 1.2f + t5 - h3;
    r.loanFactor = 1.2f - r9 + h3;
    r.depositPercent = t5 * 100 + 20 - h3 * 100;
    r.loanPercent = 20 - r9 * 100 + h3 * 100;
    r.loanCeilingFactor = 1 + r8;
    return r;
}

// The fraction is dropped: at factor 1.2 an amount of 3 gives 3.6, paid as 3.
int bankRates::depositReturn(int amount) const {
    return std::max(1, truncatedSaturating(depositFactor * static_cast<float>(amount)));
}

int bankRates::loanRepayment(int amount) const {
    return std::max(1, truncatedSaturating(loanFactor * static_cast<float>(amount)));
}

// No floor of 1 here: 0 coins allow a loan of 0.
int bankRates::largestLoan(int coins) const { return truncatedSaturating(loanCeilingFactor * static_cast<float>(coins)); }

int slotsSpinCount(const ItemContext& m) { return 5 + static_cast<int>(m.battle().curEffectValue(13)); }

bool slotsSpinsFree(const ItemContext& m) { return m.battle().curEffectValue(14) > 0; }

wheelSector4 wheelSector4Of(const ItemContext& m) {
    const int look = static_cast<int>(m.battle().curEffectValue(15));
    static constexpr int outcomes[5] = {-4, -5, -3, wheelThirdPrize, -2};
    // A look the wheel does not have keeps the plain sector.
    if (look < 0 || look > 4) return {0, -4};
    return {look, outcomes[look]};
}
