#pragma once
// What a battle asks of the run that hosts it: a few queries and commands, nothing more. The run
// implements it with an adapter that forwards to its own parts (run/battle_host_adapter.h) and
// registers it on the battle state (BattleContext::hostProvider).
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

class PlayerObj;
struct evilEnergyMeta;

class battleHost {
  public:
    virtual ~battleHost() = default;

    // --- queries
    // The stage of the battle room being played (0 before the room has one).
    virtual int currentStageId() const = 0;
    // Difficulty modifier k, summed up to the run's difficulty step.
    virtual float getHardData(int targetHard) const = 0;
    // effectFactor of the owned blessing of that effect type, or nullptr.
    virtual const std::vector<float>* getBlessData(int type) const = 0;
    // The last owned curse of that effect type, or nullptr.
    virtual const evilEnergyMeta* getEvilEnergyData(int effectType) const = 0;
    // The ids of the blessings owned, in the order they were gained; and of the curses.
    virtual const std::vector<int>& ownedBlessings() const = 0;
    virtual const std::vector<int>& ownedCurses() const = 0;
    // A talent value summed over the three heroes.
    virtual float getAllTalentSkillData(int talentSkillType) const = 0;
    virtual int coinCount() const = 0;
    // True when potion slot `index` holds a potion.
    virtual bool hasPotionIn(int index) const = 0;
    // Standing place of hero `index` on the x axis.
    virtual float soliderBaseX(int index) const = 0;

    // --- commands
    virtual void doBless(int type) = 0;
    virtual void getARandomEvilEnergy(bool canRe) = 0;
    // Energy of potion slot `index`: type 2 sets it, 1 adds (at most 100), 0 takes away.
    virtual void changeMagicEnergy(int type, int index, int num) = 0;
    // A hero-side unit from a unit resource, set up like a hero at the next place of soliderGroup
    // (the caller appends it).
    virtual PlayerObj& makeSummon(const std::string& resource, engine::Vec3 at) = 0;
    // Shows a rewarded video (the revive offer's); reward runs once it has been watched. False when
    // no video could be shown (the player has been told): nothing will be granted.
    virtual bool showRewardedVideo(std::function<void()> reward) = 0;
    // The battle is over: won, or lost with no revive left.
    virtual void endStage(bool win) = 0;
};
