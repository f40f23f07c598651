#pragma once
// The talent tree's part the home screen needs today: the run modifiers of the owned nodes. The
// panel itself (buying, the rows and their lines, gems for ads) comes with the talent tree.
#include <map>

#include "data/config.h"
#include "data/table.h"

// Every modifier key of the tree table; the values of the owned nodes summed, in table order.
// A node missing from `acc` counts as not owned.
std::map<float, float> countAccEffect(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc);
