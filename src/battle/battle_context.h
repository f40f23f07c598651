#pragma once
// What a battle sees of the run that hosts it. The run controller implements it; the battle rules
// read and write the shared state below and call the hooks, and never include a header of a
// higher folder.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"

namespace engine {
class Node;
}
class PlayerObj;
class BattleLog;
struct evilEnergyMeta;

class BattleContext : public engine::Component {
  public:
    // --- the two sides
    // Heroes in display order (0..2), then the allies summoned in battle; every entry is a hero
    // unit of the items folder.
    std::vector<engine::Weak<PlayerObj>> soliderGroup;
    engine::Weak<PlayerObj> noname;  // the hidden party unit
    std::vector<engine::Weak<PlayerObj>> enemyGroup;

    // --- battle state shared with the run
    bool inBattle = false;
    int battleRoomTypeNow = battleCategory::none;
    float battleCountDamageAdd = 0;
    bool haveReborned = false;
    int stepNum = 0;
    int hardChoose = 0;  // the run's difficulty step 0..30
    // The yin-yang of a common battle came up: curses sit this battle out.
    bool zhuge = false;
    // Run modifiers of the talent tree, by key.
    std::map<float, float> curEffect;
    // Serves every draw that shapes the run's content (re-seeded at every room entry).
    engine::Random randomBase;
    // Kills per enemy id: {common, elite, boss}.
    std::map<int, std::array<int, 3>> battleKillCount;
    // Battle statistics per hero: [0] attack damage dealt, [1] skill damage dealt, [2] healing
    // given, [3] damage taken.
    std::array<std::array<int, 4>, 3> battleData{};

    // --- layers: HP bars and floating texts on the canvas; units, projectiles and enemies in the world
    engine::Weak<engine::Node> canvas, soliderParent, bloodBarParent, moveTextParent, bulletParent, enemyParent;
    std::array<engine::Weak<engine::Node>, 3> soliderMessageNode;  // hero panels

    // The battle's event log, or nullptr (nothing is logged, nothing allocated). The run installs it.
    BattleLog* battleLog = nullptr;

    // --- battle rules that act on the shared state (battle folder)
    // One enemy of the running battle from a stage row {enemy id, x offset}; it becomes the last
    // entry of enemyGroup and waits for startBattlePlayer.
    PlayerObj& setAEnemy(const std::vector<float>& enemyM, int step, float bloodRatio, PlayerObj* summoner);
    void changeBattleData(int index, int type, int num);
    void resetBattleData();
    float curEffectValue(int key) const {
        auto it = curEffect.find(static_cast<float>(key));
        return it == curEffect.end() ? 0.0f : it->second;
    }

    // --- what the run answers
    // The stage of the battle room being played (0 before the room has one).
    virtual int currentStageId() const = 0;
    // Difficulty modifier k, summed up to the run's difficulty step.
    virtual float getHardData(int targetHard) const = 0;
    // effectFactor of the owned blessing of that effect type, or nullptr.
    virtual const std::vector<float>* getBlessData(int type) const = 0;
    virtual void doBless(int type) = 0;
    // The last owned curse of that effect type, or nullptr.
    virtual const evilEnergyMeta* getEvilEnergyData(int effectType) const = 0;
    virtual void getARandomEvilEnergy(bool canRe) = 0;
    // The ids of the blessings owned, in the order they were gained.
    virtual const std::vector<int>& ownedBlessings() const = 0;
    virtual const std::vector<int>& ownedCurses() const = 0;
    // A talent value summed over the three heroes.
    virtual float getAllTalentSkillData(int talentSkillType) const = 0;
    virtual int coinCount() const = 0;
    // Energy of potion slot `index`: type 2 sets it, 1 adds (at most 100), 0 takes away.
    virtual void changeMagicEnergy(int type, int index, int num) = 0;
    // True when potion slot `index` holds a potion.
    virtual bool hasPotionIn(int index) const = 0;
    // Standing place of hero `index` on the x axis.
    virtual float soliderBaseX(int index) const = 0;
    // A hero-side unit from a unit resource, set up like a hero at the next place of soliderGroup
    // (the caller appends it).
    virtual PlayerObj& makeSummon(const std::string& resource, engine::Vec3 at) = 0;
    // Shows a rewarded video (the revive offer's); reward runs once it has been watched. False when no video could be
    // shown (the player has been told): nothing will be granted.
    virtual bool showRewardedVideo(std::function<void()> reward) = 0;
    // The battle is over: won, or lost with no revive left.
    virtual void endStage(bool win) = 0;
};
