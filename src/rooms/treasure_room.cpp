#include "rooms/treasure_room.h"

#include "run/main_game.h"

// The choice of three offers comes with the treasure room; until then the panel shows its title (a
// chest's reward or a treasure room) and the next button.
void treasureRoom::initTreasureRoom(mainGame& _mg, bool /*iC*/, int tQ) {
    openStandIn(_mg, tQ > 0 ? "chooseTreasureTitle" : "treasureRoomTitle");
}
