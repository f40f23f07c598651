#pragma once
#include <vector>

#include "engine/object.h"

namespace engine {
class Node;
}

// The curses of a run ("evil energy"): those owned, the pool offers are drawn from, and the curse
// button and list panel of the run screen.
struct evilEnergyState {
    std::vector<int> evilEnergy;
    std::vector<int> evilEnergyPool;
    engine::Weak<engine::Node> evilEnergyListNode;
    engine::Weak<engine::Node> evilEnergyButton;
};
