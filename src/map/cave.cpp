// The cave: its chain is drawn from the engine's random source (it is no part of the run's
// seeded content), its room types from the run's randomBase like any room.
#include "map/cave.h"

#include <string>

#include "data/table.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "map/road_map.h"
#include "run/run_context.h"
#include "services/tools.h"

// Missing children just leave their handles empty here; initCave turns an absent slot, exit or
// lines node into a DataFault.
void cave::awake() {
    for (int k = 0; k < exitIndex; ++k)
        if (engine::Node* n = node().find("room" + std::to_string(k)))
            caveNodes[static_cast<size_t>(k)] = n->getComponent<roomNode>();
    if (engine::Node* n = node().find("exit")) caveNodes[exitIndex] = n->getComponent<roomNode>();
    lines = node().find("lines");
    if (engine::Node* n = node().find("checkOut")) checkOutButton = n->getComponent<engine::Button>();
}

void cave::initCave(RunContext& _mg) {
    mg = &_mg;
    node().rect().anchoredPosition = {0, 0};
    for (auto& slot : caveNodes)
        if (!slot) throw DataFault("prefab/cave needs six room slots and an exit");
    if (!lines) throw DataFault("prefab/cave has no lines");
    // The chain must exist before the loop below, which reads isUsed and left to show rooms and
    // draw links.
    randomRoute();

    Tools& t = Tools::current();
    for (auto& weak : caveNodes) {
        roomNode& room = *weak;
        room.setResponding(false);
        room.inCave = true;
        room.mg = mg;
        // Needs room.mg, set just above. Level −1 picks the cave's own list, and all seven nodes
        // draw, used or not, so a cave takes the same number of randomBase draws whatever its
        // chain.
        room.refreshRoomType(-1);
        if (engine::Button* b = room.enterRoomButton.get()) {
            b->onClick.removeAllListeners();
            engine::Weak<roomNode> self(&room);
            engine::Weak<RunContext> run = mg;
            // The room is entered before the panel is hidden. The handles are weak, so a click
            // after the room or run has gone does nothing.
            b->onClick.addListener([self, run] {
                if (roomNode* r = self.get()) r->enterRoom();
                if (RunContext* g = run.get()) closeCave(*g);
            });
        }
        // Slots off the chain are not rooms of this cave.
        room.node().setActive(room.isUsed);
        if (roomNode* next = room.left.get()) {
            engine::Node& link = placeLink(*lines, room.node().position(), next->node().position(), 0);
            const float length = link.rect().sizeDelta.x;
            if (auto* img = link.getComponent<engine::Image>()) t.changeGrid(*img, 1000 / length, 500 / length);
        }
    }
    // Only the start of the chain can be entered at first.
    caveNodes[static_cast<size_t>(chain.front())]->setResponding(true);
    if (engine::Button* b = checkOutButton.get()) {
        b->onClick.removeAllListeners();
        engine::Weak<cave> self(this);
        b->onClick.addListener([self] {
            if (cave* c = self.get()) c->checkOut();
        });
    }
}

void cave::randomRoute() {
    engine::Random& r = world().random();
    chain.clear();
    auto room = [&](int k) -> roomNode& { return *caveNodes[static_cast<size_t>(k)]; };
    const int start = r.range(0, exitIndex);
    room(start).isUsed = true;
    chain.push_back(start);
    int current = start;
    int count = 1;
    for (;;) {
        // A free slot is left whenever this draws: the loop stops once six rooms are used, so at
        // most five are taken here and the redraw can end.
        int drawn = r.range(0, exitIndex);
        while (room(drawn).isUsed) drawn = r.range(0, exitIndex);
        // Slots three apart face each other across the cave: the chain ends rather than cross it.
        if ((drawn - current) % 3 == 0) break;
        room(current).left = &room(drawn);
        room(drawn).isUsed = true;
        chain.push_back(drawn);
        current = drawn;
        // count is the number of rooms before this link; at 5 the link just made used the sixth
        // slot.
        const bool full = count == 5;
        ++count;
        if (full) break;
    }
    // The exit follows whatever room came last, so even a chain cut at its first draw has a way
    // out: start 2, drawn 5 gives 2, then the exit.
    room(current).left = &room(exitIndex);
    room(exitIndex).isUsed = true;
    chain.push_back(exitIndex);
}

// The state belongs to the run, not the panel, so it outlives the destroy. The button shown again
// at the end is the one clickCave hid.
void cave::checkOut() {
    RunContext& m = *mg;
    roadMapState& state = roadMapStateOf(m);
    world().destroy(&node());
    state.caveNode = nullptr;
    openRoadMap(m);
    if (engine::Node* open = state.openRoadMapButton.get()) open->setActive(true);
}

void openCave(RunContext& mg) {
    if (engine::Node* n = roadMapStateOf(mg).caveNode.get()) n->setActive(true);
}

// Hides without destroying, so openCave brings back the same chain and progress.
void closeCave(RunContext& mg) {
    if (engine::Node* n = roadMapStateOf(mg).caveNode.get()) n->setActive(false);
}
