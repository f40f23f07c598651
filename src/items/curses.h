#pragma once
#include <functional>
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
    // The offer on the screen, and the offers asked for meanwhile (a chapter's curses, two deaths
    // in one battle): shown one after another, each when the one before was accepted.
    engine::Weak<engine::Node> evilEnergyOffer;
    std::vector<std::function<void()>> waitingOffers;
};
