#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/signal.h"
#include "run/hero_drag.h"
#include "run/run_context.h"
#include "run/run_end.h"
#include "run/run_record.h"
#include "run/run_screen.h"
#include "run/run_seeds.h"

namespace engine {
class Node;
class Label;
}  // namespace engine
class PlayerObj;
class solider;
class Tools;
class BattleLog;
namespace engine {
class World;
class SaveStore;
}
class systemControl;

// The run controller: owns one run, from the first room to the return home. It is a component on
// the "Canvas" child of the "mainGame" template. What the battle and the item rules share with it
// is declared in their folders (BattleContext, ItemContext and the item states); this header holds
// the run's own state and operations, defined in the files of run/.
// The entry record of the room being played; callBack becomes BattleCompleteCall at full black.
struct runRoomEntry {
    int roomType = -1;
    BattleComplete callBack;
    int stageId = 0;
};

class mainGame : public RunContext {
public:
    const char* typeName() const override { return "mainGame"; }
    void awake() override;
    void update() override;

    // --- the run's parts: its screen's nodes, the pause panel and run end, the game speed, the
    //     hero drag, the snapshot and run record, the battle tally
    runScreenNodes runScreen;
    runEndPart runEnd{*this};
    gameSpeedPart speed{*this};
    heroDragPart heroDrags{*this};
    runRecordPart runRecord{*this};
    battleTally battleEnds;
    runSeedsPart seeds{*this};

    // --- battle state of the run (the battle's own is in BattleContext)
    BattleComplete BattleCompleteCall;

    // --- randomness
    std::array<int, 4> seed{};
    // randomBase (in BattleContext) serves every draw that shapes the run's content. Until the
    // run's seeds exist it is seeded from the engine source (which the client seeds from the
    // clock, tests and the headless driver from a fixed seed), then re-created from seed[0].


    // --- run state and start
    void initRandomPool();
    // The new-run pools: stage lists, blessings, curses and events, shuffled with randomBase.
    void initNewRunPools(const std::vector<std::vector<int>>& unlockBless, bool unlockEvilEnergy);
    float getHardData(int targetHard) const override;
    // What event blessings ask of the run: the chapter (missionNum) and one random loan dropped.
    int chapterReached() const override { return missionNum; }
    void cancelALoan() override;
    // RandomSortList lives on ItemContext: the curse offer's re-draw shuffles too.

    // The bank button's badge: the number of open contracts, hidden with none (the button itself
    // comes with the bank room; without it there is nothing to show).
    void renewBankBadge() override;

    // --- the heroes' base positions (run/hero_drag.cpp)
    float soliderBaseX(int index) const;

    // --- hero panels (run/hero_panels.cpp)
    void renewProfessionIcon(int index);
    void changeHeadShow(int index) override;

    // --- battle end (run/battle_end.cpp)
    void endStage(bool win);

    bool showRewardedVideo(std::function<void()> reward);

    // --- run start, room entry, battle start and end, coins and talent points, feedback effects
    //     (run/run_start.cpp, run/room_entry.cpp, run/battle_start.cpp, run/battle_end.cpp,
    //     items/coins.cpp, run/feedback_effects.cpp, run/run_snapshot.cpp)
    // A new run of the three hero ids at the difficulty, or (loadSave) the stored run resumed at the
    // room whose entry wrote its snapshot.
    void initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose, bool loadSave) override;
    // Enters a room of the road map's type list (a roomType code); callBack runs after a won battle,
    // or at once for a room without one.
    void setANewBattle(int roomType, BattleComplete callBack, bool loadSave) override;
    // The next button's action in a battle room: enemies, start-of-battle effects, units started.
    void beginBattle();
    runRoomEntry roomEntry;
    int currentStageId() const { return roomEntry.stageId; }
    void getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos = nullptr) override;
    void doWinkEffect(const std::string& icon, engine::Node& target) override;
    // --- run end (run/run_end.cpp)
    // Ends the run once: a later call (the pause panel's give-up after the last hero's death has
    // already ended it) does nothing.
    void missionComplete(bool win, bool hades) override;
    // Destroys the run and shows the home screen again, through backHome when the home screen
    // listens; without a listener (the headless commands) the run's resource just goes.
    void returnHome() override;
    // While the tutorial runs the battles are the fixed tutorial stages.
    bool guideRunning() const override;
    // Opens the next chapter (or rebuilds the current one for a resumed run): its count, the
    // chapter-start curses, the music, the chapter chest, the background and the road map.
    void setANewMission(bool loadSave) override;
    // The chapter banner; callBack runs when the banner starts to fade.
    void loadNewChapter(int num, noFactorCall callBack) override;
    // Show and hide the road map (through the map's hooks); closing plays "click".
    void openRoadMap() override;
    void closeRoadMap() override;
    // The event pool by the run-start rule: every event up to id 999, the slot machine (−1) and
    // prize wheel (−2) markers and event 1000 by their shares, shuffled with randomBase.
    void fillEventPool() override;

    Tools& tools() const override;

private:
    // The chapter chest of chapters 2 and 3, when clicked: opened at once in flavour 3, else
    // after a rewarded video.
    void clickChapterChest();
    void openChapterChest();
};

// A run controller from the template "mainGame" under the world's root, as the start button makes
// it; `log`, when given, is installed as its battle log.
mainGame& placeRunController(engine::World& world, BattleLog* log = nullptr);
