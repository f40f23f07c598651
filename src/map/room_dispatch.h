#pragma once
// Room dispatch: what entering a room of the road map (or of the cave) leads to, the room's panel
// or chest, and what the run's next button does after it. The roomNode operations enterRoom,
// roomDoNext and roomEvent are defined in room_dispatch.cpp.
#include "engine/component.h"

class mainGame;

// The part of the run's template (node "roomDispatch" of "mainGame") that ties the run to the road
// map and the rooms: when it wakes it installs the run's hooks (run/run_hooks.h) on the run
// controller of its template and binds the open-map button.
class roomDispatch : public engine::Component {
public:
    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roomDispatch"; }
};

// The hooks the run calls for the road map and the rooms (the template installs them; a test or a
// tool that builds a run controller some other way can call this itself).
void installRunHooks(mainGame& mg);

// The open-map button ("Canvas/openRoadMapButton") shows while the road map is the next step: at
// a chapter's start and after a room of the map, until a room is entered.
void showOpenRoadMapButton(mainGame& mg, bool on);
