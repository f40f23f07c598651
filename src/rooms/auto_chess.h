#pragma once
#include "rooms/room_panel.h"

// The equipment shop, after its common battle.
class autoChess : public roomPanel {
public:
    void initAutoChess(mainGame& _mg, bool iC);
    const char* typeName() const override { return "autoChess"; }
};
