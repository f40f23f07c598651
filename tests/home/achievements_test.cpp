// Achievements: evaluation against the counters, claiming with every award kind (one transaction),
// the kill boards, and an id one side lacks skipped and named.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/clock.h"
#include "home/achievements.h"
#include "home/profile.h"
#include "home/team_select.h"
#include "support/parsed_assets.h"
#include "support/temp_store.h"

namespace {

using States = std::map<int, std::vector<int>>;
using Counts = std::map<int, int>;
using Locks = std::map<int, bool>;

const ConfigTables& shipped() { return ParsedAssets::tables(THREEFOLD_SOURCE_DIR "/assets"); }

// Each test, and each pass of a table loop, builds its own Profile, so counters and claims never
// leak from one case to the next. `s` is declared before `store` because the reference binds to
// what `s` owns, and the constructor body then fills that store with a first-run profile.
struct Profile {
    TempStore s;
    engine::SaveStore& store = *s.store;
    Profile() { createProfile(store, shipped(), 1.0f, engine::utcTime(2026, 3, 14, 12), {}); }
    // The first number is the state: 0 not reached, 1 reached and waiting for its claim, 2
    // claimed. The second is how many stages have been claimed. An id without an entry makes at()
    // throw.
    std::vector<int> state(int id) { return store.load<States>("achieveState").at(id); }
    // Sets the count rather than adding to it, and keeps the other entries of the map. A later
    // call with 3 after one with 1 leaves 3, not 4.
    void count(const char* key, int which, int n) {
        auto m = store.load<Counts>(key);
        m[which] = n;
        store.save(key, m);
    }
};

TEST(Achievements, AFetterAchievementClimbsItsStages) {
    // Achievement 5: fetter 0, targets [1, 3], awards [71] then the exchange [1, 72].
    Profile p;
    p.count("fetterPassCount", 0, 1);
    EXPECT_EQ(evaluateAchievements(p.store, shipped()), 1);
    EXPECT_EQ(p.state(5), (std::vector<int>{1, 0}));
    // The claim takes {1, 0} to {2, 1}: claimed, with one stage done.
    const auto first = claimAchievement(p.store, shipped(), 5);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, achieveAward::bless);
    EXPECT_EQ(p.state(5), (std::vector<int>{2, 1}));
    // Returning 0 does not mean nothing was written. The count of 1 is short of the next target,
    // 3, so no achievement is newly reached, yet the state moves from {2, 1} to {0, 1} to open the
    // second stage.
    EXPECT_EQ(evaluateAchievements(p.store, shipped()), 0);
    EXPECT_EQ(p.state(5), (std::vector<int>{0, 1}));  // shown as 1 of 3
    p.count("fetterPassCount", 0, 3);
    EXPECT_EQ(evaluateAchievements(p.store, shipped()), 1);
    const auto second = claimAchievement(p.store, shipped(), 5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, achieveAward::exchange);
    // Awards are added in claim order, one row per claim, and the exchange keeps both its ids in a
    // single row.
    EXPECT_EQ(p.store.load<std::vector<std::vector<int>>>("unlockBless"),
              (std::vector<std::vector<int>>{{71}, {1, 72}}));
    // All stages done: it stays claimed.
    EXPECT_EQ(evaluateAchievements(p.store, shipped()), 0);
    EXPECT_EQ(p.state(5), (std::vector<int>{2, 2}));
    EXPECT_FALSE(claimAchievement(p.store, shipped(), 5));
}

TEST(Achievements, EveryAwardKindIsGrantedOnceWithItsClaim) {
    struct Case {
        const char* what;
        int id;
        const char* counter;
        int which, n;
        achieveAward::Kind kind;
    } cases[] = {
        {"a hero group unlocks a hero", 1, "threeCount", 1, 1, achieveAward::hero},
        {"the curse count opens the locked curses", 4, "evilEnergyCount", 0, 3, achieveAward::curse},
        {"a fetter unlocks a blessing", 11, "fetterPassCount", 6, 1, achieveAward::bless},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile p;
        // This counter is stored as a plain int, not as a map by id, so count() cannot write it
        // and the case's `which` goes unused.
        if (std::string(c.counter) == "evilEnergyCount") p.store.save("evilEnergyCount", c.n);
        else p.count(c.counter, c.which, c.n);
        // The counter already meets the target here, but a claim goes by the stored state, which
        // only an evaluation moves to 1.
        EXPECT_FALSE(claimAchievement(p.store, shipped(), c.id)) << "claimed before it was reached";
        EXPECT_EQ(evaluateAchievements(p.store, shipped()), 1);
        const auto award = claimAchievement(p.store, shipped(), c.id);
        ASSERT_TRUE(award);
        EXPECT_EQ(award->kind, c.kind);
        EXPECT_EQ(p.state(c.id)[0], 2);
        switch (c.kind) {
            case achieveAward::hero: EXPECT_TRUE(p.store.load<Locks>("heroLock").at(1003)); break;
            case achieveAward::curse: EXPECT_TRUE(p.store.load<bool>("unlockEvilEnergy")); break;
            default:
                EXPECT_EQ(p.store.load<std::vector<std::vector<int>>>("unlockBless"), (std::vector<std::vector<int>>{{83}}));
        }
        // Claimed once: never reachable again.
        EXPECT_EQ(evaluateAchievements(p.store, shipped()), 0);
        EXPECT_FALSE(claimAchievement(p.store, shipped(), c.id));
    }
}

TEST(Achievements, AnIdOneSideLacksIsSkippedAndNamed) {
    Profile p;
    auto states = p.store.load<States>("achieveState");
    states[77] = {0, 0};  // no such achievement
    states[18] = {0, 0};
    p.store.save("achieveState", states);
    auto fetters = p.store.load<Counts>("fetterPassCount");
    // The two skips come from opposite sides: 77 has a state but no achievement, while 18 has both
    // but lacks the counter it reads.
    fetters.erase(9);  // achievement 18 counts fetter 9
    fetters[0] = 1;
    p.store.save("fetterPassCount", fetters);
    std::vector<std::string> skipped;
    // The 1 is achievement 5, reached through fetter 0, so a skipped id does not stop the
    // evaluation of the others.
    EXPECT_EQ(evaluateAchievements(p.store, shipped(), &skipped), 1);
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("achievement 18"), std::string::npos);
    EXPECT_NE(skipped[1].find("achievement 77"), std::string::npos);
    EXPECT_EQ(p.state(77), (std::vector<int>{0, 0}));
    EXPECT_EQ(p.state(5), (std::vector<int>{1, 0}));
}

TEST(Achievements, TheKillBoardTakesTheLargestFirstAndTheFirstOnTies) {
    // The board is cut to three places. Heroes 1000 and 1002 tie at 3 kills, and the last place
    // goes to 1000, which comes first.
    EXPECT_EQ(killrank({{1000, 3}, {1001, 7}, {1002, 3}, {1003, 9}}),
              (std::vector<std::array<int, 2>>{{1003, 9}, {1001, 7}, {1000, 3}}));
    EXPECT_EQ(killrank({{1000, 0}, {1001, 0}, {1002, 0}}),
              (std::vector<std::array<int, 2>>{{1000, 0}, {1001, 0}, {1002, 0}}));
    // With fewer than three heroes the board is shorter, not padded.
    EXPECT_EQ(killrank({{1000, 2}}).size(), 1u);
}

TEST(TeamSelection, AKeyUnlocksAHeroInOneStepAndAHiddenHeroTakesNone) {
    // heroList: 1000, 1001, 1002, 1003 | 1004, 1005, 906, 907 | 1008, 909, 910, 911.
    struct Case {
        const char* what;
        // `position` is the hero's index in heroList, counted from 0: 906 stands at 6 and 907 at
        // 7.
        int keys, hero, position;
        keyUnlock result;
        int keysAfter;
        bool open;
    } cases[] = {
        {"a key unlocks a locked hero", 2, 906, 6, keyUnlock::unlocked, 1, true},
        {"no key: nothing changes", 0, 906, 6, keyUnlock::noKey, 0, false},
        {"a hidden hero needs its achievement", 2, 907, 7, keyUnlock::hidden, 2, false},
        {"an open hero takes no key", 2, 1000, 0, keyUnlock::alreadyOpen, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile p;
        p.store.save("key", c.keys);
        EXPECT_EQ(unlockHeroByKey(p.store, c.hero, c.position), c.result);
        EXPECT_EQ(p.store.load<int>("key"), c.keysAfter);
        // In heroLock true means open, despite the name.
        EXPECT_EQ(p.store.load<Locks>("heroLock").at(c.hero), c.open);
    }
    // Both heights fit 31.25 per hero: 9 heroes give 281.25, cut to 281, and 12 give 375.
    EXPECT_EQ(teamGridHeight(9), 281);
    EXPECT_EQ(teamGridHeight(12), 375);
}

}  // namespace
