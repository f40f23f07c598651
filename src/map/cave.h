#pragma once
// The cave: a short chain of rooms in a panel of its own, shaped by the engine's random source.
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Node;
}  // namespace engine
class RunContext;
class roomNode;

class cave : public engine::Component {
public:
    static constexpr int exitIndex = 6;
    std::array<engine::Weak<roomNode>, 7> caveNodes;  // six room slots, then the exit
    engine::Weak<engine::Node> lines;
    engine::Weak<RunContext> mg;
    engine::Weak<engine::Button> checkOutButton;

    // The slots of the chain in order, the exit last.
    std::vector<int> chain;

    void initCave(RunContext& _mg);
    // The chain: a start slot, at most five links, never between two slots three apart, then
    // the exit.
    void randomRoute();
    void checkOut();

    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "cave"; }
};

void openCave(RunContext& mg);
void closeCave(RunContext& mg);
