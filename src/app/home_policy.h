#pragma once
// What the autoplay bot does on the home screen between two runs, decided from what the screen
// shows: claim every claimable achievement (the achievement button's red dot, the entries marked
// red, the award's close button), buy the cheapest open talent while the gems cover it (its slot,
// then the buy button), spend a hero key on the first locked hero it can open and take that hero
// into the team in the first place, then leave the start button to the run's bot. Every action is
// a press of a node through the pointer.
#include <string>

#include "app/autoplay_policy.h"

class systemControl;

class HomePolicy {
  public:
    // The next press, a wait while something is under way, or `stop` with why = "" once the break
    // is done (the start button is next).
    BotAction decide(engine::World& world, systemControl& home);
    // A new break: every step is open again.
    void newBreak();

    // What this policy did, for the run lines.
    int talentsBought = 0, achievementsClaimed = 0, heroesUnlocked = 0;

  private:
    BotAction inAchievements(engine::World& world, engine::Node& panel);
    BotAction inTalentTree(engine::World& world, engine::Node& panel);
    BotAction inTeam(engine::Node& panel);
    // The first locked hero a key opens, in the grid's order; 0 when none (no key held).
    int keyTarget() const;
    bool claimsDone_ = false, talentsDone_ = false, teamDone_ = false;
    int teamTarget_ = 0;
    int stuck_ = 0;  // presses in a row that changed nothing on a panel
    int lastGems_ = -1;
};
