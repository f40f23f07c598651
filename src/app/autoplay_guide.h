#pragma once
// What the autoplay bot does while a tutorial guide step is on the screen: it presses the step's
// continue button, or the highlighted element through the guide's click-through, and nothing else.
namespace engine {
class Node;
class World;
}  // namespace engine

struct GuideOnScreen {
    bool shown = false;                 // a guide step covers the screen
    int step = -1;                      // its id in the guide table
    const engine::Node* press = nullptr;  // what to press now (nullptr: wait, a fade covers it)
};

// Reads the service canvas as the screen shows it.
GuideOnScreen guideOnScreen(engine::World& world);
