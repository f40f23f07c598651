#pragma once
// What the run asks of the folders above it. The run may not include map/ or rooms/, yet a chapter
// places its road map and a chest opens a treasure choice: the room dispatch of the run's template
// (map/room_dispatch.cpp) implements these and registers itself on the run controller when it
// wakes. A run built from the template always has it; finding none where the step needs it is a
// fault (engine::reportUnwired), and the run goes on as if the step had nothing to show.
#include <functional>

class RunContext;

struct runRooms {
    virtual ~runRooms() = default;
    // Step five of opening a chapter: the chapter's road map, built (or rebuilt from the store
    // when loadSave) and hidden.
    virtual void placeRoadMap(RunContext& mg, bool loadSave) = 0;
    virtual void openRoadMap(RunContext& mg) = 0;
    virtual void closeRoadMap(RunContext& mg) = 0;
    // Places "chooseTreasure" under the room area as the current room object and starts the
    // treasure choice of that quality flag.
    virtual void chooseTreasure(RunContext& mg, bool inCave, int quality) = 0;
    // A second after chapter 1's banner starts to fade: shows the next button, places
    // "startWheel" under the room area as the current room object and starts the start-of-run
    // wheel.
    virtual void startWheel(RunContext& mg) = 0;
    // A resumed run enters the room of the last route entry again, without a new snapshot, and
    // what follows it replays as after any room.
    virtual void resumeRoom(RunContext& mg) = 0;
};

// The rewarded videos of the revive offer and the chapter chest, shown by a rewarded-ads service
// registered on the run; `reward` runs once a video has been watched.
struct rewardedVideos {
    virtual ~rewardedVideos() = default;
    virtual void rewardedVideo(std::function<void()> reward) = 0;
};
