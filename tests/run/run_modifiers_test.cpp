// The talent tree's run modifiers at the places of a run that read them, each against the same
// run without it: the gem rows of the end (1, 4, 5), the bank's terms (7, 8, 9), the slot machine
// (13, 14), the prize wheel's sector 4 (15), a hero's health (16) and the damage the heroes deal
// (17, 18). The other keys are tested where they are read: 2 and 3 in RunEnd, 10 and 11 in the
// shop suites, 12 in RunPools, 19, 21 and 22 in ChangeBlood, 20 in the curse offer, 0 and 6 in
// TalentTree.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "items/solider.h"
#include "rooms/room_rates.h"
#include "run/main_game.h"
#include "support/run_fixture.h"

namespace {

// A common attack of 100 or a skill of power 100 from hero 0 on hero 1 (no defence, crits or dodges).
int heroHit(RunFixture& f, int type) {
    solider& caster = *f.mg.heroAt(0);
    solider& receiver = *f.mg.heroAt(1);
    caster.stats.attribute = {100, 0, 100, 0, 0, 0, 0, 150};
    receiver.stats.attribute = {0, 0, 0, 0, 0, 0, 0, 150};
    return caster.countDamage(type, 1, &caster, &receiver, 0).damageNum;
}

TEST(RunModifiers, EachKeyChangesThePlaceThatReadsIt) {
    struct Case {
        int key;
        float value;
        std::function<int(RunFixture&)> probe;
        int without, with;
    } cases[] = {
        {1, 0.5f, [](RunFixture& f) { f.mg.purse().coinNum = 41; return f.mg.runEnd.gemRows(true)[4]; }, 0, 20},
        {4, 0.05f, [](RunFixture& f) { return f.mg.runEnd.gemRows(true)[5]; }, 0, 30},  // 600 health left
        {5, 0.5f, [](RunFixture& f) { f.mg.purse().talentNum = 7; return f.mg.runEnd.gemRows(true)[6]; }, 0, 3},
        {7, 1, [](RunFixture& f) { return bankRatesOf(f.mg).depositRooms; }, 3, 2},
        {8, 0.5f, [](RunFixture& f) { return bankRatesOf(f.mg).largestLoan(100); }, 100, 150},
        {9, 0.05f, [](RunFixture& f) { return bankRatesOf(f.mg).loanRepayment(100); }, 120, 115},
        {9, 0.05f, [](RunFixture& f) { return static_cast<int>(bankRatesOf(f.mg).loanPercent); }, 20, 15},
        {13, 2, [](RunFixture& f) { return slotsSpinCount(f.mg); }, 5, 7},
        {14, 1, [](RunFixture& f) { return static_cast<int>(slotsSpinsFree(f.mg)); }, 0, 1},
        {15, 1, [](RunFixture& f) { return wheelSector4Of(f.mg).outcome; }, -4, -5},
        {15, 3, [](RunFixture& f) { return wheelSector4Of(f.mg).outcome; }, -4, wheelThirdPrize},
        {15, 4, [](RunFixture& f) { return wheelSector4Of(f.mg).look; }, 0, 4},
        {16, 50, [](RunFixture& f) { return f.mg.heroAt(2)->bloodMax; }, 200, 250},
        {17, 0.5f, [](RunFixture& f) { return heroHit(f, 0); }, 100, 150},
        {18, 0.5f, [](RunFixture& f) { return heroHit(f, 1); }, 100, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("run modifier " + std::to_string(c.key) + " at " + std::to_string(c.value));
        for (bool on : {false, true}) {
            // Set as the home screen does: before the run is made.
            RunFixture f(0, [&](RunFixture& r) {
                if (on) r.mg.battle().curEffect[static_cast<float>(c.key)] = c.value;
            });
            EXPECT_EQ(c.probe(f), on ? c.with : c.without) << (on ? "with it" : "without it");
        }
    }
}

}  // namespace
