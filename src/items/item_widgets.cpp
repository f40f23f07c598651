#include "items/item_widgets.h"

#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "items/item_context.h"
#include "services/tools.h"

itemViews& ItemContext::itemView() const {
    // A world without the run screen shows nothing of the items.
    static itemViews none;
    itemViews* v = views.get();
    return v ? *v : none;
}

void keepOnTop::update() {
    engine::Node* parent = node().parent();
    if (parent && parent->childCount() > 0 && parent->child(parent->childCount() - 1) != &node()) node().setAsLastSibling();
}
