/*
 * Offers three gifts and gives at most one of them: a click on a gift button applies that gift to
 * the run and then destroys the panel. awake resolves the buttons, and initHealRoom opens the
 * panel, writes the amounts and ties each button to a member function through bindGift. The labels
 * and the gifts take their numbers from the same two functions.
 */
#include "rooms/heal_room.h"

#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

void setAmount(engine::Node* button, const std::string& text) {
    // A button without an "amount" label is skipped quietly; only a missing button or Button
    // component counts as a prefab fault.
    engine::Node* label = button ? button->find("amount") : nullptr;
    if (!label) return;
    if (auto* l = label->getComponent<engine::Label>()) l->text = text;
}

}  // namespace

void healRoom::awake() {
    singleHealButton = node().find("singleHealButton");
    groupHealButton = node().find("groupHealButton");
    talentButton = node().find("talentButton");
    if (!singleHealButton.get() || !groupHealButton.get() || !talentButton.get())
        throw DataFault("prefab/healRoom needs singleHealButton, groupHealButton and talentButton");
}

void healRoom::initHealRoom(RunContext& _mg, bool /*iC*/) {
    openPanel(_mg, "healRoomTitle");
    refreshShelf();
    bindGift(singleHealButton.get(), &healRoom::giveSingleHeal);
    bindGift(groupHealButton.get(), &healRoom::giveGroupHeal);
    bindGift(talentButton.get(), &healRoom::giveTalent);
}

int healRoom::singleHealAmount() const {
    // The cast truncates: a modifier of 0.25 gives 75 here and 37 (from 37.5) in groupHealAmount.
    return mg ? static_cast<int>((1.0f - mg->getHardData(2)) * 100.0f) : 0;
}

int healRoom::groupHealAmount() const {
    return mg ? static_cast<int>((1.0f - mg->getHardData(2)) * 50.0f) : 0;
}

void healRoom::refreshShelf() {
    Tools& t = Tools::current();
    setAmount(singleHealButton.get(), t.getLocalString("single") + "+" + std::to_string(singleHealAmount()));
    setAmount(groupHealButton.get(), t.getLocalString("group") + "+" + std::to_string(groupHealAmount()));
    setAmount(talentButton.get(), "1");
    if (engine::Node* caption = talentButton.get() ? talentButton.get()->find("name") : nullptr)
        if (auto* l = caption->getComponent<engine::Label>()) l->text = t.getLocalString("talentPoint");
}

void healRoom::bindGift(engine::Node* button, void (healRoom::*gift)()) {
    auto* b = button ? button->getComponent<engine::Button>() : nullptr;
    if (!b) throw DataFault("prefab/healRoom: a gift has no button");
    // Old listeners go first, so a second initHealRoom still leaves one gift per click.
    b->onClick.removeAllListeners();
    engine::Weak<healRoom> self(this);
    b->onClick.addListener([self, gift] {
        healRoom* room = self.get();
        // One gift: a second click in the same frame finds the panel on its way out.
        if (!room || !room->mg || room->node().destroyPending()) return;
        Tools::current().playAudio("click");
        (room->*gift)();
        // The gift comes before this, while the room and its mg are still valid.
        room->world().destroy(&room->node());
    });
}

void healRoom::giveSingleHeal() { mg->singleHeal(singleHealAmount()); }

// The room's group heal is a fixed amount per hero (type 1), not a share of the missing health.
void healRoom::giveGroupHeal() { mg->groupHeal(1, static_cast<float>(groupHealAmount())); }

void healRoom::giveTalent() {
    mg->purse().changeTalent(talentChange::gain, 1);
}
