#include "run/main_game.h"

// Offering a random curse comes with the curse module.
void mainGame::getARandomEvilEnergy(bool /*canRe*/) {}
