#pragma once
#include <cstdint>

#include "engine/object.h"

namespace engine {

class Node;
class World;
class Collider;

// A behaviour attached to a node. The world calls the hooks; a hook that throws is caught by the
// fault dispatcher and logged, and the game goes on.
class Component : public Object {
public:
    ~Component() override = default;

    Node& node() const { return *node_; }
    World& world() const;
    bool enabled = true;
    // False for passive data holders (images, labels): they are never put on the update list.
    virtual bool wantsUpdate() const { return true; }
    // True only for types that override fixedUpdate: the others stay off the fixed-step list.
    virtual bool wantsFixedUpdate() const { return false; }
    // Joins or leaves the frame's update list at run time. A behaviour with nothing to do (an idle
    // timer) leaves it and joins again when work arrives; it comes back at its old place in
    // creation order, so the order of updates never depends on who slept.
    void setProcessing(bool on);
    bool processing() const { return processing_; }
    // Name for fault messages.
    virtual const char* typeName() const { return "Component"; }

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    // Called when the node turns active in the hierarchy again (setActive, a new parent), for the
    // types that ask for it: what starts each time a node is shown needs no frame step to watch.
    virtual bool wantsActivation() const { return false; }
    virtual void onActivated() {}

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    uint64_t sequence_ = 0;  // creation order, the update list's order
    bool awoken_ = false;
    bool started_ = false;
    bool processing_ = true;
    bool listed_ = false;  // on the update list or joining it
};

}  // namespace engine
