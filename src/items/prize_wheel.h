#pragma once
// What the item rules ask of an open prize wheel. The wheel is a room, above the items: while it
// is open it registers itself on the run's items (ItemContext::prizeWheel), and it reads empty
// again once the wheel's component is gone.
namespace engine {
class Node;
}

struct prizeWheelPrice {
    virtual ~prizeWheelPrice() = default;
    // True while the wheel takes a blessing as its price.
    virtual bool wheelAsksBlessing() const = 0;
    // A blessing icon was dropped: true when it lies over the wheel and the wheel took blessing `id`.
    virtual bool wheelTakesBlessing(engine::Node& icon, int id) = 0;
    // Whether a dragged equipment icon lies in the wheel's drop area.
    virtual bool wheelDropArea(engine::Node& icon) const = 0;
    // Whether a dragged potion button lies in the wheel's drop area.
    virtual bool wheelPotionArea(engine::Node& button) const = 0;
    // The wheel takes the dropped item {id, level} as its price (a potion's level is 0).
    virtual void wheelTakesCost(int id, int level) = 0;
};
