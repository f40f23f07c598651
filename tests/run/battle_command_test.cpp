#include "run/battle_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/world.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {

std::string runCommand(BattleCommandOptions o, int& code) {
    std::ostringstream out;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    o.out = &out;
    code = runBattleCommand(o);
    return out.str();
}

}  // namespace

TEST(BattleCommand, SameSeedSameOutput) {
    BattleCommandOptions o;
    o.seed = 7;
    o.log = true;
    int first = -1, second = -1;
    const std::string a = runCommand(o, first);
    const std::string b = runCommand(o, second);
    EXPECT_EQ(first, 0) << a.substr(a.size() > 600 ? a.size() - 600 : 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find(" spawn H0:1000 "), std::string::npos);
    EXPECT_NE(a.find("\nwinner: "), std::string::npos);
    EXPECT_NE(a.find("\nhero 2 (1002): dealt "), std::string::npos);
}

TEST(BattleCommand, HeroesThatFallLoseTheBattle) {
    BattleCommandOptions o;
    o.hard = 6;
    o.log = true;
    o.prepare = [](engine::World&) {
        Tools::tools->constConfig.at(0).hardStepData.at(5) = -199;
    };  // 1 HP to start
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(s.find("\nwinner: enemies\n"), std::string::npos)
        << s.substr(s.size() > 600 ? s.size() - 600 : 0);
    EXPECT_NE(s.find(" end loss\n"), std::string::npos);
    EXPECT_NE(s.find(" death H0:1000 "), std::string::npos);
}

TEST(BattleCommand, UnknownHeroOrStage) {
    BattleCommandOptions o;
    o.team = {1000, 1001, 4242};
    int code = -1;
    EXPECT_EQ(runCommand(o, code), "error: there is no hero 4242\n");
    EXPECT_EQ(code, 2);
    o.team = {1000, 1001, 1002};
    o.stage = 4242;
    EXPECT_EQ(runCommand(o, code), "error: there is no stage 4242\n");
    EXPECT_EQ(code, 2);
}

TEST(BattleCommand, AFaultCaughtDuringTheBattleFailsTheCommand) {
    BattleCommandOptions o;
    o.setUp = [](mainGame& mg) {
        mg.world().after(&mg, 2.0f, [] { throw std::runtime_error("a rule went wrong"); });
    };
    int code = -1;
    const std::string s = runCommand(o, code);
    EXPECT_EQ(code, 3);
    EXPECT_NE(s.find("\nfaults: 1 caught during the battle"), std::string::npos) << s;
}
