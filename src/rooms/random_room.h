#pragma once
#include "rooms/room_panel.h"

// An event room: the event of an event-pool entry.
class randomRoom : public roomPanel {
public:
    void initRandomRoom(RunContext& _mg, int _id);
    const char* typeName() const override { return "randomRoom"; }

    int costTargetIndex = -1;  // the event's target among the heroes; −1: none
};
