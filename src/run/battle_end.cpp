#include "run/main_game.h"

// Rewards, clean-up and the room follow-up come with the battle-end module. Until then the call is
// only counted, so that when a battle ends can already be seen.
void mainGame::endStage(bool win) {
    ++endStageCalls;
    endStageWin = win;
}
