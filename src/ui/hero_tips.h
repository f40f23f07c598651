#pragma once
// The two information panels of a run: the hero detail panel (health, attributes, profession,
// talent skill and fetters of one hero, with the paid profession roll) and the odds panel (the
// equipment families, the fetter skills, the shop's quality odds and prices, and the
// professions). Both hang off the run's canvas; the component that opens them is the run
// screen's "heroTips" node, which binds the hero portraits and the odds button.
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class RunContext;

class heroTipsPanels : public engine::Component {
public:
    const char* typeName() const override { return "heroTipsPanels"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;

    engine::Weak<RunContext> mg;
    // The detail panel object, placed on first use; its child "soliderTips" is the box.
    engine::Weak<engine::Node> soliderTips;
    int shownIndex = -1;  // the hero the detail panel shows

    // Opens or refreshes the detail panel for hero `index`.
    void showSoliderTips(int index);
    void closeSoliderTips();
    // Opens the odds panel on tab showLayer (0, 1 or 2).
    void showRatioTips(int showLayer);
    // The detail panel's roll button: outside battle, pays 1 + difficulty modifier 12 talent
    // points and opens the profession roll for hero `index`.
    void rollProfession(int index);
};

// The run's panels, or nullptr in a world that has none (the battle command).
heroTipsPanels* heroTipsOf(RunContext& mg);
// Shows odds tab `layer` of an open odds panel: the tab's layer, and its label marked.
void showRatioLayer(engine::Node& ratioTips, int layer);
// The piece an odds-panel icon shows for fetter f and quality q: the last equipment record in
// table order of that fetter and quality with a price; 0 when there is none.
int ratioEquipId(int fetter, int quality);
// The detail panel's attribute text of a hero: health, then attributes 0..6.
std::string soliderAttrText(int bloodNow, int bloodMax, const int* attribute);
