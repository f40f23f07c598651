#pragma once
// The run screen's nodes the run's own rules use (the room area's are in RunContext, the items'
// in ui's item views), found when the run controller wakes or made on first use.
#include <array>

#include "engine/object.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

struct runScreenNodes {
    // World-space: the drop markers of a hero drag, the warning marks, the chapter background.
    engine::Weak<engine::Node> selfPosParent, warningParent, sceneParent, battleScene;
    // The pause button, the pause panel and the end screen.
    engine::Weak<engine::Node> pauseButton, pauseNode, endNode;
    // The enemy description of a battle room, and the coin and talent icons flights end on.
    engine::Weak<engine::Node> enemyTips, coinImage, talentImage;
    std::array<engine::Weak<engine::Node>, 3> showHeadModel;  // frozen copies of the heroes in their panels
    engine::Weak<engine::Label> waveText;
};
