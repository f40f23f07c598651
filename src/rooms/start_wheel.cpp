#include "rooms/start_wheel.h"

#include "run/main_game.h"

// The rolls of the start wheel (and the free rolls of "startWheelTimes", left untouched until then) come with the profession roll and start wheel; until then the panel shows its title and the next button.
void startWheel::initWheelRoom(mainGame& _mg) { openStandIn(_mg, "startWheelTitle"); }
