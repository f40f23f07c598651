#pragma once
// The battle statistics panel: per hero, the damage dealt (common attacks and skills as one
// stacked bar) or the damage taken, counted by the battle state (BattleContext::battleData). It
// slides out from the right edge of the run screen: by its own handle, by the top bar's button,
// and by itself when a battle is won. It sits below the room panels and the road map, so it never
// covers what a room asks the player to press.
#include <array>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class RunContext;

// The counts of one battle, per hero: attack damage dealt, skill damage dealt, healing given,
// damage taken.
using battleCounts = std::array<std::array<int, 4>, 3>;

// What a full bar stands for on tab `tag`: the largest damage dealt (attack + skill), healing or
// damage taken over the three heroes; 1 when that is 0, and for any other tag.
float battleDataScale(const battleCounts& data, int tag);
// The x scales of hero i's two bars on tab `tag` (the second is 0 off the damage tab), divided as
// floats: 300 and 100 of a largest 400 fill 0.75 and 0.25.
std::array<float, 2> battleDataBars(const battleCounts& data, int tag, int i);
// The number shown beside hero i's bars on tab `tag`.
long long battleDataNumber(const battleCounts& data, int tag, int i);

class battleDataPanel : public engine::Component {
public:
    const char* typeName() const override { return "battleDataPanel"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;

    engine::Weak<RunContext> mg;
    int battleDataTagNow = 0;      // 0 damage dealt, 1 healing (no tab shows it), 2 damage taken
    bool battleDataopen = false;   // slid out
    bool openedByBattle = false;   // slid out by a won battle, not by the player

    // Redraws tab `tag` when it is the tab shown.
    void renewBattleDataShow(int tag);
    // The handle and the top bar's button: slides the panel out or back.
    void showOrCloseBattleData();
    // The tab buttons: 0 damage dealt ("damage"), 2 damage taken ("hurt").
    void selectBattleDataTab(int tag);

private:
    // Each hero's row: its two bars and its number, found once.
    struct row {
        engine::Weak<engine::Node> bar0, bar1, num, name;
    };
    std::array<row, 3> rows_;
    // After the battle state zeroed its counts: empty bars, the heroes' names, the damage tab.
    void showReset();
    void slide(bool open);
    void paintTabs();
};

// The panel of the run, or nullptr in a world that has none (the battle command).
battleDataPanel* battleDataOf(RunContext& mg);
