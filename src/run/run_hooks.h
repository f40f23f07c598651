#pragma once
// What the run asks of the folders above it. The run may not include map/ or rooms/, yet a chapter
// places its road map and a chest opens a treasure choice: those folders install these hooks on
// the run controller when their part of the run's template wakes (map/room_dispatch.cpp). A hook
// left empty does nothing, so a run without them (the headless battle command, which plays one
// room and no map) goes on as if the step had nothing to show.
#include <functional>

class mainGame;

struct runHooks {
    // Step five of opening a chapter: the chapter's road map, built (or rebuilt from the store
    // when loadSave) and hidden.
    std::function<void(mainGame&, bool loadSave)> placeRoadMap;
    std::function<void(mainGame&)> openRoadMap;
    std::function<void(mainGame&)> closeRoadMap;
    // Places "chooseTreasure" under the room area as the current room object and starts the
    // treasure choice of that quality flag.
    std::function<void(mainGame&, bool inCave, int quality)> chooseTreasure;
    // Places "startWheel" under the room area as the current room object and starts the
    // start-of-run wheel.
    std::function<void(mainGame&)> startWheel;
    // A resumed run enters the room of the last route entry again, without a new snapshot, and
    // what follows it replays as after any room.
    std::function<void(mainGame&)> resumeRoom;
};
