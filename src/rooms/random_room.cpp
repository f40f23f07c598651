#include "rooms/random_room.h"

#include <string>

#include "engine/node.h"
#include "engine/ui.h"
#include "run/run_context.h"
#include "services/tools.h"

// The event (its answers, costs and rewards) comes with the event room; until then the panel shows
// its title, the event's question and the next button.
void randomRoom::initRandomRoom(RunContext& _mg, int _id) {
    openStandIn(_mg, "randomRoomTitle");
    if (engine::Node* des = node().find("des"))
        if (auto* label = des->getComponent<engine::Label>())
            label->text = Tools::current().getLocalString("eventQuestion" + std::to_string(_id));
}
