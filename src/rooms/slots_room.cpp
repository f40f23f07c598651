#include "rooms/slots_room.h"

#include "run/main_game.h"

// Spinning comes with the slot machine room; until then the panel shows its title and the next
// button.
void slotsRoom::initSlotsRoom(mainGame& _mg) { openStandIn(_mg, "slotsTitle"); }
