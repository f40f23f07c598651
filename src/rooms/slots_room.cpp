#include "rooms/slots_room.h"

#include "run/run_context.h"

// Spinning comes with the slot machine room; until then the panel shows its title and the next
// button.
void slotsRoom::initSlotsRoom(RunContext& _mg) { openStandIn(_mg, "slotsTitle"); }
