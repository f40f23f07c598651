#pragma once
// The battle's state: the two sides, what the run shares with its battles, the layer parents and the
// log. A component of its own on the run controller's node (battleStateOf), owned by the run; the
// battle rules read and write it, and ask the run through its narrow interface (host(),
// battle/battle_host.h), never through a header of a higher folder.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/signal.h"
#include "battle/battle_host.h"

namespace engine {
class Node;
}
class PlayerObj;
class BattleLog;

class BattleContext final : public engine::Component {
  public:
    const char* typeName() const override { return "BattleContext"; }
    bool wantsUpdate() const override { return false; }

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
    // Adds num to count `type` of hero `index` (0..2; summoned allies and the party unit are not
    // counted) and tells the statistics panel which tab to redraw.
    void changeBattleData(int index, int type, int num);
    // Zeroes the counts (battle start, run start); the panel starts over on its damage tab.
    void resetBattleData();
    // What the statistics panel (ui) listens to: the tab a count change redraws (0 damage dealt,
    // 1 healing, 2 damage taken), and a reset.
    engine::Signal<int> battleDataChanged;
    engine::Signal<> battleDataReset;
    float curEffectValue(int key) const {
        auto it = curEffect.find(static_cast<float>(key));
        return it == curEffect.end() ? 0.0f : it->second;
    }

    // --- what the battle asks of the run: registered by the run's adapter (run/battle_host_adapter.h)
    engine::Provider<battleHost> hostProvider;
    // The run's answers; a battle without a run to ask is a fault (it throws).
    battleHost& host() const;
};

// The battle state on the run controller's node, made on first use.
BattleContext& battleStateOf(engine::Node& runNode);
