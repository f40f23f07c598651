#pragma once
#include <array>
#include <vector>

#include "engine/object.h"
#include "engine/signal.h"
#include "rooms/room_panel.h"

namespace engine {
class Label;
}

// The equipment shop, after its common battle: a shelf drawn by the run's shop level, selecting
// and buying into the bag, refreshes (some free) and raising the shop level for the run.
class autoChess : public roomPanel {
public:
    const char* typeName() const override { return "autoChess"; }
    void onDestroy() override;

    void initAutoChess(RunContext& _mg, bool iC);
    void refreshShelf();
    void refreshShop();
    void upgradeShop();
    void buyEquip(int i);
    void getEquip(int i);
    void viewEquipTips(int j, int level);

    // The shelf price of an item of this price under difficulty modifier 15 and talent skill 3.
    static int shelfPrice(int price, float hard15, float talent3);
    int refreshPrice() const;
    int upgradePrice() const;

    // The places of the shelf; each place is its own select button.
    std::array<engine::Weak<engine::Node>, 8> equipIcon;
    std::array<engine::Weak<engine::Node>, 8> buyButton;
    std::array<engine::Weak<engine::Label>, 8> priceText;
    engine::Weak<engine::Node> refreshButton, upgradeButton, purchaseButton, equipTips, targetP;
    engine::Weak<engine::Label> equipShopLevelText;

    std::vector<std::vector<float>> ratio;
    std::vector<int> upgradeShopCost;
    std::vector<int> shelfNum;

    std::array<int, 8> equipID{};
    int equipShopLevel = 1;
    bool freeBlessFlag = false;
    int freeRefresh = 0;
    int guideRefresh = 0;

private:
    // While the panel shows: free shopping (and, in this shop, the merge markers) listen here.
    engine::Connection freeShoppingLink_;
    engine::Connection shopUpLink_;
    int placesAtLevel() const;
    void showRefreshLabel();
    void closeTips();
    // The shelf's merge markers, also after any change of the bag or the slots while open.
    void showUpEffect();
};
