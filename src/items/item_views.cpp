#include "items/item_views.h"

#include "items/item_context.h"

itemViews& ItemContext::itemView() const {
    // A world without the run screen shows nothing of the items.
    static itemViews none;
    itemViews* v = views.get();
    return v ? *v : none;
}
