// The run snapshot of a room entry, the flush of the per-room counters into the profile, and the
// run record "missionData".
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "run/run_keys.h"
#include "run/snapshot_check.h"
#include "services/tools.h"

namespace {

// Null when there is no Tools object or it holds no store. Each caller here tests the result and
// skips its store work in that case.
engine::SaveStore* storeOf() {
    return Tools::tools ? Tools::tools->store : nullptr;
}

// Fixed-size rows (item pairs, route steps, bank contracts) as the store keeps them: a list of
// int lists. rowsOf writes them, placesOf reads them back with each row's size checked (and the
// number of rows, when the places are fixed).
template <size_t N>
std::vector<std::vector<int>> rowsOf(const std::vector<std::array<int, N>>& list) {
    std::vector<std::vector<int>> out;
    out.reserve(list.size());
    for (const auto& r : list) out.emplace_back(r.begin(), r.end());
    return out;
}

// Turns a loaded list into a fixed array and throws a DataFault naming the key when the length
// differs. The size test has to come before the copy, since a longer list would write past the end
// of the array.
template <size_t N>
std::array<int, N> arrayOf(const std::vector<int>& v, const char* key) {
    if (v.size() != N) throw DataFault(std::string("the saved \"") + key + "\" holds " + std::to_string(v.size()) +
                                       " values where " + std::to_string(N) + " belong");
    std::array<int, N> out{};
    std::copy(v.begin(), v.end(), out.begin());
    return out;
}

// With count 0 the number of rows is not checked, which is how the route and the bank contracts
// are read. The equipment bag and the potion bar pass their present size instead, so a snapshot
// with more or fewer places is refused.
template <size_t N>
std::vector<std::array<int, N>> placesOf(const engine::SaveStore& s, const char* key, size_t count = 0) {
    const auto rows = s.load<std::vector<std::vector<int>>>(key);
    if (count != 0 && rows.size() != count)
        throw DataFault(std::string("the saved \"") + key + "\" does not hold " + std::to_string(count) + " places");
    std::vector<std::array<int, N>> out;
    out.reserve(rows.size());
    // A row of the wrong length throws before anything is returned, so the member the caller
    // assigns to keeps its old contents.
    for (const auto& r : rows) out.push_back(arrayOf<N>(r, key));
    return out;
}

// The run record only exists in the build flavours that send it.
bool recordsRun() {
    const engine::Settings* s = Tools::tools ? Tools::tools->settings : nullptr;
    // Without settings the flavour counts as 2, which lies inside the range below, so the record
    // is kept then.
    const int flavour = s ? s->packageType() : 2;
    return flavour >= 0 && flavour <= 2;
}

// Puts the separator between ids only: {3, 7} with "," gives "3,7", and an empty list gives an
// empty text.
std::string joined(const std::vector<int>& ids, const char* separator) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? separator : "") + std::to_string(ids[i]);
    return text;
}

}  // namespace

namespace {

using IntList = std::vector<int>;
using IntListList = std::vector<std::vector<int>>;

// What the reads of a resume share: the heroes kept until they stand, and the hero list.
struct ResumeReads {
    // Bound to the array passed to resumeRunKeys, so the reads fill the caller's heroes in place.
    ResumedHeroes& heroes;
    IntList heroList;
};

// One run key: its name, type and roles, how a room entry writes it and how a resume reads it
// (either may be empty when another part of the game does it; the roles say which).
struct RunKeyRow {
    RunKey key;
    // A plain function pointer, so the lambdas of the table cannot capture and get all they need
    // through the parameters. Null makes saveRunData pass over the row.
    void (*write)(mainGame&, engine::SaveStore&);
    // Null makes resumeRunKeys pass over the row.
    void (*read)(mainGame&, const engine::SaveStore&, ResumeReads&);
};

// Takes the tag from the store's own type trait. T therefore has to be the type the row's save and
// load use, or the list of keys would name another type than the one stored.
template <class T>
constexpr RunKey keyOf(std::string_view name, RunKeyWriter writer, RunKeyResume resume, bool profileKey = false) {
    return {name, engine::SaveType<T>::tag, writer, resume, profileKey};
}

// A missing hero is a fault of the program and not of the saved data, hence the logic_error in
// place of a DataFault. The "heroList" row stands first in the table and asks for all three
// heroes, so a missing one stops the snapshot before any of its keys is written.
const solider& heroOf(const mainGame& m, size_t i) {
    const solider* h = m.heroAt(i);
    if (!h) throw std::logic_error("a run snapshot needs its three heroes");
    return *h;
}

// One value per hero, as the snapshot keeps them.
template <class F>
auto perHero(const mainGame& m, F&& of) {
    // The element type follows from what the callable returns: one that gives an int makes a list
    // of ints, one that gives an IntList makes a list of lists. The call inside decltype is not
    // carried out.
    std::vector<decltype(of(heroOf(m, 0)))> out;
    for (size_t i = 0; i < 3; ++i) out.push_back(of(heroOf(m, i)));
    return out;
}

// Loads a list with one entry per hero. Any length but three throws, so callers can index 0 to 2
// without a test of their own.
template <class T>
std::vector<T> threeOf(const engine::SaveStore& s, const char* key) {
    auto v = s.load<std::vector<T>>(key);
    if (v.size() != 3) throw DataFault("the saved heroes are not three");
    return v;
}

constexpr RunKeyWriter atEntry = RunKeyWriter::snapshot;
constexpr RunKeyResume resumed = RunKeyResume::read;

// In the resume's read order: some reads have effects whose order the rules fix (the coins and
// talent points through their change rules, the potion bar and the curse button shown as they are
// read, each blessing gained again).
const RunKeyRow runKeyRows[] = {
    {keyOf<IntList>("heroList", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("heroList", perHero(m, [](const solider& h) { return h.id; })); },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         // Only kept for the caller, as the return value of resumeRunKeys; this read builds no
         // hero.
         r.heroList = s.load<IntList>("heroList");
         if (r.heroList.size() != 3) throw DataFault("the saved \"heroList\" does not name three heroes");
     }},
    {keyOf<int>("hardChoose", RunKeyWriter::newRun, resumed), nullptr,
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.battle().hardChoose = s.load<int>("hardChoose"); }},
    {keyOf<IntList>("commonList", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("commonList", m.commonList); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.commonList = s.load<IntList>("commonList"); }},
    {keyOf<IntList>("eliteList", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("eliteList", m.eliteList); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.eliteList = s.load<IntList>("eliteList"); }},
    {keyOf<IntList>("bossList", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("bossList", m.bossList); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.bossList = s.load<IntList>("bossList"); }},
    {keyOf<IntList>("blessPool", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("blessPool", m.blessings().blessPool); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.blessings().blessPool = s.load<IntList>("blessPool"); }},
    {keyOf<IntList>("evilEnergyPool", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("evilEnergyPool", m.curses().evilEnergyPool); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.curses().evilEnergyPool = s.load<IntList>("evilEnergyPool"); }},
    {keyOf<int>("coinNum", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("coinNum", m.purse().coinNum); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.purse().changeCoin(coinChange::set, s.load<int>("coinNum")); }},
    {keyOf<int>("talentNum", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("talentNum", m.purse().talentNum); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.purse().changeTalent(talentChange::set, s.load<int>("talentNum")); }},
    {keyOf<IntList>("eventPool", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("eventPool", m.eventPool); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.eventPool = s.load<IntList>("eventPool"); }},
    {keyOf<IntListList>("equipBag", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("equipBag", rowsOf(m.inventory().equipBag)); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.inventory().equipBag = placesOf<2>(s, "equipBag", m.inventory().equipBag.size()); }},
    {keyOf<IntListList>("magicBag", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("magicBag", rowsOf(m.potions().magicBag)); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         m.potions().magicBag = placesOf<2>(s, "magicBag", m.potions().magicBag.size());
         // The call passes no potions along, so the bag must be filled before it.
         m.itemView().showMagicBag();
     }},
    {keyOf<IntList>("evilEnergy", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("evilEnergy", m.curses().evilEnergy); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         m.curses().evilEnergy = s.load<IntList>("evilEnergy");
         // A run without curses leaves the button as it is.
         if (!m.curses().evilEnergy.empty()) m.itemView().showEvilEnergyButton();
     }},
    {keyOf<IntListList>("bankBusinessList", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("bankBusinessList", rowsOf(m.bankBusinessList)); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.bankBusinessList = placesOf<3>(s, "bankBusinessList"); }},
    {keyOf<IntList>("blessBag", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("blessBag", m.blessings().blessBag); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         // Each blessing is gained again (its icon, its count).
         // They were counted into the profile's "getbless" when first gained: not again.
         m.blessings().blessBag.clear();
         // Kept aside and put back after the loop, so whatever the repeated gains do to this
         // counter, the next flushRoomCounters does not add these blessings to the profile a
         // second time.
         const int blessCounted = m.purse().battleGetBlessCount;
         // Runs over the list loaded from the store and not over the member cleared above, so the
         // bag may change while the loop is under way.
         for (int id : s.load<IntList>("blessBag")) m.blessings().getABless(id, false);
         m.purse().battleGetBlessCount = blessCounted;
     }},
    {keyOf<int>("equipShopLevel", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("equipShopLevel", m.inventory().equipShopLevel); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.inventory().equipShopLevel = s.load<int>("equipShopLevel"); }},
    // The count before this entry's increment: a resumed run enters the same room again.
    {keyOf<int>("stepNum", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("stepNum", m.battle().stepNum); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         m.battle().stepNum = s.load<int>("stepNum");
         // The label is held weakly and may be gone, so it is tested first; the count itself is
         // restored either way. A step count of 7 shows as "7/42".
         if (engine::Label* wave = m.runScreen.waveText.get()) wave->text = std::to_string(m.battle().stepNum) + "/42";
     }},
    {keyOf<int>("missionNum", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("missionNum", m.missionNum); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.missionNum = s.load<int>("missionNum"); }},
    // Each hero's four slots as {id, level} pairs, flat.
    {keyOf<IntListList>("soliderEquip", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) {
         // Slots {12, 1}, {0, 0}, {30, 2}, {0, 0} are stored as 12, 1, 0, 0, 30, 2, 0, 0. An
         // unused slot must keep its two values, because the read finds a slot by its position
         // alone.
         s.save("soliderEquip", perHero(m, [](const solider& h) {
             IntList slots;
             for (const auto& e : h.equips) slots.insert(slots.end(), {e[0], e[1]});
             return slots;
         }));
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         const auto equips = threeOf<IntList>(s, "soliderEquip");
         for (size_t i = 0; i < 3; ++i) {
             const auto slots = arrayOf<8>(equips[i], "soliderEquip");
             // Slot j lies at 2 * j and 2 * j + 1, so slot 2 comes from places 4 and 5. The length
             // of eight checked above covers the last one, places 6 and 7.
             for (size_t j = 0; j < 4; ++j) r.heroes[i].equips[j] = {slots[2 * j], slots[2 * j + 1]};
         }
     }},
    {keyOf<IntList>("soliderTalentSkillLevel", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) {
         s.save("soliderTalentSkillLevel", perHero(m, [](const solider& h) { return h.talentSkillLevel; }));
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         // Like the other per-hero reads, this only fills the ResumedHero entries. The values are
         // put on the heroes later, once these stand.
         const auto levels = threeOf<int>(s, "soliderTalentSkillLevel");
         for (size_t i = 0; i < 3; ++i) r.heroes[i].talentSkillLevel = levels[i];
     }},
    {keyOf<IntList>("soliderBloodNow", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) {
         s.save("soliderBloodNow", perHero(m, [](const solider& h) { return h.bloodNow; }));
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         const auto blood = threeOf<int>(s, "soliderBloodNow");
         for (size_t i = 0; i < 3; ++i) r.heroes[i].bloodNow = blood[i];
     }},
    {keyOf<IntList>("soliderProfession", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) {
         s.save("soliderProfession", perHero(m, [](const solider& h) { return h.profession; }));
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         const auto professions = threeOf<int>(s, "soliderProfession");
         for (size_t i = 0; i < 3; ++i) r.heroes[i].profession = professions[i];
     }},
    {keyOf<IntListList>("soliderAttributeAddEternal", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) {
         s.save("soliderAttributeAddEternal", perHero(m, [](const solider& h) {
             return IntList(h.stats.attributeAddEternal.begin(), h.stats.attributeAddEternal.end());
         }));
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         const auto eternal = threeOf<IntList>(s, "soliderAttributeAddEternal");
         // The outer list has been checked for three heroes; this checks each hero's own row for
         // its eight values.
         for (size_t i = 0; i < 3; ++i) r.heroes[i].attributeAddEternal = arrayOf<8>(eternal[i], "soliderAttributeAddEternal");
     }},
    // The shields blessing 115 carries from battle to battle: {HP, seconds left, duration} per hero.
    {keyOf<std::vector<float>>("soliderShield", atEntry, RunKeyResume::readIfThere),
     [](mainGame& m, engine::SaveStore& s) {
         // One flat list of nine numbers, in which hero i starts at 3 * i. A hero without a shield
         // still writes three zeros, or the next hero's values would slip into its place.
         std::vector<float> shields;
         for (size_t i = 0; i < 3; ++i) {
             const buff* b = heroOf(m, i).checkBuff(statusType::shield);
             // A shield already waiting to be destroyed is saved as none, since a resume would
             // otherwise bring it back.
             if (b && !b->destroyPending())
                 shields.insert(shields.end(), {b->memory, b->timeCount, b->timeMax});
             else
                 shields.insert(shields.end(), {0, 0, 0});
         }
         s.save("soliderShield", shields);
     },
     [](mainGame&, const engine::SaveStore& s, ResumeReads& r) {
         // A snapshot of an older build carries no shields.
         if (!s.exists("soliderShield")) return;
         // When the key is absent the return above leaves the shields as the caller passed them,
         // which for a fresh ResumedHero is three zeros, meaning none.
         const auto shields = s.load<std::vector<float>>("soliderShield");
         if (shields.size() != 9) throw DataFault("the saved \"soliderShield\" does not hold three shields");
         // For hero 2 this reads places 6, 7 and 8, the last of the nine.
         for (size_t i = 0; i < 3; ++i) r.heroes[i].shield = {shields[3 * i], shields[3 * i + 1], shields[3 * i + 2]};
     }},
    {keyOf<IntListList>("route", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("route", rowsOf(m.route)); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         m.route = placesOf<2>(s, "route");
         // Places off the road map (13 levels of 4 slots, then the boss room) would name no room.
         if (m.route.empty()) throw DataFault("the saved \"route\" names no room");
         // {12, 3} is the last ordinary place and passes, and so does the boss room {13, 0}. {13,
         // 1}, {14, 0} and {5, 4} throw.
         for (const auto& [level, slot] : m.route)
             if (level < 0 || level > 13 || slot < 0 || slot > 3 || (level == 13 && slot != 0))
                 throw DataFault("the saved \"route\" names level " + std::to_string(level) + " slot " +
                                 std::to_string(slot) + ", which is not on the road map");
     }},
    {keyOf<IntList>("battleTimes", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("battleTimes", IntList(m.battleEnds.battleTimes.begin(), m.battleEnds.battleTimes.end())); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) {
         m.battleEnds.battleTimes = arrayOf<3>(s.load<IntList>("battleTimes"), "battleTimes");
     }},
    {keyOf<bool>("haveReborned", atEntry, resumed),
     [](mainGame& m, engine::SaveStore& s) { s.save("haveReborned", m.battle().haveReborned); },
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.battle().haveReborned = s.load<bool>("haveReborned"); }},
    {keyOf<IntList>("seed", RunKeyWriter::seeds, resumed), nullptr,
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.seed = arrayOf<4>(s.load<IntList>("seed"), "seed"); }},
    // A snapshot of an older build has no rules seed: its combat draws cannot be replayed.
    {keyOf<int>("ruleSeed", RunKeyWriter::seeds, RunKeyResume::readIfThere), nullptr,
     [](mainGame& m, const engine::SaveStore& s, ResumeReads&) { m.seeds.ruleSeed = s.loadOr<int>("ruleSeed", -1); }},

    // Read elsewhere, or not at all.
    {keyOf<bool>("haveSaveData", atEntry, RunKeyResume::homeScreen, true),
     [](mainGame&, engine::SaveStore& s) { s.save("haveSaveData", true); }, nullptr},
    // The talent tree's run modifiers, which every run reads at its start.
    {keyOf<std::map<float, float>>("curEffect", atEntry, RunKeyResume::runStart, true),
     [](mainGame& m, engine::SaveStore& s) { s.save("curEffect", m.battle().curEffect); }, nullptr},
    {keyOf<std::map<int, IntList>>("battleKillCount", atEntry, RunKeyResume::flushed),
     [](mainGame& m, engine::SaveStore& s) {
         // The store keeps lists and not fixed arrays, so each id's three counts are copied into a
         // list of three.
         std::map<int, IntList> kills;
         for (const auto& [id, k] : m.battle().battleKillCount) kills[id] = {k[0], k[1], k[2]};
         s.save("battleKillCount", kills);
     },
     nullptr},
    {keyOf<std::vector<float>>("mapSet", RunKeyWriter::roadMap, RunKeyResume::roadMap), nullptr, nullptr},
    {keyOf<IntList>("connectSet", RunKeyWriter::roadMap, RunKeyResume::roadMap), nullptr, nullptr},
    {keyOf<std::map<std::string, std::string>>("missionData", RunKeyWriter::record, RunKeyResume::nextEntry), nullptr, nullptr},
};

// Built once at start-up from the table. It has to stay below runKeyRows, because objects within
// one source file are initialized in the order they are defined.
const std::vector<RunKey> runKeyList = [] {
    std::vector<RunKey> keys;
    for (const RunKeyRow& r : runKeyRows) keys.push_back(r.key);
    return keys;
}();

}  // namespace

// The span points into a list that lives as long as the program, so callers may hold on to it. It
// is filled during static initialization and should not be asked for by another file's static
// initializer, which may run earlier.
std::span<const RunKey> runKeys() {
    return runKeyList;
}

// Runs every row that has a write function, in table order, and then lets the snapshot writers add
// their keys. Rows with a null write, such as "hardChoose" and "seed", are written at the place
// their RunKeyWriter role names. Without a store nothing happens. Nothing is committed here; that
// is left to the batch of the room entry.
void runRecordPart::saveRunData() {
    engine::SaveStore* store = storeOf();
    if (!store) return;
    // One of these rows sets "haveSaveData", by which the home screen offers a resume. It must not
    // reach the store without the rest, so the batch has to span this loop and the emit below.
    for (const RunKeyRow& r : runKeyRows)
        if (r.write) r.write(mg_, *store);
    // What the folders above the run keep of it (the road map): in the same batch.
    mg_.snapshotWriters.emit(*store);
}

// The snapshot read back, in the order the rules read it.
std::vector<int> runRecordPart::resumeRunKeys(const engine::SaveStore& s, ResumedHeroes& heroes) {
    // The whole snapshot is checked before any of it is used; the checks in the reads stay as a
    // second line.
    if (const RunSnapshotCheck check = validateRunSnapshot(s, mg_.tools()); !check.ok()) throw DataFault(check.problem);
    // From here on each read changes the run as soon as it is reached. A DataFault in a later row
    // would leave the earlier ones applied, which is why the whole snapshot is checked before the
    // first read.
    ResumeReads reads{heroes, {}};
    for (const RunKeyRow& r : runKeyRows)
        if (r.read) r.read(mg_, s, reads);
    return reads.heroList;
}

// Adds the counters gathered since the last flush to the profile's totals and then sets them to
// zero, so that each count is added once. A saveRunData after this call finds the kills already
// cleared and stores zeros for the heroes.
void runRecordPart::flushRoomCounters() {
    mainGame& m = mg_;
    if (engine::SaveStore* store = storeOf()) {
        auto killCount = store->loadOr<std::map<int, std::vector<int>>>("killCount", {});
        for (const auto& [id, k] : m.battle().battleKillCount) {
            std::vector<int>& total = killCount[id];
            // An id met for the first time starts as an empty list, and the resize fills up
            // missing categories with 0. A stored {4, 1} becomes {4, 1, 0}, and kills of {2, 0, 1}
            // then make it {6, 1, 1}.
            total.resize(3, 0);
            for (size_t c = 0; c < 3; ++c) total[c] += k[c];
        }
        store->save("killCount", killCount);
        // A total not yet in the store counts as 0; a stored 40 and a count of 3 are written back
        // as 43.
        auto add = [&](const char* key, int n) { store->save(key, store->loadOr<int>(key, 0) + n); };
        add("unlockequip", m.purse().battleUnlockequipCount);
        add("purchase", m.purse().battlePurchaseCount);
        add("earn", m.purse().battleEarnCount);
        add("getequip", m.purse().battleGetEquipCount);
        add("getbless", m.purse().battleGetBlessCount);
        add("getmagic", m.purse().battleGetMagicCount);
        add("talentskillup", m.purse().battleTalentSkillUpCount);
    }
    // Done with or without a store, so the counters of one room do not run on into the next.
    m.battle().battleKillCount.clear();
    // Gives each hero present a row of zeros, so its id is in the map even if it kills nothing.
    // Ids of heroes no longer in the run are gone after the clear. Two heroes with the same id
    // would share one row.
    for (size_t i = 0; i < 3 && i < m.battle().soliderGroup.size(); ++i)
        if (const solider* s = m.heroAt(i)) m.battle().battleKillCount[s->id] = {};
    // Has to follow the adds above, which read these same members.
    m.purse().battleUnlockequipCount = m.purse().battlePurchaseCount = m.purse().battleEarnCount = m.purse().battleGetEquipCount =
        m.purse().battleGetBlessCount = m.purse().battleGetMagicCount = m.purse().battleTalentSkillUpCount = 0;
}

// Replaces the whole record with a fresh one and so drops what an earlier run left. The difficulty
// and the heroes are read at this moment and must be set before the call.
void runRecordPart::initMissionPointData() {
    const mainGame& m = mg_;
    engine::SaveStore* store = storeOf();
    if (!store || !recordsRun()) return;
    std::map<std::string, std::string> record;
    // Empty texts let the record hold these keys before the first room is entered, and append in
    // renewMissionPointData takes an empty text as having no entry yet.
    for (const char* key : {"missionData_coinTotal", "missionData_passStep", "missionData_equipTotal",
                            "missionData_potionTotal", "missionData_passProfession", "missionData_passGemNum",
                            "missionData_passBless", "missionData_passCoin", "missionData_position",
                            "missionData_roadMap"})
        record[key] = "";
    record["missionData_enter"] = "1";
    record["missionData_hard"] = std::to_string(m.battle().hardChoose);
    for (size_t i = 0; i < 3; ++i) {
        const solider* h = m.heroAt(i);
        // The keys count from 1, so hero 0 is found under "missionData_hero1". A hero that is not
        // there is written as an empty text.
        record["missionData_hero" + std::to_string(i + 1)] = h ? std::to_string(h->id) : "";
    }
    store->save("missionData", record);
}

// Brings the record up to the present state. Coin totals, equipment, potions and the road map gain
// one more entry per call, separated by commas, while step, professions, gems, blessings, coins
// and position keep the latest value only. What initMissionPointData wrote about difficulty and
// heroes is loaded and saved again unchanged.
void runRecordPart::renewMissionPointData(const std::string& coinData, const std::string& gemData,
                                          const std::string& passCoin, const std::string& roadMap) {
    const mainGame& m = mg_;
    engine::SaveStore* store = storeOf();
    if (!store || !recordsRun()) return;
    auto record = store->loadOr<std::map<std::string, std::string>>("missionData", {});
    auto append = [&](const char* key, const std::string& text) {
        // A reference into the map, so the assignment below changes the record itself. A key that
        // is missing is created empty here.
        std::string& old = record[key];
        // The first entry stands without a comma: "120" followed by "95" gives "120,95".
        old = old.empty() ? text : old + "," + text;
    };
    append("missionData_coinTotal", coinData);
    // [[slots of hero 0],[hero 1],[hero 2],[the six bag places]]: ids only.
    std::string equipText = "[";
    for (size_t i = 0; i < 3; ++i) {
        const solider* h = m.heroAt(i);
        // Stays empty for a hero that is not there, which gives "[]" and keeps the bag as the
        // fourth group.
        std::vector<int> ids;
        if (h)
            for (const auto& e : h->equips) ids.push_back(e[0]);
        equipText += (i ? ",[" : "[") + joined(ids, ",") + "]";
    }
    std::vector<int> bagIds;
    for (const ItemPair& p : m.inventory().equipBag) bagIds.push_back(p[0]);
    // The second bracket closes the outer list. Three heroes with slots 1, 0, 0, 0 and six bag
    // places of id 0 give [[1,0,0,0],[1,0,0,0],[1,0,0,0],[0,0,0,0,0,0]].
    equipText += ",[" + joined(bagIds, ",") + "]]";
    append("missionData_equipTotal", equipText);
    // Unlike the equipment, potions keep both values of each pair: {3, 1} and {0, 0} give
    // [[3,1],[0,0]]. A bar without places gives [].
    std::string potionText = "[";
    for (size_t i = 0; i < m.potions().magicBag.size(); ++i)
        potionText += (i ? ",[" : "[") + std::to_string(m.potions().magicBag[i][0]) + "," + std::to_string(m.potions().magicBag[i][1]) + "]";
    append("missionData_potionTotal", potionText + "]");
    record["missionData_passStep"] = std::to_string(m.battle().stepNum);
    // A hero that is not there is left out, so this list can be shorter than three, whereas the
    // equipment text keeps an empty group for it.
    std::vector<int> professions;
    for (size_t i = 0; i < 3; ++i)
        if (const solider* h = m.heroAt(i)) professions.push_back(h->profession);
    record["missionData_passProfession"] = joined(professions, ",");
    record["missionData_passGemNum"] = gemData;
    // Joined with a slash and not a comma, as in "3/18/40".
    record["missionData_passBless"] = joined(m.blessings().blessBag, "/");
    record["missionData_passCoin"] = passCoin;
    // Taken from the store and not from the run; it stays empty when no position has been saved.
    record["missionData_position"] = store->loadOr<std::string>("playerPosition", "");
    append("missionData_roadMap", roadMap);
    store->save("missionData", record);
}
