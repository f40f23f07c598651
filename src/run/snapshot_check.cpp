// The check of a run snapshot before a resume. Every bound below is one the rules keep: what a
// run starts with, what it can gain in 42 rooms, the tables' ids and the road map's layout. A
// value outside them was not written by this game, and resuming it would feed it to arithmetic
// and indexing that trust it.
#include "run/snapshot_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "data/config.h"
#include "engine/save_store.h"
#include "run/run_keys.h"

namespace {

using IntList = std::vector<int>;
using IntListList = std::vector<std::vector<int>>;
using FloatList = std::vector<float>;
using FloatFloatMap = std::map<float, float>;

// The 13 levels of the road map plus its boss room make the 14.
constexpr int roomsPerChapter = 14;
constexpr int chapters = 3;
constexpr int runRooms = roomsPerChapter * chapters;  // 42; the final battle writes no snapshot
constexpr int wonBattlesMax = runRooms + 1;            // every room a battle, plus the final one
// The road map's layout: 13 levels of 4 slots, then the boss room at level 13, slot 0.
constexpr int roadLevels = 13;
constexpr int roadSlots = 4;
// 13 × 4 × 4 = 208, the exact length of both "mapSet" and "connectSet", since each slot takes four
// values in either list.
constexpr size_t roadValues = static_cast<size_t>(roadLevels) * roadSlots * 4;
// Types run from 0 to 8; the bound itself is outside.
constexpr int roomTypes = 9;
constexpr int hardMax = 30;
constexpr int seedMax = 99'999'999;
// Far beyond any run (rewards are tens of coins a room), far below where the run's sums, the
// end screen's gem rows or a bank contract's interest could leave an int.
constexpr int64_t coinLimit = 1'000'000;
constexpr int64_t talentLimit = 1'000'000;
constexpr int64_t hpLimit = 1'000'000;
constexpr int64_t bankAmountLimit = 10 * coinLimit;
constexpr int professionMin = -2, professionMax = 6;
constexpr int levelMax = 2;  // equipment stars 0..2
constexpr int energyMax = 100;

// Carries one finished problem line from any depth of the checks up to validateRunSnapshot, which
// catches this type. It is a runtime_error itself, so a refuse call inside a try that catches
// runtime_error would be swallowed there.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so code after a failed test may go on to dereference or index what the test has
// just established.
[[noreturn]] void refuse(std::string_view key, const std::string& what) {
    throw Refused(fmt::format("the saved \"{}\" {}", key, what));
}

// Turns a type tag of the save store into words for the problem line; a tag outside the map still
// gets a readable phrase.
const char* plainType(std::string_view tag) {
    static const std::map<std::string_view, const char*> names{
        {"int", "a whole number"},
        {"float", "a number"},
        {"bool", "a yes/no value"},
        {"string", "a text"},
        {"datetime", "a date"},
        {"intList", "a list of whole numbers"},
        {"floatList", "a list of numbers"},
        {"stringList", "a list of texts"},
        {"intListList", "a list of lists of whole numbers"},
        {"intBoolMap", "a map of yes/no values"},
        {"intIntMap", "a map of whole numbers"},
        {"intIntListMap", "a map of lists"},
        {"floatFloatMap", "a map of numbers"},
        {"textTextMap", "a map of texts"},
    };
    auto it = names.find(tag);
    return it == names.end() ? "an unknown kind of value" : it->second;
}

// Loads a key in three steps: presence, then type tag, then the load itself, each with its own
// refusal. The typed load is reached only once the stored tag matches T.
template <engine::SaveValue T>
T read(const engine::SaveStore& s, std::string_view key) {
    const auto type = s.typeOf(key);
    if (!type) refuse(key, "is missing");
    if (*type != engine::SaveType<T>::tag)
        refuse(key, fmt::format("is {}, not {}", plainType(*type), plainType(engine::SaveType<T>::tag)));
    // The try holds the load alone. The refusals above stay outside it, because a Refused is a
    // runtime_error and would come out reworded as "does not read back".
    try {
        return s.load<T>(key);
    } catch (const std::runtime_error&) {
        refuse(key, "does not read back");
    }
}

// Both ends are allowed, and 64-bit parameters let int values and the wider limits compare without
// overflow. An HP of -5 reads: the saved "soliderBloodNow" holds an HP of -5, outside 0..1000000.
void inRange(std::string_view key, int64_t v, int64_t lo, int64_t hi, std::string_view what = "") {
    if (v < lo || v > hi)
        refuse(key, fmt::format("holds {}{}{}, outside {}..{}", what, what.empty() ? "" : " ", v, lo, hi));
}

// Call it before indexing the list: the loops below use fixed indexes that rest on this exact
// size.
void sized(std::string_view key, size_t size, size_t want) {
    if (size != want) refuse(key, fmt::format("holds {} entries where {} belong", size, want));
}

void atMost(std::string_view key, size_t size, size_t most) {
    if (size > most) refuse(key, fmt::format("holds {} entries, more than a run can hold ({})", size, most));
}

// Tests membership only, so an id that appears twice in the list passes; a list that must not
// repeat needs its own check.
template <class K, class V>
void knownIds(std::string_view key, const IntList& ids, const Table<K, V>& table, const char* what) {
    for (int id : ids)
        if (!table.contains(id)) refuse(key, fmt::format("names {} {}, which the tables lack", what, id));
}

// What the checks need of a profile key; the profile's own mend has run before.
template <engine::SaveValue T>
T profileValue(const engine::SaveStore& s, std::string_view key, T fallback) {
    // An absent key has an empty optional, which differs from any tag, so missing and mistyped
    // keys both take the fallback. Unlike read, a bad profile key does not by itself refuse the
    // run.
    if (s.typeOf(key) != std::optional<std::string>(std::string(engine::SaveType<T>::tag))) return fallback;
    try {
        return s.load<T>(key);
    } catch (const std::runtime_error&) {
        return fallback;
    }
}

// A modifier that is not stored counts as 0, so the formulas that use it need no special case.
float curEffectOf(const FloatFloatMap& effect, float key) {
    auto it = effect.find(key);
    return it == effect.end() ? 0.0f : it->second;
}

// Holds the references and the counts the checks share. progress() fills hardChoose, stepNum,
// missionNum and curEffect, and must run first: pools() and purse() take their limits from them,
// and route() works out the expected number of rooms. The store and the tables must outlive the
// object.
struct Checker {
    const engine::SaveStore& s;
    const ConfigTables& t;
    int hardChoose = 0, stepNum = 0, missionNum = 1;
    FloatFloatMap curEffect;

    // Steps count from 1 and apply from their own difficulty upwards. With hardChoose 26, k = 26
    // reads index 25; with hardChoose 25 the same k gives 0, as does a k past the end of the
    // table.
    float hardData(int k) const {
        const auto& steps = t.constConfig[0].hardStepData;
        if (hardChoose < k || k < 1 || static_cast<size_t>(k) > steps.size()) return 0;
        return steps[static_cast<size_t>(k - 1)];
    }

    void heroes() {
        const auto heroList = read<IntList>(s, "heroList");
        // The loop over the three heroes further down indexes heroList by position, so the length
        // has to be settled here.
        sized("heroList", heroList.size(), 3);
        // Without a profile (a run of its own, as the tests make) there are no locks to hold to.
        const bool profile = s.exists("heroLock");
        // If "heroLock" exists but does not load as a map, this is empty while profile is true,
        // and the first hero is then refused as not unlocked.
        const auto locks = profileValue<std::map<int, bool>>(s, "heroLock", {});
        std::set<int> seen;
        for (int id : heroList) {
            if (!t.heroConfig.contains(id)) refuse("heroList", fmt::format("names hero {}, which the tables lack", id));
            if (!seen.insert(id).second) refuse("heroList", fmt::format("names hero {} twice", id));
            auto lock = locks.find(id);
            // A hero missing from the lock map counts as locked, the same as one stored with
            // false.
            if (profile && (lock == locks.end() || !lock->second))
                refuse("heroList", fmt::format("names hero {}, which the profile has not unlocked", id));
        }

        const auto equips = read<IntListList>(s, "soliderEquip");
        const auto levels = read<IntList>(s, "soliderTalentSkillLevel");
        const auto blood = read<IntList>(s, "soliderBloodNow");
        const auto professions = read<IntList>(s, "soliderProfession");
        const auto eternal = read<IntListList>(s, "soliderAttributeAddEternal");
        // All five lists run parallel to heroList, one entry per hero. Each length is checked
        // before the loop so that index i is valid in every one of them.
        sized("soliderEquip", equips.size(), 3);
        sized("soliderTalentSkillLevel", levels.size(), 3);
        sized("soliderBloodNow", blood.size(), 3);
        sized("soliderProfession", professions.size(), 3);
        sized("soliderAttributeAddEternal", eternal.size(), 3);
        // Computed once, because it walks the talent rows of the whole hero table.
        const int64_t eternalMax = eternalLimit();
        for (size_t i = 0; i < 3; ++i) {
            // The id is known to be in the table from the loop over heroList above.
            const heroMeta& hero = t.heroConfig[heroList[i]];
            sized("soliderEquip", equips[i].size(), 8);
            // The eight numbers are four pairs of id and level laid end to end: slot 2 has its id
            // at index 4 and its level at index 5.
            for (size_t slot = 0; slot < 4; ++slot) heroSlot(equips[i][2 * slot], equips[i][2 * slot + 1], slot);
            talentLevel(hero, levels[i]);
            inRange("soliderBloodNow", blood[i], 0, hpLimit, "an HP of");
            inRange("soliderProfession", professions[i], professionMin, professionMax, "profession");
            sized("soliderAttributeAddEternal", eternal[i].size(), 8);
            for (int v : eternal[i]) inRange("soliderAttributeAddEternal", v, 0, eternalMax, "an addition of");
        }
    }

    // Slots 0 and 1 take weapons (position 0), 2 a helmet (1), 3 armour (2); −1 empty, −2 locked.
    void heroSlot(int id, int level, size_t slot) {
        // The level is tested before the early return, so an empty or locked slot must hold a
        // level within 0..2 as well.
        inRange("soliderEquip", level, 0, levelMax, "a level of");
        if (id == -1 || id == -2) return;
        const equipMeta* e = t.equipConfig.find(id);
        if (!e) refuse("soliderEquip", fmt::format("names equipment {}, which the tables lack", id));
        // Slots 0 and 1 map to position 0, slot 2 to 1 and slot 3 to 2.
        const int position = slot <= 1 ? 0 : static_cast<int>(slot) - 1;
        if (e->position != position)
            refuse("soliderEquip", fmt::format("puts equipment {} (position {}) into slot {}", id, e->position, slot));
    }

    // A level is a column of the hero's talent rows; a hero without talents only ever has 0, or
    // the −2 the talent gamble gives it.
    void talentLevel(const heroMeta& hero, int level) {
        // SIZE_MAX stands for "no talent row seen". The shortest non-empty row decides, so that an
        // accepted level is a valid column in each of them; the first value of a row is not a
        // level column. Rows of 4 and 5 values give 3 columns, hence levels 0..2.
        size_t columns = SIZE_MAX;
        for (const auto& row : hero.effect)
            if (!row.empty()) columns = std::min(columns, row.size() - 1);
        if (columns == SIZE_MAX) {
            inRange("soliderTalentSkillLevel", level, -2, 0, "level");
            return;
        }
        inRange("soliderTalentSkillLevel", level, 0, static_cast<int64_t>(columns) - 1, "level");
    }

    // The permanent additions grow only after won battles, by the party's talent values.
    int64_t eternalLimit() const {
        // An upper bound rather than an exact sum: it takes the largest finite talent value of any
        // hero in the table, not just of the party, skipping the first value of each row.
        float most = 0;
        for (const auto& [id, hero] : t.heroConfig)
            for (const auto& row : hero.effect)
                for (size_t k = 1; k < row.size(); ++k)
                    if (std::isfinite(row[k])) most = std::max(most, row[k]);
        // Three heroes at the largest value, rounded down, for each of the 43 possible wins: a
        // largest value of 0.5 gives floor(1.5) = 1 and a limit of 43. The cap of 1e8 below keeps
        // the conversion to an integer in range whatever the tables hold.
        const double perBattle = std::floor(3.0 * static_cast<double>(most));
        return static_cast<int64_t>(std::min(perBattle * wonBattlesMax, 1e8));
    }

    // Reads the counts into the members and checks each before it is used as a measure for the
    // next. A count kept here is within its range by the time the other checks see it.
    void progress() {
        hardChoose = read<int>(s, "hardChoose");
        inRange("hardChoose", hardChoose, 0, hardMax, "difficulty");
        stepNum = read<int>(s, "stepNum");
        // The room being entered is not yet counted, so the last of the 42 rooms is stored as 41.
        inRange("stepNum", stepNum, 0, runRooms - 1, "a room count of");
        // Stored beside stepNum although it follows from it, so the two must agree: 13 rooms
        // belong to chapter 1, 14 to chapter 2 and 41 to chapter 3.
        missionNum = read<int>(s, "missionNum");
        inRange("missionNum", missionNum, 1, chapters, "chapter");
        // Room n + 1 (the one being entered) lies in chapter n / 14 + 1.
        if (missionNum != stepNum / roomsPerChapter + 1)
            refuse("missionNum", fmt::format("says chapter {} where {} rooms entered make it chapter {}", missionNum,
                                             stepNum, stepNum / roomsPerChapter + 1));
        // An absent key leaves the map empty, which makes every modifier 0 in the later limits.
        if (s.exists("curEffect")) curEffect = read<FloatFloatMap>(s, "curEffect");
        runModifiers();
        inRange("equipShopLevel", read<int>(s, "equipShopLevel"), 1,
                static_cast<int64_t>(t.constConfig[0].autoChessRatio.size()), "level");
        const auto battleTimes = read<IntList>(s, "battleTimes");
        sized("battleTimes", battleTimes.size(), 3);
        // Each count is bounded before it is added, so the sum stays small.
        int64_t won = 0;
        for (int v : battleTimes) {
            inRange("battleTimes", v, 0, wonBattlesMax, "a count of");
            won += v;
        }
        // Equality passes: each room counted so far may have been a battle.
        if (won > stepNum)
            refuse("battleTimes", fmt::format("counts {} battles won in {} rooms entered", won, stepNum));
        const auto seed = read<IntList>(s, "seed");
        sized("seed", seed.size(), 4);
        for (int v : seed) inRange("seed", v, 0, seedMax, "seed");
        // Both written by every room entry of this build; an older snapshot lacks them.
        if (s.exists("ruleSeed")) inRange("ruleSeed", read<int>(s, "ruleSeed"), 0, seedMax, "seed");
        // Three triples of HP, seconds left and full length. A time left of exactly -1 marks a
        // shield without a timer and skips the bounds on that field; the length may go down to -1
        // too. The finite tests come along because a NaN would pass the plain comparisons.
        if (s.exists("soliderShield")) {
            const auto shields = read<FloatList>(s, "soliderShield");
            sized("soliderShield", shields.size(), 9);
            for (size_t i = 0; i < 9; i += 3) {
                const float hp = shields[i], left = shields[i + 1], length = shields[i + 2];
                const bool timed = left != -1;
                if (!std::isfinite(hp) || hp < 0 || hp > 1e6f || !std::isfinite(left) || !std::isfinite(length) ||
                    (timed && (left < 0 || left > 1e5f)) || length < -1 || length > 1e5f)
                    refuse("soliderShield", fmt::format("holds a shield of {} HP for {} of {} seconds", hp, left, length));
            }
        }
        (void)read<bool>(s, "haveReborned");
        (void)read<std::map<int, IntList>>(s, "battleKillCount");
    }

    // Each run modifier is a sum of talent nodes of that key: no more than all of them, no less
    // than all the negative ones.
    void runModifiers() {
        // Per modifier key, the sum of the negative node values and the sum of the others. Nodes
        // of 5, 3 and -2 under one key allow anything from -2 to 8.
        std::map<float, std::pair<double, double>> span;
        for (const auto& [id, node] : t.treeConfig) {
            // A node needs both a key and a value to count; the two reads below rely on this.
            if (node.effect.size() < 2) continue;
            auto& [lo, hi] = span[node.effect[0]];
            const double v = node.effect[1];
            (v < 0 ? lo : hi) += v;
        }
        for (const auto& [key, value] : curEffect) {
            auto it = span.find(key);
            if (it == span.end()) refuse("curEffect", fmt::format("holds key {}, which no talent gives", key));
            // Room for float rounding in the stored sum, growing with the width of the span: for
            // -2..8 it is 0.001 × 11 = 0.011 on either side.
            const double slack = 1e-3 * (1 + it->second.second - it->second.first);
            if (!std::isfinite(value) || value < it->second.first - slack || value > it->second.second + slack)
                refuse("curEffect", fmt::format("holds {} under key {}, beyond what the talents give", value, key));
        }
    }

    // Compares each stored pool with the table it draws from, by length and by ids. An event pool
    // needs more than that, because its special entries may repeat, so it has a method of its own.
    void pools() {
        const constMeta& c = t.constConfig[0];
        // The common list may hold its stage pool twice over, the elite and boss lists theirs
        // once.
        const std::pair<const char*, size_t> stagePools[] = {{"commonList", 2 * c.commonStagePool.size()},
                                                              {"eliteList", c.eliteStagePool.size()},
                                                              {"bossList", c.bossStagePool.size()}};
        for (const auto& [key, most] : stagePools) {
            const auto list = read<IntList>(s, key);
            atMost(key, list.size(), most);
            knownIds(key, list, t.stageConfig, "stage");
        }
        // The chapter's map reads the boss of its boss room from the front.
        if (read<IntList>(s, "bossList").empty()) refuse("bossList", "is empty, and the chapter's boss room needs one");

        const auto unlockBless = profileValue<IntListList>(s, "unlockBless", {});
        // Unlocked blessings are added on top of the whole table, which makes this a generous
        // limit; without a usable "unlockBless" it is the table's size.
        const size_t blessMost = t.blessConfig.size() + unlockBless.size();
        const auto blessPool = read<IntList>(s, "blessPool");
        atMost("blessPool", blessPool.size(), blessMost);
        knownIds("blessPool", blessPool, t.blessConfig, "blessing");
        // Every pool entry once, and at most one more per room (the bank's insurance).
        const auto blessBag = read<IntList>(s, "blessBag");
        atMost("blessBag", blessBag.size(), blessMost + runRooms);
        knownIds("blessBag", blessBag, t.blessConfig, "blessing");

        const auto cursePool = read<IntList>(s, "evilEnergyPool");
        atMost("evilEnergyPool", cursePool.size(), t.evilEnergyConfig.size());
        knownIds("evilEnergyPool", cursePool, t.evilEnergyConfig, "curse");
        const auto curses = read<IntList>(s, "evilEnergy");
        atMost("evilEnergy", curses.size(), t.evilEnergyConfig.size());
        knownIds("evilEnergy", curses, t.evilEnergyConfig, "curse");

        eventPool();
    }

    // The pool a run starts with: each event once, the slot machines (−1), prize wheels (−2) and
    // event 1000 by their shares.
    void eventPool() {
        const auto pool = read<IntList>(s, "eventPool");
        int64_t events = 0;
        // Ids above 999 are left out here, among them the special event 1000, which enters the
        // limit by its share below.
        for (const auto& [key, e] : t.eventConfig)
            if (e.id <= 999) ++events;
        // Both come from what progress() has read: h from the difficulty, m from run modifier 12.
        // The events fill the share that the special entries leave, so dividing their number by
        // that share gives the size of the full pool.
        const double h = hardData(26), m = curEffectOf(curEffect, 12.0f);
        const double denominator = 0.7 - h - 0.2 * m;
        double most = static_cast<double>(events);
        // With no share left the division would give a meaningless size, so the limit stays at the
        // number of events. Otherwise, 70 events with h and m at 0 give g = 70 / 0.7 = 100 and a
        // limit of 70 + 2 × 15 + 0 + 3 = 103.
        if (denominator > 0) {
            const double g = static_cast<double>(events) / denominator;
            most += 2 * std::ceil(g * (0.15 + 0.1 * m)) + std::ceil(g * h) + 3;  // single-precision rounding
        }
        if (static_cast<double>(pool.size()) > most)
            refuse("eventPool", fmt::format("holds {} entries, more than a run starts with ({})", pool.size(),
                                            static_cast<int64_t>(most)));
        // Ordinary events may appear once; -1, -2 and 1000 skip the test because their shares put
        // several of each into the pool.
        std::set<int> seen;
        for (int id : pool) {
            if (id == -1 || id == -2 || id == 1000) continue;
            const eventMeta* e = t.eventConfig.find(id);
            if (!e || e->id > 999) refuse("eventPool", fmt::format("names event {}, which the tables lack", id));
            if (!seen.insert(id).second) refuse("eventPool", fmt::format("names event {} twice", id));
        }
    }

    void purse() {
        // Loans are taken back whatever the purse holds, so coins may be below 0; the end
        // screen's gem row 4 counts such a debt.
        inRange("coinNum", read<int>(s, "coinNum"), -coinLimit, coinLimit, "coins:");
        // Unlike coins, talent points have no debt, so the lower end is 0.
        inRange("talentNum", read<int>(s, "talentNum"), 0, talentLimit, "talent points:");

        const auto bag = read<IntListList>(s, "equipBag");
        // Six places, each a pair of equipment id and level, with -1 for an empty place. The level
        // is checked for empty places too.
        sized("equipBag", bag.size(), 6);
        for (const auto& place : bag) {
            sized("equipBag", place.size(), 2);
            inRange("equipBag", place[1], 0, levelMax, "a level of");
            if (place[0] != -1 && !t.equipConfig.contains(place[0]))
                refuse("equipBag", fmt::format("names equipment {}, which the tables lack", place[0]));
        }
        // Three slots, each a pair of potion id and energy; -1 is an empty slot, whose energy must
        // still lie within 0..100.
        const auto potions = read<IntListList>(s, "magicBag");
        sized("magicBag", potions.size(), 3);
        for (const auto& slot : potions) {
            sized("magicBag", slot.size(), 2);
            inRange("magicBag", slot[1], 0, energyMax, "an energy of");
            if (slot[0] != -1 && !t.potionConfig.contains(slot[0]))
                refuse("magicBag", fmt::format("names potion {}, which the tables lack", slot[0]));
        }

        // One contract per bank visit; a deposit's rooms left start at 3 − run modifier 7.
        const auto bank = read<IntListList>(s, "bankBusinessList");
        // progress() has shown stepNum to be 0 or more, so the cast cannot wrap. In the first room
        // it is 0 and the list must be empty.
        atMost("bankBusinessList", bank.size(), static_cast<size_t>(stepNum));
        // A modifier of 5 gives 3 - 5 = -2 and allows -2..3; a modifier of 1 gives 2, and the
        // lower end stays 0. The clamp comes before the cast because converting a float outside
        // int's range is undefined.
        const int roomsLeftMin = std::min(0, 3 - static_cast<int>(std::clamp(curEffectOf(curEffect, 7.0f), -100.0f, 100.0f)));
        for (const auto& c : bank) {
            sized("bankBusinessList", c.size(), 3);
            inRange("bankBusinessList", c[0], 0, 1, "kind");
            inRange("bankBusinessList", c[1], 1, bankAmountLimit, "an amount of");
            inRange("bankBusinessList", c[2], roomsLeftMin, 3, "rooms left:");
        }
    }

    // The stored map and the route through it: one room per level from level 0, each linked from
    // the one before, the boss room after level 12.
    void route() {
        // First proves the whole map and its links sound, then follows the stored route over them.
        // The route part indexes both lists by values from the file, so it depends on the sizes
        // checked here.
        const auto map = read<FloatList>(s, "mapSet");
        const auto links = read<IntList>(s, "connectSet");
        sized("mapSet", map.size(), roadValues);
        sized("connectSet", links.size(), roadValues);
        // Index of the first of a slot's four values, the same in both lists: level 2, slot 3
        // starts at (2 × 4 + 3) × 4 = 44. The boss level 13 has no entry, so it must not be passed
        // in.
        auto at = [](int level, int slot) { return (static_cast<size_t>(level) * roadSlots + slot) * 4; };
        for (int i = 0; i < roadLevels; ++i)
            for (int j = 0; j < roadSlots; ++j) {
                const float* e = &map[at(i, j)];
                const float type = e[0];
                // Written as a negated range so that a NaN, for which both comparisons are false,
                // is refused as well.
                if (!(type >= 0 && type < roomTypes) || type != std::floor(type))
                    refuse("mapSet", fmt::format("gives level {} slot {} the room type {}", i, j, type));
                // The fourth value is a flag; the route below accepts a slot only where it is 1.
                if (!std::isfinite(e[1]) || !std::isfinite(e[2]) || (e[3] != 0 && e[3] != 1))
                    refuse("mapSet", fmt::format("holds a damaged place at level {} slot {}", i, j));
                const int* l = &links[at(i, j)];
                // The four numbers are two links, each a level and a slot. A pair of -1 is an
                // unused link; a single -1 falls through and is refused.
                for (int k = 0; k < 4; k += 2) {
                    if (l[k] == -1 && l[k + 1] == -1) continue;
                    // From level 12 the one valid target is level 13, slot 0. From a lower level,
                    // say 4, a link must lead to level 5, slots 0..3.
                    const bool toBoss = i == roadLevels - 1 && l[k] == roadLevels && l[k + 1] == 0;
                    const bool toNext = i < roadLevels - 1 && l[k] == i + 1 && l[k + 1] >= 0 && l[k + 1] < roadSlots;
                    if (!toBoss && !toNext)
                        refuse("connectSet", fmt::format("links level {} slot {} to level {} slot {}, off the map", i,
                                                         j, l[k], l[k + 1]));
                }
            }

        const auto entered = read<IntListList>(s, "route");
        // The room being entered is already part of the route, hence the + 1: 16 rooms entered in
        // chapter 2 give 16 - 14 + 1 = 3 entries. As progress() has matched the chapter to the
        // count, the result lies within 1..14.
        const int inChapter = stepNum - roomsPerChapter * (missionNum - 1) + 1;
        sized("route", entered.size(), static_cast<size_t>(inChapter));
        for (size_t k = 0; k < entered.size(); ++k) {
            const auto& r = entered[k];
            sized("route", r.size(), 2);
            const int level = r[0], slot = r[1];
            // Ties each level to its place in the list. With at most 14 entries no level can pass
            // 13, and the boss level can only come last.
            if (level != static_cast<int>(k))
                refuse("route", fmt::format("names level {} as room {} of the chapter, where level {} belongs", level,
                                            k + 1, k));
            if (level == roadLevels) {
                if (slot != 0) refuse("route", fmt::format("names slot {} of the boss level, which has only slot 0", slot));
            } else {
                // Must come before the map lookup below, which uses the slot as part of an index.
                inRange("route", slot, 0, roadSlots - 1, "slot");
                if (map[at(level, slot) + 3] != 1)
                    refuse("route", fmt::format("names level {} slot {}, which the stored map has no room at", level, slot));
            }
            if (k == 0) continue;
            // The previous entry passed these checks in the last turn of the loop and lies below
            // the boss level, so its index is inside the list.
            const int* l = &links[at(entered[k - 1][0], entered[k - 1][1])];
            // Either of the two links of the previous room may lead here.
            if (!(l[0] == level && l[1] == slot) && !(l[2] == level && l[3] == slot))
                refuse("route", fmt::format("goes from level {} slot {} to level {} slot {}, which the map does not link",
                                            entered[k - 1][0], entered[k - 1][1], level, slot));
        }
    }
};

// Every run key the resume needs is there, and every one there has the type the run writes: the
// checks below then read each with its type.
void typesOf(const engine::SaveStore& s) {
    // Keys marked read or roadMap must be present. Others may be absent, but one that is there
    // needs the right type all the same. Profile keys are left out, since they are not part of the
    // run.
    for (const RunKey& k : runKeys()) {
        if (k.profileKey) continue;
        const auto type = s.typeOf(k.key);
        if (!type) {
            if (k.resume == RunKeyResume::read || k.resume == RunKeyResume::roadMap) refuse(k.key, "is missing");
            continue;
        }
        if (*type != k.tag) refuse(k.key, fmt::format("is {}, not {}", plainType(*type), plainType(k.tag)));
    }
}

}  // namespace

// Stops at the first refusal and hands its text back as the problem; passing every check returns
// an empty one. Only Refused is caught here, so an exception of another type leaves the function.
RunSnapshotCheck validateRunSnapshot(const engine::SaveStore& store, const ConfigTables& tables) {
    try {
        // Checked ahead of everything else because the checks read record 0 of the constants
        // without asking again.
        if (!tables.constConfig.contains(0)) throw Refused("the tables have no constants record");
        Checker c{store, tables, 0, 0, 1, {}};
        typesOf(store);
        // The counts first: the other checks measure against them.
        c.progress();
        // Of the remaining checks, none fills a member that another reads; what they share comes
        // from progress().
        c.heroes();
        c.pools();
        c.purse();
        c.route();
        return {};
    } catch (const Refused& r) {
        return {r.what()};
    }
}

// Leaves missing keys, keys of the right type and profile keys alone. A key is counted only when
// the store reports it removed, so the answer can be lower than the number of mistyped keys.
int clearMistypedRunKeys(engine::SaveStore& store) {
    int cleared = 0;
    for (const RunKey& k : runKeys()) {
        if (k.profileKey) continue;
        const auto type = store.typeOf(k.key);
        if (type && *type != k.tag && store.remove(k.key)) ++cleared;
    }
    return cleared;
}
