// The run snapshot of a room entry, the flush of the per-room counters into the profile, and the
// run record "missionData".
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/ui.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "run/snapshot_check.h"
#include "services/tools.h"

namespace {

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

template <size_t N>
std::array<int, N> arrayOf(const std::vector<int>& v, const char* key) {
    if (v.size() != N) throw DataFault(std::string("the saved \"") + key + "\" holds " + std::to_string(v.size()) +
                                       " values where " + std::to_string(N) + " belong");
    std::array<int, N> out{};
    std::copy(v.begin(), v.end(), out.begin());
    return out;
}

template <size_t N>
std::vector<std::array<int, N>> placesOf(const engine::SaveStore& s, const char* key, size_t count = 0) {
    const auto rows = s.load<std::vector<std::vector<int>>>(key);
    if (count != 0 && rows.size() != count)
        throw DataFault(std::string("the saved \"") + key + "\" does not hold " + std::to_string(count) + " places");
    std::vector<std::array<int, N>> out;
    out.reserve(rows.size());
    for (const auto& r : rows) out.push_back(arrayOf<N>(r, key));
    return out;
}

// The run record only exists in the build flavours that send it.
bool recordsRun() {
    const engine::Settings* s = Tools::tools ? Tools::tools->settings : nullptr;
    const int flavour = s ? s->packageType() : 2;
    return flavour >= 0 && flavour <= 2;
}

std::string joined(const std::vector<int>& ids, const char* separator) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? separator : "") + std::to_string(ids[i]);
    return text;
}

}  // namespace

void mainGame::saveRunData() {
    engine::SaveStore* store = storeOf();
    if (!store) return;
    engine::SaveStore& s = *store;
    s.save("haveSaveData", true);
    s.save("commonList", commonList);
    s.save("eliteList", eliteList);
    s.save("bossList", bossList);
    s.save("blessPool", blessPool);
    s.save("evilEnergyPool", evilEnergyPool);
    s.save("coinNum", coinNum);
    s.save("talentNum", talentNum);
    s.save("eventPool", eventPool);
    s.save("equipBag", rowsOf(equipBag));
    s.save("magicBag", rowsOf(magicBag));
    s.save("blessBag", blessBag);
    s.save("evilEnergy", evilEnergy);
    s.save("equipShopLevel", equipShopLevel);
    // The count before this entry's increment: a resumed run enters the same room again.
    s.save("stepNum", stepNum);
    s.save("missionNum", missionNum);
    s.save("bankBusinessList", rowsOf(bankBusinessList));

    std::vector<int> heroList, talentLevels, blood, professions;
    std::vector<std::vector<int>> equips, eternal;
    for (size_t i = 0; i < 3; ++i) {
        const solider* h = heroAt(i);
        if (!h) throw std::logic_error("a run snapshot needs its three heroes");
        heroList.push_back(h->id);
        std::vector<int> slots;  // four {id, level} pairs, flat
        for (const auto& e : h->equips) slots.insert(slots.end(), {e[0], e[1]});
        equips.push_back(std::move(slots));
        talentLevels.push_back(h->talentSkillLevel);
        blood.push_back(h->bloodNow);
        professions.push_back(h->profession);
        eternal.emplace_back(h->attributeAddEternal.begin(), h->attributeAddEternal.end());
    }
    s.save("heroList", heroList);
    s.save("soliderEquip", equips);
    s.save("soliderTalentSkillLevel", talentLevels);
    s.save("soliderBloodNow", blood);
    s.save("soliderProfession", professions);
    s.save("soliderAttributeAddEternal", eternal);
    // The shields blessing 115 carries from battle to battle: {HP, seconds left, duration} per hero.
    std::vector<float> shields;
    for (size_t i = 0; i < 3; ++i) {
        const buff* b = heroAt(i)->checkBuff(statusType::shield);
        if (b && !b->destroyPending())
            shields.insert(shields.end(), {b->memory, b->timeCount, b->timeMax});
        else
            shields.insert(shields.end(), {0, 0, 0});
    }
    s.save("soliderShield", shields);

    s.save("route", rowsOf(route));
    s.save("curEffect", curEffect);
    s.save("battleTimes", std::vector<int>(battleTimes.begin(), battleTimes.end()));
    std::map<int, std::vector<int>> kills;
    for (const auto& [id, k] : battleKillCount) kills[id] = {k[0], k[1], k[2]};
    s.save("battleKillCount", kills);
    s.save("haveReborned", haveReborned);
    // What the folders above the run keep of it (the road map): in the same batch.
    snapshotWriters.emit(s);
}

// The snapshot read back, in the order the rules read it.
std::vector<int> mainGame::resumeRunKeys(const engine::SaveStore& s, ResumedHeroes& heroes) {
    // The whole snapshot is checked before any of it is used; the checks below stay as a second line.
    if (const RunSnapshotCheck check = validateRunSnapshot(s, tools()); !check.ok()) throw DataFault(check.problem);
    const auto heroList = s.load<std::vector<int>>("heroList");
    if (heroList.size() != 3) throw DataFault("the saved \"heroList\" does not name three heroes");
    hardChoose = s.load<int>("hardChoose");
    commonList = s.load<std::vector<int>>("commonList");
    eliteList = s.load<std::vector<int>>("eliteList");
    bossList = s.load<std::vector<int>>("bossList");
    blessPool = s.load<std::vector<int>>("blessPool");
    evilEnergyPool = s.load<std::vector<int>>("evilEnergyPool");
    changeCoin(coinChange::set, s.load<int>("coinNum"));
    changeTalent(talentChange::set, s.load<int>("talentNum"));
    eventPool = s.load<std::vector<int>>("eventPool");
    equipBag = placesOf<2>(s, "equipBag", equipBag.size());
    magicBag = placesOf<2>(s, "magicBag", magicBag.size());
    showMagicBag();
    evilEnergy = s.load<std::vector<int>>("evilEnergy");
    if (!evilEnergy.empty()) showEvilEnergyButton();
    bankBusinessList = placesOf<3>(s, "bankBusinessList");
    // Each blessing is gained again (its icon, its count).
    // They were counted into the profile's "getbless" when first gained: not again.
    blessBag.clear();
    const int blessCounted = battleGetBlessCount;
    for (int id : s.load<std::vector<int>>("blessBag")) getABless(id, false);
    battleGetBlessCount = blessCounted;
    equipShopLevel = s.load<int>("equipShopLevel");
    stepNum = s.load<int>("stepNum");
    if (engine::Label* wave = waveText.get()) wave->text = std::to_string(stepNum) + "/42";
    missionNum = s.load<int>("missionNum");
    const auto equips = s.load<std::vector<std::vector<int>>>("soliderEquip");
    const auto levels = s.load<std::vector<int>>("soliderTalentSkillLevel");
    const auto blood = s.load<std::vector<int>>("soliderBloodNow");
    const auto professions = s.load<std::vector<int>>("soliderProfession");
    const auto eternal = s.load<std::vector<std::vector<int>>>("soliderAttributeAddEternal");
    if (equips.size() != 3 || levels.size() != 3 || blood.size() != 3 || professions.size() != 3 || eternal.size() != 3)
        throw DataFault("the saved heroes are not three");
    for (size_t i = 0; i < 3; ++i) {
        const auto slots = arrayOf<8>(equips[i], "soliderEquip");
        for (size_t j = 0; j < 4; ++j) heroes[i].equips[j] = {slots[2 * j], slots[2 * j + 1]};
        heroes[i].talentSkillLevel = levels[i];
        heroes[i].bloodNow = blood[i];
        heroes[i].profession = professions[i];
        heroes[i].attributeAddEternal = arrayOf<8>(eternal[i], "soliderAttributeAddEternal");
    }
    // A snapshot of an older build carries no shields.
    if (s.exists("soliderShield")) {
        const auto shields = s.load<std::vector<float>>("soliderShield");
        if (shields.size() != 9) throw DataFault("the saved \"soliderShield\" does not hold three shields");
        for (size_t i = 0; i < 3; ++i) heroes[i].shield = {shields[3 * i], shields[3 * i + 1], shields[3 * i + 2]};
    }
    route = placesOf<2>(s, "route");
    // Places off the road map (13 levels of 4 slots, then the boss room) would name no room.
    if (route.empty()) throw DataFault("the saved \"route\" names no room");
    for (const auto& [level, slot] : route)
        if (level < 0 || level > 13 || slot < 0 || slot > 3 || (level == 13 && slot != 0))
            throw DataFault("the saved \"route\" names level " + std::to_string(level) + " slot " +
                            std::to_string(slot) + ", which is not on the road map");
    battleTimes = arrayOf<3>(s.load<std::vector<int>>("battleTimes"), "battleTimes");
    haveReborned = s.load<bool>("haveReborned");
    seed = arrayOf<4>(s.load<std::vector<int>>("seed"), "seed");
    // A snapshot of an older build has no rules seed: its combat draws cannot be replayed.
    ruleSeed = s.loadOr<int>("ruleSeed", -1);
    return heroList;
}

void mainGame::flushRoomCounters() {
    if (engine::SaveStore* store = storeOf()) {
        auto killCount = store->loadOr<std::map<int, std::vector<int>>>("killCount", {});
        for (const auto& [id, k] : battleKillCount) {
            std::vector<int>& total = killCount[id];
            total.resize(3, 0);
            for (size_t c = 0; c < 3; ++c) total[c] += k[c];
        }
        store->save("killCount", killCount);
        auto add = [&](const char* key, int n) { store->save(key, store->loadOr<int>(key, 0) + n); };
        add("unlockequip", battleUnlockequipCount);
        add("purchase", battlePurchaseCount);
        add("earn", battleEarnCount);
        add("getequip", battleGetEquipCount);
        add("getbless", battleGetBlessCount);
        add("getmagic", battleGetMagicCount);
        add("talentskillup", battleTalentSkillUpCount);
    }
    battleKillCount.clear();
    for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
        if (const solider* s = heroAt(i)) battleKillCount[s->id] = {};
    battleUnlockequipCount = battlePurchaseCount = battleEarnCount = battleGetEquipCount =
        battleGetBlessCount = battleGetMagicCount = battleTalentSkillUpCount = 0;
}

void mainGame::initMissionPointData() {
    engine::SaveStore* store = storeOf();
    if (!store || !recordsRun()) return;
    std::map<std::string, std::string> record;
    for (const char* key : {"missionData_coinTotal", "missionData_passStep", "missionData_equipTotal",
                            "missionData_potionTotal", "missionData_passProfession", "missionData_passGemNum",
                            "missionData_passBless", "missionData_passCoin", "missionData_position",
                            "missionData_roadMap"})
        record[key] = "";
    record["missionData_enter"] = "1";
    record["missionData_hard"] = std::to_string(hardChoose);
    for (size_t i = 0; i < 3; ++i) {
        const solider* h = heroAt(i);
        record["missionData_hero" + std::to_string(i + 1)] = h ? std::to_string(h->id) : "";
    }
    store->save("missionData", record);
}

void mainGame::renewMissionPointData(const std::string& coinData, const std::string& gemData, const std::string& passCoin,
                                     const std::string& roadMap) {
    engine::SaveStore* store = storeOf();
    if (!store || !recordsRun()) return;
    auto record = store->loadOr<std::map<std::string, std::string>>("missionData", {});
    auto append = [&](const char* key, const std::string& text) {
        std::string& old = record[key];
        old = old.empty() ? text : old + "," + text;
    };
    append("missionData_coinTotal", coinData);
    // [[slots of hero 0],[hero 1],[hero 2],[the six bag places]]: ids only.
    std::string equipText = "[";
    for (size_t i = 0; i < 3; ++i) {
        const solider* h = heroAt(i);
        std::vector<int> ids;
        if (h)
            for (const auto& e : h->equips) ids.push_back(e[0]);
        equipText += (i ? ",[" : "[") + joined(ids, ",") + "]";
    }
    std::vector<int> bagIds;
    for (const ItemPair& p : equipBag) bagIds.push_back(p[0]);
    equipText += ",[" + joined(bagIds, ",") + "]]";
    append("missionData_equipTotal", equipText);
    std::string potionText = "[";
    for (size_t i = 0; i < magicBag.size(); ++i)
        potionText += (i ? ",[" : "[") + std::to_string(magicBag[i][0]) + "," + std::to_string(magicBag[i][1]) + "]";
    append("missionData_potionTotal", potionText + "]");
    record["missionData_passStep"] = std::to_string(stepNum);
    std::vector<int> professions;
    for (size_t i = 0; i < 3; ++i)
        if (const solider* h = heroAt(i)) professions.push_back(h->profession);
    record["missionData_passProfession"] = joined(professions, ",");
    record["missionData_passGemNum"] = gemData;
    record["missionData_passBless"] = joined(blessBag, "/");
    record["missionData_passCoin"] = passCoin;
    record["missionData_position"] = store->loadOr<std::string>("playerPosition", "");
    append("missionData_roadMap", roadMap);
    store->save("missionData", record);
}
