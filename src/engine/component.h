#pragma once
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
    // Name for fault messages.
    virtual const char* typeName() const { return "Component"; }

    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace engine
