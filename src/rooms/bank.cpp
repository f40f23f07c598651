#include "rooms/bank.h"

#include "run/run_context.h"

// Dealing (deposits, loans) comes with the bank; until then the panel shows its title and the next
// button.
void BANK::initBANK(RunContext& _mg, bool /*iC*/) { openStandIn(_mg, "BANKTitle"); }
