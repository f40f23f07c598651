#pragma once
// The pause panel (continue, give up, back home), the pause and game-speed buttons, and what the
// run's end leaves behind. A part of the run controller (mainGame::runEnd); the end screen itself
// is mainGame::missionComplete (run/run_end.cpp).
#include <array>

#include "engine/object.h"

namespace engine {
class Label;
}
class mainGame;

class runEndPart {
public:
    explicit runEndPart(mainGame& mg) : mg_(mg) {}

    // The run ended (a later missionComplete, as the pause panel's give-up after the last hero's
    // death already ended it, does nothing).
    bool runEnded = false;
    int lastGemTotal = 0;  // what the last missionComplete paid, bonus included
    // The gem rows 0..7 of the end screen before row 3 (the talent bonus on the others).
    std::array<int, 8> gemRows(bool win) const;

    void pauseGame();
    void continueGame();
    void giveUp();
    void backToSystem();
    // The pause and game-speed buttons of the run screen.
    void bindRunButtons();

private:
    mainGame& mg_;
};

// The game speed the speed button chooses and the overtime of a long battle, applied every frame.
// A part of the run controller (mainGame::speed; run/game_speed.cpp).
class gameSpeedPart {
public:
    explicit gameSpeedPart(mainGame& mg) : mg_(mg) {}

    float battleCount = 0;  // seconds of the current battle
    float gameSpeed = 1;
    engine::Weak<engine::Label> gameSpeedButtonText;

    void updateGameSpeed();
    void changeGameSpeed();

private:
    mainGame& mg_;
};
