#pragma once
// The run's seeds as the room entries draw them (mainGame::seed) and the rules' source restarted
// from "ruleSeed": a part of the run controller (mainGame::seeds; run/run_seeds.cpp).
class mainGame;

class runSeedsPart {
public:
    explicit runSeedsPart(mainGame& mg) : mg_(mg) {}

    // The seed the rules' source (the engine source of combat rolls, reach jitter and the next
    // room's seeds) restarts from at each room entry; kept in the snapshot as "ruleSeed", so a
    // resumed room draws what the original drew.
    int ruleSeed = -1;
    void reseedRuleSource();
    // Four fresh run seeds from the engine source; randomBase restarts from seed[0].
    void drawSeeds();
    void reseedRandomBase();

private:
    mainGame& mg_;
};
