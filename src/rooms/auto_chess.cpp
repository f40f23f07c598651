#include "rooms/auto_chess.h"

#include "run/main_game.h"

// The shop itself (shelf, refresh, upgrade) comes with the equipment shop; until then the panel
// shows its title and the next button.
void autoChess::initAutoChess(mainGame& _mg, bool /*iC*/) { openStandIn(_mg, "autoChessTitle"); }
