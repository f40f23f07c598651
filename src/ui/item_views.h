#pragma once
// The run screen's views of the item states: the equipment bag and the heroes' slots (their
// icons, locks, merge markers and the sell area), the blessing row, the curse button and list, the
// potion bar's icons, the coin and talent labels, the item tooltip, and the panels the item rules
// open (the curse offer, the potion copy choice) with the drink's visual. A component on the run
// controller's node ("itemViews" in prefab/mainGame) that registers itself on ItemContext::views
// when it wakes; the item rules tell it what changed and it draws.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "items/item_pair.h"
#include "items/item_views.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class ItemContext;

class runItemViews : public engine::Component, public itemViews {
public:
    const char* typeName() const override { return "itemViews"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;

    // --- what the rules tell it (items/item_views.h)
    void renewEquipIcon(int soliderIndex, int equipIndex) override;
    // Draws an item icon: fetter colour, item sprite, quality border, level stars.
    void renewEquipIconShow(engine::Node& icon, int id, int level) override;
    void showMergeMarker(int soliderIndex, int equipIndex, bool show) override;
    void hideMergeMarkers() override;
    engine::Node* equipSellArea() override { return sellNode.get(); }
    void blessingAdded(int id) override;
    void blessingRemoved(size_t at) override;
    void showEvilEnergyButton() override;
    void openEvilEnergyList() override;
    void cursesChanged() override;
    bool showCurseOffer(int id, bool redraw, std::function<void()> accepted, std::function<void()> redrawn) override;
    bool curseOfferShown() const override;
    void closeCurseOffer() override;
    void placePotionBar() override;
    void showMagicBag() override;
    void showPotionSlot(int index) override;
    void showMagicIcon(engine::Node& go, const ItemPair& magic) override;
    void checkMagicUse() override;
    void showDrinkEffect(const std::string& icon) override;
    void choosePotionCopy(int copyIndex, std::function<void(int)> copyFrom) override;
    void showCoins(int coins) override;
    void showTalent(int points) override;
    void showItemTips(int id, const std::string& type, int level, engine::Node* near) override;
    void hideItemTips() override;
    void bindTipsIcon(engine::Node& icon, int id, const std::string& type, int level) override;
    void placeItemTipsBelow(engine::Node& panel) override;
    engine::Node* itemTipsPanel() override { return blessTips.get(); }

    // Puts the blessing icons back in bag order (a dragged icon returns to its place).
    void layoutBlessIcons();

    // --- the nodes it draws on
    // One "equipIcon" per occupied place; the hero slots by panel index.
    std::array<engine::Weak<engine::Node>, 6> equipBagNode;
    std::array<std::array<engine::Weak<engine::Node>, 4>, 3> soliderEquipNode;
    engine::Weak<engine::Node> sellNode;  // the equipment sell area, shown while an item is dragged
    // One icon per bag entry, same order, under blessIconParent.
    std::vector<engine::Weak<engine::Node>> blessIconList;
    engine::Weak<engine::Node> blessIconParent;
    // The item tooltip panel (blessings, curses and whatever else asks for one).
    engine::Weak<engine::Node> blessTips;
    engine::Weak<engine::Node> evilEnergyListNode, evilEnergyButton;
    // The potion bar's slot icons (children "icon", "energy/num", "cantUse"), found when the bar
    // is placed at run start.
    std::array<engine::Weak<engine::Node>, 3> magicIcon;
    engine::Weak<engine::Label> coinText, talentText;

private:
    engine::Weak<ItemContext> mg_;
    engine::Weak<engine::Node> curseOffer_;  // the curse offer on the screen
    ItemContext* run() const;
    // The run screen's item bar ("prefab/itemBar": the blessing row, the curse button and list),
    // placed on the run canvas on first use; the named part, or nullptr without a canvas.
    engine::Node* itemBarPart(const char* part);
    bool listOpen() const;
};

// The view of a run (nullptr when its world has no run screen).
runItemViews* itemViewsOf(const ItemContext& m);

// The run screen's anchor an icon of a place rests on: bag place equipIndex (soliderIndex −1) or
// hero panel soliderIndex's slot equipIndex; nullptr without the run screen.
engine::Node* equipPlaceAnchor(const ItemContext& m, int soliderIndex, int equipIndex);
