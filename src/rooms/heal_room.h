#pragma once
#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}

// The heal room: one gift of three — heal the weakest hero, heal every hero, or a talent point.
// The room may be left without one.
class healRoom : public roomPanel {
public:
    // Each gift button has a child label "amount".
    engine::Weak<engine::Node> singleHealButton, groupHealButton, talentButton;

    void awake() override;
    void initHealRoom(RunContext& _mg, bool iC);
    void refreshShelf();
    // What each heal gives at the run's difficulty (modifier 2 takes a share off both).
    int singleHealAmount() const;
    int groupHealAmount() const;
    const char* typeName() const override { return "healRoom"; }

private:
    void bindGift(engine::Node* button, void (healRoom::*gift)());
    void giveSingleHeal();
    void giveGroupHeal();
    void giveTalent();
};
