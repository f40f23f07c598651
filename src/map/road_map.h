#pragma once
// The road map of a chapter: 13 levels of room slots and the boss room, their types, shape,
// layout and links, stored once generated and rebuilt from the store when a run resumes.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/signal.h"

namespace engine {
class Button;
class SaveStore;
class Image;
class Node;
}  // namespace engine
class RunContext;

// Slot colours: a chosen room, and a closed level.
inline constexpr engine::Color roomYellow{1, 0.92f, 0.016f, 1};
inline constexpr engine::Color roomGray{0.5f, 0.5f, 0.5f, 1};
inline constexpr engine::Color roomWhite{1, 1, 1, 1};

class roomNode : public engine::Component, public engine::PointerHandler {
public:
    static const std::array<std::string, 9> roomTypeList;  // roomTypeNames, by index

    std::string type;  // empty until a type is given
    int roomTypeIndex = 0;
    engine::Weak<engine::Button> enterRoomButton;
    engine::Weak<engine::Image> image;  // the slot's picture
    engine::Weak<roomNode> left, right;
    int level = 0, roomIndex = 0;
    bool isUsed = false;
    bool inCave = false;
    engine::Weak<RunContext> mg;

    // Draws the slot's type from the run's generator: level i of the map, or −1 for a cave room.
    void refreshRoomType(int i);
    void resetType(int rti);
    // The room dispatch (map/room_dispatch.cpp): entering the room (taken over by a listener of
    // roadMapState::enterRoom, when there is one),
    // the end of the room (its panel and the next button's binding) and opening its panel.
    void enterRoom();
    void roomDoNext();
    void roomEvent();
    // The slot's button responds or not; a responding room wears the frame that marks it
    // reachable, and a click on a room that does not respond says why (a tip).
    void setResponding(bool on);
    bool onPointerClick(engine::PointerEvent&) override;
    void setColour(engine::Color c);

    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roomNode"; }
};

class roomLevel : public engine::Component {
public:
    std::vector<engine::Weak<roomNode>> nodes;  // slot 0 lowest
    int oneCellWidth = 100, oneCellHeight = 100, padding = 20;

    // Places the rooms of the level inside their cells: two layout draws per room.
    void SetRoomsPosition(engine::Random& random);

    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roomLevel"; }
};

class roadMap : public engine::Component {
public:
    engine::Weak<RunContext> mg;
    engine::Weak<engine::Button> closeRoadMap;
    engine::Weak<engine::Node> lines;  // parent of the link images
    int maxLevel = 13;
    int maxCount = 4;
    int iSeed = 0;  // a value of the layout: every chapter of every run has the same shape
    engine::Random random;  // the layout generator
    std::vector<std::vector<engine::Weak<roomNode>>> mapNodes;
    int leftPadding = 100, paddingX = 0, paddingY = 0;
    std::vector<engine::Weak<roomLevel>> levels;
    engine::Weak<roomNode> bossRoom;
    int missionNum = 0;  // the chapter this map was built for (the types read the run's missionNum)
    // Per level and slot: [0] room type index, [1] world x, [2] world y, [3] 1 for a room.
    std::vector<std::vector<std::array<float, 4>>> mapSet;
    // Per level and slot: level and slot of the left link, then of the right link; −1 for none.
    // The last level links to level maxLevel, slot 0: the boss room.
    std::vector<std::vector<std::array<int, 4>>> connectSet;
    // Both are stored flat, level by level, slot by slot, four values each: "mapSet" as a float
    // list and "connectSet" as an int list (the store has no nested float lists).

    // Builds the chapter's map (loadSave false) or rebuilds the stored one (true): no draw of
    // either generator is taken then.
    void initRoadMap(RunContext& _mg, int missionNum, bool loadSave);
    void clickRoomNode(int i, int j);
    void closeThisLevel(int i, int j);
    void clickCave(int i, int j);

    void CreateMap();
    void CreateTheFirstLevel();
    void ProcessThisLevel(int currentLevel);
    void SetLevelsPosition(bool loadSave);
    void ShowRooms();
    void ShowLine();

    // Writes "mapSet" and "connectSet" (flattened) in one store batch.
    void saveMap(engine::SaveStore& store) const;
    // The slot at level i, slot j; the boss room for level maxLevel. nullptr outside the map.
    roomNode* slot(int i, int j) const;

    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roadMap"; }

private:
    void makeRoom(int level, int index);
    void restoreLinksAndRooms();
    void restoreColours();

};

// The map's share of the run: its panels and the room dispatch, kept on the run controller's
// node so that the controller's declaration needs no map fields.
class roadMapState : public engine::Component {
public:
    engine::Weak<engine::Node> roadMapNode, caveNode, openRoadMapButton;
    // Entering a room of the map or cave: a listener takes the entry over from the room dispatch.
    engine::Signal<roomNode&> enterRoom;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roadMapState"; }
};
roadMapState& roadMapStateOf(RunContext& mg);
roadMap* roadMapOf(RunContext& mg);

// Step five of opening a chapter: the old map goes, the template "roadMap" is placed under the
// run canvas, built for the chapter, and hidden until openRoadMap.
roadMap& placeRoadMap(RunContext& mg, bool loadSave);
void openRoadMap(RunContext& mg);
// Plays "click" and hides the map.
void closeRoadMap(RunContext& mg);

// The map as text for logs, one line per slot row, the top slot first, one letter per room
// (see roomLetter), "." for a slot that is not a room; the boss room ends the middle row.
std::string roadMapText(const roadMap& map);
char roomLetter(int roomTypeIndex);

// A link image from one room to another under `lines`: centred between them, turned towards
// the target, `shorten` pixels shorter than their distance.
engine::Node& placeLink(engine::Node& lines, engine::Vec3 from, engine::Vec3 to, float shorten);
