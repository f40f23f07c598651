// The bot in a bank: with coins to spare it deposits half of them through the panel, and never
// borrows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "engine/node.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

TEST(AutoplayBank, DepositsHalfItsCoinsWhenTenOrMoreAreHeld) {
    TempStore disk;
    std::ostringstream out;
    AutoplayOptions o = botOn(disk.dir / "bot.db", out);
    // Seed 22 meets two banks in its first 10 rooms, both with ten coins or more.
    o.seed = 22;
    o.stopAfterRooms = 10;
    int banks = 0, deposits = 0, loans = 0;
    bool inBank = false;
    size_t contracts = 0;
    int coinsAtBank = 0;
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        engine::Node* c = w.find("mainGame/Canvas");
        auto* mg = c ? c->getComponent<mainGame>() : nullptr;
        if (!mg) return true;
        engine::Node* bank = c->find("roomNode/BANK");
        const bool open = bank && !bank->destroyPending();
        if (open && !inBank) {
            ++banks;
            coinsAtBank = mg->purse().coinNum;
        }
        inBank = open;
        if (mg->bankBusinessList.size() > contracts) {
            const auto& added = mg->bankBusinessList.back();
            if (added[0] == 0) {
                ++deposits;
                EXPECT_GE(coinsAtBank, 10);
                EXPECT_EQ(mg->purse().coinNum, coinsAtBank - coinsAtBank / 2) << "half the coins deposited";
            } else {
                ++loans;
            }
        }
        contracts = mg->bankBusinessList.size();
        return true;
    };
    ASSERT_EQ(runAutoplay(o), 0) << out.str();
    EXPECT_EQ(banks, 2);
    EXPECT_EQ(deposits, 2);
    EXPECT_EQ(loans, 0);
}
