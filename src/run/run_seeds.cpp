/*
 * Restarts the run's random sources from their seeds; a negative ruleSeed leaves the engine source
 * running on, and drawing four fresh seeds restarts randomBase too.
 */
#include "run/run_seeds.h"

#include <cstdint>

#include "engine/random.h"
#include "engine/world.h"
#include "run/main_game.h"

void runSeedsPart::reseedRuleSource() {
    if (ruleSeed >= 0) mg_.world().random().reseed(static_cast<uint64_t>(ruleSeed));
}

void runSeedsPart::drawSeeds() {
    engine::Random& r = mg_.world().random();
    for (int& s : mg_.seed) s = r.range(0, 100000000);
    reseedRandomBase();
}

void runSeedsPart::reseedRandomBase() { mg_.battle().randomBase.reseed(static_cast<uint64_t>(mg_.seed[0])); }
