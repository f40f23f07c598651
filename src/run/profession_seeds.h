#pragma once
// The profession roll's draws. Heroes at positions 0..2 own the run seeds seed[1..3]: each new
// picture of the reel takes its hero's seed and stores the next one back, so a resumed room (whose
// entry restores the seeds) rolls the same professions as the unbroken run.
class RunContext;

// The seed of hero position k (0..2), advanced by one.
int takeProfessionSeed(RunContext& run, int heroPosition);
// A profession for the hero at that position other than `current`: from a generator made from
// the hero's seed, 0 of [0, 100) gives every profession at once (−1), else one of [0, 7);
// repeated (each try with the next seed) until it differs.
int drawProfession(RunContext& run, int heroPosition, int current);
