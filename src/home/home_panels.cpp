// The home screen's panels: the team, talent and achievement buttons, the gem balance, the talent
// tree built once at start-up, and the achievement check with its red dot.
#include <fmt/format.h>

#include "battle/main_player.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "home/achievements.h"
#include "home/system_control.h"
#include "home/talent_tree.h"
#include "home/team_select.h"
#include "services/tools.h"

namespace {

// A missing node and a node without a Button end in the same DataFault, so a template that lost a
// button stops the set-up at once and callers need no null test.
engine::Button& buttonAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    engine::Button* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) throw DataFault("template \"" + root.name + "\" has no button \"" + path + "\"");
    return *b;
}

// Unlike buttonAt, passes silently over a missing node or one without a Label, so a template may
// leave a text out.
void setText(engine::Node& root, const std::string& path, const std::string& text) {
    engine::Node* n = root.find(path);
    if (auto* l = n ? n->getComponent<engine::Label>() : nullptr) l->text = text;
}

}  // namespace

// Needs `tools` and `canvas` set. It fills homeButtons, achieveRed and treeNode, which
// renewGemShow, recheckAchieveState and openTreeNode read later; until then those find nothing to
// update or show.
void systemControl::placeHomePanels() {
    Tools& t = *tools;
    engine::Node& c = *canvas;
    engine::World& w = world();
    // Under the start button and the selector in drawing order, above the scenery.
    engine::Node& buttons = w.templates().instantiate(*t.loadTemplate("homeButtons"), c);
    // With the bubbles at sibling index 3 the buttons go to 4. Without bubbles they stay where
    // instantiate put them.
    if (engine::Node* bubbles = bubbleParent.get()) buttons.setSiblingIndex(bubbles->siblingIndex() + 1);
    homeButtons = &buttons;
    achieveRed = buttons.find("achieveButton/red");
    setText(buttons, "teamButton/text", t.getLocalString("teamButton"));
    setText(buttons, "talentButton/text", t.getLocalString("talentButton"));
    setText(buttons, "achieveButton/text", t.getLocalString("achieveButton"));
    rankButton = buttons.find("rankButton");
    setText(buttons, "rankButton/text", t.getLocalString("rankButton"));
    buttonAt(buttons, "rankButton").onClick.addListener([this] { showRank(); });
    buttonAt(buttons, "teamButton").onClick.addListener([this] { setTeam(); });
    buttonAt(buttons, "talentButton").onClick.addListener([this] { openTreeNode(); });
    buttonAt(buttons, "achieveButton").onClick.addListener([this] { openAchieve(); });
    // Has to follow the assignment of homeButtons, through which it finds the label.
    renewGemShow();

    // The talent tree: built once, shown and hidden.
    engine::Node& tree = t.setAObject(*t.loadTemplate("talentTree"), c, c.position().x, c.position().y);
    treeNode = &tree;
    auto* panel = tree.getComponent<talentTree>();
    if (!panel) throw DataFault("template \"talentTree\" has no talentTree");
    if (engine::Node* title = tree.find("title"))
        if (auto* l = title->getComponent<engine::Label>()) l->text = t.getLocalString("talentTreeTitle");
    setText(tree, "buy/text", t.getLocalString("buy"));
    setText(tree, "adButton/text", t.getLocalString("adForGems"));
    panel->initTree(this);
    // Hidden only after initTree has run; openTreeNode later shows this same node instead of
    // building another.
    tree.setActive(false);
}

// Reads the balance from the store at each call and keeps no copy, so it must be called again
// after "Cny" changes. A profile without the key shows 0.
void systemControl::renewGemShow() {
    engine::Node* b = homeButtons.get();
    if (b) setText(*b, "gem/text", std::to_string(store().loadOr<int>("Cny", 0)));
}

void systemControl::setTeam() {
    Tools& t = *tools;
    t.playAudio("click");
    if (engine::Node* cave = node().find("caveGray")) cave->setActive(false);
    engine::Node& c = *canvas;
    // The panel is instantiated anew at each click, and its chooseHero is added here in code,
    // whereas the talentTree component must come with its template.
    engine::Node& panel = t.setAObject(*t.loadTemplate("chooseHero"), c, c.position().x, c.position().y);
    panel.addComponent<chooseHero>().open(this);
}

void systemControl::openTreeNode() {
    tools->playAudio("click");
    engine::Node* tree = treeNode.get();
    if (!tree) return;
    // The tree is kept between openings and initTree ran only once, so its coin display is renewed
    // before it is shown.
    if (auto* panel = tree->getComponent<talentTree>()) panel->renewCoinShow();
    tree->setActive(true);
    // Panels opened since then may have been added after the tree; as the last sibling it is drawn
    // above them.
    tree->setAsLastSibling();
}

void systemControl::openAchieve() {
    Tools& t = *tools;
    t.playAudio("click");
    engine::Node& c = *canvas;
    engine::Node& panel = t.setAObject(*t.loadTemplate("achievement"), c, c.position().x, c.position().y);
    panel.addComponent<achievement>().initAchieve(this);
}

// The states are evaluated and saved even when the red dot's node is gone. One reached, unclaimed
// achievement is enough to show the dot, and a count of 0 hides it again.
void systemControl::recheckAchieveState() {
    std::vector<std::string> skipped;
    const int reached = evaluateAchievements(store(), *tools, &skipped);
    if (engine::Node* red = achieveRed.get()) red->setActive(reached > 0);
}

void systemControl::renewTeamFigures() {
    engine::World& w = world();
    // Taken by reference so that reset() clears the slot itself. The old figures are given up
    // before placeTeam runs, and a slot whose node is already gone is just cleared.
    for (auto& figure : teamNode) {
        if (engine::Node* f = figure.get()) w.destroy(f);
        figure.reset();
    }
    placeTeam();
}
