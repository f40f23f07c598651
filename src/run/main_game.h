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
#include "run/run_context.h"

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
class mainGame : public RunContext {
public:
    const char* typeName() const override { return "mainGame"; }
    void awake() override;
    void update() override;

    // --- battle state of the run (the battle's own is in BattleContext)
    float battleCount = 0;
    float gameSpeed = 1;
    BattleComplete BattleCompleteCall;
    std::array<int, 3> battleTimes{};

    // --- randomness
    std::array<int, 4> seed{};
    // The seed the rules' source (the engine source of combat rolls, reach jitter and the next
    // room's seeds) restarts from at each room entry; kept in the snapshot as "ruleSeed", so a
    // resumed room draws what the original drew.
    int ruleSeed = -1;
    void reseedRuleSource();
    // randomBase (in BattleContext) serves every draw that shapes the run's content. Until the
    // run's seeds exist it is seeded from the engine source (which the client seeds from the
    // clock, tests and the headless driver from a fixed seed), then re-created from seed[0].

    // --- interface nodes used by the rules of this folder (the room area's are in RunContext)
    engine::Weak<engine::Node> selfPosParent, pauseButton;

    std::array<engine::Weak<engine::Node>, 3> showHeadModel;  // frozen copies of the heroes in their panels
    engine::Weak<engine::Label> waveText, gameSpeedButtonText;

    // --- run state and start
    void initRandomPool();
    // The new-run pools: stage lists, blessings, curses and events, shuffled with randomBase.
    void initNewRunPools(const std::vector<std::vector<int>>& unlockBless, bool unlockEvilEnergy);
    // Four fresh run seeds from the engine source; randomBase restarts from seed[0].
    void drawSeeds();
    void reseedRandomBase() { battle().randomBase.reseed(static_cast<uint64_t>(seed[0])); }
    float getHardData(int targetHard) const override;
    // What event blessings ask of the run: the chapter (missionNum) and one random loan dropped.
    int chapterReached() const override { return missionNum; }
    void cancelALoan() override;
    // RandomSortList lives on ItemContext: the curse offer's re-draw shuffles too.

    // --- game speed and overtime, every frame
    void updateGameSpeed();

    // The bank button's badge: the number of open contracts, hidden with none (the button itself
    // comes with the bank room; without it there is nothing to show).
    void renewBankBadge();

    // --- hero drag
    float soliderBaseX(int index) const;
    engine::Vec2 handleBasePosition(int index) const;
    void heroDragBegin(int panel);
    void heroDrag(int panel, engine::Vec2 pointer);
    void heroDragEnd(int panel);
    engine::Weak<engine::Node> dragHandle(int panel) const;

    // --- hero panels (run/hero_panels.cpp)
    void renewProfessionIcon(int index);
    void changeHeadShow(int index) override;

    // --- battle end (run/battle_end.cpp)
    void endStage(bool win);
    int endStageCalls = 0;     // endStage calls of this run
    bool endStageWin = false;  // outcome of the last one

    bool showRewardedVideo(std::function<void()> reward);

    // --- run start, room entry, battle start and end, coins and talent points, feedback effects
    //     (run/run_start.cpp, run/room_entry.cpp, run/battle_start.cpp, run/battle_end.cpp,
    //     items/coins.cpp, run/feedback_effects.cpp, run/run_snapshot.cpp)
    // A new run of the three hero ids at the difficulty, or (loadSave) the stored run resumed at the
    // room whose entry wrote its snapshot.
    void initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose, bool loadSave) override;
    // What a resumed run keeps of each hero until the heroes stand.
    struct ResumedHero {
        std::array<std::array<int, 2>, 4> equips{};
        int talentSkillLevel = 0, bloodNow = 0, profession = -2;
        std::array<int, 8> attributeAddEternal{};
        std::array<float, 3> shield{};  // {HP, seconds left, duration}; 0 HP: none
    };
    using ResumedHeroes = std::array<ResumedHero, 3>;
    // The resume's reads, in the order the snapshot is read back; answers the hero list.
    std::vector<int> resumeRunKeys(const engine::SaveStore& store, ResumedHeroes& heroes);
    // Enters a room of the road map's type list (a roomType code); callBack runs after a won battle,
    // or at once for a room without one.
    void setANewBattle(int roomType, BattleComplete callBack, bool loadSave) override;
    // The next button's action in a battle room: enemies, start-of-battle effects, units started.
    void beginBattle();
    // The entry record of the room being played; callBack becomes BattleCompleteCall at full black.
    struct RoomEntry {
        int roomType = -1;
        BattleComplete callBack;
        int stageId = 0;
    } roomEntry;
    int currentStageId() const { return roomEntry.stageId; }
    void getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos = nullptr) override;
    void doWinkEffect(const std::string& icon, engine::Node& target) override;
    // --- run end, pause panel and game speed (run/run_end.cpp)
    // Ends the run once: a later call (the pause panel's give-up after the last hero's death has
    // already ended it) does nothing.
    void missionComplete(bool win, bool hades) override;
    bool runEnded = false;
    // The gem rows 0..7 of the end screen before row 3 (the talent bonus on the others).
    std::array<int, 8> gemRows(bool win) const;
    int lastGemTotal = 0;  // what the last missionComplete paid, bonus included
    engine::Weak<engine::Node> endNode, pauseNode;
    void pauseGame();
    void continueGame();
    void giveUp();
    void backToSystem();
    void changeGameSpeed();
    // The pause and game-speed buttons of the run screen.
    void bindRunButtons();
    // Destroys the run and shows the home screen again, through backHome when the home screen
    // listens; without a listener (the headless commands) the run's resource just goes.
    void returnHome() override;
    // The snapshot of a room entry, the flush of the per-room counters and the run record.
    void saveRunData();
    void flushRoomCounters();
    // Starts the run record of a new run.
    void initMissionPointData();
    void renewMissionPointData(const std::string& coinData, const std::string& gemData, const std::string& passCoin,
                               const std::string& roadMap);
    // While the tutorial runs the battles are the fixed tutorial stages.
    bool guideRunning() const override;
    engine::Weak<engine::Node> warningParent, sceneParent, battleScene, enemyTips, coinImage, talentImage;
    // Opens the next chapter (or rebuilds the current one for a resumed run): its count, the
    // chapter-start curses, the music, the chapter chest, the background and the road map.
    void setANewMission(bool loadSave) override;
    // The chapter banner; callBack runs when the banner starts to fade.
    void loadNewChapter(int num, noFactorCall callBack) override;
    // The chapter chest of chapters 2 and 3, when clicked: opened at once in flavour 3, else
    // after a rewarded video.
    void clickChapterChest();
    void openChapterChest();
    // Show and hide the road map (through the map's hooks); closing plays "click".
    void openRoadMap() override;
    void closeRoadMap() override;
    // The event pool by the run-start rule: every event up to id 999, the slot machine (−1) and
    // prize wheel (−2) markers and event 1000 by their shares, shuffled with randomBase.
    void fillEventPool() override;

    Tools& tools() const override;

private:
    std::vector<engine::Weak<engine::Node>> selfPosMarkers_;
};

// A run controller from the template "mainGame" under the world's root, as the start button makes
// it; `log`, when given, is installed as its battle log.
mainGame& placeRunController(engine::World& world, BattleLog* log = nullptr);
