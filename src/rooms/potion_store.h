#pragma once
#include <array>

#include "engine/object.h"
#include "engine/signal.h"
#include "rooms/room_panel.h"

namespace engine {
class Label;
}

// The potion shop, after its common battle: an empty potion for free, a full one for coins and
// one refill of a potion of the bar.
class potionStore : public roomPanel {
public:
    const char* typeName() const override { return "potionStore"; }
    void onDestroy() override;

    void initPotionStore(RunContext& _mg, int iC);
    void refreshShelf();
    void clickItem(int j);
    void buyItem(int i);
    void refill();

    // Prices under talent skill 4 (a discount fraction).
    static int fullPotionPrice(int price, float talent4);
    static int refillPrice(float talent4);

    // Place 0, place 1 and the refill.
    std::array<engine::Weak<engine::Node>, 3> buyButton;
    // [0] the full potion's price, [1] the refill's.
    std::array<engine::Weak<engine::Label>, 2> priceText;
    // −1: the pool had no potion left to offer there.
    std::array<int, 2> potionID{-1, -1};
    std::array<engine::Weak<engine::Label>, 2> potionName;
    std::array<engine::Weak<engine::Node>, 2> potionNode;
    // tips: the run's item tooltip while it shows one of this shelf's potions.
    engine::Weak<engine::Node> purchaseButton, tips;

private:
    // While the panel shows: free shopping (and, in this shop, the merge markers) listen here.
    engine::Connection freeShoppingLink_;
    // A potion of the pool not in the bar (and not `other`), by getRandomPotionId; −1 when none is left.
    int shelfPotion(int other) const;
    void showTips(int j);
    void hideTips();
};
