#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Node;
class World;

struct PointerEvent {
    Vec2 position;       // logical screen pixels, y up
    Vec2 pressPosition;  // where the button went down
    Vec2 delta;          // movement since the previous event
    int button = 0;      // 0 left, 1 right, 2 middle
    Node* target = nullptr;  // the node that received the event
};

// Mixin for components that take pointer events. The event goes to the topmost node under the
// pointer that takes input and then bubbles to its ancestors until a component handles it
// (a handler returns true to stop the bubbling, like a handled event).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool onPointerDown(PointerEvent&) { return false; }
    virtual bool onPointerUp(PointerEvent&) { return false; }
    virtual bool onPointerClick(PointerEvent&) { return false; }
    virtual bool onBeginDrag(PointerEvent&) { return false; }
    virtual bool onDrag(PointerEvent&) { return false; }
    virtual bool onEndDrag(PointerEvent&) { return false; }
    virtual bool onPointerEnter(PointerEvent&) { return false; }
    virtual bool onPointerExit(PointerEvent&) { return false; }
};

// Raw pointer input from a front end (the client's mouse, a test's scripted clicks), queued and
// delivered at the input stage of the next frame.
class Input {
public:
    explicit Input(World& world) : world_(world) {}

    void pointerMove(Vec2 p);
    void pointerDown(Vec2 p, int button = 0);
    void pointerUp(Vec2 p, int button = 0);
    // Convenience for tests and the bot: down and up at one point.
    void click(Vec2 p) {
        pointerDown(p);
        pointerUp(p);
    }

    // Delivers the queued raw events (the world calls this once per frame).
    void dispatch();

    // Topmost interface node under p that takes input, or nullptr.
    Node* raycast(Vec2 p) const;
    Vec2 pointerPosition() const { return position_; }
    bool pointerHeld() const { return held_; }
    // Pixels the pointer must move with the button held before a drag begins.
    float dragThreshold = 10.0f;

private:
    struct Raw {
        enum Kind { Move, Down, Up } kind;
        Vec2 p;
        int button;
    };
    World& world_;
    std::vector<Raw> queue_;
    Vec2 position_{};
    Vec2 pressPosition_{};
    bool held_ = false;
    bool dragging_ = false;
    int heldButton_ = 0;
    Weak<Node> pressed_;    // node under the pointer at the button press
    Weak<Node> dragNode_;   // node whose handler took the drag
    Weak<Node> hovered_;

    void handleMove(Vec2 p);
    void handleDown(Vec2 p, int button);
    void handleUp(Vec2 p, int button);
};

}  // namespace engine
