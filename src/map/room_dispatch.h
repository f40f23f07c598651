#pragma once
// Room dispatch: what entering a room of the road map (or of the cave) leads to, the room's panel
// or chest, and what the run's next button does after it. The roomNode operations enterRoom,
// roomDoNext and roomEvent are defined in room_dispatch.cpp.
#include "engine/component.h"
#include "run/run_hooks.h"

class RunContext;

// The part of the run's template (node "roomDispatch" of "mainGame") that ties the run to the road
// map and the rooms: when it wakes it registers itself as the run's rooms (run/run_hooks.h) on the
// run controller of its template and binds the open-map button.
class roomDispatch : public engine::Component, public runRooms {
public:
    void awake() override;
    // Registers this dispatch as mg's rooms and adds the road map to the run's snapshot.
    void connectRun(RunContext& mg);
    void placeRoadMap(RunContext& mg, bool loadSave) override;
    void openRoadMap(RunContext& mg) override;
    void closeRoadMap(RunContext& mg) override;
    void chooseTreasure(RunContext& mg, bool inCave, int quality) override;
    void startWheel(RunContext& mg) override;
    void resumeRoom(RunContext& mg) override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roomDispatch"; }
};

// The open-map button ("Canvas/openRoadMapButton") shows while the road map is the next step: at
// a chapter's start and after a room of the map, until a room is entered.
void showOpenRoadMapButton(RunContext& mg, bool on);
