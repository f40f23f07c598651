#pragma once
// What the autoplay bot does next, decided from what the screen shows: one fixed policy, kept here
// in one place so that each new room adds its case. It reads the node tree and the run's visible
// state; it never calls a rule: every action it asks for is a press or a drag of a node.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {
class Node;
class World;
}  // namespace engine
class mainGame;

struct BotAction {
    enum Kind {
        wait,   // nothing to do this frame (a transition, a battle running)
        click,  // press and release `node`
        drag,   // drag `node` onto `target`
        stop,   // no action for what is shown: `why` names the panel
    } kind = wait;
    const engine::Node* node = nullptr;
    const engine::Node* target = nullptr;
    std::string why;  // what the action is for ("next button", "room 3/1"), or why the bot stops
};

class AutoplayPolicy {
  public:
    BotAction decide(engine::World& world, mainGame& mg);

    // {bag place, item id, level, hero, slot, worn id, worn level} of an equipping drag.
    using MoveKey = std::array<int, 7>;

    // Frames with nothing to do in a row; the bot gives up when nothing changes for long.
    int idleFrames = 0;
    engine::Weak<engine::Node> openedChest;  // the last chest pressed
    // The prize wheel's stake drags in the room (app/autoplay_wheels.cpp): at most two a room.
    struct WheelsMemory {
        int step = -1, drags = 0;
    } wheels;

  private:
    BotAction choose(engine::World& world, mainGame& mg);
    BotAction shopping(engine::World& world, mainGame& mg, engine::Node& canvas);
    bool buyAgain(const mainGame& mg);
    std::vector<int> lastBuy;  // the room, coins and bags when the last purchase was pressed
    int shoppedStep = -1, refreshedStep = -1;  // the room whose shop is done, or refreshed
    int upgradedStep = -1;                      // the room whose shop level was raised
    int refreshes = 0;                          // the shelves refreshed in this room
    bool boughtPotion = false, tookFreePotion = false;
    std::set<MoveKey> triedMoves;  // the equipping drags tried in this room
    int triedStep = -1;
};
