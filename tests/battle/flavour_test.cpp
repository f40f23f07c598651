// What the build flavour changes in a battle: the desktop package (3) offers no video revive.
#include <gtest/gtest.h>

#include "battle/battle_fixture.h"
#include "engine/settings.h"
#include "engine/ui.h"

namespace {

TEST(Flavour, AFallenTeamIsOfferedTheVideoReviveInEveryFlavourButTheDesktops) {
    for (int flavour = 0; flavour <= engine::Settings::kPackageTypeMax; ++flavour) {
        SCOPED_TRACE("flavour " + std::to_string(flavour));
        engine::Settings settings = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
        settings.setPackageType(flavour);
        BattleFixture b;
        b.tools.settings = &settings;
        b.mg.battle().inBattle = true;
        for (int i = 0; i < 3; ++i) b.hero(static_cast<float>(i)).startBattlePlayer(false);
        for (auto& h : b.mg.battle().soliderGroup) h->changeBlood(hpChange::loss, 999, nullptr, damageType::other, {});
        const bool offered = b.mg.battle().canvas->find("askNode") != nullptr;
        EXPECT_EQ(offered, flavour != 3);
        // Without the offer the battle is lost at once and time never stops.
        EXPECT_EQ(b.mg.battleEnds.endStageCalls, offered ? 0 : 1);
        EXPECT_EQ(b.world.time.timeScale, offered ? 0.0f : 1.0f);
        b.tools.settings = nullptr;
    }
}

}  // namespace
