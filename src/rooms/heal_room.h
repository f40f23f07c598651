#pragma once
#include "rooms/room_panel.h"

// The heal room.
class healRoom : public roomPanel {
public:
    void initHealRoom(mainGame& _mg, bool iC);
    const char* typeName() const override { return "healRoom"; }
};
