#pragma once
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "items/item_pair.h"

namespace engine {
class Node;
}
class ItemContext;

// The equipment of a run outside the heroes' slots: the bag of six places, the pools that offers
// are drawn from (by equipment quality 0..4), the shop level that weighs those draws, and the
// icons of the bag and of the heroes' slots.
struct equipState {
    std::vector<ItemPair> equipBag = std::vector<ItemPair>(6, ItemPair{-1, 0});
    std::array<std::vector<int>, 5> equipPool;
    int equipShopLevel = 1;

    // One "equipIcon" per occupied place; the hero slots by panel index.
    std::array<engine::Weak<engine::Node>, 6> equipBagNode;
    std::array<std::array<engine::Weak<engine::Node>, 4>, 3> soliderEquipNode;
    engine::Weak<engine::Node> sellNode;

    // A place changed: the open equipment shop redraws its merge markers (the prize wheel's drop
    // area and price are asked of ItemContext::prizeWheel).
    engine::Signal<> shopUpEffect;
};

// The run screen's anchor an icon of a place rests on: bag place equipIndex (soliderIndex −1) or
// hero panel soliderIndex's slot equipIndex; nullptr without the run screen.
engine::Node* equipPlaceAnchor(const ItemContext& m, int soliderIndex, int equipIndex);

// The place an equipment icon stands for: bag place equipIndex (soliderIndex −1) or hero panel
// soliderIndex's slot equipIndex. The pointer widget on the same node reports to mg.
class equipIcon : public engine::Component {
  public:
    const char* typeName() const override { return "equipIcon"; }
    bool wantsUpdate() const override { return false; }
    engine::Weak<ItemContext> mg;
    int soliderIndex = -1;
    int equipIndex = 0;
    bool dragging = false;  // a drag the rules let start (outside battle, before the run's end)
};

// Slots 0 and 1 take weapons (position 0), slot 2 helmets (1), slot 3 armour (2).
bool slotAcceptsPosition(int slot, int position);

// The quality a roll r in [0, 100) picks from a row of autoChessRatio: the first index whose
// running sum reaches r / 100, else 0.
int autoChessQuality(const std::vector<float>& ratios, int r);
