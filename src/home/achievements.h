#pragma once
// Achievements: lifetime counters of the profile turned into unlocks (heroes, blessings, blessing
// exchanges, the locked curses). The rules (evaluation, claiming, the kill boards) are functions
// over the store and the tables; `achievement` is the panel the home screen opens.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
class SaveStore;
}  // namespace engine
class systemControl;
class Tools;

// The three states of "achieveState": [state, stage].
namespace achieveStateCode {
constexpr int open = 0, reached = 1, claimed = 2;
}

// Evaluates every achievement of "achieveState" against the counters and saves the states. An id
// the table lacks, or whose counter is missing from the profile, is skipped and named in
// `skipped` (and logged): it is left as it is. Answers how many are reached and not claimed.
int evaluateAchievements(engine::SaveStore& store, const ConfigTables& tables,
                         std::vector<std::string>* skipped = nullptr);

// What claiming an achievement granted.
struct achieveAward {
    enum Kind { hero, exchange, curse, bless } kind = bless;
    std::vector<int> row;  // the award row of the stage claimed
    int stage = 0;         // the stage claimed
};

// Claims achievement `id` when it is reached: grants the award of its stage ("heroLock",
// "unlockBless" or "unlockEvilEnergy"), moves the stage on and marks it claimed, in one store
// transaction, so a kill leaves either the award and the claim or neither. Nothing when the
// achievement is not waiting to be claimed or its award row is missing.
std::optional<achieveAward> claimAchievement(engine::SaveStore& store, const ConfigTables& tables, int id);

// The top three of a hero → count map: the largest first, the first in map order on ties. A map
// of fewer heroes gives fewer entries.
std::vector<std::array<int, 2>> killrank(const std::map<int, int>& dic);

// The panel "achievement".
class achievement : public engine::Component {
public:
    const char* typeName() const override { return "achievement"; }
    bool wantsUpdate() const override { return false; }

    void initAchieve(systemControl* sC);
    void renewData();
    void renewShow();
    void closeReward();

    systemControl* sysCtrl = nullptr;
    std::vector<std::array<int, 2>> minionMax, eliteMax, bossMax;
    std::vector<engine::Weak<engine::Node>> achieveNodes;
    std::array<std::vector<int>, 3> achieveList;  // ids by state: reached, open, claimed

    // The entry showing achievement `id`, for the view and the bot.
    engine::Node* entryOf(int id) const;

private:
    void claim(int id);
    void showAward(int id, const achieveAward& award);
    std::map<int, int> entryIds_;  // entry index → id shown
};
