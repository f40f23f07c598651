/*
 * Offers up to three blessings and grants at most one. initTreasureRoom fills the shelf and wires
 * the buttons, select moves the mark and the tooltip between offers, and take grants the marked
 * offer and destroys the panel. The methods share choiceIndex, which is −1 or the offer now
 * marked, and haveGot, which closes the choice for good.
 */
#include "rooms/treasure_room.h"

#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

engine::Button* buttonOf(engine::Node* n) { return n ? n->getComponent<engine::Button>() : nullptr; }

void setShown(engine::Node* n, bool on) {
    if (n) n->setActive(on);
}

}  // namespace

// Everything checked here is used later without a null test, by chooseT and select among others,
// so a faulty layout has to fail now. The icon and name are not checked, and chooseT skips them
// when absent.
void treasureRoom::awake() {
    for (size_t j = 0; j < 3; ++j) {
        engine::Node* offer = node().find("choiceButton" + std::to_string(j));
        if (!offer || !buttonOf(offer) || !offer->find("choose"))
            throw DataFault("the treasure choice needs choiceButton" + std::to_string(j) + " with a button and a mark \"choose\"");
        choiceButton[j] = offer;
        blessIcon[j] = offer->find("blessIcon");
        blessName[j] = offer->find("blessName");
    }
    choose = node().find("choose");
    if (!buttonOf(choose.get())) throw DataFault("the treasure choice needs a take button \"choose\"");
}

void treasureRoom::onDestroy() {
    // The tooltip belongs to the run's canvas: it must not outlive the offer it describes.
    if (RunContext* m = run.get(); m && choiceIndex >= 0) m->itemView().hideItemTips();
}

void treasureRoom::initTreasureRoom(RunContext& _mg, bool /*iC*/, int tQ) {
    openPanel(_mg, tQ > 0 ? "chooseTreasureTitle" : "treasureRoomTitle");
    run = &_mg;
    // Reset before refreshShelf, so no earlier selection can point at a new offer.
    choiceIndex = -1;
    treasureQuality = tQ;
    refreshShelf();
    engine::Weak<treasureRoom> self(this);
    if (engine::Button* b = buttonOf(choose.get())) {
        // Clears earlier listeners, so that opening the room again does not make one click call
        // take twice.
        b->onClick.removeAllListeners();
        b->onClick.addListener([self] {
            if (treasureRoom* room = self.get()) room->take();
        });
    }
    if (engine::Node* text = choose.get()->find("text"))
        if (auto* l = text->getComponent<engine::Label>()) l->text = Tools::current().getLocalString("takeTreasure");
    setShown(choose.get(), false);
    // A click on the panel beside the offers puts the tooltip away.
    if (engine::Button* back = buttonOf(node().find("back")))
        back->onClick.addListener([self] {
            if (treasureRoom* room = self.get(); room && room->mg) room->mg->itemView().hideItemTips();
        });
}

// With a quality other than 1 or 2 nothing is drawn: blessID keeps its −1 entries and the offers
// stay hidden.
void treasureRoom::refreshShelf() {
    if (treasureQuality == 1 || treasureQuality == 2) chooseT(3);
    for (size_t j = 0; j < 3; ++j) setShown(choiceButton[j].get(), blessID[j] != -1);
}

// Needs mg to be set, as it is used unchecked. Offers leave the pool as they are shown, and those
// not taken are not put back. A pool of 7 and 9 gives the offers 7, 9 and −1, and is then empty.
void treasureRoom::chooseT(int /*total*/) {
    Tools& t = Tools::current();
    engine::Weak<treasureRoom> self(this);
    for (size_t j = 0; j < 3; ++j) {
        // The run builds its pool large enough; a short one offers what it has.
        if (mg->blessings().blessPool.empty()) {
            blessID[j] = -1;
            continue;
        }
        const int id = mg->blessings().blessPool.front();
        mg->blessings().blessPool.erase(mg->blessings().blessPool.begin());
        blessID[j] = id;
        const blessMeta& meta = t.blessConfig[id];
        if (engine::Node* icon = blessIcon[j].get())
            if (auto* img = icon->getComponent<engine::Image>()) img->sprite = "icon/" + meta.icon;
        if (engine::Node* name = blessName[j].get())
            if (auto* label = name->getComponent<engine::Label>()) label->text = t.getLocalString("blessName" + std::to_string(id));
        engine::Button* b = buttonOf(choiceButton[j].get());
        b->onClick.removeAllListeners();
        b->onClick.addListener([self, j] {
            if (treasureRoom* room = self.get()) room->select(static_cast<int>(j));
        });
    }
}

void treasureRoom::select(int j) {
    // After take the panel may still receive clicks until it is really destroyed; they must not
    // change the selection.
    if (haveGot || node().destroyPending()) return;
    Tools::current().playAudio("click");
    auto mark = [this](int k) { return choiceButton[static_cast<size_t>(k)].get()->find("choose"); };
    // A second click on the marked offer clears the choice.
    if (choiceIndex == j) {
        setShown(mark(j), false);
        choiceIndex = -1;
        // The take button stays: taking now leaves the treasure behind.
        mg->itemView().hideItemTips();
        return;
    }
    // All marks are cleared before one is set, so no more than one offer is marked whatever was
    // chosen before.
    for (int k = 0; k < 3; ++k) setShown(mark(k), false);
    setShown(mark(j), true);
    choiceIndex = j;
    mg->itemView().showItemTips(blessID[static_cast<size_t>(j)], "bless", 0, choiceButton[static_cast<size_t>(j)].get());
    setShown(choose.get(), true);
}

void treasureRoom::take() {
    Tools::current().playAudio("click");
    if (haveGot || !mg) return;
    // Set before the grant, so a second click cannot grant another blessing.
    haveGot = true;
    // With nothing selected no blessing is granted, yet the panel still closes.
    if (choiceIndex >= 0) mg->blessings().getABless(blessID[static_cast<size_t>(choiceIndex)], true);
    mg->itemView().hideItemTips();
    world().destroy(&node());
}
