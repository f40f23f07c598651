#pragma once
// The run's answers to its battles: battleHost (battle/battle_host.h) implemented by forwarding to
// the run controller and its item parts. A component beside the battle state on the run
// controller's node; it registers itself on the battle state when it is attached.
#include "battle/battle_host.h"
#include "engine/component.h"

class mainGame;

class runBattleHost final : public engine::Component, public battleHost {
  public:
    const char* typeName() const override { return "runBattleHost"; }
    bool wantsUpdate() const override { return false; }

    int currentStageId() const override;
    float getHardData(int targetHard) const override;
    const std::vector<float>* getBlessData(int type) const override;
    const evilEnergyMeta* getEvilEnergyData(int effectType) const override;
    const std::vector<int>& ownedBlessings() const override;
    const std::vector<int>& ownedCurses() const override;
    float getAllTalentSkillData(int talentSkillType) const override;
    int coinCount() const override;
    bool hasPotionIn(int index) const override;
    float soliderBaseX(int index) const override;
    void doBless(int type) override;
    void getARandomEvilEnergy(bool canRe) override;
    void changeMagicEnergy(int type, int index, int num) override;
    PlayerObj& makeSummon(const std::string& resource, engine::Vec3 at) override;
    bool showRewardedVideo(std::function<void()> reward) override;
    void endStage(bool win) override;

  private:
    friend void connectBattleHost(mainGame& run);
    mainGame* run_ = nullptr;  // the controller of this node: lives as long as this component
};

// Makes the run controller's battle state and its host adapter, and registers the adapter as the
// battle's host. The run controller calls it first thing when it wakes.
void connectBattleHost(mainGame& run);
