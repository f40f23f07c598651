/*
 * Checks profile keys against the type each must have and tells the caller what had to be put
 * right. repairProfile takes the keys one by one through mend, which asks the store to repair a
 * key as type T and collects the line it returns, if there is one.
 */
#include "home/profile_keys.h"

#include <map>
#include <optional>

#include "engine/save_store.h"

namespace {

using IntList = std::vector<int>;
using TextList = std::vector<std::string>;
using IntListList = std::vector<std::vector<int>>;
using FloatFloatMap = std::map<float, float>;

// Every key is mended, in this order, before the game reads any of them.
template <class T>
void mend(engine::SaveStore& store, const char* key, std::optional<T> firstRun, std::vector<std::string>& lines) {
    // Callers spell out T: it is the type the key must have, and it lets a plain 0 or nullopt
    // convert to the optional.
    if (auto line = store.repair<T>(key, firstRun)) lines.push_back(std::move(*line));
}

}  // namespace

std::vector<std::string> repairProfile(engine::SaveStore& store) {
    std::vector<std::string> lines;
    const auto none = std::nullopt;
    mend<int>(store, "saveState", 0, lines);
    mend<bool>(store, "haveSaveData", false, lines);
    mend<int>(store, "Cny", 0, lines);
    mend<FloatFloatMap>(store, "curEffect", FloatFloatMap{}, lines);
    for (const char* counter : {"evilEnergyCount", "purchase", "earn", "talentskillup", "unlockequip", "getequip",
                                "getbless", "getmagic", "hardHigh", "startWheelTimes", "key"})
        mend<int>(store, counter, 0, lines);
    mend<IntListList>(store, "unlockBless", IntListList{}, lines);
    mend<bool>(store, "unlockEvilEnergy", false, lines);
    mend<IntList>(store, "team", IntList{1002, 1001, 1000}, lines);
    // The same figure as advDiamondPerDay in profile.cpp, as the 10 below matches rankAdvPerDay; a
    // change to either allowance belongs in both files.
    mend<int>(store, "advDiamondTimes", 5, lines);
    mend<int>(store, "guideStep", 0, lines);
    mend<float>(store, "bgmVolume", 1.0f, lines);
    mend<float>(store, "sfxVolume", 1.0f, lines);
    mend<TextList>(store, "codeDoneList", TextList{}, lines);
    mend<bool>(store, "isCode", false, lines);
    mend<int>(store, "rankAdvTimes", 10, lines);
    // No first-run value: the readers test for these, so the key simply goes.
    for (const char* text : {"language", "playerId", "playerPosition"}) mend<std::string>(store, text, none, lines);
    return lines;
}
