#include <algorithm>

#include "items/item_context.h"

bool ItemContext::hasPotionIn(int index) const {
    return index >= 0 && static_cast<size_t>(index) < magicBag.size() && magicBag[static_cast<size_t>(index)][0] != -1;
}

void ItemContext::changeMagicEnergy(int type, int index, int num) {
    if (index < 0 || static_cast<size_t>(index) >= magicBag.size()) return;
    ItemPair& slot = magicBag[static_cast<size_t>(index)];
    if (slot[0] == -1) return;
    switch (type) {
        case 2:
            slot[1] = num;
            break;
        case 1:
            slot[1] = std::min(100, slot[1] + num);
            break;
        case 0:
            slot[1] = std::max(0, slot[1] - num);
            break;
        default:
            return;
    }
    // Refreshing the slot's icon comes with the potion module.
}
