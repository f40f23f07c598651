// The road map of a chapter. Two generators take part: the map's own layout generator `random`
// (seeded from the layout's iSeed, so the shape and places are the same in every run) draws the
// shape and the room places; the run's randomBase draws the room types, one per slot.
#include "map/road_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "data/codes.h"
#include "data/table.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_views.h"
#include "map/cave.h"
#include "run/run_context.h"
#include "services/tools.h"

// The names of data/codes.h, as the strings a room's type is compared with.
const std::array<std::string, 9> roomNode::roomTypeList = [] {
    // The position in this list is the room type number used throughout: it indexes the candidate
    // lists' entries, is stored in mapSet and names the icon.
    std::array<std::string, 9> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = roomTypeNames[i];
    return names;
}();

namespace {

constexpr const char* contentPath = "Viewport/Content";

// Candidate room types by level (indices into roomTypeList, in draw order).
const std::vector<int> baseList{0, 0, 0, 1, 1, 1, 2, 2, 3, 6, 7};
// A repeated entry is a weight: type 0 fills two of the six places here, so it comes up in a third
// of the draws.
const std::vector<int> caveList{0, 1, 2, 3, 0, 6};
const std::vector<int> firstList{0};
const std::vector<int> secondList{0, 0, 0, 1, 1, 1, 2, 2};
const std::vector<int> earlyList{0, 0, 0, 1, 1, 1, 2, 2, 6, 7};
const std::vector<int> eliteList{3};
// Six of thirteen places are type 0, against three of eleven in baseList, and type 7 cannot come
// up.
const std::vector<int> lateChapter3List{0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 6};
const std::vector<int> healList{6};
const std::vector<int> tutorialList{1};

// Levels without a case of their own, such as 4 and 5, fall to baseList. Level −1 is not on the
// map; the cave passes it for its rooms.
const std::vector<int>& candidates(int level, int chapter, bool guide) {
    switch (level) {
        case -1: return caveList;
        case 0: return firstList;
        case 1: return guide ? tutorialList : secondList;
        case 2:
        case 3:
        case 6:
        case 8: return earlyList;
        case 7: return eliteList;
        case 9:
        case 10:
        case 11: return chapter == 3 ? lateChapter3List : baseList;
        case 12: return healList;
        default: return baseList;
    }
}

// A missing run is a mistake in the calling code, not in the data, hence logic_error rather than
// DataFault; `what` names the caller in the message.
RunContext& runOf(const engine::Weak<RunContext>& handle, const char* what) {
    RunContext* mg = handle.get();
    if (!mg) throw std::logic_error(std::string(what) + " needs the run controller");
    return *mg;
}

}  // namespace

// ---------------------------------------------------------------- roomNode

void roomNode::awake() {
    enterRoomButton = node().getComponent<engine::Button>();
    image = node().getComponent<engine::Image>();
}

// Takes exactly one draw from randomBase whichever list applies, so the tutorial or the chapter
// changes the outcome but not how far the generator moves.
void roomNode::refreshRoomType(int i) {
    RunContext& m = runOf(mg, "refreshRoomType");
    // The tutorial's second room is a potion shop, whatever the chapter's second level holds.
    const bool guide = i == 1 && m.guideRunning();
    const std::vector<int>& list = candidates(i, m.missionNum, guide);
    const int k = m.battle().randomBase.Next(0, static_cast<int>(list.size()));
    resetType(list[static_cast<size_t>(k)]);
}

// Sets number, name and icon together so they cannot disagree. The range check matters for stored
// maps, whose numbers come straight from the save.
void roomNode::resetType(int rti) {
    if (rti < 0 || rti >= static_cast<int>(roomTypeList.size()))
        throw DataFault("room type index " + std::to_string(rti) + " is not one of the nine");
    roomTypeIndex = rti;
    type = roomTypeList[static_cast<size_t>(rti)];
    if (engine::Image* img = image.get()) img->sprite = "icon/roomIcon" + std::to_string(rti);
}

// The frame is built the first time a room becomes reachable and only switched on and off after
// that; a room that never responds never gets one.
void roomNode::setResponding(bool on) {
    if (engine::Button* b = enterRoomButton.get()) b->interactable = on;
    engine::Node* frame = node().find("reachable");
    if (!frame && on) {
        // Four bars just outside the slot's picture: the frame never covers the room's icon.
        engine::World& w = world();
        frame = &w.createNode("reachable", &node());
        frame->rect().sizeDelta = {0, 0};
        const engine::Vec2 size = node().rectSize();
        constexpr float bar = 4, gap = 3;
        // For a 100 by 100 slot the outer size is 114. The top bar's centre is then at (114 - 4) /
        // 2 = 55, so it spans 53 to 57 and leaves the gap of 3 above the edge at 50.
        const float outW = size.x + 2 * (gap + bar), outH = size.y + 2 * (gap + bar);
        const struct {
            engine::Vec2 pos, size;
        } bars[] = {{{0, (outH - bar) / 2}, {outW, bar}},
                    {{0, -(outH - bar) / 2}, {outW, bar}},
                    {{-(outW - bar) / 2, 0}, {bar, outH}},
                    {{(outW - bar) / 2, 0}, {bar, outH}}};
        for (const auto& b : bars) {
            engine::Node& n = w.createNode("bar", frame);
            n.rect().anchoredPosition = b.pos;
            n.rect().sizeDelta = b.size;
            auto& img = n.addComponent<engine::Image>();
            img.color = {1.0f, 0.86f, 0.3f, 1};
            // The bars take no pointer hits, so they cannot catch a click meant for something
            // else.
            img.raycastTarget = false;
        }
    }
    if (frame) frame->setActive(on);
}

// Explains a click on a visible room that cannot be entered yet. An enabled button or an unused
// slot returns false without a tip.
bool roomNode::onPointerClick(engine::PointerEvent&) {
    engine::Button* b = enterRoomButton.get();
    if (!b || b->interactable || !isUsed) return false;
    Tools& t = Tools::current();
    t.showTips(t.getLocalString("roomOutOfReach"));
    return true;
}

void roomNode::setColour(engine::Color c) {
    if (engine::Image* img = image.get()) img->color = c;
}

// ---------------------------------------------------------------- roomLevel

void roomLevel::awake() {
    // The order of the children decides the slot number, which the links and the saved map both
    // use.
    nodes.clear();
    for (auto& child : node().children())
        if (auto* room = child->getComponent<roomNode>()) nodes.emplace_back(room);
}

// Each slot has its own band of the level's height, so rooms of one level do not overlap: with
// cells of 100 and padding 10, slot 2 lands between 210 and 290. Unused slots take no draws, so
// the layout depends on the rooms being chosen first.
void roomLevel::SetRoomsPosition(engine::Random& random) {
    for (size_t j = 0; j < nodes.size(); ++j) {
        roomNode* room = nodes[j].get();
        if (!room || !room->isUsed) continue;
        const int x = random.Next(padding, oneCellWidth - padding);
        const int y = random.Next(padding, oneCellHeight - padding);
        room->node().rect().anchoredPosition = {static_cast<float>(x),
                                                static_cast<float>(y + oneCellHeight * static_cast<int>(j))};
    }
}

// ---------------------------------------------------------------- roadMap

void roadMap::awake() {
    // Parts that are not found stay empty without an error; initRoadMap checks levels, boss room
    // and lines before it uses them.
    if (engine::Node* n = node().find("closeRoadMap")) closeRoadMap = n->getComponent<engine::Button>();
    engine::Node* content = node().find(contentPath);
    if (!content) return;
    lines = content->find("lines");
    levels.clear();
    for (auto& child : content->children())
        if (auto* level = child->getComponent<roomLevel>()) levels.emplace_back(level);
    if (engine::Node* boss = content->find("bossRoom")) bossRoom = boss->getComponent<roomNode>();
}

// The boss room is addressed as level maxLevel, slot 0, although it has no row in mapNodes. Any
// other place off the map gives nullptr, which callers use to detect a bad link.
roomNode* roadMap::slot(int i, int j) const {
    if (i == maxLevel && j == 0) return bossRoom.get();
    if (i < 0 || j < 0 || i >= static_cast<int>(mapNodes.size())) return nullptr;
    const auto& row = mapNodes[static_cast<size_t>(i)];
    return j < static_cast<int>(row.size()) ? row[static_cast<size_t>(j)].get() : nullptr;
}

// Builds the map fresh or from the save. Both ways fill mapSet, connectSet and the room objects,
// then share the drawing and button set-up. A fresh map draws types, then shape, then places; a
// stored one draws nothing.
void roadMap::initRoadMap(RunContext& _mg, int _missionNum, bool loadSave) {
    mg = &_mg;
    missionNum = _missionNum;
    Tools& t = Tools::current();
    engine::World& w = world();
    node().rect().anchoredPosition = {0, 0};
    leftPadding = 100;
    // Seeded anew on each build. CreateMap and SetLevelsPosition take from it in turn, so an added
    // or moved draw in either changes the whole layout.
    random = engine::Random(static_cast<uint64_t>(iSeed));
    if (static_cast<int>(levels.size()) != maxLevel || !bossRoom || !lines)
        throw DataFault("prefab/roadMap needs " + std::to_string(maxLevel) + " levels, a boss room and lines");
    mapNodes.assign(static_cast<size_t>(maxLevel), {});
    // A map object is built once per chapter; links of an earlier build on it go.
    for (auto& link : lines->children()) w.destroy(link.get());

    // Both lists hold four values a slot. In mapSet: type, x, y, used flag. In connectSet: left
    // level, left slot, right level, right slot, with −1 for no link.
    const size_t values = static_cast<size_t>(maxLevel) * static_cast<size_t>(maxCount) * 4;
    std::vector<float> storedMap;
    std::vector<int> storedLinks;
    if (loadSave) {
        if (!t.store) throw std::logic_error("a stored road map needs the save store");
        storedMap = t.store->load<std::vector<float>>("mapSet");
        storedLinks = t.store->load<std::vector<int>>("connectSet");
        // Checked once up front, so the loop below can read four values at a time without testing
        // the ends.
        if (storedMap.size() != values || storedLinks.size() != values)
            throw DataFault("the stored road map does not fit the layout of " + std::to_string(maxLevel) + " levels of " +
                            std::to_string(maxCount) + " slots");
    }
    mapSet.assign(static_cast<size_t>(maxLevel), {});
    connectSet.assign(static_cast<size_t>(maxLevel), {});

    // Runs through the flat lists in the order saveMap writes them. With five slots a level, slot
    // 2 of level 1 starts at (5 + 2) * 4 = 28.
    size_t at = 0;
    for (int i = 0; i < maxLevel; ++i) {
        const auto& nodes = levels[static_cast<size_t>(i)]->nodes;
        if (static_cast<int>(nodes.size()) != maxCount)
            throw DataFault("prefab/roadMap level " + std::to_string(i) + " needs " + std::to_string(maxCount) + " slots");
        mapNodes[static_cast<size_t>(i)] = nodes;
        for (int j = 0; j < maxCount; ++j, at += 4) {
            roomNode& room = *nodes[static_cast<size_t>(j)];
            room.level = i;
            room.roomIndex = j;
            room.mg = mg;
            // Use and links start clean, because the later steps only ever switch a slot on or add
            // a link.
            room.isUsed = false;
            room.left = room.right = nullptr;
            room.setColour(roomWhite);
            if (!loadSave) {
                mapSet[static_cast<size_t>(i)].push_back({0, 0, 0, 0});
                connectSet[static_cast<size_t>(i)].push_back({-1, -1, -1, -1});
                // Hidden slots draw a type too, since the shape is not known yet. The run's
                // generator therefore moves by the same amount for any shape.
                room.refreshRoomType(i);
                mapSet[static_cast<size_t>(i)][static_cast<size_t>(j)][0] = static_cast<float>(room.roomTypeIndex);
            } else {
                mapSet[static_cast<size_t>(i)].push_back({storedMap[at], storedMap[at + 1], storedMap[at + 2], storedMap[at + 3]});
                connectSet[static_cast<size_t>(i)].push_back(
                    {storedLinks[at], storedLinks[at + 1], storedLinks[at + 2], storedLinks[at + 3]});
                // A stored map takes its type from the save and leaves randomBase untouched, so
                // resuming does not disturb the run's later draws.
                room.resetType(static_cast<int>(storedMap[at]));
            }
            if (engine::Button* b = room.enterRoomButton.get()) {
                b->onClick.removeAllListeners();
                engine::Weak<roadMap> self(this);
                engine::Weak<roomNode> weakRoom(&room);
                // i and j are copied because the loop moves on. The weak handles let a click do
                // nothing once the room or the map has been replaced.
                b->onClick.addListener([self, weakRoom, i, j] {
                    if (roomNode* r = weakRoom.get()) r->enterRoom();
                    if (roadMap* m = self.get()) m->clickRoomNode(i, j);
                });
            }
            // A map starts with level 0 open; for a resumed run restoreColours then adjusts this
            // from the route.
            room.setResponding(i == 0);
        }
    }

    roomNode& boss = *bossRoom;
    boss.mg = mg;
    boss.level = maxLevel;  // how route and the stored links name the boss room
    boss.roomIndex = 0;
    boss.isUsed = true;
    boss.left = boss.right = nullptr;
    boss.setColour(roomWhite);
    if (engine::Button* b = boss.enterRoomButton.get()) {
        b->onClick.removeAllListeners();
        engine::Weak<roomNode> weakBoss(&boss);
        engine::Weak<RunContext> run = mg;
        // The leading :: picks the free function; inside this class the plain name is the button.
        // The boss has no level to close, so the map is just hidden.
        b->onClick.addListener([weakBoss, run] {
            if (roomNode* r = weakBoss.get()) r->enterRoom();
            if (RunContext* g = run.get()) ::closeRoadMap(*g);
        });
    }
    boss.setResponding(false);
    boss.type = roomNode::roomTypeList[roomType::boss];
    boss.roomTypeIndex = roomType::boss;
    // The icon is found in three steps: the first boss in the list names a stage, the first enemy
    // of that stage names the enemy record, and its type names the picture.
    if (mg->bossList.empty()) throw DataFault("the chapter's boss list is empty");
    const stageMeta& stage = t.stageConfig[mg->bossList.front()];
    if (stage.enemy.empty() || stage.enemy.front().empty())
        throw DataFault("config/stage: record " + std::to_string(stage.id) + " has no enemy");
    const enemyMeta& bossEnemy = t.enemyConfig[static_cast<int>(stage.enemy.front().front())];
    if (engine::Image* img = boss.image.get()) img->sprite = "icon/boss" + std::to_string(bossEnemy.type);

    if (!loadSave) {
        // The shape comes before the places, because SetRoomsPosition only places slots already
        // marked as used.
        CreateMap();
        // Stored with the next room entry's snapshot, in its batch (installRunHooks): a run left
        // before that resumes the last snapshot on the map it was made with.
        SetLevelsPosition(false);
    } else {
        // The levels are placed first: stored room places are set as node positions, and moving
        // the parent afterwards would carry the rooms away from them.
        SetLevelsPosition(true);
        restoreLinksAndRooms();
    }
    ShowRooms();
    // Lines come after both links and places are final, as each is drawn once from the positions
    // at this moment.
    ShowLine();
    // A new map forgets the old route, whose slot numbers belong to another map. A stored map
    // needs the route to show the path taken.
    if (!loadSave)
        mg->route.clear();
    else
        restoreColours();
    if (engine::Button* close = closeRoadMap.get()) {
        close->onClick.removeAllListeners();
        engine::Weak<RunContext> run = mg;
        close->onClick.addListener([run] {
            if (RunContext* g = run.get()) ::closeRoadMap(*g);
        });
    }
}

// Marks the live room and its stored flag together, so a saved map shows the same rooms. mapSet
// has no boss row, so level must stay below maxLevel.
void roadMap::makeRoom(int level, int index) {
    roomNode* room = slot(level, index);
    if (!room) throw std::logic_error("a link leaves the road map");
    room->isUsed = true;
    mapSet[static_cast<size_t>(level)][static_cast<size_t>(index)][3] = 1;
}

void roadMap::CreateMap() {
    CreateTheFirstLevel();
    // Levels go in ascending order, because each one can only link from rooms the level before has
    // already marked. The last level is left out; its slots all lead to the boss.
    for (int level = 0; level < maxLevel - 1; ++level) ProcessThisLevel(level);
    const int last = maxLevel - 1;
    for (int j = 0; j < maxCount; ++j) {
        // Hidden slots link too: what is stored does not depend on which slots are rooms.
        slot(last, j)->left = bossRoom;
        connectSet[static_cast<size_t>(last)][static_cast<size_t>(j)] = {maxLevel, 0, -1, -1};
    }
}

void roadMap::CreateTheFirstLevel() {
    // Repeats are allowed: level 0 has one room or up to five.
    for (int k = 0; k < 5; ++k) {
        // Draws of 3, 1, 3, 0, 1 give three rooms, in slots 0, 1 and 3.
        const int j = random.Next(maxCount);
        makeRoom(0, j);
    }
}

// Gives each room of this level one or two links upwards in the chapter and marks their targets as
// rooms. With five slots, a first room at 2 drawing 2 and 0 links to 0 and 2 and leaves p at 2; a
// next room at 4 drawing 1 and 1 links to 3 alone.
void roadMap::ProcessThisLevel(int currentLevel) {
    const int next = currentLevel + 1;
    // The next-level pointer only moves upwards, so links never cross.
    int p = 0;
    for (int a = 0; a < maxCount; ++a) {
        roomNode* room = slot(currentLevel, a);
        if (!room || !room->isUsed) continue;
        const roomNode* sameSlotNext = slot(next, a);
        // The two conditions decide how far p may move: both allow up to 2, one allows 1, none
        // leaves it where it is. Both together mean p < a < maxCount - 1, so even a step of 2
        // stays within the level.
        const bool condA = a < maxCount - 1 && p < maxCount - 1;
        // True while p lags behind this room's own slot and that slot in the next level is still
        // unused.
        const bool condB = a != 0 && p < a && !(sameSlotNext && sameSlotNext->isUsed);
        int d1 = 0, d2 = 0;
        if (condA && condB) {
            d1 = random.Next(3);
            d2 = random.Next(3);
        } else if (condA || condB) {
            d1 = random.Next(2);
            d2 = random.Next(2);
        }
        auto& links = connectSet[static_cast<size_t>(currentLevel)][static_cast<size_t>(a)];
        // The smaller step is the left link, the larger the right one and the new p. The next room
        // starts from that p, so it may share a target with this room but not reach below it.
        const int leftTarget = p + std::min(d1, d2);
        makeRoom(next, leftTarget);
        room->left = slot(next, leftTarget);
        links[0] = next;
        links[1] = leftTarget;
        p += std::max(d1, d2);
        makeRoom(next, p);
        room->right = slot(next, p);
        links[2] = next;
        links[3] = p;
        // Equal steps give one target; the second link is removed from both the room and the
        // stored entry, or the line would be drawn twice.
        if (leftTarget == p) {
            room->right = nullptr;
            links[2] = links[3] = -1;
        }
    }
}

void roadMap::SetLevelsPosition(bool loadSave) {
    for (int i = 0; i < maxLevel; ++i) {
        roomLevel& level = *levels[static_cast<size_t>(i)];
        // Levels stand 150 apart: with leftPadding at 100, level 2 sits at paddingX + 400.
        level.node().rect().anchoredPosition = {static_cast<float>(paddingX + 150 * i + leftPadding), static_cast<float>(paddingY)};
        // When loading, the stored places must survive: no draws are made and mapSet is not
        // overwritten.
        if (loadSave) continue;
        level.SetRoomsPosition(random);
        for (int j = 0; j < maxCount; ++j) {
            // Read after the level has been placed, since this is the node's position and not its
            // offset within the level. restoreLinksAndRooms sets it back the same way.
            const engine::Vec3 p = slot(i, j)->node().position();
            auto& entry = mapSet[static_cast<size_t>(i)][static_cast<size_t>(j)];
            entry[1] = p.x;
            entry[2] = p.y;
        }
    }
}

void roadMap::ShowRooms() {
    // Unused slots keep their nodes and are only hidden, so slot numbers stay valid.
    for (int i = 0; i < maxLevel; ++i)
        for (int j = 0; j < maxCount; ++j)
            if (roomNode* room = slot(i, j)) room->node().setActive(room->isUsed);
}

void roadMap::ShowLine() {
    Tools& t = Tools::current();
    engine::Node& parent = *lines;
    for (int i = 0; i < maxLevel; ++i)
        for (int j = 0; j < maxCount; ++j) {
            roomNode* room = slot(i, j);
            if (!room || !room->isUsed) continue;
            for (roomNode* target : {room->left.get(), room->right.get()}) {
                if (!target) continue;
                // Taking 50 off the length leaves 25 free at each end, as the line stays centred
                // between the rooms.
                engine::Node& link = placeLink(parent, room->node().position(), target->node().position(), 50);
                const float length = link.rect().sizeDelta.x;
                // The factors shrink as the line grows: a length of 200 gives 5 and 2.5, a length
                // of 100 gives 10 and 5.
                if (auto* img = link.getComponent<engine::Image>()) t.changeGrid(*img, 1000 / length, 500 / length);
            }
        }
}

// Flattens level by level, slot by slot, four values each. initRoadMap reads them back by position
// alone, so the order must change in both places or in neither.
void roadMap::saveMap(engine::SaveStore& s) const {
    engine::SaveStore* store = &s;
    std::vector<float> flatMap;
    std::vector<int> flatLinks;
    for (size_t i = 0; i < mapSet.size(); ++i)
        for (size_t j = 0; j < mapSet[i].size(); ++j) {
            flatMap.insert(flatMap.end(), mapSet[i][j].begin(), mapSet[i][j].end());
            flatLinks.insert(flatLinks.end(), connectSet[i][j].begin(), connectSet[i][j].end());
        }
    // One batch: a resumed run must never find the rooms of one map with the links of another.
    store->batch([&] {
        store->save("mapSet", flatMap);
        store->save("connectSet", flatLinks);
    });
}

// Turns the stored numbers back into room handles. Slots without links keep −1 and are passed
// over; a link to a place off the map is a DataFault instead of a dead end found later.
void roadMap::restoreLinksAndRooms() {
    auto target = [&](int i, int j, int level, int index) {
        roomNode* r = slot(level, index);
        if (!r)
            throw DataFault("the stored road map links slot " + std::to_string(j) + " of level " + std::to_string(i) +
                            " to a slot that is not on the map");
        return r;
    };
    for (int i = 0; i < maxLevel; ++i)
        for (int j = 0; j < maxCount; ++j) {
            roomNode& room = *slot(i, j);
            const auto& links = connectSet[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (links[0] != -1) {
                // A link to maxLevel means the boss room whatever the slot number says, and such a
                // slot has no second link.
                if (links[0] == maxLevel) {
                    room.left = bossRoom;
                } else {
                    room.left = target(i, j, links[0], links[1]);
                    if (links[2] != -1) room.right = target(i, j, links[2], links[3]);
                }
            }
            const auto& entry = mapSet[static_cast<size_t>(i)][static_cast<size_t>(j)];
            // Only used rooms are moved to their stored place; hidden slots stay where the prefab
            // has them.
            if (entry[3] == 1.0f) {
                room.isUsed = true;
                room.node().setPosition({entry[1], entry[2], 0});
            }
        }
}

// Paints the state of a resumed run from the route's {level, slot} entries. With an empty route
// nothing has been entered and the fresh state stands.
void roadMap::restoreColours() {
    const auto& route = mg->route;
    if (route.empty()) return;
    const int lv = route.back()[0], s = route.back()[1];
    // lv equals maxLevel when the boss room was the last entered; the limit keeps the loop on rows
    // that have all their slots.
    for (int i = 0; i < std::min(lv, maxLevel); ++i)
        for (int j = 0; j < maxCount; ++j) {
            slot(i, j)->setColour(roomGray);
            slot(i, j)->setResponding(false);
        }
    if (lv < maxLevel)
        for (int j = 0; j < maxCount; ++j)
            if (j != s) slot(lv, j)->setColour(roomGray);
    // Yellow comes after grey, because the entered rooms were greyed along with the rest of their
    // levels.
    for (const auto& entered : route)
        if (roomNode* r = slot(entered[0], entered[1])) r->setColour(roomYellow);
    // The rooms linked from the last one entered are opened, so the run goes on from where it
    // stopped.
    if (roomNode* last = slot(lv, s))
        for (roomNode* next : {last->left.get(), last->right.get()})
            if (next) next->setResponding(true);
}

void roadMap::closeThisLevel(int i, int j) {
    // The boss level has a single slot.
    const int count = i == maxLevel ? 1 : maxCount;
    for (int k = 0; k < count; ++k)
        if (roomNode* r = slot(i, k)) {
            r->setColour(roomGray);
            r->setResponding(false);
        }
    // The chosen room was greyed in the loop too, so its colour is set last; it stays closed to
    // further clicks.
    if (roomNode* chosen = slot(i, j)) chosen->setColour(roomYellow);
}

void roadMap::clickRoomNode(int i, int j) {
    closeThisLevel(i, j);
    ::closeRoadMap(runOf(mg, "clickRoomNode"));
}

// Takes the place of clickRoomNode when the chosen room leads into a cave: the level is closed the
// same way, but the map gives way to a new panel.
void roadMap::clickCave(int i, int j) {
    RunContext& m = runOf(mg, "clickCave");
    closeThisLevel(i, j);
    node().setActive(false);
    roadMapState& state = roadMapStateOf(m);
    engine::World& w = world();
    // The run keeps one cave handle, so the former panel is destroyed before the handle is pointed
    // at the new one.
    if (engine::Node* old = state.caveNode.get()) w.destroy(old);
    engine::Node* canvas = m.battle().canvas.get();
    if (!canvas) throw DataFault("the run controller has no canvas");
    engine::Node& panel = w.templates().instantiate(*Tools::current().loadTemplate("cave"), *canvas);
    state.caveNode = &panel;
    auto* c = panel.getComponent<cave>();
    if (!c) throw DataFault("prefab/cave has no cave");
    c->initCave(m);
    // The map cannot be opened from inside a cave; checkOut shows the button again.
    if (engine::Node* open = state.openRoadMapButton.get()) open->setActive(false);
}

// ---------------------------------------------------------------- the run's side

roadMapState& roadMapStateOf(RunContext& mg) {
    // Created on first request and kept on the run's own node, so map and cave find the same state
    // and it goes when the run's node does.
    if (auto* s = mg.node().getComponent<roadMapState>()) return *s;
    return mg.node().addComponent<roadMapState>();
}

roadMap* roadMapOf(RunContext& mg) {
    engine::Node* n = roadMapStateOf(mg).roadMapNode.get();
    return n ? n->getComponent<roadMap>() : nullptr;
}

// Replaces the chapter's map. The new one is registered before it is built and is left hidden, so
// the caller decides when openRoadMap shows it.
roadMap& placeRoadMap(RunContext& mg, bool loadSave) {
    roadMapState& state = roadMapStateOf(mg);
    engine::World& w = mg.world();
    if (engine::Node* old = state.roadMapNode.get()) w.destroy(old);
    // Cleared at once, so that if a step below throws, the state does not point at the map being
    // destroyed.
    state.roadMapNode = nullptr;
    engine::Node* canvas = mg.battle().canvas.get();
    if (!canvas) throw DataFault("the run controller has no canvas");
    engine::Node& panel = w.templates().instantiate(*Tools::current().loadTemplate("roadMap"), *canvas);
    state.roadMapNode = &panel;
    auto* map = panel.getComponent<roadMap>();
    if (!map) throw DataFault("prefab/roadMap has no roadMap");
    map->initRoadMap(mg, mg.missionNum, loadSave);
    panel.setActive(false);
    return *map;
}

void openRoadMap(RunContext& mg) {
    // The map covers the room: a tooltip the room showed goes with it.
    mg.itemView().hideItemTips();
    if (engine::Node* n = roadMapStateOf(mg).roadMapNode.get()) n->setActive(true);
}

void closeRoadMap(RunContext& mg) {
    // The click sounds even when there is no map to hide.
    Tools::current().playAudio("click");
    if (engine::Node* n = roadMapStateOf(mg).roadMapNode.get()) n->setActive(false);
}

// ---------------------------------------------------------------- links and text

engine::Node& placeLink(engine::Node& lines, engine::Vec3 from, engine::Vec3 to, float shorten) {
    engine::World& w = lines.world();
    engine::Node& link = w.templates().instantiate(*Tools::current().loadTemplate("grid"), lines);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    link.setPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
    // The angle is measured in the world but set relative to the parent, so the parent's rotation
    // is taken off. atan2 also copes with a vertical link, where dx is 0.
    link.setLocalRotation(std::atan2(dy, dx) * (180 / std::numbers::pi_v<float>) - lines.rotation());
    link.rect().sizeDelta = {d - shorten, 5};
    return link;
}

char roomLetter(int roomTypeIndex) {
    // Equipment shop, potion shop, event, elite, boss, treasure, heal, bank, final battle.
    static constexpr char letters[] = "SP?EBTH$F";
    // The letters follow the type numbers 0 to 8; anything else shows as '#' instead of reading
    // past the string.
    return roomTypeIndex >= 0 && roomTypeIndex < 9 ? letters[roomTypeIndex] : '#';
}

std::string roadMapText(const roadMap& map) {
    std::string out;
    // The middle row, where the boss is written after the last level: row 2 of five.
    const int bossRow = (map.maxCount - 1) / 2;
    // The highest slot is printed first, because slot numbers grow upwards on the map while text
    // runs down.
    for (int row = map.maxCount - 1; row >= 0; --row) {
        for (int i = 0; i < map.maxLevel; ++i) {
            const roomNode* room = map.slot(i, row);
            out += room && room->isUsed ? roomLetter(room->roomTypeIndex) : '.';
            out += ' ';
        }
        if (row == bossRow)
            if (const roomNode* boss = map.bossRoom.get()) out += std::string(" ") + roomLetter(boss->roomTypeIndex);
        while (!out.empty() && out.back() == ' ') out.pop_back();
        out += '\n';
    }
    return out;
}
