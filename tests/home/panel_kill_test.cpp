// A kill during a purchase, a claim or an unlock: a child process buys every talent node in a
// fixed order, spends each key it gains on the next locked hero and claims reached achievements,
// on a real profile file, and is killed at a moment drawn at random. The profile it leaves must
// hold a whole number of those steps: the gems paid for exactly the nodes owned, no key spent
// without its hero, no award without its claim.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "engine/clock.h"
#include "home/achievements.h"
#include "home/profile.h"
#include "home/talent_tree.h"
#include "home/team_select.h"
#include "support/parsed_assets.h"
#include "support/temp_store.h"

namespace {

using Flags = std::map<int, bool>;
using States = std::map<int, std::vector<int>>;

const ConfigTables& shipped() { return ParsedAssets::tables(THREEFOLD_SOURCE_DIR "/assets"); }

constexpr int startGems = 100000;
// Locked heroes a key opens, in grid order (906, 909, 910).
const std::vector<std::pair<int, int>> keyHeroes{{906, 6}, {909, 9}, {910, 10}};

std::map<int, bool> countFresh() {
    std::map<int, bool> acc{{-1, true}};
    for (int id : shipped().treeConfig.keys()) acc[id] = false;
    return acc;
}

// The order the child buys in: the first open node not owned, row by row.
bool buyNext(engine::SaveStore& s, std::map<int, bool>& acc) {
    talentTreeLayout l = layTalentTree(shipped().treeConfig, acc);
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j <= l.maxColumn; ++j)
            if (l.hasNode(r, j) && l.act[r][static_cast<size_t>(j)] && !l.owned(acc, r, j))
                return buyTalentNode(s, shipped().treeConfig, l, acc, r, j) == talentBuy::bought;
    return false;
}

void theChild(const std::filesystem::path& file) {
    auto s = std::move(engine::SaveStore::open(file, "test-password").store);
    for (int round = 0; round < 1000; ++round) {
        auto acc = s.load<Flags>("acc");
        const bool bought = buyNext(s, acc);
        for (const auto& [hero, at] : keyHeroes) unlockHeroByKey(s, hero, at);
        evaluateAchievements(s, shipped());
        for (int id : shipped().achieveConfig.keys()) claimAchievement(s, shipped(), id);
        if (!bought) break;
    }
    _exit(0);
}

// What the gems must be for the nodes owned: the purchases replayed in the child's order.
int gemsFor(const std::map<int, bool>& owned, int& keyNodes) {
    TempStore scratch;
    engine::SaveStore& s = *scratch.store;
    s.save("Cny", startGems);
    s.save("key", 0);
    auto acc = countFresh();
    s.save("acc", acc);
    keyNodes = 0;
    for (int guard = 0; guard < 100; ++guard) {
        bool all = true;
        for (const auto& [id, own] : owned) all = all && (!own || acc.at(id));
        if (all) break;
        if (!buyNext(s, acc)) break;
    }
    keyNodes = s.load<int>("key");
    return s.load<int>("Cny");
}

TEST(PanelKill, AKilledPurchaseClaimOrUnlockLeavesWholeSteps) {
    uint32_t draw = 20270103;
    int midway = 0;  // kills that left part of the tree unbought
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        TempStore folder;
        const auto file = folder.dir / "kill.db";
        {
            auto s = std::move(engine::SaveStore::open(file, "test-password").store);
            createProfile(s, shipped(), 1.0f, engine::utcTime(2026, 3, 14, 12), {});
            s.save("Cny", startGems);
            s.save("threeCount", std::map<int, int>{{1, 1}, {2, 1}, {3, 1}});
            auto fetters = s.load<std::map<int, int>>("fetterPassCount");
            for (auto& [id, n] : fetters) n = 3;
            s.save("fetterPassCount", fetters);
            s.save("evilEnergyCount", 5);
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) theChild(file);
        draw = draw * 1664525u + 1013904223u;
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + draw % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        auto s = std::move(engine::SaveStore::open(file, "test-password").store);
        const auto acc = s.load<Flags>("acc");
        int keyNodes = 0;
        const int gems = gemsFor(acc, keyNodes);
        EXPECT_EQ(s.load<int>("Cny"), gems) << "gems lost or paid twice";
        const auto locks = s.load<Flags>("heroLock");
        int unlocked = 0;
        for (const auto& [hero, at] : keyHeroes) unlocked += locks.at(hero);
        // Keys come only from key nodes; each one spent opened a hero.
        EXPECT_EQ(s.load<int>("key") + unlocked, keyNodes) << "a key spent without its hero";
        const auto states = s.load<States>("achieveState");
        EXPECT_EQ(locks.at(1003), states.at(1)[0] == 2) << "a hero without its claim, or a claim without its hero";
        EXPECT_EQ(s.load<bool>("unlockEvilEnergy"), states.at(4)[0] == 2);
        size_t blessAwards = 0;
        for (const auto& [id, row] : states) {
            const achieveMeta& m = shipped().achieveConfig[id];
            if (m.type >= 0 && m.type < 100) blessAwards += static_cast<size_t>(row[1]);
        }
        EXPECT_EQ(s.load<std::vector<std::vector<int>>>("unlockBless").size(), blessAwards);
        midway += gems != startGems && acc.size() > 0 && std::count_if(acc.begin(), acc.end(), [](auto& e) { return !e.second; }) > 0;
    }
    std::printf("kills that landed part-way through the tree: %d of 12\n", midway);
}

}  // namespace
