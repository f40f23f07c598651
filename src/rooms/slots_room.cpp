#include "rooms/slots_room.h"

#include "run/main_game.h"

// The reels and their prizes come with the slot machine room; until then the panel shows its title and the next button.
void slotsRoom::initSlotsRoom(mainGame& _mg) { openStandIn(_mg, "slotsTitle"); }
