#pragma once
// Searches of a node's whole subtree for components: the node itself first, then its children
// depth first in sibling order. Components on their way out are not found.
#include <vector>

#include "engine/node.h"

namespace engine {

template <class T>
T* getComponentInChildren(const Node& node) {
    if (auto* t = node.getComponent<T>()) return t;
    for (auto& ch : node.children())
        if (auto* t = getComponentInChildren<T>(*ch)) return t;
    return nullptr;
}

template <class T>
void getComponentsInChildren(const Node& node, std::vector<T*>& out) {
    for (auto& c : node.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyPending()) out.push_back(t);
    for (auto& ch : node.children()) getComponentsInChildren(*ch, out);
}

}  // namespace engine
