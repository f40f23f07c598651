#pragma once
#include "rooms/room_panel.h"

// The potion shop, after its common battle.
class potionStore : public roomPanel {
public:
    void initPotionStore(mainGame& _mg, int iC);
    const char* typeName() const override { return "potionStore"; }
};
