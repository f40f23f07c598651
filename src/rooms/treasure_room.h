#pragma once
#include "rooms/room_panel.h"

// The treasure choice: a treasure room (quality 0) or an opened chest (quality 1).
class treasureRoom : public roomPanel {
public:
    void initTreasureRoom(mainGame& _mg, bool iC, int tQ);
    const char* typeName() const override { return "treasureRoom"; }
};
