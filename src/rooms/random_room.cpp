#include "rooms/random_room.h"

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui.h"
#include "items/solider.h"
#include "run/run_context.h"
#include "services/tools.h"

// The event (its answers, costs and rewards) comes with the event room; until then the panel shows
// its title, the event's question and the next button.
void randomRoom::initRandomRoom(RunContext& _mg, int _id) {
    openStandIn(_mg, "randomRoomTitle");
    Tools& t = Tools::current();
    std::string question = t.getLocalString("eventQuestion" + std::to_string(_id));
    // An event with a target names a living hero, drawn as the event room draws it.
    const eventMeta* ev = t.eventConfig.find(_id);
    if (ev && ev->chooseTargetType != 0) {
        std::vector<int> living;
        for (int i = 0; i < 3; ++i)
            if (solider* h = _mg.heroAt(static_cast<size_t>(i)); h && !h->isDead()) living.push_back(i);
        if (ev->chooseTargetType == 1) _mg.RandomSortList(living);
        costTargetIndex = living.empty() ? -1 : living.front();
        const solider* target = costTargetIndex < 0 ? nullptr : _mg.heroAt(static_cast<size_t>(costTargetIndex));
        question = Tools::changeString(question, {"{target}"},
                                       {target ? t.getLocalString("heroName" + std::to_string(target->id)) : ""});
    }
    if (engine::Node* des = node().find("des"))
        if (auto* label = des->getComponent<engine::Label>()) label->text = question;
}
