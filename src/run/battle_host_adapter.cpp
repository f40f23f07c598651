/*
 * Answers a battle's questions and requests by passing each call on to the run controller behind
 * run_, with the same arguments. connectBattleHost puts the component on the controller's node,
 * points run_ at the controller and only then provides it as the battle state's host. The
 * forwarding methods use run_ without a null check, so none of them may be called before that.
 */
#include "run/battle_host_adapter.h"

#include "battle/battle_context.h"
#include "engine/node.h"
#include "run/main_game.h"

int runBattleHost::currentStageId() const { return run_->currentStageId(); }
float runBattleHost::getHardData(int targetHard) const { return run_->getHardData(targetHard); }
const std::vector<float>* runBattleHost::getBlessData(int type) const { return run_->getBlessData(type); }
const evilEnergyMeta* runBattleHost::getEvilEnergyData(int effectType) const {
    return run_->getEvilEnergyData(effectType);
}
const std::vector<int>& runBattleHost::ownedBlessings() const { return run_->ownedBlessings(); }
const std::vector<int>& runBattleHost::ownedCurses() const { return run_->ownedCurses(); }
float runBattleHost::getAllTalentSkillData(int talentSkillType) const {
    return run_->getAllTalentSkillData(talentSkillType);
}
int runBattleHost::coinCount() const { return run_->coinCount(); }
bool runBattleHost::hasPotionIn(int index) const { return run_->hasPotionIn(index); }
float runBattleHost::soliderBaseX(int index) const { return run_->soliderBaseX(index); }
void runBattleHost::doBless(int type) { run_->doBless(type); }
void runBattleHost::getARandomEvilEnergy(bool canRe) { run_->getARandomEvilEnergy(canRe); }
void runBattleHost::changeMagicEnergy(int type, int index, int num) { run_->changeMagicEnergy(type, index, num); }
PlayerObj& runBattleHost::makeSummon(const std::string& resource, engine::Vec3 at) {
    return run_->makeSummon(resource, at);
}
bool runBattleHost::showRewardedVideo(std::function<void()> reward) { return run_->showRewardedVideo(std::move(reward)); }
void runBattleHost::endStage(bool win) { run_->endStage(win); }

void connectBattleHost(mainGame& run) {
    engine::Node& n = run.node();
    BattleContext& state = battleStateOf(n);
    // An adapter already on the node is reused, so connecting the same node again rebinds it
    // instead of adding a second host.
    auto* host = n.getComponent<runBattleHost>();
    if (!host) host = &n.addComponent<runBattleHost>();
    host->run_ = &run;
    state.hostProvider.provide(*host, *host);
}
