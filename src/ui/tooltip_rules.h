#pragma once
// Where the item tooltip may stand and how long it stays: clear of the buttons that answer what
// is on the screen (a shop's or a picker's purchase button, a question's answers, the treasure's
// take button), and gone with the item or panel that showed it.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace engine {
class Node;
}

// The rectangle a panel covers on the screen: its own and that of every shown child that draws.
engine::ScreenRect coveredRect(const engine::Node& panel);

// The answer buttons shown under `root` (outside `tooltip`): "purchaseButton", "yes", "no", "choose".
std::vector<engine::ScreenRect> answerButtons(const engine::Node& root, const engine::Node& tooltip);

// A centre for `tooltip` (already filled in) next to `near`: `preferred` first, then the other
// side, then left and right of it, each kept inside `screen`; the first that covers no answer
// button and not `near` itself. `preferred` when none is clear.
engine::Vec2 tooltipPlace(const engine::Node& tooltip, const engine::ScreenRect& screen, engine::Vec2 preferred,
                          const engine::ScreenRect* near, const std::vector<engine::ScreenRect>& keepClear);

// On the tooltip panel: hides it as soon as the item or panel that showed it is gone or hidden.
class tipsOwnerWatch : public engine::Component {
public:
    const char* typeName() const override { return "tipsOwnerWatch"; }
    void watch(engine::Node* owner);
    void update() override;

private:
    engine::Weak<engine::Node> owner_;
    bool watching_ = false;
};
