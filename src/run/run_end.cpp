#include "run/main_game.h"

// The end screen, the profile counters and the gem payout come with the run-end module.
void mainGame::missionComplete(bool /*win*/, bool /*hades*/) {}
