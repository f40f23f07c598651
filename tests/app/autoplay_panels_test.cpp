// The bot spins the start wheel while free spins are left and rolls a profession for its first
// hero in an equipment shop, through the interface.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "engine/node.h"
#include "engine/world.h"
#include "items/solider.h"
#include "rooms/start_wheel.h"
#include "run/main_game.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

TEST(AutoplayPanels, SpinsTheFreeSpinsAndRollsAProfession) {
    TempStore disk;
    std::ostringstream first;
    AutoplayOptions o = botOn(disk.dir / "bot.db", first);
    o.stopAfterRooms = 0;  // the whole run
    // A new player's first run, seed 8, reaches chapter 2 or further: the next run has a free spin
    // for each chapter reached past the first.
    o.seed = 8;
    o.tutorial = true;
    AutoplayStats stats;
    o.stats = &stats;
    ASSERT_EQ(runAutoplay(o), 0) << first.str();
    ASSERT_GE(stats.chapter, 2);

    const int freeSpins = stats.chapter >= 3 ? 2 : 1;
    int spins = 0, rolls = 0;
    bool wasRolling = false, rollOpen = false;
    int heroProfession = -2;
    o.seed = 2;
    o.stats = nullptr;
    std::ostringstream second;
    o.out = &second;
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        engine::Node* n = w.find("mainGame/Canvas/roomNode/startWheel");
        auto* wheel = n && !n->destroyPending() ? n->getComponent<startWheel>() : nullptr;
        const bool rolling = wheel && wheel->rolling;
        if (rolling && !wasRolling) ++spins;
        wasRolling = rolling;
        engine::Node* roll = w.find("mainGame/Canvas/randomProfession");
        const bool open = roll && !roll->destroyPending();
        if (open && !rollOpen) ++rolls;
        rollOpen = open;
        if (engine::Node* c = w.find("mainGame/Canvas"))
            if (auto* mg = c->getComponent<mainGame>(); mg && mg->heroAt(0)) heroProfession = mg->heroAt(0)->profession;
        return true;
    };
    ASSERT_EQ(runAutoplay(o), 0) << second.str();
    EXPECT_EQ(spins, freeSpins);
    EXPECT_EQ(rolls, 1);
    EXPECT_NE(heroProfession, -2);
}
