#include "rooms/heal_room.h"

#include "run/main_game.h"

// Healing comes with the heal room; until then the panel shows its title and the next button.
void healRoom::initHealRoom(mainGame& _mg, bool /*iC*/) { openStandIn(_mg, "healRoomTitle"); }
