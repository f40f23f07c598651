#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"

namespace engine {
class Node;
class Label;
}  // namespace engine
class PlayerObj;
class solider;
class Tools;
class systemControl;
struct evilEnergyMeta;

using BattleComplete = std::function<void()>;
using noFactorCall = std::function<void()>;
// {configuration id, second value}; id −1 = empty place.
using ItemPair = std::array<int, 2>;

// The run controller: owns one run, from the first room to the return home. It is a component on
// the "Canvas" child of the "mainGame" template. Its operations are spread over the folders of
// their concerns (pools and speed here in run/, coins in items/, …); this is the one declaration.
class mainGame : public engine::Component {
public:
    const char* typeName() const override { return "mainGame"; }
    void awake() override;
    void update() override;

    // --- party and units
    std::vector<engine::Weak<solider>> soliderGroup;  // display order; summons are appended in battle
    engine::Weak<solider> noname;                     // the hidden party unit
    std::vector<engine::Weak<PlayerObj>> enemyGroup;

    // --- bags
    std::vector<ItemPair> equipBag = std::vector<ItemPair>(6, ItemPair{-1, 0});
    std::vector<ItemPair> magicBag = std::vector<ItemPair>(3, ItemPair{-1, 0});
    std::vector<int> blessBag;
    std::vector<int> evilEnergy;

    // --- pools (consumed from the front)
    std::vector<int> commonList, eliteList, bossList;
    std::vector<int> blessPool, evilEnergyPool, eventPool;
    std::vector<int> potionPool;
    std::array<std::vector<int>, 5> equipPool;  // by equipment quality 0..4

    // --- currencies and progress
    int coinNum = 10;
    int talentNum = 0;
    int equipShopLevel = 1;
    int stepNum = 0;
    int missionNum = 0;  // the chapter: 0 until the first opens, then 1..3
    std::vector<std::array<int, 2>> route;             // {level, slot} of the rooms entered this chapter
    std::vector<std::array<int, 3>> bankBusinessList;  // {kind, amount, battles left}
    int hardChoose = 0;
    std::map<float, float> curEffect;

    // --- battle state
    bool inBattle = false;
    int battleRoomTypeNow = -1;  // −1 none, 0 common, 1 elite, 2 boss, 3 final
    float battleCount = 0;
    float battleCountDamageAdd = 0;
    float gameSpeed = 1;
    BattleComplete BattleCompleteCall;
    bool zhuge = false;
    bool haveReborned = false;
    bool gameEndState = false;
    std::array<int, 3> battleTimes{};
    std::map<int, std::array<int, 3>> battleKillCount;
    int stageCoinCount = 0;
    int battleUnlockequipCount = 0, battlePurchaseCount = 0, battleEarnCount = 0, battleGetEquipCount = 0,
        battleGetBlessCount = 0, battleGetMagicCount = 0, battleTalentSkillUpCount = 0;

    // --- randomness
    std::array<int, 4> seed{};
    // Serves every draw that shapes the run's content. Until the run's seeds exist it is seeded
    // from the engine source (which the client seeds from the clock, tests and the headless
    // driver from a fixed seed), then re-created from seed[0].
    engine::Random randomBase;

    // --- links
    systemControl* sc = nullptr;  // the home controller lives for the whole process

    // --- interface nodes used by the rules of this folder
    engine::Weak<engine::Node> canvas, soliderParent, selfPosParent, roomNode, nextButtonNode, pauseButton;
    std::array<engine::Weak<engine::Node>, 3> soliderMessageNode;  // hero panels
    // Battle layers: HP bars and floating texts on the canvas; projectiles and enemies in the world.
    engine::Weak<engine::Node> bloodBarParent, moveTextParent, bulletParent, enemyParent;
    std::array<engine::Weak<engine::Node>, 3> showHeadModel;  // frozen copies of the heroes in their panels
    engine::Weak<engine::Label> waveText, coinText, talentText, gameSpeedButtonText;

    // --- run state and start
    void initRandomPool();
    // The new-run pools: stage lists, blessings, curses and events, shuffled with randomBase.
    void initNewRunPools(const std::vector<std::vector<int>>& unlockBless, bool unlockEvilEnergy);
    // Four fresh run seeds from the engine source; randomBase restarts from seed[0].
    void drawSeeds();
    void reseedRandomBase() { randomBase.reseed(static_cast<uint64_t>(seed[0])); }
    float getHardData(int targetHard) const;
    template <class T>
    std::vector<T>& RandomSortList(std::vector<T>& list) {
        // j is drawn over [0, count − 1): the last position is never a target of its own draw.
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = randomBase.Next(0, count - 1);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }

    // --- game speed and overtime, every frame
    void updateGameSpeed();

    // --- hero drag
    float soliderBaseX(int index) const;
    engine::Vec2 handleBasePosition(int index) const;
    void heroDragBegin(int panel);
    void heroDrag(int panel, engine::Vec2 pointer);
    void heroDragEnd(int panel);
    engine::Weak<engine::Node> dragHandle(int panel) const;

    // --- seams filled by the equipment, hero and profession modules
    void renewEquip(int index);
    void recheckFetter(solider& s);
    void renewProfessionIcon(int index);

    // --- enemies and the hero panel copies
    // One enemy of the running battle from a stage row {enemy id, x offset}; it becomes the last
    // entry of enemyGroup and waits for startBattlePlayer.
    PlayerObj& setAEnemy(const std::vector<float>& enemyM, int step, float bloodRatio, PlayerObj* summoner);
    void changeHeadShow(int index);

    // --- seams of the battle-end, statistics, blessing, curse and talent modules
    void endStage(bool win);
    int endStageCalls = 0;     // endStage calls of this run
    bool endStageWin = false;  // outcome of the last one
    void changeBattleData(int index, int type, int num);
    // effectFactor of the owned blessing of that effect type, or nullptr.
    const std::vector<float>* getBlessData(int type) const;
    void doBless(int type);
    void getARandomEvilEnergy(bool canRe);
    // The last owned curse of that effect type, or nullptr.
    const evilEnergyMeta* getEvilEnergyData(int effectType) const;
    float getAllTalentSkillData(int talentSkillType) const;

    // --- potion bar (seam of the potion module)
    // Energy of potion slot `index`: type 2 sets it to num, 1 adds num (at most 100), 0 takes num
    // away (not below 0); an empty slot is left alone.
    void changeMagicEnergy(int type, int index, int num);

    // --- run start, room entry, battle start and end, coins and talent points, feedback effects
    //     (run/run_start.cpp, run/room_entry.cpp, run/battle_start.cpp, run/battle_end.cpp,
    //     items/coins.cpp, run/feedback_effects.cpp, run/run_snapshot.cpp)
    // A new run of the three hero ids at the difficulty (resuming comes with the snapshot module).
    void initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose, bool loadSave);
    // Enters a room of the road map's type list (0..8); callBack runs after a won battle, or at
    // once for a room without one.
    void setANewBattle(int roomType, BattleComplete callBack, bool loadSave);
    // The next button's action in a battle room: enemies, start-of-battle effects, units started.
    void beginBattle();
    // The entry record of the room being played; callBack becomes BattleCompleteCall at full black.
    struct RoomEntry {
        int roomType = -1;
        BattleComplete callBack;
        int stageId = 0;
    } roomEntry;
    // kind 0 spend, 1 gain, 2 set, 3 take (may go below 0), 4 take (not below 0); 1 for a spend
    // that went through, else 0. A gain's icons fly from rePos when given.
    int changeCoin(int type, int num, engine::Node* rePos = nullptr);
    int changeTalent(int type, int num);
    // Flying icons: type 0 coins, 1 talent points; callBack runs as each one arrives.
    void getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos = nullptr);
    // Flashes an icon-atlas sprite over a unit.
    void doWinkEffect(const std::string& icon, engine::Node& target);
    void missionComplete(bool win, bool hades);
    // The snapshot of a room entry, the flush of the per-room counters and the run record.
    void saveRunData();
    void flushRoomCounters();
    void renewMissionPointData(const std::string& coinData, const std::string& gemData, const std::string& passCoin,
                               const std::string& roadMap);
    // The start-of-battle skills of blessings and of curses.
    void blessBattleStart();
    void evilEnergyBattleStart();
    // Battle statistics per hero: [0] attack damage dealt, [1] skill damage dealt, [2] healing given,
    // [3] damage taken.
    std::array<std::array<int, 4>, 3> battleData{};
    void resetBattleData();
    // While the tutorial runs the battles are the fixed tutorial stages.
    bool guideRunning() const;
    engine::Weak<engine::Node> warningParent, sceneParent, battleScene, enemyTips, coinImage, talentImage;
    // Opens the next chapter (or rebuilds the current one for a resumed run): its count, the
    // chapter-start curses, the chapter background.
    void setANewMission(bool loadSave);
    // The battle's event log, or nullptr (nothing is logged, nothing allocated).
    class BattleLog* battleLog = nullptr;

    Tools& tools() const;

private:
    std::vector<engine::Weak<engine::Node>> selfPosMarkers_;
};

// Screen ratio constant: (width ÷ 1280) ÷ (height ÷ 720); 1 on the reference screen.
float screenConstOf(float width, float height);
