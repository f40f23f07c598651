// Room dispatch. Entering a room records it on the route and hands it to the room entry of the run
// (run/room_entry.cpp); the entry calls roomDoNext back after a won battle, or at once for a room
// without one. roomDoNext opens the room's panel or chest and binds the run's next button to what
// follows: the road map, the cave, the next chapter, the final battle or the end of the run.
#include "map/room_dispatch.h"

#include <fmt/format.h>

#include <string>

#include "data/codes.h"
#include "engine/log.h"
#include "engine/save_store.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/solider.h"
#include "map/cave.h"
#include "map/road_map.h"
#include "rooms/auto_chess.h"
#include "rooms/bank.h"
#include "rooms/heal_room.h"
#include "rooms/potion_store.h"
#include "rooms/random_room.h"
#include "rooms/slots_room.h"
#include "rooms/start_wheel.h"
#include "rooms/treasure_room.h"
#include "rooms/wheel_room.h"
#include "run/run_context.h"
#include "services/tools.h"

namespace {

RunContext& runOf(roomNode& r) {
    if (!r.mg) throw std::logic_error("room " + r.type + " has no run controller");
    return *r.mg;
}

// A template placed under the run's room area at (0, 0) as the current room object.
engine::Node& placeRoomObject(RunContext& m, const std::string& resource) {
    engine::Node* area = m.roomNode.get();
    if (!area) throw DataFault("the run controller has no roomNode");
    Tools& t = Tools::current();
    engine::Node& n = m.world().templates().instantiate(*t.loadTemplate(resource), *area);
    n.rect().anchoredPosition = {0, 0};
    m.roomEventNode = &n;
    return n;
}

template <class T>
T& panelOf(engine::Node& n, const char* resource) {
    auto* c = n.getComponent<T>();
    if (!c) throw DataFault(fmt::format("prefab/{} has no {}", resource, c ? c->typeName() : resource));
    return *c;
}

void placeChooseTreasure(RunContext& m, bool inCave, int quality) {
    engine::Node& panel = placeRoomObject(m, "chooseTreasure");
    panelOf<treasureRoom>(panel, "chooseTreasure").initTreasureRoom(m, inCave, quality);
}

void placeStartWheel(RunContext& m) {
    engine::Node& panel = placeRoomObject(m, "startWheel");
    panelOf<startWheel>(panel, "startWheel").initWheelRoom(m);
}

engine::Button* buttonOf(engine::Node* n) { return n ? n->getComponent<engine::Button>() : nullptr; }

// The next button loses every action and gets this one.
void bindNext(RunContext& m, std::function<void()> action) {
    if (engine::Button* b = buttonOf(m.nextButtonNode.get())) {
        b->onClick.removeAllListeners();
        b->onClick.addListener(std::move(action));
    }
}

void setNextShown(RunContext& m, bool on) {
    if (engine::Node* next = m.nextButtonNode.get()) next->setActive(on);
}

// Brings the first room that can be entered into the map's view: the map is wider than the screen
// and a room outside the viewport can be neither seen nor clicked.
void scrollToReachable(roadMap& map) {
    auto* view = map.node().getComponent<engine::ScrollView>();
    if (!view) return;
    roomNode* target = nullptr;
    for (int i = 0; i <= map.maxLevel && !target; ++i)
        for (int j = 0; j < (i == map.maxLevel ? 1 : map.maxCount) && !target; ++j)
            if (roomNode* r = map.slot(i, j); r && r->isUsed && r->enterRoomButton && r->enterRoomButton->interactable)
                target = r;
    if (!target) return;
    const float x = target->node().position().x;
    view->scrollBy({map.node().rect().sizeDelta.x / 2 - x, 0});
}

// The boss of chapters 1 and 2 is beaten: the heroes walk off, and at full black the next chapter
// opens and they walk in again under its banner.
void toNextChapter(RunContext& m) {
    engine::World& w = m.world();
    if (engine::Node* area = m.roomNode.get())
        for (auto& c : area->children()) w.destroy(c.get());
    setNextShown(m, false);
    for (size_t i = 0; i < 3 && i < m.battle().soliderGroup.size(); ++i)
        if (solider* s = m.heroAt(i); s && !s->isDead()) {
            const engine::Vec3 at = s->node().position();
            s->SetMovePos({100, at.y, 0});
        }
    engine::Weak<RunContext> self(&m);
    auto atBlack = [self] {
        RunContext* g = self.get();
        if (!g) return;
        g->setANewMission(false);
        const engine::Node* parent = g->battle().soliderParent.get();
        const float y = parent ? parent->position().y : 0.0f;
        const auto& basePositions = g->tools().constConfig[0].soliderBasePositionX;
        if (basePositions.size() < 2) throw DataFault("soliderBasePositionX needs a start and a step");
        for (size_t i = 0; i < 3 && i < g->battle().soliderGroup.size(); ++i)
            if (solider* s = g->heroAt(i); s && !s->isDead()) {
                s->fight._currentState = PlayerState::idle;
                s->node().setPosition({basePositions[1] * static_cast<float>(s->index) - 20, y, 0});
                s->SetMovePos({g->battle().host().soliderBaseX(s->index) + 0.5f, y, 0});
            }
        g->loadNewChapter(g->missionNum, nullptr);
    };
    auto atEnd = [self] {
        if (RunContext* g = self.get()) setNextShown(*g, true);
    };
    Tools::current().loadBlack(1, 1, atBlack, atEnd);
}

}  // namespace

// ---------------------------------------------------------------- entering and leaving a room

void roomNode::enterRoom() {
    RunContext& m = runOf(*this);
    // A listener of the map's enterRoom (a tool or test watching the map) takes the entry over.
    if (roadMapStateOf(m).enterRoom.emit(*this) > 0) return;
    setColour(roomYellow);
    setResponding(false);
    for (roomNode* next : {left.get(), right.get()})
        if (next) next->setResponding(true);
    m.route.push_back({level, roomIndex});
    showOpenRoadMapButton(m, false);
    engine::Weak<roomNode> self(this);
    m.setANewBattle(roomTypeIndex, [self] {
        if (roomNode* r = self.get()) r->roomDoNext();
    }, false);
}

void roomNode::roomDoNext() {
    RunContext& m = runOf(*this);
    roomEvent();
    const bool lastRoom = (roomTypeIndex == roomType::boss && m.missionNum == 3) || roomTypeIndex == roomType::finalBattle;
    if (lastRoom) {
        setNextShown(m, true);
        m.gameEndState = true;
    }
    engine::Weak<roomNode> self(this);
    engine::Weak<RunContext> run(&m);
    if (inCave) {
        bindNext(m, [run] {
            if (RunContext* g = run.get()) openCave(*g);
        });
        return;
    }
    if (roomTypeIndex != roomType::boss && roomTypeIndex != roomType::finalBattle) showOpenRoadMapButton(m, true);
    bindNext(m, [self, run] {
        RunContext* g = run.get();
        if (!g) return;
        Tools::current().playAudio("click");
        roomNode* r = self.get();
        const int index = r ? r->roomTypeIndex : -1;
        if (index == roomType::boss && g->missionNum < 3) {
            toNextChapter(*g);
        } else if (index == roomType::boss) {
            if (g->getAllTalentSkillData(talentType::finalBattle) > 0 || g->getHardData(20) > 0) {
                // The chapter-3 boss room takes index 8 for the extra final battle, keeping its type
                // name, and no snapshot is stored for it.
                r->roomTypeIndex = roomType::finalBattle;
                g->setANewBattle(roomType::finalBattle, [self] {
                    if (roomNode* room = self.get()) room->roomDoNext();
                }, true);
            } else {
                g->missionComplete(true, false);
            }
        } else if (index == roomType::finalBattle) {
            g->missionComplete(true, false);
        } else {
            g->openRoadMap();
        }
    });
}

void roomNode::roomEvent() {
    RunContext& m = runOf(*this);
    Tools& t = Tools::current();
    if (roomTypeIndex == roomType::boss) m.musicChanged.emit(std::string("mainBgm"));

    const bool chestRoom = roomTypeIndex == roomType::elite || (roomTypeIndex == roomType::boss && m.missionNum < 3);
    if (chestRoom) {
        const bool elite = roomTypeIndex == roomType::elite;
        engine::Node& chest = placeRoomObject(m, "chest");
        chest.rect().anchoredPosition = {-264, -136};
        if (auto* img = chest.getComponent<engine::Image>()) img->sprite = elite ? "icon/chest10" : "icon/chest20";
        engine::Button* button = buttonOf(&chest);
        if (!button) throw DataFault("prefab/chest has no button");
        engine::Weak<engine::Node> weakChest(&chest);
        engine::Weak<RunContext> run(&m);
        const bool cave = inCave;
        button->onClick.addListener([weakChest, run, elite, cave] {
            RunContext* g = run.get();
            engine::Node* c = weakChest.get();
            if (!g || !c) return;
            // One chest, one reward: the first click spends it.
            if (engine::Button* b = buttonOf(c)) {
                if (!b->interactable) return;
                b->interactable = false;
            }
            Tools::current().playAudio("chest");
            if (auto* img = c->getComponent<engine::Image>()) img->sprite = elite ? "icon/chest11" : "icon/chest21";
            placeChooseTreasure(*g, cave, 1);
            if (elite) return;
            for (size_t i = 0; i < 3 && i < g->battle().soliderGroup.size(); ++i)
                if (solider* s = g->heroAt(i)) {
                    const int half = s->bloodMax / 2;
                    if (s->isDead())
                        s->reborn(half, false, true);
                    else
                        s->changeBlood(hpChange::heal, half, nullptr, damageType::other, {});
                }
        });
        return;
    }

    switch (roomTypeIndex) {
        case roomType::equipmentShop:
            panelOf<autoChess>(placeRoomObject(m, "autoChess"), "autoChess").initAutoChess(m, inCave);
            if (m.guideRunning()) Tools::current().goGuide(400);
            break;
        case roomType::potionShop:
            panelOf<potionStore>(placeRoomObject(m, "potionStore"), "potionStore").initPotionStore(m, 0);
            if (m.guideRunning()) Tools::current().goGuide(500);
            break;
        case roomType::event: {
            // A pool used up (more event rooms than the run's pool held) starts over as at the
            // run's start, rather than leaving the room without an event.
            if (m.eventPool.empty()) m.fillEventPool();
            if (m.eventPool.empty()) throw DataFault("the event pool has no event, even refilled");
            const int head = m.eventPool.front();
            if (head == -1)
                panelOf<slotsRoom>(placeRoomObject(m, "slots"), "slots").initSlotsRoom(m);
            else if (head == -2)
                panelOf<wheelRoom>(placeRoomObject(m, "wheel"), "wheel").initWheelRoom(m);
            else
                panelOf<randomRoom>(placeRoomObject(m, "randomRoom"), "randomRoom").initRandomRoom(m, head);
            m.eventPool.erase(m.eventPool.begin());
            break;
        }
        case roomType::treasure:
            panelOf<treasureRoom>(placeRoomObject(m, "treasureRoom"), "treasureRoom").initTreasureRoom(m, inCave, 0);
            break;
        case roomType::heal:
            panelOf<healRoom>(placeRoomObject(m, "healRoom"), "healRoom").initHealRoom(m, inCave);
            break;
        case roomType::bank:
            panelOf<BANK>(placeRoomObject(m, "BANK"), "BANK").initBANK(m, inCave);
            break;
        case roomType::boss:
        case roomType::finalBattle: {
            // After the last boss (and after the final battle, which keeps the type name
            // "bossRoom"): the scene's own panel, with nothing to do in it.
            engine::Node& panel = placeRoomObject(m, "bossRoom");
            if (engine::Node* title = panel.find("title"))
                if (auto* label = title->getComponent<engine::Label>()) label->text = t.getLocalString("bossRoomTitle");
            break;
        }
        default:
            throw DataFault("room type index " + std::to_string(roomTypeIndex) + " has no room");
    }
}

// ---------------------------------------------------------------- the run's hooks

namespace {

// The interrupted room of a resumed run: its slot from the route, the boss of a chapter's last
// room and the final battle after the 42nd, entered with the snapshot as it is.
void resumeRoom(RunContext& m) {
    roadMap* map = roadMapOf(m);
    if (!map || m.route.empty()) throw DataFault("a resumed run needs its road map and its route");
    const auto [level, index] = m.route.back();
    roomNode* room = map->slot(level, index);
    if (!room) throw DataFault("the saved route names a slot that is not on the road map");
    int type = room->roomTypeIndex;
    if ((m.battle().stepNum + 1) % 14 == 0) {
        room->resetType(roomType::boss);
        type = roomType::boss;
    }
    if (m.battle().stepNum == 42) {
        room->resetType(roomType::finalBattle);
        type = roomType::finalBattle;
    }
    if (engine::Node* next = m.nextButtonNode.get()) next->setActive(false);
    showOpenRoadMapButton(m, false);
    engine::Weak<roomNode> self(room);
    engine::Weak<roadMap> mapWeak(map);
    m.setANewBattle(type, [self, mapWeak, level = level, index = index] {
        if (roomNode* r = self.get()) r->roomDoNext();
        if (roadMap* mp = mapWeak.get()) mp->closeThisLevel(level, index);
    }, true);
}

}  // namespace

void roomDispatch::placeRoadMap(RunContext& m, bool loadSave) {
    ::placeRoadMap(m, loadSave);
    if (!loadSave) showOpenRoadMapButton(m, true);
}

void roomDispatch::openRoadMap(RunContext& m) {
    ::openRoadMap(m);
    if (roadMap* map = roadMapOf(m)) scrollToReachable(*map);
}

void roomDispatch::closeRoadMap(RunContext& m) { ::closeRoadMap(m); }
void roomDispatch::chooseTreasure(RunContext& m, bool inCave, int quality) { placeChooseTreasure(m, inCave, quality); }
void roomDispatch::startWheel(RunContext& m) {
    engine::Weak<RunContext> self(&m);
    m.world().after(&m, 1, [self] {
        RunContext* g = self.get();
        if (!g) return;
        if (engine::Node* next = g->nextButtonNode.get()) next->setActive(true);
        placeStartWheel(*g);
        if (g->guideRunning()) Tools::current().goGuide(200);
    });
}
void roomDispatch::resumeRoom(RunContext& m) { ::resumeRoom(m); }

void roomDispatch::connectRun(RunContext& mg) {
    mg.rooms.provide(*this, *this);
    // The chapter's map goes into every room entry's snapshot, in its batch.
    engine::Weak<RunContext> run(&mg);
    mg.snapshotWriters.connect(*this, [run](engine::SaveStore& store) {
        if (RunContext* m = run.get())
            if (roadMap* map = roadMapOf(*m)) map->saveMap(store);
    });
}

void showOpenRoadMapButton(RunContext& mg, bool on) {
    if (engine::Node* b = roadMapStateOf(mg).openRoadMapButton.get()) b->setActive(on);
}

void roomDispatch::awake() {
    engine::Node* runRoot = node().parent();
    engine::Node* canvas = runRoot ? runRoot->find("Canvas") : nullptr;
    RunContext* mg = canvas ? canvas->getComponent<RunContext>() : nullptr;
    if (!mg) throw DataFault("the roomDispatch node needs a sibling \"Canvas\" with the run controller");
    connectRun(*mg);
    engine::Node* open = canvas->find("openRoadMapButton");
    roadMapStateOf(*mg).openRoadMapButton = open;
    if (engine::Button* b = buttonOf(open)) {
        engine::Weak<RunContext> run(mg);
        b->onClick.removeAllListeners();
        b->onClick.addListener([run] {
            RunContext* g = run.get();
            if (!g) return;
            Tools::current().playAudio("click");
            g->openRoadMap();
        });
        if (engine::Node* text = open->find("text"))
            if (auto* label = text->getComponent<engine::Label>())
                label->text = Tools::current().getLocalString("openRoadMap");
        open->setActive(false);
    }
}
