#pragma once
#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}

// The start-of-run wheel of the first chapter: one prize per spin, the free spins the last run
// earned by the chapters it reached, and one more spin for a rewarded video.
class startWheel : public roomPanel {
public:
    const char* typeName() const override { return "startWheel"; }
    bool wantsUpdate() const override { return true; }
    void awake() override;

    engine::Weak<engine::Node> rollButton, advRollButton, wheelTrans;
    bool haveAdv = false;  // the video spin was used
    bool rolling = false;
    float moveSpeed = 1000;  // degrees per second
    float totalCircle = 0, moveCircle = 0;
    int times = 0;  // free spins left

    void initWheelRoom(RunContext& _mg);
    // The roll button: a free spin, or the tip "noStartWheelTimes" with none left.
    void startCommonRoll();
    // The video button: once per wheel.
    void startAdvRoll();
    void beginWheel();
    // The per-frame step while the wheel turns.
    void update() override;
    // The prize of the sector under the pointer.
    void giveReward();
    int getIndex() const;
    // Turns the wheel on by `dt` seconds: full speed for nine tenths of the turn, then slowing by
    // 600 degrees a second each second (10 a frame at 60 frames), never below 60; it stops on
    // the drawn turn exactly.
    void advance(float dt);

private:
    void showButtons();
    void showTimes();
    float startAngle_ = 0;
};

// A wheel's turn moved on by `dt` seconds, the same at any frame rate: full speed for nine tenths
// of `totalCircle` degrees, then slowing by 600 degrees a second each second (10 a frame at 60
// frames) to no less than 60; it ends on `totalCircle` exactly. The prize wheel turns the same way.
void advanceWheelTurn(float& moveCircle, float& moveSpeed, float totalCircle, float dt);

// The sector under the pointer at wheel angle z (degrees): z taken in [0, 360), from 240 on as
// z − 360; sector (z + 120) / 60, truncated.
int startWheelSector(float z);
