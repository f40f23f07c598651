#pragma once
#include <functional>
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

    // What event blessings and the bag's drag need from folders above items; each is answered by
    // its owner (the run, the bank, the equipment inventory, the prize wheel). Unset: not there.
    std::function<int()> chapterReached;            // 100: the chapter the run reached
    std::function<void()> cancelALoan;              // 102: drop one random loan of the bank
    std::function<void(int id, int level)> gainEquip;  // 110: into the equipment bag
    // True while the current room is a prize wheel that takes a blessing as its price.
    std::function<bool()> wheelAsksBlessing;
    // The icon was dropped: true when it lies over the wheel and the wheel took blessing `id`.
    std::function<bool(engine::Node& icon, int id)> wheelTakesBlessing;
};
