#pragma once
// The talent tree: gems buy permanent nodes on the home screen, each adding a value to one numbered
// run modifier. The rules (the slots by row and column, which are open, the price, a purchase)
// are plain functions over the table and the profile's "acc", so the panel and the tests share
// them; `talentTree` is the panel that shows them.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/table.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Image;
class Label;
class Node;
class SaveStore;
}  // namespace engine
class systemControl;
class Tools;

// Every modifier key of the tree table; the values of the owned nodes summed, in table order.
// A node missing from `acc` counts as not owned.
std::map<float, float> countAccEffect(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc);

// The value of one run modifier key in a modifier map (0 when the map lacks it).
float accEffectValue(const std::map<float, float>& effect, int key);

// What a node costs: its price less run modifier 6, whole gems, never below 0. Charged from the
// table, never read back from a label.
int talentPrice(const treeMeta& node, const std::map<float, float>& accEffect);

// The look of one slot: grey = not open, white = open to buy, yellow = owned.
enum class talentShade { grey, white, yellow };

// The tree's slots: rows 0, 1, 2 by their `branch`, columns 0 … `maxColumn` (the largest column of
// any row). A slot without a node holds −1 and counts as owned for the column rule.
struct talentTreeLayout {
    std::array<std::vector<int>, 3> branches, columns;  // node ids of each row in table order, and their columns
    int maxColumn = -1;
    std::array<std::vector<int>, 3> ijID;   // [row][column]: node id or −1
    std::array<std::vector<bool>, 3> act;   // [row][column]: open
    std::array<std::vector<talentShade>, 3> shade;

    bool hasNode(int r, int j) const { return ijID[r][static_cast<size_t>(j)] != -1; }
    bool owned(const std::map<int, bool>& acc, int r, int j) const;
    // Opens (r, j), white when it holds a node not yet owned.
    void open(const std::map<int, bool>& acc, int r, int j);
    // After (r, j) was bought or found owned: its row opens the next column, and a column whose
    // three slots are all owned and open opens the next column in all three rows.
    void afterOwned(const std::map<int, bool>& acc, int r, int j);
    // A column whose three slots are all owned (an empty one counts as owned) and open opens the
    // next column in all three rows.
    void columnRule(const std::map<int, bool>& acc, int j);
};

// Lays the table out and marks what the ownership `acc` opens: column 0 of every row, the slot
// after each owned node, every row's next column after a fully owned column; through the last
// column, so an owned node there shows owned.
talentTreeLayout layTalentTree(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc);

// The line geometry of the panel (in the panel's space): horizontal lines of a row between two
// columns, vertical lines between two rows at a column.
struct talentLineGeometry {
    float y0 = 0, dy = 0, ddy = 0, dx = 0, x1 = 0;
    // x from, x to, y of row r's line between columns j and j + 1.
    std::array<float, 3> horizontal(int r, int j, float screenHeight) const;
    // x, y from, y to of the line at column j between rows r and r + 1.
    std::array<float, 3> vertical(int r, int j, float screenHeight) const;
};
talentLineGeometry talentLines(float goldBranchY, float outsideBranchY, float battleBranchX, float cellWidth,
                               float cellHeight, float spacingX, float screenHeight);

// What a purchase did.
enum class talentBuy { bought, notSelected, alreadyOwned, notOpen, noGem };

// The gem operations of the tree (0 pay, 1 add, 2 set, 3 subtract, 4 subtract down to 0) on the
// profile's "Cny"; only paying answers true, and only when the balance covers it.
bool changeCnyIn(engine::SaveStore& store, int type, int num);

// Buys node `id` at slot (r, j): pays its price, marks it owned, a key node (modifier 0) adds one
// hero key; all in one store transaction, so a kill leaves either nothing or all of it. An owned
// node is never sold again.
talentBuy buyTalentNode(engine::SaveStore& store, const Table<int, treeMeta>& tree, talentTreeLayout& layout,
                        std::map<int, bool>& acc, int r, int j);

// The panel "talentTree": built once at start-up, shown and hidden by the home screen.
class talentTree : public engine::Component {
public:
    const char* typeName() const override { return "talentTree"; }
    bool wantsUpdate() const override { return false; }

    void initTree(systemControl* sC);
    void renewCoinShow();
    bool changeCny(int type, int num);
    void clickTreeIcon(int ii, int jj, engine::Node* icon);
    void acc2curID();
    void refreshDesc();
    void adsToCNY();

    systemControl* sc = nullptr;
    std::map<int, bool> acc;
    std::map<float, float> accEffect;
    talentTreeLayout layout;
    std::array<std::vector<engine::Weak<engine::Node>>, 3> icons;
    int coinNum = 0;
    int curID = -1, curI = -1, curJ = -1;
    engine::Weak<engine::Node> curIcon;

    // The slot node of (r, j), for the view and the bot.
    engine::Node* slotNode(int r, int j) const;

private:
    void paint(int r, int j);
    void paintAll();
    void drawLine(engine::Node& parent, float xFrom, float yFrom, float xTo, float yTo);
    void showAdTimes();
    void showPrice(bool shown);
    engine::SaveStore& store() const;
    Tools& tools() const;
};
