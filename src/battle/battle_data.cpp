#include "run/main_game.h"

// The battle statistics panel comes with the statistics module; nothing is counted until then.
void mainGame::changeBattleData(int /*index*/, int /*type*/, int /*num*/) {}
