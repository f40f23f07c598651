#pragma once
#include "rooms/room_panel.h"

// The bank.
class BANK : public roomPanel {
public:
    void initBANK(RunContext& _mg, bool iC);
    const char* typeName() const override { return "BANK"; }
};
