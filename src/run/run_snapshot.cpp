#include "items/solider.h"
#include "run/main_game.h"

// Writing the run keys at a room entry comes with the snapshot module; until then nothing is saved
// and a run cannot be resumed.
void mainGame::saveRunData() {}

// Writing the seeds and adding the per-room counters to the profile come with the snapshot module;
// until then the counters only start again from zero at each room entry.
void mainGame::flushRoomCounters() {
    battleKillCount.clear();
    for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
        if (const solider* s = heroAt(i)) battleKillCount[s->id] = {};
    battleUnlockequipCount = battlePurchaseCount = battleEarnCount = battleGetEquipCount =
        battleGetBlessCount = battleGetMagicCount = battleTalentSkillUpCount = 0;
}

// The run record for the analytics comes with the snapshot module.
void mainGame::renewMissionPointData(const std::string& /*coinData*/, const std::string& /*gemData*/,
                                     const std::string& /*passCoin*/, const std::string& /*roadMap*/) {}
