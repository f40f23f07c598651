#pragma once
#include <vector>

#include "engine/object.h"

namespace engine {
class Node;
}

// The blessings of a run: those owned, in the order gained, their icons on the run screen, and the
// pool offers are drawn from.
struct blessState {
    std::vector<int> blessBag;
    std::vector<int> blessPool;
    // One icon per bag entry, same order, under blessIconParent.
    std::vector<engine::Weak<engine::Node>> blessIconList;
    engine::Weak<engine::Node> blessIconParent;
    // The item tooltip panel (blessings, curses and whatever else asks for one).
    engine::Weak<engine::Node> blessTips;
    // What event blessings need of the run (the chapter reached, the bank's loans) the run answers
    // through ItemContext; the bag's drag onto a prize wheel asks ItemContext::prizeWheel.
};
