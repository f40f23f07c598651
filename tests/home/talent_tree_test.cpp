// The talent tree's rules: the slots by row and column, what an ownership opens, the price after
// run modifier 6, the gem operations and a purchase (its one transaction, never twice).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "home/talent_tree.h"
#include "support/parsed_assets.h"
#include "support/temp_store.h"

namespace {

// Pins down the talent tree through both small hand-built tables and the shipped configuration.
// Each layout test turns a table and an ownership map into a layout, then compares the open
// columns and shades with expected values. The purchase tests go through a temporary store and
// read balances, keys and ownership back from it, so a change that was never saved fails them.
// Several expected numbers come from the shipped table, so rebalancing those nodes means updating
// the figures here too.
const ConfigTables& shipped() { return ParsedAssets::tables(THREEFOLD_SOURCE_DIR "/assets"); }

// A compact row for hand-built trees; `key` and `value` end up as the two floats of the node's
// factor, the modifier's number first and its amount second.
struct Node {
    int id, price, key;
    float value;
    int branch, column;
};

// Every node gets the same icon string, since these tests look only at position, price and factor.
Table<int, treeMeta> treeOf(const std::vector<Node>& nodes) {
    Table<int, treeMeta> t;
    for (const Node& n : nodes) t.insert(n.id, treeMeta{n.id, n.price, "talent0", {static_cast<float>(n.key), n.value}, n.branch, n.column});
    return t;
}

// Starts with every id of the tree as not owned, plus an entry -1 that is true, and then marks the
// given ids. The full set of keys matters because `Purse::owns` looks ids up with `at`, which
// throws on a missing one.
std::map<int, bool> owning(const Table<int, treeMeta>& tree, const std::vector<int>& ids) {
    std::map<int, bool> acc{{-1, true}};
    for (int id : tree.keys()) acc[id] = false;
    for (int id : ids) acc[id] = true;
    return acc;
}

// The open columns of each row, as text: "0" when only column 0 is open.
std::vector<std::vector<int>> openColumns(const talentTreeLayout& l) {
    std::vector<std::vector<int>> out(3);
    // `maxColumn` is an index, not a count, hence the inclusive bound on the inner loop.
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j <= l.maxColumn; ++j)
            if (l.act[r][static_cast<size_t>(j)]) out[r].push_back(j);
    return out;
}

TEST(TalentTree, WhatAnOwnershipOpens) {
    // Row 1 ends at column 1 while row 0 runs to column 4: the tree is five columns wide.
    const auto tree = treeOf({{1, 10, 1, 0.1f, 0, 0}, {2, 10, 1, 0.1f, 0, 1}, {3, 10, 1, 0.1f, 0, 2},
                              {4, 10, 1, 0.1f, 0, 3}, {5, 10, 1, 0.1f, 0, 4}, {6, 10, 2, 0.1f, 1, 0},
                              {7, 10, 2, 0.1f, 1, 1}, {8, 10, 3, 0.1f, 2, 0}, {9, 10, 3, 0.1f, 2, 1},
                              {10, 10, 3, 0.1f, 2, 3}, {11, 10, 3, 0.1f, 2, 4}});
    struct Case {
        const char* what;
        // Ids, not columns: {6, 7} are row 1's columns 0 and 1, so column 2 opens there although
        // no node sits in it.
        std::vector<int> owned;
        std::vector<std::vector<int>> open;
    } cases[] = {
        {"a fresh profile: column 0 of every row", {}, {{0}, {0}, {0}}},
        {"an owned node opens the next slot of its row", {1}, {{0, 1}, {0}, {0}}},
        {"an owned node at the end of a short row opens an empty slot", {6, 7}, {{0}, {0, 1, 2}, {0}}},
        {"owning (0, 2) with (1, 2) and (2, 2) empty and open opens column 3 everywhere",
         {1, 2, 3, 6, 7, 8, 9}, {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}},
        {"the last column opens nothing further", {1, 2, 3, 4, 5}, {{0, 1, 2, 3, 4}, {0}, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const talentTreeLayout l = layTalentTree(tree, owning(tree, c.owned));
        // The width comes from the table alone, so it is 4 in every case, whatever is owned.
        EXPECT_EQ(l.maxColumn, 4);
        EXPECT_EQ(openColumns(l), c.open);
        for (int id : c.owned) {
            const treeMeta& n = tree[id];
            EXPECT_EQ(l.shade[n.branch][static_cast<size_t>(n.column)], talentShade::yellow) << id;
        }
    }
}

TEST(TalentTree, TheShippedTreeIsNineColumnsAndItsLastOwnedNodeShowsOwned) {
    const auto& tree = shipped().treeConfig;
    const talentTreeLayout fresh = layTalentTree(tree, owning(tree, {}));
    // Index 8 is the ninth column.
    EXPECT_EQ(fresh.maxColumn, 8);
    EXPECT_EQ(openColumns(fresh), (std::vector<std::vector<int>>{{0}, {0}, {0}}));
    // Node 8 sits in row 0's last column: after a restart it is owned, and shown so.
    std::vector<int> row0;
    for (const auto& [id, n] : tree)
        if (n.branch == 0) row0.push_back(id);
    const talentTreeLayout l = layTalentTree(tree, owning(tree, row0));
    EXPECT_EQ(l.ijID[0][8], 8);
    EXPECT_EQ(l.shade[0][8], talentShade::yellow);
}

// The fraction is cut after the subtraction: 40 less 2.5 is 37.5 and charges 37, while a modifier
// of -1.5 raises 40 to 41.5 and charges 41. 3 less 5 would be -2 and charges 0.
TEST(TalentTree, APriceIsThePriceLessModifierSixInWholeGemsNeverBelowZero) {
    struct Case {
        int price;
        float modifier6;
        int charged;
    } cases[] = {{40, 5, 35}, {40, 0, 40}, {40, 2.5f, 37}, {3, 5, 0}, {40, -1.5f, 41}};
    for (const Case& c : cases) {
        treeMeta n{1, c.price, "talent0", {1, 0.1f}, 0, 0};
        EXPECT_EQ(talentPrice(n, {{6.0f, c.modifier6}}), c.charged) << c.price << " less " << c.modifier6;
    }
}

TEST(TalentTree, TheGemOperations) {
    struct Case {
        // Type 0 spends only if the balance suffices and is the one that answers true; 1 adds, 2
        // sets, 3 subtracts even below zero (50 less 60 is -10), and 4 subtracts but stops at 0.
        int type, num, before, after;
        bool answer;
    } cases[] = {{0, 30, 50, 20, true}, {0, 60, 50, 50, false}, {1, 20, 50, 70, false},
                 {2, 7, 50, 7, false},  {3, 60, 50, -10, false}, {4, 60, 50, 0, false}};
    for (const Case& c : cases) {
        // A new store per case keeps one balance from leaking into the next.
        TempStore s;
        s.store->save("Cny", c.before);
        EXPECT_EQ(changeCnyIn(*s.store, c.type, c.num), c.answer) << c.type;
        EXPECT_EQ(s.store->load<int>("Cny"), c.after) << c.type;
    }
}

// A profile ready for buying: the store, plus the in-memory ownership and layout that a purchase
// works on alongside it.
struct Purse {
    TempStore s;
    const Table<int, treeMeta>& tree = shipped().treeConfig;
    std::map<int, bool> acc;
    talentTreeLayout layout;
    Purse(int gems, const std::vector<int>& owned) {
        // Ownership has to be filled before it is saved and before the layout is computed from it.
        acc = owning(tree, owned);
        s.store->save("acc", acc);
        s.store->save("Cny", gems);
        s.store->save("key", 0);
        layout = layTalentTree(tree, acc);
    }
    // Reads the store rather than a cached number, so it shows what a restart would find.
    int gems() const { return s.store->load<int>("Cny"); }
    bool owns(int id) const { return s.store->load<std::map<int, bool>>("acc").at(id); }
};

TEST(TalentTree, APurchasePaysMarksAndGrantsItsKeyOnceAndNeverTwice) {
    // Node 2 (price 30, modifier 6 of 5) after node 1; node 3 (price 40, modifier 0) then costs 35
    // and grants a hero key.
    Purse p(100, {});
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 1), talentBuy::notOpen);
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 0), talentBuy::bought);
    // Node 1 takes 20 of the 100 gems. The same call also opens column 1 in `p.layout`, which is
    // why the next purchase succeeds without laying the tree again.
    EXPECT_EQ(p.gems(), 80);
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 1), talentBuy::bought);
    // Node 2 costs its full 30, because its own discount counts only for later purchases; node 3
    // then takes 40 - 5 = 35 and leaves 15.
    EXPECT_EQ(p.gems(), 50);
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 2), talentBuy::bought);
    EXPECT_EQ(p.gems(), 15);
    EXPECT_EQ(p.s.store->load<int>("key"), 1);
    EXPECT_TRUE(p.owns(3));
    // Owned: not sold again, whatever the panel's copy says.
    p.layout = layTalentTree(p.tree, owning(p.tree, {}));
    // The layout just built from an empty ownership has column 2 closed, so it is forced open to
    // make the stale panel offer node 3 for sale.
    p.layout.act[0][2] = true;
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 2), talentBuy::alreadyOwned);
    EXPECT_EQ(p.gems(), 15);
    // Still 1: a refused purchase must not grant the key a second time.
    EXPECT_EQ(p.s.store->load<int>("key"), 1);
    // Too few gems: nothing changes.
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 3), talentBuy::noGem);
    EXPECT_EQ(p.gems(), 15);
    EXPECT_FALSE(p.owns(4));
}

TEST(TalentTree, BuyingTheLastColumnOpensNothingFurtherAndSaves) {
    std::vector<int> row0;
    // Owns row 0 up to column 7, which leaves column 8 open and unbought. Node 2 is among them, so
    // its discount of 5 applies.
    for (const auto& [id, n] : shipped().treeConfig)
        if (n.branch == 0 && n.column < 8) row0.push_back(id);
    Purse p(1000, row0);
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 8), talentBuy::bought);
    EXPECT_EQ(p.gems(), 1000 - (140 - 5));
    EXPECT_TRUE(p.owns(8));
    EXPECT_EQ(p.layout.shade[0][8], talentShade::yellow);
    EXPECT_EQ(buyTalentNode(*p.s.store, p.tree, p.layout, p.acc, 0, 8), talentBuy::alreadyOwned);
    // 865 gems both times, so the second attempt charged nothing.
    EXPECT_EQ(p.gems(), 1000 - 135);
}

TEST(TalentTree, TheModifiersSumTheOwnedNodesAndHoldEveryKeyOfTheTable) {
    const auto& tree = shipped().treeConfig;
    const auto none = countAccEffect(tree, owning(tree, {}));
    // Every modifier is present even with nothing owned, so `at` can be used on the result without
    // checking first.
    EXPECT_EQ(none.size(), 23u);  // keys 0 … 22, each given by some node
    for (const auto& [k, v] : none) EXPECT_EQ(v, 0.0f) << k;
    // Nodes 1 and 8 both give modifier 1; 18 and 25 modifier 16; a node missing from "acc" is not owned.
    std::map<int, bool> acc = owning(tree, {1, 8, 18, 25});
    // Node 2 is the one giving modifier 6, so dropping its entry must leave that sum at 0 instead
    // of failing on the missing id.
    acc.erase(2);
    const auto some = countAccEffect(tree, acc);
    EXPECT_FLOAT_EQ(some.at(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(some.at(16.0f), 50.0f);
    EXPECT_EQ(some.at(6.0f), 0.0f);
}

TEST(TalentTree, TheLineGeometry) {
    // Rows 130 apart, cells 80 wide with 40 between: a row's line spans one column step.
    const talentLineGeometry g = talentLines(170, 40, 0, 80, 80, 40, 720);
    const auto h = g.horizontal(1, 2, 720);
    // One column step is the 80 wide cell plus the gap of 40.
    EXPECT_FLOAT_EQ(h[1] - h[0], 120);
    EXPECT_FLOAT_EQ(h[2], 170 - 50 - 130 + 40);
    const auto v = g.vertical(0, 3, 720);
    EXPECT_FLOAT_EQ(v[1] - v[2], 130);
    // For column 3 the vertical line stands 540 to the right of `g.x1`.
    EXPECT_FLOAT_EQ(v[0], g.x1 + 4.5f * 120);
}

}  // namespace
