#pragma once
#include <array>

#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}

// The treasure choice: three blessings from the head of the run's pool, of which the player may
// take one. A treasure room opens it with quality 0 (nothing offered), a chest with quality 1.
class treasureRoom : public roomPanel {
public:
    // −1 where no blessing is offered.
    std::array<int, 3> blessID{-1, -1, -1};
    // Each offer button "choiceButton<j>" holds "blessIcon", "blessName" and its mark "choose".
    std::array<engine::Weak<engine::Node>, 3> choiceButton;
    std::array<engine::Weak<engine::Node>, 3> blessIcon;
    std::array<engine::Weak<engine::Node>, 3> blessName;
    int choiceIndex = -1;
    int treasureQuality = 0;
    bool haveGot = false;
    // The take button, shown once an offer is selected.
    engine::Weak<engine::Node> choose;

    void awake() override;
    void onDestroy() override;
    void initTreasureRoom(RunContext& _mg, bool iC, int tQ);
    void refreshShelf();
    // Fills the three offers from the pool; `total` is not read.
    void chooseT(int total);
    const char* typeName() const override { return "treasureRoom"; }

private:
    void select(int j);
    void take();
    engine::Weak<RunContext> run;
};
