#include "home/profile_keys.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "data/config.h"

namespace {

using IntList = std::vector<int>;
using TextList = std::vector<std::string>;
using IntListList = std::vector<std::vector<int>>;
using IntBoolMap = std::map<int, bool>;
using IntIntMap = std::map<int, int>;
using IntIntListMap = std::map<int, std::vector<int>>;
using FloatFloatMap = std::map<float, float>;

// Lifetime counts and the gem balance stay below this, so that a run's additions (a few
// thousand at most) never leave an int.
constexpr int countLimit = 1'000'000'000;
constexpr int hardStepMax = 30;
constexpr int chapters = 3;

// The first part of a why-line: "was 2147483647", "holds [1000, 1000, 1001]".
template <class T>
std::string shown(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) return fmt::format("was {}", v);
    else return "held values the game cannot use";
}

struct Mender {
    engine::SaveStore& store;
    bool profile;  // a profile exists: missing keys get their first-run value
    std::vector<std::string> lines;

    // One key: its type, that it reads back, then `fits`; a key with no first-run value goes.
    template <class T>
    void key(const char* name, std::optional<T> firstRun, std::function<bool(const T&)> fits = nullptr) {
        if (auto line = store.repair<T>(name, firstRun)) {
            lines.push_back(std::move(*line));
            return;
        }
        if (!store.exists(name)) {
            if (profile && firstRun) {
                store.save(name, *firstRun);
                lines.push_back(fmt::format("Your saved \"{}\" was missing: it is back to its first-run value.", name));
            }
            return;
        }
        if (!fits) return;
        const T value = store.load<T>(name);
        if (!fits(value)) lines.push_back(store.mend<T>(name, firstRun, shown(value)));
    }
    void count(const char* name, int firstRun, int most = countLimit) {
        key<int>(name, firstRun, [most](const int& v) { return v >= 0 && v <= most; });
    }
};

bool countsFit(const IntIntMap& m) {
    for (const auto& [id, v] : m)
        if (v < 0 || v > countLimit) return false;
    return true;
}

}  // namespace

std::vector<std::string> repairProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion,
                                       engine::SaveTime now) {
    Mender m{store, store.exists("saveState") && store.typeOf("saveState") == std::optional<std::string>("int"), {}};
    const auto none = std::nullopt;
    const IntList heroList = tables.constConfig.contains(0) ? tables.constConfig[0].heroList : IntList{};

    // The first-run values the tables decide, as profile creation makes them.
    IntBoolMap acc;
    for (const auto& [id, node] : tables.treeConfig) acc[id] = false;
    acc[-1] = true;
    IntBoolMap heroLock;
    for (int id : heroList) heroLock[id] = !(id < 1000 || id == 1003);
    IntIntListMap killCount;
    IntIntMap missionCount;
    for (const auto& [id, hero] : tables.heroConfig) {
        killCount[id] = {0, 0, 0};
        missionCount[id] = 0;
    }
    IntIntMap fetterPassCount;
    for (const auto& [id, fetter] : tables.fetterConfig)
        if (id != -1) fetterPassCount[id] = 0;
    IntListList threeofus;
    IntIntMap threeCount;
    for (size_t g = 0; g < heroList.size() / 4; ++g) {
        threeofus.emplace_back(heroList.begin() + static_cast<long>(4 * g), heroList.begin() + static_cast<long>(4 * g + 4));
        threeCount[static_cast<int>(g) + 1] = 0;
    }
    IntIntListMap achieveState;
    for (const auto& [id, a] : tables.achieveConfig) achieveState[id] = {0, 0};

    // Every key is mended, in this order, before the game reads any of them.
    m.key<int>("saveState", 0);
    m.key<bool>("haveSaveData", false);
    m.count("Cny", 0);
    m.key<IntBoolMap>("acc", acc);
    m.key<FloatFloatMap>("curEffect", FloatFloatMap{}, [](const FloatFloatMap& e) {
        for (const auto& [k, v] : e)
            if (!std::isfinite(k) || !std::isfinite(v)) return false;
        return true;
    });
    m.key<IntBoolMap>("heroLock", heroLock);
    m.key<IntIntListMap>("killCount", killCount, [](const IntIntListMap& kills) {
        for (const auto& [id, k] : kills) {
            if (k.size() != 3) return false;
            for (int v : k)
                if (v < 0 || v > countLimit) return false;
        }
        return true;
    });
    m.key<IntIntMap>("missionCount", missionCount, countsFit);
    m.key<IntIntMap>("fetterPassCount", fetterPassCount, countsFit);
    m.key<IntListList>("threeofus", threeofus);
    m.key<IntIntMap>("threeCount", threeCount, countsFit);
    for (const char* counter : {"evilEnergyCount", "purchase", "earn", "talentskillup", "unlockequip", "getequip",
                                "getbless", "getmagic", "key"})
        m.count(counter, 0);
    m.count("hardHigh", 0, hardStepMax);
    m.key<IntIntListMap>("achieveState", achieveState, [](const IntIntListMap& states) {
        for (const auto& [id, s] : states) {
            if (s.size() != 2 || s[0] < 0 || s[0] > 2 || s[1] < 0 || s[1] > countLimit) return false;
        }
        return true;
    });
    // Entries [id] or [old, new] of known blessings: the blessing pool is built from them.
    m.key<IntListList>("unlockBless", IntListList{}, [&tables](const IntListList& entries) {
        for (const auto& e : entries) {
            if (e.empty() || e.size() > 2) return false;
            for (int id : e)
                if (!tables.blessConfig.contains(id)) return false;
        }
        return true;
    });
    m.key<bool>("unlockEvilEnergy", false);
    // Three different heroes the home screen can show; the tables' own ids only when they hold
    // the first-run team (tables cut down for a test may not).
    const IntList firstTeam{1002, 1001, 1000};
    auto shownHeroes = [&tables](const IntList& ids) {
        for (int id : ids)
            if (!tables.heroConfig.contains(id)) return false;
        return true;
    };
    const bool tablesKnowTeams = shownHeroes(firstTeam);
    m.key<IntList>("team", firstTeam, [&](const IntList& team) {
        if (team.size() != 3 || (tablesKnowTeams && !shownHeroes(team))) return false;
        return std::set<int>(team.begin(), team.end()).size() == 3;
    });
    m.count("startWheelTimes", 0, chapters);
    m.key<engine::SaveTime>("lastDate", now);
    m.count("advDiamondTimes", 5, 5);
    m.key<float>("versionSave", appVersion, [](const float& v) { return std::isfinite(v) && v >= 0; });
    m.key<int>("guideStep", 0);
    auto volume = [](const float& v) { return v >= 0 && v <= 1; };
    m.key<float>("bgmVolume", 1.0f, volume);
    m.key<float>("sfxVolume", 1.0f, volume);
    m.key<TextList>("codeDoneList", TextList{});
    m.key<bool>("isCode", false);
    m.count("rankAdvTimes", 10, 10);
    // No first-run value: the readers test for these, so the key simply goes.
    for (const char* text : {"language", "playerId", "playerPosition", "playerToken"}) m.key<std::string>(text, none);
    // The online writes the service has not taken yet (services/online_services.cpp).
    m.key<TextList>("onlineOutbox", none);
    // The extra coins of the next run: ten per chapter reached.
    m.key<int>("startCoin", none, [](const int& v) { return v >= 0 && v <= 10 * chapters; });
    return m.lines;
}
