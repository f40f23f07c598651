/*
 * Sums effect[1] of the owned talent nodes under their effect[0] key; unowned nodes only reserve
 * the key at 0, so a reader still finds it, and a shorter effect throws.
 */
#include "home/talent_tree.h"

#include <fmt/format.h>

std::map<float, float> countAccEffect(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc) {
    std::map<float, float> effect;
    for (const auto& [id, nodeMeta] : tree) {
        if (nodeMeta.effect.size() < 2) throw DataFault(fmt::format("talent node {} has no [key, value] effect", id));
        const float key = nodeMeta.effect[0], value = nodeMeta.effect[1];
        auto owned = acc.find(id);
        if (owned != acc.end() && owned->second)
            effect[key] += value;
        else
            effect.try_emplace(key, 0.0f);
    }
    return effect;
}
