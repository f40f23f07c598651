#pragma once
#include "rooms/room_panel.h"

// The start-of-run wheel of the first chapter.
class startWheel : public roomPanel {
public:
    void initWheelRoom(RunContext& _mg);
    const char* typeName() const override { return "startWheel"; }
};
