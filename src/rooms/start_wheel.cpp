#include "rooms/start_wheel.h"

#include "run/run_context.h"

// Rolling (and spending the free rolls of "startWheelTimes", left untouched until then) comes with
// the profession roll and start wheel; until then the panel shows its title and the next button.
void startWheel::initWheelRoom(RunContext& _mg) { openStandIn(_mg, "startWheelTitle"); }
