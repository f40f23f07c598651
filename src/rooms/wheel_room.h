#pragma once
// The prize wheel, an event room of the pool's marker −2. It asks for a stake of one kind (a
// blessing, a piece of equipment or a potion, drawn at opening); the player drags one onto the
// wheel, spins, and wins what the pointer stops on. While it is open it answers the item rules'
// questions about its drop area (items/prize_wheel.h).
#include <array>

#include "engine/object.h"
#include "items/prize_wheel.h"
#include "rooms/room_panel.h"

namespace engine {
class Node;
}

// What a sector holds: an item id of the wheel's kind, or one of these.
namespace wheelSector {
constexpr int emptyStake = -1;  // the stake's place, still empty
constexpr int jackpot = -2;     // the stake back, every prize and the coins
constexpr int coins = -3;
constexpr int nothing = -4;
constexpr int spinAgain = -5;
}  // namespace wheelSector

class wheelRoom : public roomPanel, public prizeWheelPrice {
public:
    const char* typeName() const override { return "wheelRoom"; }
    bool wantsUpdate() const override { return true; }
    void awake() override;

    int costType = 1;  // kind of the stake and the prizes: 0 blessing, 1 equipment, 2 potion
    std::array<engine::Weak<engine::Node>, 6> itemParent;  // where each sector's icon goes
    std::array<int, 6> rewardIdList{-1, -2, -4, -3, -4, -4};
    int setEquipLevel = 0;  // the staked equipment's level
    engine::Weak<engine::Node> rollButton, rewardButton, wheelTrans;
    int coinNum = 0;  // the coin prize, set with the stake
    std::array<engine::Weak<engine::Node>, 5> noneObjects;  // the looks of sector 4
    bool rolling = false;
    float moveSpeed = 1000;  // degrees per second
    float totalCircle = 0, moveCircle = 0;

    void initWheelRoom(RunContext& _mg);
    // The stake {id, level}; the caller has taken it from the inventory.
    void getCost(int id, int level);
    // True while the wheel waits for a stake of kind `type` and `target` lies over the wheel.
    bool inWheelArea(const engine::Node& target, int type) const;
    // The roll button.
    void startWheel();
    // The reward button: the prize of the sector under the pointer.
    void giveReward();
    // The sector under the pointer.
    int getIndex() const;
    // The icon of the item a sector holds.
    void showElement(int index);
    // The per-frame step while the wheel turns.
    void update() override;

    // The run modifier that shapes sector 4 (0..4).
    int variant() const { return variant_; }

    // --- what the item rules ask of the open wheel
    bool wheelAsksBlessing() const override;
    bool wheelTakesBlessing(engine::Node& icon, int id) override;
    bool wheelDropArea(engine::Node& icon) const override;
    bool wheelPotionArea(engine::Node& button) const override;
    void wheelTakesCost(int id, int level) override;

private:
    void drawPrizes(RunContext& m);
    void payJackpot();
    void payItem(int index, int id);
    // Gives the items {id, level} in order while a place of their kind is free.
    void payWhilePlaceFree(const std::array<int, 4>& ids, int count);
    bool placeFree() const;
    void giveItem(int id, int level);
    void showAfterStop();
    int variant_ = 0;
    float startAngle_ = 0;
};

// The stake kind drawn from the candidates (equipment always, then a blessing with blessings
// held, then a potion with potions held) with the draw `pick` in [0, count).
int wheelCostCandidate(bool blessingsHeld, bool potionsHeld, int pick);
