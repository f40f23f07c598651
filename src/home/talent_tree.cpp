/*
 * Lays the talent tree out as three rows of columns, works out which slots are open, sells nodes
 * for gems and draws the panel. The owned nodes, `acc` in the profile, drive the rest:
 * countAccEffect sums them into modifiers, talentPrice takes its discount from those sums, and
 * layTalentTree derives open flags and shades. These functions work on plain data and the store,
 * and talentTree puts the buttons and labels on top. initTree has to run before a click or a
 * purchase, because it fills the layout, the icons and the profile copies that clickTreeIcon and
 * acc2curID use.
 */
#include "home/talent_tree.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "home/rewarded_ad.h"
#include "home/system_control.h"
#include "services/tools.h"

// Walks the table, not `acc`, so an owned id that the table no longer holds adds nothing, and a
// modifier key with no owned node still appears with 0. With two nodes of key 6 worth 5 and 10 and
// just the first owned, the result holds 6 → 5.
std::map<float, float> countAccEffect(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc) {
    std::map<float, float> effect;
    for (const auto& [id, nodeMeta] : tree) {
        if (nodeMeta.effect.size() < 2) throw DataFault(fmt::format("talent node {} has no [key, value] effect", id));
        const float key = nodeMeta.effect[0], value = nodeMeta.effect[1];
        auto owned = acc.find(id);
        if (owned != acc.end() && owned->second)
            effect[key] += value;
        else
            effect.try_emplace(key, 0.0f);
    }
    return effect;
}

// The map is keyed by float and the lookup is exact. That works for whole-number keys of this
// size, which a float holds without rounding; a key missing from the table reads as 0.
float accEffectValue(const std::map<float, float>& effect, int key) {
    auto it = effect.find(static_cast<float>(key));
    return it == effect.end() ? 0.0f : it->second;
}

// Modifier 6 is a flat number of gems off, not a percentage: a node priced 100 with a modifier sum
// of 15 costs 85. A fraction is cut off, so 99.5 becomes 99, and a discount larger than the price
// gives 0.
int talentPrice(const treeMeta& node, const std::map<float, float>& accEffect) {
    const float price = static_cast<float>(node.price) - accEffectValue(accEffect, 6);
    if (!(price > 0)) return 0;  // also a NaN
    // The largest int rounds up when turned into a float, so the comparison has to include
    // equality; otherwise the cast below could receive a value that does not fit an int.
    if (price >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(price);
}

// ---------------------------------------------------------------- the slots

bool talentTreeLayout::owned(const std::map<int, bool>& acc, int r, int j) const {
    // Nothing is checked here: r must be 0 to 2 and j must lie within 0 to maxColumn.
    const int id = ijID[r][static_cast<size_t>(j)];
    if (id == -1) return true;  // an empty slot stands for the always-owned node −1
    auto it = acc.find(id);
    return it != acc.end() && it->second;
}

// Opening is one-way: it sets the flag and no path here clears it. A column past either end is
// ignored, which lets callers pass j + 1 freely. Empty slots get the flag too, since columnRule
// reads it, but no shade.
void talentTreeLayout::open(const std::map<int, bool>& acc, int r, int j) {
    if (j < 0 || j > maxColumn) return;
    const auto c = static_cast<size_t>(j);
    act[r][c] = true;
    if (hasNode(r, j)) shade[r][c] = owned(acc, r, j) ? talentShade::yellow : talentShade::white;
}

// Call this once the node at (r, j) is known to be owned; it does not check. It opens the
// neighbour to the right in the same row, then lets columnRule see whether the whole column is now
// complete.
void talentTreeLayout::afterOwned(const std::map<int, bool>& acc, int r, int j) {
    if (hasNode(r, j)) shade[r][static_cast<size_t>(j)] = talentShade::yellow;
    if (j >= maxColumn) return;  // the last column opens nothing further
    open(acc, r, j + 1);
    columnRule(acc, j);
}

// A column is complete when its three slots are both owned and open; then the next column opens in
// all three rows. If column 0 has nodes in rows 0 and 2 and a gap in row 1, the gap counts as
// owned, so owning the two nodes opens column 1 everywhere.
void talentTreeLayout::columnRule(const std::map<int, bool>& acc, int j) {
    if (j < 0 || j >= maxColumn) return;
    bool columnDone = true;
    for (int row = 0; row < 3; ++row)
        columnDone = columnDone && owned(acc, row, j) && act[row][static_cast<size_t>(j)];
    if (columnDone)
        for (int row = 0; row < 3; ++row) open(acc, row, j + 1);
}

// Builds the layout from the table and the owned nodes alone, so the same input gives the same
// layout. The first loop sorts nodes into rows and finds the last column, the second places them
// in their slots, and the repeated pass spreads the open flags.
talentTreeLayout layTalentTree(const Table<int, treeMeta>& tree, const std::map<int, bool>& acc) {
    talentTreeLayout t;
    for (const auto& [id, n] : tree) {
        // A branch outside 0 to 2 has no row to go to, so its node is left out of the panel;
        // countAccEffect still counts it.
        if (n.branch < 0 || n.branch > 2) continue;
        t.branches[n.branch].push_back(id);
        t.columns[n.branch].push_back(n.column);
        // The widest row sets the columns: a longer row 0 or 2 keeps its last nodes.
        t.maxColumn = std::max(t.maxColumn, n.column);
    }
    const auto width = static_cast<size_t>(t.maxColumn + 1);
    for (int r = 0; r < 3; ++r) {
        t.ijID[r].assign(width, -1);
        t.act[r].assign(width, false);
        t.shade[r].assign(width, talentShade::grey);
        for (size_t k = 0; k < t.branches[r].size(); ++k) {
            const int j = t.columns[r][k];
            if (j < 0) continue;
            t.ijID[r][static_cast<size_t>(j)] = t.branches[r][k];
            // An owned node starts open even when the nodes before it are not owned, so columnRule
            // can count it. Empty slots start closed and are opened by a neighbour or a finished
            // column.
            t.act[r][static_cast<size_t>(j)] = t.owned(acc, r, j);
        }
    }
    // Without any column there is no slot to open, and the vectors above are empty.
    if (t.maxColumn < 0) return t;
    for (int r = 0; r < 3; ++r) t.open(acc, r, 0);
    // Row by row, column by column, through the last column. An empty slot in a lower row may only
    // open once the rows after it are marked, so the pass repeats until nothing more opens.
    for (bool changed = true; changed;) {
        changed = false;
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j <= t.maxColumn; ++j) {
                // The whole grid is compared rather than one slot, because handling a single slot
                // can open others in all three rows.
                const auto before = t.act;
                if (t.hasNode(r, j) && t.owned(acc, r, j))
                    t.afterOwned(acc, r, j);
                else
                    t.columnRule(acc, j);  // an empty slot opens no row by itself
                // Flags go from false to true here and not back, so the number of passes is
                // limited by the number of slots and the loop ends.
                changed = changed || before != t.act;
            }
    }
    return t;
}

// Returns {x from, x to, y} for the line from column j to j + 1 in row r. The x offsets grow with
// the screen height, y does not: at height 720 and j = 0 the line runs from x1 + 1.5 dx to x1 +
// 2.5 dx.
std::array<float, 3> talentLineGeometry::horizontal(int r, int j, float screenHeight) const {
    const float s = screenHeight / 720.0f;
    return {x1 + (static_cast<float>(j) + 1.5f) * dx * s, x1 + (static_cast<float>(j) + 2.5f) * dx * s,
            y0 + dy * static_cast<float>(r) + ddy / 2};
}

// Returns {x, y from, y to} for the line from row r down to row r + 1, an order different from
// horizontal(), so r may be 0 or 1 for a line between existing rows.
std::array<float, 3> talentLineGeometry::vertical(int r, int j, float screenHeight) const {
    const float s = screenHeight / 720.0f;
    return {x1 + (static_cast<float>(j) + 1.5f) * dx * s, y0 + dy * static_cast<float>(r) + ddy / 2,
            y0 + dy * static_cast<float>(r + 1) + ddy / 2};
}

// The row step dy is the distance between the first two rows and is used for the third as well.
// The column step dx is one cell plus its gap.
talentLineGeometry talentLines(float goldBranchY, float outsideBranchY, float battleBranchX, float cellWidth,
                               float cellHeight, float spacingX, float screenHeight) {
    talentLineGeometry g;
    g.y0 = goldBranchY - 50;
    const float y1 = outsideBranchY - 50;
    g.dy = y1 - g.y0;
    g.ddy = cellHeight;
    g.dx = cellWidth + spacingX;
    // The last term is an integer division and drops the fraction: height 720 gives 50, 1080 gives
    // 75 and 1000 gives 69.
    const float x0 = battleBranchX - 100 + static_cast<float>(static_cast<int>(screenHeight) * 50 / 720);
    g.x1 = x0 + g.dx;
    return g;
}

// ---------------------------------------------------------------- gems and purchases

bool changeCnyIn(engine::SaveStore& store, int type, int num) {
    // 64-bit arithmetic keeps sums and differences of two ints from overflowing before the clamp
    // below.
    const int64_t now = store.loadOr<int>("Cny", 0);
    int64_t next = now;
    bool paid = false;
    // Type 0 pays and refuses when the balance is too small, 1 adds, 2 sets, 3 subtracts and may
    // go below zero, 4 subtracts but stops at zero. With 30 gems and num 50, type 0 leaves 30,
    // type 3 gives -20 and type 4 gives 0.
    switch (type) {
        case 0:
            if (now < num) return false;
            next = now - num;
            paid = true;
            break;
        case 1: next = now + num; break;
        case 2: next = num; break;
        case 3: next = now - num; break;
        case 4: next = std::max<int64_t>(0, now - num); break;
        default: return false;
    }
    next = std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    store.save("Cny", static_cast<int>(next));
    // True means that a type 0 payment went through. The other types return false even though they
    // changed the balance, so false is no sign of failure for them.
    return paid;
}

// Both `layout` and `acc` are updated in place: `acc` is replaced by the stored map, and the
// layout opens what the node unlocks. The checks run from selection to ownership to openness to
// gems, and the first that fails decides the result.
talentBuy buyTalentNode(engine::SaveStore& store, const Table<int, treeMeta>& tree, talentTreeLayout& layout,
                        std::map<int, bool>& acc, int r, int j) {
    if (r < 0 || r > 2 || j < 0 || j > layout.maxColumn || !layout.hasNode(r, j)) return talentBuy::notSelected;
    const int id = layout.ijID[r][static_cast<size_t>(j)];
    // What the store holds decides, not the panel's copy: a node owned is never sold twice.
    acc = store.load<std::map<int, bool>>("acc");
    if (layout.owned(acc, r, j)) {
        // The panel's layout may still show this node as unowned, so it is brought up to date as
        // if just bought, without taking gems.
        layout.afterOwned(acc, r, j);
        return talentBuy::alreadyOwned;
    }
    if (!layout.act[r][static_cast<size_t>(j)]) return talentBuy::notOpen;
    const treeMeta& node = tree[id];
    // Priced with the nodes owned before this purchase, so a node that carries the discount
    // modifier does not lower its own price.
    const int price = talentPrice(node, countAccEffect(tree, acc));
    talentBuy result = talentBuy::noGem;
    // The gems, the node and its key in one commit.
    store.batch([&] {
        // Leaving here writes nothing, and the result stays noGem.
        if (!changeCnyIn(store, 0, price)) return;
        acc[id] = true;
        store.save("acc", acc);
        // Modifier key 0 also hands out one "key" in the profile at the moment of purchase, held
        // at the largest int instead of wrapping round.
        if (node.effect.size() >= 2 && node.effect[0] == 0.0f) {
            const int64_t keys = static_cast<int64_t>(store.loadOr<int>("key", 0)) + 1;
            store.save("key", static_cast<int>(std::min<int64_t>(keys, std::numeric_limits<int>::max())));
        }
        result = talentBuy::bought;
    });
    if (result == talentBuy::bought) layout.afterOwned(acc, r, j);
    return result;
}

// ---------------------------------------------------------------- the panel

namespace {

// For labels the panel can do without: a missing node or component gives null and callers skip the
// text. buttonAt and childAt below are for required parts and throw.
engine::Label* labelAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    return n ? n->getComponent<engine::Label>() : nullptr;
}

engine::Button& buttonAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    engine::Button* b = n ? n->getComponent<engine::Button>() : nullptr;
    if (!b) throw DataFault("template \"talentTree\" has no button \"" + path + "\"");
    return *b;
}

engine::Node& childAt(engine::Node& root, const std::string& path) {
    engine::Node* n = root.find(path);
    if (!n) throw DataFault("template \"talentTree\" has no child \"" + path + "\"");
    return *n;
}

// Indexed by the branch number of the table, so the order must match the rows of the layout.
constexpr const char* rowNames[3] = {"goldBranch", "outsideBranch", "battleBranch"};

engine::Color shadeColour(talentShade s) {
    switch (s) {
        case talentShade::yellow: return {1.0f, 0.86f, 0.3f, 1};
        case talentShade::white: return {1, 1, 1, 1};
        default: return {0.45f, 0.45f, 0.5f, 1};
    }
}

// Passes the value both plain and as a percentage, and the localized text picks one through its
// placeholder. Key 6 with 0.05 looks up "desc1of6" with "0.05" and "5%".
std::string modifierText(const Tools& t, float key, float v) {
    return t.getLocalString(fmt::format("desc1of{}", static_cast<int>(key)), {"{0}", "{1}"},
                            {fmt::format("{:g}", v), fmt::format("{:g}%", v * 100)});
}

}  // namespace

engine::SaveStore& talentTree::store() const {
    Tools& t = tools();
    if (!t.store) throw std::logic_error("the talent tree needs the profile store");
    return *t.store;
}

Tools& talentTree::tools() const { return Tools::current(); }

// Null for a position outside the grid, before initTree has filled the icons, or when the slot's
// node is gone.
engine::Node* talentTree::slotNode(int r, int j) const {
    if (r < 0 || r > 2 || j < 0 || static_cast<size_t>(j) >= icons[r].size()) return nullptr;
    return icons[r][static_cast<size_t>(j)].get();
}

// Builds the whole panel from the profile. Running it again starts over: old lines and slots are
// destroyed, the selection is dropped and the three buttons lose their old listeners first. `sC`
// may be null; then the flavour check and the home screen's gem refresh are skipped.
void talentTree::initTree(systemControl* sC) {
    sc = sC;
    Tools& t = tools();
    engine::World& w = world();
    engine::Node& self = node();
    if (sc && sc->packageType() == 3) childAt(self, "adButton").setActive(false);
    renewCoinShow();
    if (engine::Label* price = labelAt(self, "price")) price->text = "0";
    // Until a node is picked there is nothing to price: a bare gem and "0" read as a free node.
    showPrice(false);
    acc = store().load<std::map<int, bool>>("acc");
    accEffect = countAccEffect(t.treeConfig, acc);
    if (engine::Label* d = labelAt(self, "desc")) d->text.clear();
    refreshDesc();
    // With row and column at -1, buyTalentNode answers notSelected until a node is picked.
    curID = curI = curJ = -1;
    curIcon.reset();

    layout = layTalentTree(t.treeConfig, acc);
    engine::Node* rows[3];
    for (int r = 0; r < 3; ++r) rows[r] = &childAt(self, rowNames[r]);
    auto* grid = rows[0]->getComponent<engine::GridLayout>();
    if (!grid) throw DataFault("template \"talentTree\": goldBranch lays its slots out on a grid");
    const float screenHeight = static_cast<float>(w.screenHeight);
    const talentLineGeometry g =
        talentLines(rows[0]->rect().anchoredPosition.y, rows[1]->rect().anchoredPosition.y,
                    rows[2]->rect().anchoredPosition.x, grid->cellSize().x, grid->cellSize().y, grid->spacing().x, screenHeight);
    // The lines' parent is placed so that a line's ends fall on the centres of the slots it joins.
    engine::Node& lines = childAt(self, "lines");
    {
        const auto& gold = rows[0]->rect();
        const float firstCentreX = gold.anchoredPosition.x - gold.sizeDelta.x * gold.pivot.x + grid->cellSize().x / 2;
        const float firstCentreY = gold.anchoredPosition.y + gold.sizeDelta.y * (1 - gold.pivot.y) - grid->cellSize().y / 2;
        const auto h = g.horizontal(0, 0, screenHeight);
        // Shifts the parent so that the first horizontal line has its middle half a column step
        // right of the first slot's centre. At height 720 the line is exactly dx long, so it then
        // runs from the first centre to the second.
        lines.rect().anchoredPosition = {firstCentreX - (h[0] + h[1]) / 2 + g.dx / 2, firstCentreY - h[2]};
    }
    for (auto& c : lines.children()) w.destroy(c.get());

    const auto iconTemplate = t.loadTemplate("treeIcon");
    const auto emptyTemplate = t.loadTemplate("talentEmpty");
    const int width = layout.maxColumn + 1;
    for (int r = 0; r < 3; ++r) {
        for (auto& c : rows[r]->children()) w.destroy(c.get());
        icons[r].assign(static_cast<size_t>(std::max(width, 0)), {});
    }
    // The listeners reach the panel through this weak reference, so a press after the panel is
    // gone does nothing.
    engine::Weak<talentTree> weak(this);
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < width; ++j) {
            if (layout.hasNode(r, j)) {
                const treeMeta& n = t.treeConfig[layout.ijID[r][static_cast<size_t>(j)]];
                engine::Node& slot = w.templates().instantiate(*iconTemplate, *rows[r]);
                slot.name = fmt::format("treeIcon{}", j);
                if (engine::Node* ic = slot.find("icon"))
                    if (auto* img = ic->getComponent<engine::Image>()) img->sprite = "icon/" + n.icon;
                if (engine::Node* mark = slot.find("choose")) mark->setActive(false);
                engine::Weak<engine::Node> slotWeak(&slot);
                auto* press = slot.getComponent<engine::Button>();
                if (!press) throw DataFault("template \"treeIcon\" has no Button");
                press->onClick.addListener([weak, r, j, slotWeak] {
                    if (talentTree* tree = weak.get()) tree->clickTreeIcon(r, j, slotWeak.get());
                });
                icons[r][static_cast<size_t>(j)] = &slot;
                // Each node draws the line to its right, even towards an empty slot; the last
                // column has nothing to join.
                if (j < layout.maxColumn) {
                    const auto h = g.horizontal(r, j, screenHeight);
                    drawLine(lines, h[0], h[2], h[1], h[2]);
                }
                // An empty slot draws no horizontal line, so the node after it also draws the one
                // on its left. With nodes in columns 0 and 2, node 0 draws 0 to 1 and node 2 draws
                // 1 to 2.
                if (j > 0 && !layout.hasNode(r, j - 1)) {
                    const auto h = g.horizontal(r, j - 1, screenHeight);
                    drawLine(lines, h[0], h[2], h[1], h[2]);
                }
            } else {
                // The placeholder takes up a grid cell, so the nodes after the gap stay in their
                // own columns.
                engine::Node& slot = w.templates().instantiate(*emptyTemplate, *rows[r]);
                slot.name = fmt::format("talentEmpty{}", j);
                icons[r][static_cast<size_t>(j)] = &slot;
                // A gap in row 0 is joined to row 1; a gap in row 1 or 2 gets the line between
                // those two rows.
                const int between = r == 0 ? 0 : 1;
                const auto v = g.vertical(between, j, screenHeight);
                drawLine(lines, v[0], v[1], v[0], v[2]);
            }
        }
    paintAll();

    buttonAt(self, "exitImage").onClick.removeAllListeners();
    buttonAt(self, "exitImage").onClick.addListener([weak] {
        if (talentTree* tree = weak.get()) {
            tree->tools().playAudio("click");
            tree->node().setActive(false);
        }
    });
    buttonAt(self, "buy").onClick.removeAllListeners();
    buttonAt(self, "buy").onClick.addListener([weak] {
        if (talentTree* tree = weak.get()) {
            tree->tools().playAudio("click");
            tree->acc2curID();
        }
    });
    buttonAt(self, "adButton").onClick.removeAllListeners();
    buttonAt(self, "adButton").onClick.addListener([weak] {
        if (talentTree* tree = weak.get()) tree->adsToCNY();
    });
    childAt(self, "buy").setActive(false);
    showAdTimes();
}

// Meant for lines along one axis, since the size is set without any rotation. The exact comparison
// of the x values works because vertical lines pass the same number twice.
void talentTree::drawLine(engine::Node& parent, float xFrom, float yFrom, float xTo, float yTo) {
    Tools& t = tools();
    engine::Node& line = world().templates().instantiate(*t.loadTemplate("grid"), parent);
    const float length = std::hypot(xTo - xFrom, yTo - yFrom);
    auto& rect = line.rect();
    rect.anchoredPosition = {(xFrom + xTo) / 2, (yFrom + yTo) / 2};
    // 5 units thick, lying along the line.
    rect.sizeDelta = xFrom == xTo ? engine::Vec2{5, length} : engine::Vec2{length, 5};
    // The two factors fall as the line gets longer: a line of 100 units gets 10 and 5. A zero
    // length is skipped because it would divide by zero.
    if (auto* img = line.getComponent<engine::Image>(); img && length > 0) t.changeGrid(*img, 1000 / length, 500 / length);
}

// Copies the layout's shade to the icon, so it has to follow any change of the layout. Empty slots
// are left as their template draws them.
void talentTree::paint(int r, int j) {
    engine::Node* slot = slotNode(r, j);
    if (!slot || !layout.hasNode(r, j)) return;
    engine::Node* ic = slot->find("icon");
    if (auto* img = ic ? ic->getComponent<engine::Image>() : nullptr)
        img->color = shadeColour(layout.shade[r][static_cast<size_t>(j)]);
}

void talentTree::paintAll() {
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j <= layout.maxColumn; ++j) paint(r, j);
}

void talentTree::showAdTimes() {
    if (engine::Label* l = labelAt(node(), "adButton/times"))
        l->text = std::to_string(store().loadOr<int>("advDiamondTimes", 0)) + "/5";
}

// Reads the balance back from the store, which makes coinNum a copy for display; call it after any
// write to "Cny".
void talentTree::renewCoinShow() {
    coinNum = store().loadOr<int>("Cny", 0);
    if (engine::Label* l = labelAt(node(), "coin/text")) l->text = std::to_string(coinNum);
    if (sc) sc->renewGemShow();
}

bool talentTree::changeCny(int type, int num) {
    const bool paid = changeCnyIn(store(), type, num);
    if (type == 0 && !paid) tools().showTips(tools().getLocalString("noGem"));
    renewCoinShow();
    return paid;
}

void talentTree::clickTreeIcon(int ii, int jj, engine::Node* icon) {
    Tools& t = tools();
    t.playAudio("click");
    // The old mark goes before the checks below, so a click that finds no node leaves nothing
    // marked, though the earlier selection stays stored.
    if (engine::Node* previous = curIcon.get())
        if (engine::Node* mark = previous->find("choose")) mark->setActive(false);
    if (ii < 0 || ii > 2) return;
    auto at = std::find(layout.columns[ii].begin(), layout.columns[ii].end(), jj);
    if (at == layout.columns[ii].end()) return;
    // `columns` and `branches` were filled together, so the same index gives the column and the id
    // of one node.
    curID = layout.branches[ii][static_cast<size_t>(at - layout.columns[ii].begin())];
    curI = ii;
    curJ = jj;
    curIcon = icon;
    if (icon)
        if (engine::Node* mark = icon->find("choose")) mark->setActive(true);
    const treeMeta& n = t.treeConfig[curID];
    // The number shown is the number charged.
    if (engine::Label* price = labelAt(node(), "price")) price->text = std::to_string(talentPrice(n, accEffect));
    showPrice(true);
    if (engine::Label* d = labelAt(node(), "desc"))
        d->text = n.effect.size() >= 2 ? modifierText(t, n.effect[0], n.effect[1]) : "";
    const auto c = static_cast<size_t>(jj);
    // The buy button shows for a node that is open and not yet owned.
    childAt(node(), "buy").setActive(layout.act[ii][c] && layout.shade[ii][c] != talentShade::yellow);
}

void talentTree::showPrice(bool shown) {
    for (const char* part : {"price", "priceIcon"})
        if (engine::Node* n = node().find(part)) n->setActive(shown);
}

// Hands the selection to buyTalentNode and redraws what depends on it. alreadyOwned takes the same
// path as bought, because `acc` and the layout were refreshed there too.
void talentTree::acc2curID() {
    Tools& t = tools();
    const talentBuy result = buyTalentNode(store(), t.treeConfig, layout, acc, curI, curJ);
    if (result == talentBuy::noGem) t.showTips(t.getLocalString("noGem"));
    renewCoinShow();
    if (result != talentBuy::bought && result != talentBuy::alreadyOwned) return;
    // Must come before refreshDesc and the price label, which both read accEffect.
    accEffect = countAccEffect(t.treeConfig, acc);
    paintAll();
    refreshDesc();
    childAt(node(), "buy").setActive(false);
    // The label is priced again because the purchase may have changed the discount: after buying a
    // node priced 100 that takes 5 off, it reads 95.
    if (engine::Label* price = labelAt(node(), "price"); price && curID != -1)
        price->text = std::to_string(talentPrice(t.treeConfig[curID], accEffect));
}

void talentTree::refreshDesc() {
    std::string text;
    // Modifiers at zero, which countAccEffect lists for unowned nodes, are left out of the
    // summary.
    for (const auto& [k, v] : accEffect)
        if (v > 0) text += ">" + modifierText(tools(), k, v) + "\n\r";
    if (engine::Label* l = labelAt(node(), "summary")) l->text = text;
}

void talentTree::adsToCNY() {
    Tools& t = tools();
    t.playAudio("click");
    const int times = store().loadOr<int>("advDiamondTimes", 0);
    if (times <= 0) {
        t.showTips(t.getLocalString("todayAdvFull"));
        return;
    }
    engine::Weak<talentTree> weak(this);
    ShowExpressRewardAd(sc, [weak] {
        talentTree* tree = weak.get();
        if (!tree) return;
        engine::SaveStore& s = tree->store();
        // The gems and the spent offer in one commit.
        s.batch([&] {
            changeCnyIn(s, 1, 20);
            // The count is read again here instead of reusing `times` from before the video, and
            // it stops at zero. An offer count of 3 becomes 2 as the 20 gems are added.
            s.save("advDiamondTimes", std::max(0, s.loadOr<int>("advDiamondTimes", 0) - 1));
        });
        tree->renewCoinShow();
        tree->showAdTimes();
    });
}
