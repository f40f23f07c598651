#include "rooms/bank.h"

#include "run/main_game.h"

// Dealing (deposits, loans) comes with the bank; until then the panel shows its title and the next
// button.
void BANK::initBANK(mainGame& _mg, bool /*iC*/) { openStandIn(_mg, "BANKTitle"); }
