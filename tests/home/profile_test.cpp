// The profile: every key's first-run value, kept across a reopen of the file; the daily reset by
// the local calendar date; the fix-ups of profiles written by older versions.
#include "home/profile.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "data/config.h"
#include "engine/clock.h"
#include "home/talent_tree.h"
#include "support/home_fixture.h"

namespace {

using engine::SaveStore;
using engine::SaveTime;
using engine::utcTime;
using namespace std::chrono_literals;

using Value = std::variant<int, float, bool, std::string, SaveTime, std::vector<int>, std::vector<std::string>,
                           std::vector<std::vector<int>>, std::map<int, bool>, std::map<int, int>,
                           std::map<int, std::vector<int>>, std::map<float, float>>;

// std::visit recovers the type each expected value was written with, so one table can hold all
// kinds and each key is loaded as its own type: 0 as an int, 1.0f as a float, false as a bool.
void expectValue(const SaveStore& store, const std::string& key, const Value& want) {
    std::visit(
        [&](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            // ASSERT_TRUE returns from the lambda only: a missing key skips its own load, and the
            // caller's loop goes on to the next key.
            ASSERT_TRUE(store.exists(key)) << key;
            EXPECT_EQ(store.load<T>(key), w) << key;
        },
        want);
}

// Small tables with the shapes the rules count on: ten heroes in the list (two groups of four,
// two left over, ids below 1000 and 1003 locked), fetter −1 beside real ones.
ConfigTables smallTables(std::vector<int> achievements = {1, 2}, std::vector<int> fetters = {-1, 0, 1}) {
    ConfigTables t;
    constMeta c;
    c.heroList = {999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
    t.constConfig.insert(0, c);
    // Only three of the ten listed heroes have a record. This tells the two sources apart:
    // killCount and missionCount follow these records, heroLock follows heroList.
    for (int id : {1000, 1001, 1003}) t.heroConfig.insert(id, heroMeta{});
    // Fetter −1 is in the table so that a test can see it left out: fetterPassCount is expected to
    // start at 0.
    for (int id : fetters) t.fetterConfig.insert(id, fetterMeta{});
    for (int id : achievements) t.achieveConfig.insert(id, achieveMeta{});
    for (int id : {5, 6}) t.treeConfig.insert(id, treeMeta{});
    return t;
}

// Noon UTC leaves room on both sides: ten hours later is 22:00 on the same date, thirteen hours
// later is 01:00 on the next.
const SaveTime created = utcTime(2026, 3, 14, 12);

struct ProfileTest : ::testing::Test {
    ProfileFolder folder;
    engine::Settings settings = shippedSettings(4);
    // Each call opens the same file with the same settings, so a second call after the first store
    // is gone stands for a restart of the game.
    SaveStore open() { return openProfile(folder.profile(), settings); }
};

TEST_F(ProfileTest, AFreshProfileHoldsEveryKeyWithItsFirstRunValueAcrossAReopen) {
    {
        // Opening alone must not make a profile; createProfile does. The block then destroys the
        // store, so the checks below read what reached the disk.
        SaveStore store = open();
        ASSERT_FALSE(profileExists(store));
        createProfile(store, smallTables(), 1.0f, created, {});
    }
    // In heroLock true means unlocked, despite the name: the locked heroes 999 and 1003 are the
    // false ones.
    const std::vector<std::pair<std::string, Value>> firstRun = {
        {"saveState", 0},
        {"haveSaveData", false},
        {"Cny", 0},
        {"acc", std::map<int, bool>{{-1, true}, {5, false}, {6, false}}},
        {"curEffect", std::map<float, float>{}},
        {"heroLock", std::map<int, bool>{{999, false}, {1000, true}, {1001, true}, {1002, true}, {1003, false},
                                         {1004, true}, {1005, true}, {1006, true}, {1007, true}, {1008, true}}},
        {"killCount", std::map<int, std::vector<int>>{{1000, {0, 0, 0}}, {1001, {0, 0, 0}}, {1003, {0, 0, 0}}}},
        {"missionCount", std::map<int, int>{{1000, 0}, {1001, 0}, {1003, 0}}},
        {"fetterPassCount", std::map<int, int>{{0, 0}, {1, 0}}},
        {"threeofus", std::vector<std::vector<int>>{{999, 1000, 1001, 1002}, {1003, 1004, 1005, 1006}}},
        {"threeCount", std::map<int, int>{{1, 0}, {2, 0}}},
        {"evilEnergyCount", 0},
        {"purchase", 0},
        {"earn", 0},
        {"talentskillup", 0},
        {"unlockequip", 0},
        {"getequip", 0},
        {"getbless", 0},
        {"getmagic", 0},
        {"hardHigh", 0},
        {"achieveState", std::map<int, std::vector<int>>{{1, {0, 0}}, {2, {0, 0}}}},
        {"unlockBless", std::vector<std::vector<int>>{}},
        {"unlockEvilEnergy", false},
        {"team", std::vector<int>{1002, 1001, 1000}},
        {"startWheelTimes", 0},
        {"lastDate", created},
        {"advDiamondTimes", 5},
        {"versionSave", 1.0f},
        {"guideStep", 0},
        {"bgmVolume", 1.0f},
        {"sfxVolume", 1.0f},
        {"codeDoneList", std::vector<std::string>{}},
        {"isCode", false},
        {"rankAdvTimes", 10},
        {"key", 0},
    };
    SaveStore store = open();
    EXPECT_TRUE(profileExists(store));
    std::vector<std::string> keys;
    for (const auto& [key, value] : firstRun) {
        expectValue(store, key, value);
        keys.push_back(key);
    }
    // Nothing else: "language", "playerId" and "playerPosition" are written by their own modules.
    std::sort(keys.begin(), keys.end());
    // The loop above cannot notice a key too many, so the full key lists are compared as well,
    // both sorted because the order of keys() does not matter here.
    auto stored = store.keys();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, keys);
}

TEST_F(ProfileTest, TheDailyAllowancesRefillOnceALocalCalendarDayHasBegun) {
    struct Case {
        const char* what;
        SaveTime second;
        std::chrono::seconds utcOffset;
        bool refilled;
    };
    // Local time is UTC plus the offset. Thirteen hours after creation it is 01:00 on 15 March at
    // offset 0, a new day; at −11 hours the two starts fall at 01:00 and 14:00 on 14 March, the
    // same day. A clock set back to 13 March shows that the date must be later, not merely
    // different.
    const Case cases[] = {
        {"later the same day", created + 10h, 0s, false},
        {"the next day", created + 13h, 0s, true},
        {"a week later", created + 24h * 7, 0s, true},
        {"the clock went back a day", created - 24h, 0s, false},
        // 21:00, then 01:00 the next morning, nine hours east of UTC: one UTC date.
        {"past local midnight, same UTC date", created + 4h, 9h, true},
        // 01:00, then 14:00 the same day, eleven hours west of UTC: two UTC dates.
        {"before local midnight, next UTC date", created + 13h, -11h, false},
    };
    const ConfigTables tables = smallTables();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the file gone, the first startProfile finds no profile and creates one dated at the
        // clock's time. Removing a file that does not exist is no error, so the first case passes
        // here too.
        std::filesystem::remove(folder.profile());
        SaveStore store = open();
        engine::SetClock clock(created, c.utcOffset);
        startProfile(store, tables, 1.0f, clock);
        // Both values differ from the full allowances of 10 and 5, so a refill cannot be mistaken
        // for an untouched value.
        store.save("rankAdvTimes", 3);
        store.save("advDiamondTimes", 1);

        clock.set(c.second);
        const ProfileCopies copies = startProfile(store, tables, 1.0f, clock);
        EXPECT_EQ(store.load<int>("rankAdvTimes"), c.refilled ? 10 : 3);
        EXPECT_EQ(store.load<int>("advDiamondTimes"), c.refilled ? 5 : 1);
        // Without a refill the old date stays, even when the clock went back. Storing the earlier
        // date would make the return to the right day count as a new one and refill again.
        const SaveTime last = c.refilled ? c.second : created;
        EXPECT_EQ(store.load<SaveTime>("lastDate"), last);
        EXPECT_EQ(copies.lastDate, last);
    }
}

TEST_F(ProfileTest, AProfileOfAnOlderVersionGainsWhatItsVersionLackedOnce) {
    struct Case {
        float written, opened;
        bool migrates;
    };
    // A profile migrates when it was written below 1.0 and is opened by 1.0 or later, so 0.5 to
    // 1.0 counts and 1.0 to 1.1 does not.
    const Case cases[] = {
        {0.9f, 1.1f, true},
        {0.5f, 1.0f, true},
        {1.0f, 1.1f, false},   // made by 1.0 or later: never migrates
        {0.9f, 0.95f, false},  // an app below 1.0 has nothing to add
        {0.9f, 0.9f, false},
    };
    // The older version's tables knew neither achievements 18 and 19 nor fetters 9 and 10.
    const ConfigTables older = smallTables({1, 2, 18}, {-1, 0, 9});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.written) + " opened by " + std::to_string(c.opened));
        std::filesystem::remove(folder.profile());
        SaveStore store = open();
        engine::SetClock clock(created);
        createProfile(store, older, c.written, created, {});
        // Progress made before the update stays.
        store.save("achieveState", std::map<int, std::vector<int>>{{1, {2, 1}}, {2, {0, 0}}, {18, {1, 0}}});
        store.save("fetterPassCount", std::map<int, int>{{0, 3}, {9, 4}});

        ProfileCopies copies = startProfile(store, older, c.opened, clock);
        const auto achieve = c.migrates
                                 ? std::map<int, std::vector<int>>{{1, {2, 1}}, {2, {0, 0}}, {18, {1, 0}}, {19, {0, 0}}}
                                 : std::map<int, std::vector<int>>{{1, {2, 1}}, {2, {0, 0}}, {18, {1, 0}}};
        const auto fetters = c.migrates ? std::map<int, int>{{0, 3}, {9, 4}, {10, 0}} : std::map<int, int>{{0, 3}, {9, 4}};
        // The stored version rises only with a migration. A 0.9 profile opened by 0.95 stays at
        // 0.9, so a later 1.0 can still recognise it as old.
        const float version = c.migrates ? c.opened : c.written;
        EXPECT_EQ((store.load<std::map<int, std::vector<int>>>("achieveState")), achieve);
        EXPECT_EQ((store.load<std::map<int, int>>("fetterPassCount")), fetters);
        EXPECT_EQ(store.load<float>("versionSave"), version);
        EXPECT_EQ(copies.versionSave, version);

        // Opened again by the same version, it is left as it is.
        const uint64_t writes = store.writeCount();
        copies = startProfile(store, older, c.opened, clock);
        EXPECT_EQ(store.writeCount(), writes);
        EXPECT_EQ(copies.versionSave, version);
    }
}

TEST(AppVersion, IsADecimalNumberOrAPackagingFault) {
    EXPECT_EQ(appVersionNumber("1.0"), 1.0f);
    EXPECT_EQ(appVersionNumber("1.1"), 1.1f);
    EXPECT_EQ(appVersionNumber("2"), 2.0f);
    // A plain strtof would accept several of these: " 1.0" gives 1, "-1" gives −1, and "1.0.3" is
    // read as far as 1.0. The whole text has to be checked.
    for (const char* bad : {"", ".", "1.0.3", "v1.0", "1,0", " 1.0", "-1"})
        EXPECT_THROW(appVersionNumber(bad), DataFault) << '"' << bad << '"';
}

TEST(RunModifiers, HoldEveryKeyOfTheTreeWithTheOwnedValuesSummed) {
    Table<int, treeMeta> tree{"config/tree"};
    auto node = [&](int id, float key, float value) {
        treeMeta m;
        m.id = id;
        m.effect = {key, value};
        tree.insert(id, m);
    };
    // Nodes 1 and 3 share key 6, so owning both gives 5 + 3 = 8. A key with no owned node must
    // still be present with 0, and id −1, which has no node, adds nothing.
    node(1, 6, 5);
    node(2, 1, 0.5f);
    node(3, 6, 3);
    struct Case {
        std::map<int, bool> acc;
        std::map<float, float> effect;
    };
    const Case cases[] = {
        {{{-1, true}}, {{1, 0}, {6, 0}}},
        {{{-1, true}, {1, true}, {2, false}}, {{1, 0}, {6, 5}}},
        {{{1, true}, {2, true}, {3, true}}, {{1, 0.5f}, {6, 8}}},
        {{{3, true}}, {{1, 0}, {6, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(countAccEffect(tree, c.acc), c.effect);
}

}  // namespace
