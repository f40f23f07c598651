#pragma once
#include "rooms/room_panel.h"

// The prize wheel, an event room of the pool's marker −2.
class wheelRoom : public roomPanel {
public:
    void initWheelRoom(RunContext& _mg);
    const char* typeName() const override { return "wheelRoom"; }
};
