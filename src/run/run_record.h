#pragma once
// What the run writes down: the snapshot of a room entry, the per-room counters' flush into the
// profile and the run record "missionData" (a part of the run controller, mainGame::runRecord;
// run/run_snapshot.cpp), and the tally of its battles.
#include <array>
#include <string>
#include <vector>

namespace engine {
class SaveStore;
}
class mainGame;

// What a resumed run keeps of each hero until the heroes stand.
struct ResumedHero {
    std::array<std::array<int, 2>, 4> equips{};
    int talentSkillLevel = 0, bloodNow = 0, profession = -2;
    std::array<int, 8> attributeAddEternal{};
    std::array<float, 3> shield{};  // {HP, seconds left, duration}; 0 HP: none
};
using ResumedHeroes = std::array<ResumedHero, 3>;

class runRecordPart {
public:
    explicit runRecordPart(mainGame& mg) : mg_(mg) {}

    // The snapshot of a room entry.
    void saveRunData();
    // The resume's reads, in the order the snapshot is read back; answers the hero list.
    std::vector<int> resumeRunKeys(const engine::SaveStore& store, ResumedHeroes& heroes);
    void flushRoomCounters();
    // Starts the run record of a new run.
    void initMissionPointData();
    void renewMissionPointData(const std::string& coinData, const std::string& gemData, const std::string& passCoin,
                               const std::string& roadMap);

private:
    mainGame& mg_;
};

// The battles of a run.
struct battleTally {
    std::array<int, 3> battleTimes{};  // battles won by category: common, elite, boss
    int endStageCalls = 0;             // endStage calls of this run
    bool endStageWin = false;          // outcome of the last one
};
