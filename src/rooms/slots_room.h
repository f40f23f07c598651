#pragma once
// The slot machine, an event room of the pool's marker −1: three reels of five symbols, a price
// per spin (coins, talent points or health, drawn at opening) and a few spins. Two equal symbols
// on the middle row give a small prize, three a big one.
#include <array>
#include <string>
#include <vector>

#include "engine/object.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

class slotsRoom : public roomPanel {
public:
    const char* typeName() const override { return "slotsRoom"; }
    bool wantsUpdate() const override { return true; }
    void awake() override;

    int costType = 2;  // price of a spin: 0 coins, 1 talent points, 2 health
    int costNum = 0;   // amount per spin
    // The symbol pictures, three per reel: reel r uses 3r (middle row), 3r + 1 and 3r + 2.
    std::array<engine::Weak<engine::Node>, 9> slotObject;
    engine::Weak<engine::Node> rollButton, rewardButton, lightLayout;
    static constexpr std::array<int, 5> slotRandomPool{0, 1, 2, 3, 4};  // picture "slotIcon" + symbol
    std::array<std::array<int, 3>, 3> slotNow{};                        // [reel][picture]
    std::vector<engine::Weak<engine::Node>> timesLight;                 // one light per spin
    int timesCount = 5;  // spins left
    int totalTimes = 5;  // spins allowed in this room
    engine::Weak<engine::Label> speakText;
    std::array<float, 3> moveSpeed{};  // per reel, units per second
    std::array<bool, 3> rollState{};
    bool rollStateAll = false;
    static constexpr float rollTime = 2;  // the shortest turning time of a reel
    std::array<float, 3> rollTimeNow{};

    void initSlotsRoom(RunContext& _mg);
    // The roll button: pays and starts the three reels.
    void startSlot();
    // The reading of the middle row once the last reel stops.
    void giveReward();
    // The reward button: the prize read from the last spin.
    void takeReward();
    // The per-frame step while a spin runs.
    void update() override;

    // The prize waiting on the reward button: its symbol and count (1 small, 3 big), −1 none.
    int prizeSymbol = -1, prizeCount = 0;

    // Distance a reel has turned `t` seconds after it started: it speeds up for half a second
    // (10 × t units a frame at 60 frames), then runs at 5 units a frame.
    static float turned(float t);
    // Where a reel stops: the first time its middle picture is back on the middle row once it has
    // turned rollTime seconds.
    static float stopDistance();
    // The seconds after the spin's start at which reel r starts.
    static float reelStart(int r);

private:
    void showPicture(int reel, int picture);
    void showLights();
    void afterPrize();
    void giveEquipment(int n);
    void speak(const std::string& text);
    float spinClock_ = 0;                 // seconds since the spin began
    std::array<float, 3> travelled_{};    // units each reel has turned
    std::array<std::array<int, 3>, 3> wraps_{};  // times each picture came round
};
