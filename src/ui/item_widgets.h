#pragma once
// The pointer widget of item icons and the item tooltip as the run screen's item views drive them
// (ui/item_views.h; implemented by ui/button_event.h and ui/tooltips.h, found on a template's node
// by type), and the keep-on-top behaviour of the curse offer.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/node.h"

class ItemContext;

// A callback that receives the pointer event, or nullptr when the call has none (a timer, a click).
using call = std::function<void(engine::PointerEvent*)>;

class itemIconInput {
public:
    virtual ~itemIconInput() = default;
    virtual void initButton(float longCheckTime, call touchcall, call longTouchCall, call longTouchEndCall,
                            call beginDragCall, call onDragCall, call endDragCall, bool battleChangeLongTouch) = 0;
};

// Binds the pointer widget an item icon's template carries (a fault of the template when it has
// none).
void bindItemIcon(engine::Node& icon, float longCheckTime, call touchcall, call longTouchCall, call longTouchEndCall,
                  call beginDragCall, call onDragCall, call endDragCall, bool battleChangeLongTouch = true);

class itemTipsView {
public:
    virtual ~itemTipsView() = default;
    // type: "bless", "potion", "equip", "skill" or "evilEnergy"; level: the equipment level for
    // "equip", the fetter id for "skill". Any other type leaves the tooltip as it was.
    virtual void initTips(ItemContext& mg, int ID, const std::string& type, int level) = 0;
};

// The first component of the node that implements I, or nullptr.
template <class I>
I* widgetOf(engine::Node& n) {
    for (auto& c : n.components())
        if (auto* w = dynamic_cast<I*>(c.get()); w && !c->destroyPending()) return w;
    return nullptr;
}

// Keeps a modal panel (the curse offer) over whatever its parent opens after it, such as the road
// map, so it can always be taken.
class keepOnTop : public engine::Component {
public:
    const char* typeName() const override { return "keepOnTop"; }
    void update() override;
};
