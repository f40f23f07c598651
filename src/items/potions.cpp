// The potion bag: its three slots and which potions may be drunk (the bar is the view's).
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {

// Guards slot numbers handed in by callers, so an index outside the bag is ignored instead of read
// out of range.
bool validSlot(const std::vector<ItemPair>& bag, int index) {
    return index >= 0 && static_cast<size_t>(index) < bag.size();
}

}  // namespace

bool potionState::hasPotionIn(int index) const {
    return validSlot(magicBag, index) && magicBag[static_cast<size_t>(index)][0] != -1;
}

// The bounds are one-sided: type 1 caps at 100, so 90 + 25 gives 100; type 0 stops at 0, so 10 -
// 25 gives 0; type 2 stores num unclamped.
void potionState::changeMagicEnergy(int type, int index, int num) {
    if (!validSlot(magicBag, index)) return;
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
            // An unknown type leaves before the redraw, since nothing in the slot changed.
            return;
    }
    run_.itemView().showPotionSlot(index);
}

void potionState::getAMagic(int id, int energy) {
    // −1 is what a dry pool gives: there is no potion to store.
    for (size_t i = 0; id != -1 && i < magicBag.size(); ++i) {
        if (magicBag[i][0] != -1) continue;
        Tools::current().playAudio("getPotion");
        magicBag[i] = {id, energy};
        run_.itemView().showPotionSlot(static_cast<int>(i));
        // Counted only when a slot really took the potion; a full bag or id −1 leaves the count
        // alone.
        ++run_.purse().battleGetMagicCount;
        break;
    }
    run_.itemView().checkMagicUse();
}

void potionState::discardPotion(int index) {
    if (!validSlot(magicBag, index)) return;
    magicBag[static_cast<size_t>(index)] = {-1, 0};
    run_.itemView().showPotionSlot(index);
    run_.itemView().checkMagicUse();
}

bool potionState::potionUsableNow(int useType) const {
    switch (useType) {
        case potionUse::inBattle:
            return run_.battle().inBattle;
        case potionUse::inShop:
            // With no shop open openShopRoom is −1, which matches neither room type.
            return openShopRoom == roomType::equipmentShop || openShopRoom == roomType::potionShop;
        case potionUse::outOfBattle:
            return !run_.battle().inBattle;
        case potionUse::always:
            return true;
        case potionUse::inCommonBattle:
            return run_.battle().inBattle && run_.battle().battleRoomTypeNow == battleCategory::common;
        default:
            return false;
    }
}

// An empty pool also takes the early exit, because all_of is true on an empty range; the draw
// below therefore has at least one id to choose from.
int potionState::getRandomPotionId() {
    auto held = [this](int id) {
        return std::any_of(magicBag.begin(), magicBag.end(), [id](const ItemPair& p) { return p[0] == id; });
    };
    // Redrawing while the id is held would never end once the bag holds every pool id.
    if (std::all_of(potionPool.begin(), potionPool.end(), held)) {
        engine::logWarning("getRandomPotionId: every potion of the pool (" + std::to_string(potionPool.size()) +
                           ") is in the bag; no potion drawn");
        return -1;
    }
    int id = -1;
    // Drawing again on a held id keeps the chance equal among the free pool entries. Each retry
    // advances randomBase, so the number of draws depends on what the bag holds.
    do {
        const int at = run_.battle().randomBase.Next(0, static_cast<int>(potionPool.size()));
        id = potionPool[static_cast<size_t>(at)];
    } while (held(id));
    return id;
}

int potionState::checkPotionBagPosition() const {
    return static_cast<int>(std::count_if(magicBag.begin(), magicBag.end(), [](const ItemPair& p) { return p[0] == -1; }));
}
