// The battle command in the window: the window only looks, so the battle is the headless one.
#include <gtest/gtest.h>

#include <sstream>

#include "client/client.h"
#include "run/battle_command.h"

namespace {

std::string battleLog(BattleCommandOptions o, int& code) {
    std::ostringstream out;
    o.seed = 7;
    o.log = true;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    o.out = &out;
    code = runBattleCommand(o);
    return out.str();
}

}  // namespace

TEST(Watch, SameSeedGivesTheSameBattleWithAndWithoutTheWindow) {
    int headlessCode = -1, windowCode = -1;
    const std::string headless = battleLog({}, headlessCode);

    client::RunOptions run;
    run.paced = false;
    client::WindowOptions shown;
    shown.hidden = true;
    shown.vsync = false;
    client::FixedStepWindow window(run, shown);
    BattleCommandOptions watched;
    watched.frame = [&window](engine::World& w) { return window.frame(w); };
    const std::string windowed = battleLog(watched, windowCode);

    EXPECT_EQ(headlessCode, 0);
    EXPECT_EQ(windowCode, 0);
    EXPECT_EQ(windowed, headless);
    // Every frame of the battle was drawn.
    EXPECT_GT(window.times().renderMs.size(), 300u);
    EXPECT_NE(headless.find("\nwinner: heroes\n"), std::string::npos) << headless;
}
