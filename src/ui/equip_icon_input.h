#pragma once
// The pointer actions of an equipment icon: the click / long-press widget (0.3 s) reporting to the
// inventory rules of the place the icon shows, and the pulse of its merge marker.
#include "engine/component.h"
#include "engine/object.h"
#include "items/item_pair.h"

namespace engine {
class Node;
}
class breathEffect;
class ItemContext;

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

// The place a dragged equipment icon was dropped on, for equipState::dropEquip: hero panel i's
// slot j {i, j} (an open slot only), bag place k {−1, k}, the sell area {−3, 0}, the open prize
// wheel's drop area {−4, 0}, else {−2, 0}. A later test wins over an earlier one.
ItemPair equipDropPlace(const ItemContext& m, engine::Node& icon);

class equipIconInput : public engine::Component {
  public:
    const char* typeName() const override { return "equipIconInput"; }
    void awake() override;
    // The merge marker's pulse starts when the marker is shown (breathEffect hears it itself).
    bool wantsUpdate() const override { return false; }
};
