#include "battle/battle_context.h"

// Counted per hero from the battle start on; summoned allies and the party unit are not counted.
// Drawing the statistics panel comes with the statistics module.
void BattleContext::changeBattleData(int index, int type, int num) {
    if (index < 0 || index > 2 || type < 0 || type > 3) return;
    battleData[static_cast<size_t>(index)][static_cast<size_t>(type)] += num;
}

void BattleContext::resetBattleData() {
    battleData = {};
}
