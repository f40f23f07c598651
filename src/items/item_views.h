#pragma once
// What the run screen shows of the item states. The rules only change state and tell the view
// what changed; ui implements it (ui/item_views.h: the equipment bag and hero slots, the blessing
// row, the curse button and list, the potion bar, the coin and talent labels, the tooltip) and
// registers it on ItemContext::views when the run screen wakes. A world without the run screen
// (the battle command) has none: ItemContext::itemView() then answers this base, which shows
// nothing, so the rules never depend on a view.
#include <cstddef>
#include <functional>
#include <string>

#include "items/item_pair.h"

namespace engine {
class Node;
}

class itemViews {
public:
    virtual ~itemViews() = default;

    // --- equipment: the icon of a place as the inventory now holds it (made, put back on its
    //     anchor or removed) and the lock of a hero slot; a shop shelf's icon drawn alike
    virtual void renewEquipIcon(int /*soliderIndex*/, int /*equipIndex*/) {}
    virtual void renewEquipIconShow(engine::Node& /*icon*/, int /*id*/, int /*level*/) {}
    // The merge marker "up" of a place's icon.
    virtual void showMergeMarker(int /*soliderIndex*/, int /*equipIndex*/, bool /*show*/) {}
    virtual void hideMergeMarkers() {}
    // Where coins from a sold item fly from (the sell area), or nullptr.
    virtual engine::Node* equipSellArea() { return nullptr; }

    // --- blessings: an icon added at the end of the row, or the one at bag index `at` gone
    virtual void blessingAdded(int /*id*/) {}
    virtual void blessingRemoved(size_t /*at*/) {}

    // --- curses: the button with the count; the list panel toggled; the held curses changed (an
    //     open list is drawn again, closed when none is left, and the button follows)
    virtual void showEvilEnergyButton() {}
    virtual void openEvilEnergyList() {}
    virtual void cursesChanged() {}
    // The offer of curse `id` (with its re-draw button when `redraw`): accepted or redrawn runs
    // when the player answers; false when nothing could be shown. One offer shows at a time;
    // closeCurseOffer takes the shown one away.
    virtual bool showCurseOffer(int /*id*/, bool /*redraw*/, std::function<void()> /*accepted*/,
                                std::function<void()> /*redrawn*/) {
        return false;
    }
    virtual bool curseOfferShown() const { return false; }
    virtual void closeCurseOffer() {}

    // --- potions: the bar placed at run start; every slot; one slot; an icon object of a potion;
    //     the "cantUse" marks
    virtual void placePotionBar() {}
    virtual void showMagicBag() {}
    virtual void showPotionSlot(int /*index*/) {}
    virtual void showMagicIcon(engine::Node& /*go*/, const ItemPair& /*magic*/) {}
    virtual void checkMagicUse() {}
    // A drink's visual (the potion's icon growing and fading in the middle of the screen).
    virtual void showDrinkEffect(const std::string& /*icon*/) {}
    // The choice of the potion slot `copyIndex` becomes a copy of: copyFrom runs with the slot
    // chosen once the player confirmed.
    virtual void choosePotionCopy(int /*copyIndex*/, std::function<void(int)> /*copyFrom*/) {}

    // --- the coin and talent labels
    virtual void showCoins(int /*coins*/) {}
    virtual void showTalent(int /*points*/) {}

    // --- the item tooltip: filled for `id` of `type` and shown next to `near`; hidden; moved
    //     just under `panel` (a choice panel whose own button it would cover); its panel
    virtual void showItemTips(int /*id*/, const std::string& /*type*/, int /*level*/, engine::Node* /*near*/) {}
    virtual void hideItemTips() {}
    virtual void placeItemTipsBelow(engine::Node& /*panel*/) {}
    // An icon of a room's prize (a blessing, equipment or potion icon): a long press shows the
    // item's tooltip until the release; nothing else reacts (no drag).
    virtual void bindTipsIcon(engine::Node& /*icon*/, int /*id*/, const std::string& /*type*/, int /*level*/) {}
    virtual engine::Node* itemTipsPanel() { return nullptr; }
};
