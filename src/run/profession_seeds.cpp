/*
 * Keeps a separate seed counter for each hero in the run's seed array and rolls professions from
 * throwaway generators, one per try, so one hero's rolls never shift another's.
 */
#include "run/profession_seeds.h"

#include <stdexcept>

#include "data/codes.h"
#include "engine/random.h"
#include "run/main_game.h"

int takeProfessionSeed(RunContext& run, int heroPosition) {
    if (heroPosition < 0 || heroPosition > 2) throw std::out_of_range("a profession seed belongs to hero 0, 1 or 2");
    auto& seeds = static_cast<mainGame&>(run).seed;
    // Slot 0 seeds randomBase, so hero 2 uses seed[3].
    int& s = seeds[static_cast<size_t>(heroPosition) + 1];
    const int taken = s;
    s = taken + 1;
    return taken;
}

int drawProfession(RunContext& run, int heroPosition, int current) {
    for (;;) {
        const int seed = takeProfessionSeed(run, heroPosition);
        engine::Random r(static_cast<uint64_t>(seed));
        const int a = r.Next(0, 100);
        int p = professionId::every;
        if (a != 0) p = r.Next(0, professionId::count);
        if (p != current) return p;
    }
}
