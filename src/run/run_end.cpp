#include "run/main_game.h"

// The end screen, the profile counters and the gem payout come with the run-end module; the
// defeat's blessing (type 100: coins for the next run) is already paid here.
void mainGame::missionComplete(bool win, bool /*hades*/) {
    if (!win) doBless(100);
}
