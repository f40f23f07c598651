#include "rooms/wheel_room.h"

#include "run/run_context.h"

// Staking and spinning comes with the prize wheel room; until then the panel shows its title and
// the next button.
void wheelRoom::initWheelRoom(RunContext& _mg) { openStandIn(_mg, "wheelTitle"); }
