#include "rooms/room_rates.h"

#include "battle/battle_context.h"
#include "items/item_context.h"

int slotsSpinCount(const ItemContext& m) { return 5 + static_cast<int>(m.battle().curEffectValue(13)); }

bool slotsSpinsFree(const ItemContext& m) { return m.battle().curEffectValue(14) > 0; }

wheelSector4 wheelSector4Of(const ItemContext& m) {
    const int look = static_cast<int>(m.battle().curEffectValue(15));
    static constexpr int outcomes[5] = {-4, -5, -3, wheelThirdPrize, -2};
    // A look the wheel does not have keeps the plain sector.
    if (look < 0 || look > 4) return {0, -4};
    return {look, outcomes[look]};
}
