// Golden battles: the logs of a few chosen battles, committed under tests/golden, compared byte for
// byte. A rule change that alters one updates it in the same commit, on purpose:
//   THREEFOLD_UPDATE_GOLDEN=1 build/asan/tests/run_tests --gtest_filter='Golden*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "items/solider.h"
#include "run/battle_command.h"
#include "run/main_game.h"

namespace {

struct GoldenCase {
    const char* name;
    BattleCommandOptions options;
};

BattleCommandOptions withStage(int stage, int hard, uint64_t seed) {
    BattleCommandOptions o;
    o.stage = stage;
    o.hard = hard;
    o.seed = seed;
    return o;
}

std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    cases.push_back({"common", withStage(0, 0, 1)});
    cases.push_back({"elite", withStage(201, 3, 2)});
    cases.push_back({"boss", withStage(301, 0, 3)});
    cases.push_back({"defeat", withStage(301, 30, 1)});
    // The machine fetter (two fetter-10 pieces: one double-counting weapon) summons machines.
    GoldenCase summons{"summons", withStage(301, 0, 4)};
    summons.options.setUp = [](mainGame& mg) {
        if (solider* hero = mg.heroAt(0)) {
            hero->changeSoliderEquip(0, 570, 0);
            hero->recheckFetter();
        }
    };
    cases.push_back(summons);
    return cases;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(GoldenBattles, LogsEqualTheCommittedOnes) {
    const bool update = std::getenv("THREEFOLD_UPDATE_GOLDEN") != nullptr;
    for (GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        c.options.data = THREEFOLD_SOURCE_DIR "/assets";
        c.options.log = true;
        c.options.out = &out;
        EXPECT_EQ(runBattleCommand(c.options), 0);
        const std::string path = std::string(THREEFOLD_SOURCE_DIR "/tests/golden/") + c.name + ".log";
        if (update) {
            std::ofstream(path, std::ios::binary) << out.str();
            continue;
        }
        const std::string want = readFile(path);
        ASSERT_FALSE(want.empty()) << path << " is missing; run with THREEFOLD_UPDATE_GOLDEN=1 to write it";
        EXPECT_TRUE(out.str() == want) << "the log differs from " << path;
    }
}
