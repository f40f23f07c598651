#pragma once
#include "rooms/room_panel.h"

// The slot machine, an event room of the pool's marker −1.
class slotsRoom : public roomPanel {
public:
    void initSlotsRoom(RunContext& _mg);
    const char* typeName() const override { return "slotsRoom"; }
};
