#include "battle/battle_context.h"
#include <stdexcept>

#include "engine/node.h"

// Counted per hero from the battle start on; summoned allies and the party unit are not counted.
// The panel (ui/battle_stats) draws them: the tab a type belongs to is redrawn.
void BattleContext::changeBattleData(int index, int type, int num) {
    if (index < 0 || index > 2 || type < 0 || type > 3) return;
    battleData[static_cast<size_t>(index)][static_cast<size_t>(type)] += num;
    battleDataChanged.emit(type <= 1 ? 0 : type == 2 ? 1 : 2);
}

void BattleContext::resetBattleData() {
    battleData = {};
    battleDataReset.emit();
}

battleHost& BattleContext::host() const {
    if (battleHost* h = hostProvider.get()) return *h;
    throw std::logic_error("the battle has no run to ask (no battleHost registered)");
}

BattleContext& battleStateOf(engine::Node& runNode) {
    if (auto* s = runNode.getComponent<BattleContext>()) return *s;
    return runNode.addComponent<BattleContext>();
}
