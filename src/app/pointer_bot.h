#pragma once
// A scripted pointer: presses, moves and releases queued into the world's input, one event per
// frame, exactly as the mouse of the client would send them. The autoplay bot acts only through it.
#include <deque>
#include <string>

#include "engine/math.h"

namespace engine {
class Node;
class World;
}  // namespace engine

class PointerBot {
  public:
    // A click at the centre of the node: press, then release, on two frames.
    void click(const engine::Node& node);
    // A drag from the centre of one node to the centre of another: press, moves, release.
    void drag(const engine::Node& from, const engine::Node& to, int moves = 4);
    // Feeds the next event, if any, into the input queue (delivered at the next frame's input stage).
    void tick(engine::World& world);
    bool busy() const { return !script_.empty(); }

    // True when the node is shown and a press at its centre would reach it (no cover on top).
    static bool reachable(engine::World& world, const engine::Node& node);
    // The node when it is an interactable button a press would reach now, else nullptr.
    static const engine::Node* pressable(engine::World& world, const engine::Node* n);
    // The text of the node's label, or "" without one.
    static std::string labelText(const engine::Node* n);
    // "mainGame/Canvas/nextButton": the node's path from the root, for logs and messages.
    static std::string pathOf(const engine::Node& node);

  private:
    struct Step {
        enum Kind { down, move, up } kind;
        engine::Vec2 at;
    };
    std::deque<Step> script_;
};
