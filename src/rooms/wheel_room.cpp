#include "rooms/wheel_room.h"

#include "run/main_game.h"

// Staking and spinning comes with the prize wheel room; until then the panel shows its title and
// the next button.
void wheelRoom::initWheelRoom(mainGame& _mg) { openStandIn(_mg, "wheelTitle"); }
