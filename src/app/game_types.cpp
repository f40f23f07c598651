#include "app/game_types.h"

#include "battle/battle_types.h"
#include "home/home_types.h"
#include "items/item_types.h"
#include "map/map_types.h"
#include "rooms/room_types.h"
#include "run/run_types.h"
#include "ui/ui_types.h"

void registerGameTypes(engine::Templates& t) {
    // The service types come with createTools; the rest bottom up, as the folders layer.
    registerBattleTypes(t);
    registerItemTypes(t);
    registerRunTypes(t);
    registerRoomTypes(t);
    registerMapTypes(t);
    registerUiTypes(t);
    registerHomeTypes(t);
}
