#pragma once
// What the folders above the run (the road map, the rooms, the screens and home) see of it: the
// item rules' view, the run's progress and pools, the room area's nodes, and the run's steps they
// start. The run controller (run/main_game.h, seen only by run/ and app/) implements it; the
// folders above hold it by handle (engine::Weak<RunContext>).
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/signal.h"
#include "items/item_context.h"
#include "run/run_hooks.h"

namespace engine {
class Node;
class SaveStore;
}  // namespace engine
class systemControl;
class Tools;

using BattleComplete = std::function<void()>;

class RunContext : public ItemContext {
public:
    // --- pools (consumed from the front); the item pools live with their item states
    std::vector<int> commonList, eliteList, bossList;
    std::vector<int> eventPool;

    // --- progress
    int missionNum = 0;  // the chapter: 0 until the first opens, then 1..3
    std::vector<std::array<int, 2>> route;             // {level, slot} of the rooms entered this chapter
    std::vector<std::array<int, 3>> bankBusinessList;  // {kind, amount, battles left}

    // --- links
    systemControl* sc = nullptr;  // the home controller lives for the whole process

    // --- the room area: roomEventNode is the object of the current room (a panel or a chest)
    //     under roomNode; the next button ends a room
    engine::Weak<engine::Node> roomNode, roomEventNode, nextButtonNode;

    // --- what the run asks of map/ and rooms/, registered by the room dispatch (run/run_hooks.h)
    engine::Provider<runRooms> rooms;
    // --- rewarded videos (the revive offer, the chapter chest): shown by a rewarded-ads service
    // registered on the run; without one the player is told "noAdv" and nothing is granted.
    engine::Provider<rewardedVideos> rewardedVideo;
    // The way home, heard by the home screen; without a listener (the headless commands) the
    // run's resource just goes.
    engine::Signal<> backHome;
    // The home screen's difficulty display follows a raised best step.
    engine::Signal<int> bestStepRaised;
    // The music the run asks for ("battleBgm" as a chapter opens, "mainBgm" in the boss room),
    // played by the home screen's music player.
    engine::Signal<const std::string&> musicChanged;
    // A battle is over and paid (true: won); the run screen's statistics panel slides out.
    engine::Signal<bool> battleEnded;
    // What the folders above the run add to the snapshot (the road map's arrays): each listener
    // writes inside the snapshot's store batch.
    engine::Signal<engine::SaveStore&> snapshotWriters;

    // --- the run's steps (defined in run/)
    // A new run of the three hero ids at the difficulty, or (loadSave) the stored run resumed at the
    // room whose entry wrote its snapshot.
    virtual void initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose, bool loadSave) = 0;
    // Enters a room of the road map's type list (a roomType code); callBack runs after a won battle,
    // or at once for a room without one.
    virtual void setANewBattle(int roomType, BattleComplete callBack, bool loadSave) = 0;
    // Opens the next chapter (or rebuilds the current one for a resumed run).
    virtual void setANewMission(bool loadSave) = 0;
    // The chapter banner; callBack runs when the banner starts to fade.
    virtual void loadNewChapter(int num, noFactorCall callBack) = 0;
    // Ends the run once.
    virtual void missionComplete(bool win, bool hades) = 0;
    // The event pool by the run-start rule.
    virtual void fillEventPool() = 0;
    // The bank button's badge "red" shows the number of open contracts, hidden with none: after a
    // dealing, a settlement or a contract dropped.
    virtual void renewBankBadge() = 0;
    // Show and hide the road map (through the rooms); closing plays "click".
    virtual void openRoadMap() = 0;
    virtual void closeRoadMap() = 0;
    // While the tutorial runs the battles are the fixed tutorial stages.
    virtual bool guideRunning() const = 0;
    // Destroys the run and shows the home screen again (backHome).
    virtual void returnHome() = 0;
    virtual Tools& tools() const = 0;
};

// Screen ratio constant: (width ÷ 1280) ÷ (height ÷ 720); 1 on the reference screen.
float screenConstOf(float width, float height);
