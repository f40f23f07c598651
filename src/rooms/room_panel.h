#pragma once
// What every room panel shares: the run it belongs to, and the opening that shows the room's
// title and the run's next button.
#include <functional>
#include <string>

#include "engine/component.h"

namespace engine {
class Node;
class Label;
}  // namespace engine
class RunContext;

class roomPanel : public engine::Component {
public:
    engine::Weak<RunContext> mg;
    bool wantsUpdate() const override { return false; }

protected:
    // Moves the panel to (0, 0), shows the localised title in its "title" label and the run's
    // next button, so the room can be left.
    void openPanel(RunContext& run, const std::string& titleKey);
};

// Small helpers of the room panels, by child path from a node.
namespace roomUi {
engine::Label* label(engine::Node* root, const char* path = "");
void setText(engine::Node* root, const char* path, const std::string& text);
// Replaces every action of the node's button by this one.
void bind(engine::Node* button, std::function<void()> action);
void unbind(engine::Node* button);
void show(engine::Node* n, bool on);
// A price label's number: what is shown is what is charged.
int shownNumber(const engine::Label* l);
}  // namespace roomUi
