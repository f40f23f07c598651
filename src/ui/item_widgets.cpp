/*
 * Each frame, keepOnTop moves its node back to last sibling when needed.
 */
#include "ui/item_widgets.h"

#include "engine/node.h"

void keepOnTop::update() {
    engine::Node* parent = node().parent();
    if (parent && parent->childCount() > 0 && parent->child(parent->childCount() - 1) != &node()) node().setAsLastSibling();
}
