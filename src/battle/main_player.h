#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class Node;
class SpriteRig;
}  // namespace engine
class systemControl;

// A hero figure strolling on the home screen: it idles a few seconds, walks to a random spot and
// now and then says a line in a speech bubble.
class mainPlayer : public engine::Component {
  public:
    const char* typeName() const override { return "mainPlayer"; }
    void awake() override;
    void update() override;

    systemControl* sc = nullptr;
    // Where the speech bubbles go: the home controller's bubble parent.
    engine::Weak<engine::Node> bubbleParent;
    int id = 0;
    engine::Weak<engine::SpriteRig> _spriteRig;
    float scaleBase = 1;
    float speed = 2;  // world units per second
    int state = 0;    // 0 idle, 1 walking
    // Walks straight to `goal` at once (the home screen sends the team off when a run starts).
    void walkTo(engine::Vec3 goal);
    float waitTime = 0;
    float idleCount = 0;
    engine::Vec3 _goalPos{};
    // Says the hero's line `line` (1 to 3) in a bubble for three seconds.
    void sayLine(int line);
    // The bubble shown now, or nothing.
    engine::Node* bubble() const { return bubble_.get(); }

  private:
    void drawWaitTime();
    void placeBubbles();
    engine::Weak<engine::Node> bubble_;
};
