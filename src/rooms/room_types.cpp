/*
 * Registers one factory per room component, so that a template naming a type gets that component
 * added to its node.
 */
#include "rooms/room_types.h"

#include "engine/json.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "rooms/auto_chess.h"
#include "rooms/bank.h"
#include "rooms/heal_room.h"
#include "rooms/potion_store.h"
#include "rooms/random_room.h"
#include "rooms/slots_room.h"
#include "rooms/start_wheel.h"
#include "rooms/treasure_room.h"
#include "rooms/wheel_room.h"

namespace {
// The factory ignores the Json it is handed, so no field of a room is set from it here.
template <class T>
void room(engine::Templates& t, const char* name) {
    t.registerType(name, [](engine::Node& n, const engine::Json&) -> engine::Component& { return n.addComponent<T>(); }, {});
}
}  // namespace

// The string is the key, not the C++ class: renaming a class must leave its string alone.
void registerRoomTypes(engine::Templates& t) {
    room<autoChess>(t, "autoChess");
    room<potionStore>(t, "potionStore");
    room<randomRoom>(t, "randomRoom");
    room<slotsRoom>(t, "slotsRoom");
    room<wheelRoom>(t, "wheelRoom");
    room<treasureRoom>(t, "treasureRoom");
    room<healRoom>(t, "healRoom");
    room<BANK>(t, "BANK");
    room<bankBusinessTips>(t, "bankBusinessTips");
    room<startWheel>(t, "startWheel");
}
