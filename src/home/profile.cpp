/*
 * Creates the player's saved profile, refills its daily allowances and upgrades it to the running
 * version, all through the keys of a save store. startProfile ties the steps together: values are
 * repaired, a profile is written if none exists, copies are loaded, then the daily reset and the
 * fix-ups run against those copies. Both take their copy by reference and move it along with the
 * saved value, so caller and store agree afterwards. Writes that belong together go into one
 * batch.
 */
#include "home/profile.h"

#include <charconv>
#include <map>

#include "data/config.h"
#include "data/table.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "home/profile_keys.h"

namespace {

// Both allowances are written at creation and again at a daily reset. repairProfile repeats 10 and
// 5 as the most these keys may hold, so raising one here alone would have the refilled value
// mended at the next start.
constexpr int rankAdvPerDay = 10;
constexpr int advDiamondPerDay = 5;

// One fix-up per version that changed what a profile holds, oldest first; appended, never
// reordered, so a profile of any age runs exactly the fix-ups it missed.
struct ProfileFixup {
    float version;  // the first version whose profiles have it
    void (*apply)(engine::SaveStore&);
};

// 1.0 added achievements 18 and 19 and fetters 9 and 10; what the player already has stays.
void addAchievementsAndFetters(engine::SaveStore& store) {
    // The whole map is loaded, extended and saved back; try_emplace leaves an entry 18 or 19 that
    // is already there as it is.
    auto achieve = store.load<std::map<int, std::vector<int>>>("achieveState");
    achieve.try_emplace(18, std::vector<int>{0, 0});
    achieve.try_emplace(19, std::vector<int>{0, 0});
    store.save("achieveState", achieve);
    auto fetters = store.load<std::map<int, int>>("fetterPassCount");
    fetters.try_emplace(9, 0);
    fetters.try_emplace(10, 0);
    store.save("fetterPassCount", fetters);
}

constexpr ProfileFixup fixups[] = {
    {1.0f, addAchievementsAndFetters},
};

}  // namespace

bool profileExists(const engine::SaveStore& store) { return store.exists("saveState"); }

void createProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion, engine::SaveTime now,
                   const std::vector<std::string>& codeDoneList) {
    const std::vector<int>& heroList = tables.constConfig[0].heroList;
    store.batch([&] {
        store.save("saveState", 0);
        store.save("haveSaveData", false);
        store.save("Cny", 0);

        std::map<int, bool> acc;
        for (const auto& [id, node] : tables.treeConfig) acc[id] = false;
        acc[-1] = true;  // the empty slot of the tree counts as owned
        store.save("acc", acc);
        store.save("curEffect", std::map<float, float>{});

        std::map<int, bool> heroLock;
        // False for ids below 1000 and for 1003, true for the rest, which includes 1000, 1001 and
        // 1002 of the starting team.
        for (int id : heroList) heroLock[id] = !(id < 1000 || id == 1003);
        store.save("heroLock", heroLock);

        std::map<int, std::vector<int>> killCount;
        std::map<int, int> missionCount;
        for (const auto& [id, hero] : tables.heroConfig) {
            killCount[id] = {0, 0, 0};
            missionCount[id] = 0;
        }
        store.save("killCount", killCount);
        store.save("missionCount", missionCount);

        std::map<int, int> fetterPassCount;
        for (const auto& [id, fetter] : tables.fetterConfig)
            if (id != -1) fetterPassCount[id] = 0;
        store.save("fetterPassCount", fetterPassCount);

        // Groups of four consecutive heroes; a remainder short of four belongs to no group.
        const size_t groups = heroList.size() / 4;
        std::vector<std::vector<int>> threeofus;
        std::map<int, int> threeCount;
        // Ten heroes give two groups, positions 0 to 3 and 4 to 7, and the last two are left out.
        // The list counts groups from 0 but threeCount from 1, so threeofus[0] belongs to
        // threeCount[1].
        for (size_t g = 0; g < groups; ++g) {
            threeofus.emplace_back(heroList.begin() + static_cast<long>(4 * g),
                                   heroList.begin() + static_cast<long>(4 * g + 4));
            threeCount[static_cast<int>(g) + 1] = 0;
        }
        store.save("threeofus", threeofus);
        store.save("threeCount", threeCount);

        for (const char* counter : {"evilEnergyCount", "purchase", "earn", "talentskillup", "unlockequip", "getequip",
                                    "getbless", "getmagic", "hardHigh"})
            store.save(counter, 0);

        std::map<int, std::vector<int>> achieveState;
        for (const auto& [id, achievement] : tables.achieveConfig) achieveState[id] = {0, 0};
        store.save("achieveState", achieveState);
        store.save("unlockBless", std::vector<std::vector<int>>{});
        store.save("unlockEvilEnergy", false);

        store.save("team", std::vector<int>{1002, 1001, 1000});
        store.save("startWheelTimes", 0);
        store.save("lastDate", now);
        store.save("advDiamondTimes", advDiamondPerDay);

        // A new profile carries the running version, so migrateProfile finds no fix-up to run on
        // it.
        store.save("versionSave", appVersion);
        store.save("guideStep", 0);
        store.save("bgmVolume", 1.0f);
        store.save("sfxVolume", 1.0f);

        store.save("codeDoneList", codeDoneList);
        store.save("isCode", false);
        store.save("rankAdvTimes", rankAdvPerDay);
        store.save("key", 0);
    });
}

ProfileCopies loadProfileCopies(const engine::SaveStore& store) {
    ProfileCopies c;
    c.guideStep = store.load<int>("guideStep");
    c.bgmVolume = store.load<float>("bgmVolume");
    c.sfxVolume = store.load<float>("sfxVolume");
    c.versionSave = store.load<float>("versionSave");
    c.lastDate = store.load<engine::SaveTime>("lastDate");
    c.codeDoneList = store.load<std::vector<std::string>>("codeDoneList");
    return c;
}

bool dailyReset(engine::SaveStore& store, const engine::Clock& clock, engine::SaveTime& lastDate) {
    const engine::SaveTime now = clock.now();
    // Calendar dates count, not elapsed hours: from 23:50 to 00:10 the next day is a reset, from
    // 00:10 to 23:50 on one day is not.
    if (!(clock.localDate(lastDate) < clock.localDate(now))) return false;
    store.batch([&] {
        store.save("rankAdvTimes", rankAdvPerDay);
        store.save("advDiamondTimes", advDiamondPerDay);
        store.save("lastDate", now);
    });
    lastDate = now;
    return true;
}

bool migrateProfile(engine::SaveStore& store, float appVersion, float& versionSave) {
    bool changed = false;
    store.batch([&] {
        // A fix-up runs when its version lies above the profile's and not above the app's: 0.9
        // opened by 1.0 gets the 1.0 entry, 1.0 opened by 1.0 does not. versionSave moves only
        // after the loop, so the comparison uses the version the profile came with.
        for (const ProfileFixup& f : fixups)
            if (versionSave < f.version && appVersion >= f.version) {
                f.apply(store);
                changed = true;
            }
        if (changed) store.save("versionSave", appVersion);
    });
    if (changed) versionSave = appVersion;
    return changed;
}

float appVersionNumber(const std::string& text) {
    int digits = 0, points = 0;
    for (char c : text) {
        // from_chars would also take a minus sign, an exponent or "inf"; such a character pushes
        // the count far below zero, so "1e5" ends at -999 and is refused.
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            digits = -1000;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text fails on the digit count, "1.0.1" on its two points, and a number too large
    // for a float on the error code.
    if (digits <= 0 || points > 1 || error != std::errc{} || end != text.data() + text.size())
        throw DataFault("the app version \"" + text + "\" is not a decimal number");
    return value;
}

ProfileCopies startProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion,
                           const engine::Clock& clock) {
    // A value the game cannot read or count with would stop it at every start: mended first,
    // and the player told (the file as it was is kept beside it).
    for (const std::string& line : repairProfile(store, tables, appVersion, clock.now())) engine::logWarning(line);
    // The gift codes redeemed so far live in the profile itself: a fresh one has none.
    if (!profileExists(store)) createProfile(store, tables, appVersion, clock.now(), {});
    // Loaded before the two steps below, which compare against these copies and update them.
    ProfileCopies c = loadProfileCopies(store);
    dailyReset(store, clock, c.lastDate);
    migrateProfile(store, appVersion, c.versionSave);
    return c;
}
