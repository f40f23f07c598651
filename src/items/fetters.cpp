#include "items/solider.h"
#include "run/main_game.h"

// Recounts a hero's fetters from its equipment. The fetter rules live with the heroes and fetters;
// until they exist a hero has no fetters to count.
void mainGame::recheckFetter(solider& /*s*/) {}
