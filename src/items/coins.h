#pragma once
#include "data/codes.h"

namespace engine {
class Node;
}
class ItemContext;

// Coins and talent points of a run and the per-room counters of what they did; every change of
// either count goes through changeCoin and changeTalent. The labels are the view's.
class coinState {
public:
    explicit coinState(ItemContext& run) : run_(run) {}

    int coinNum = 10;
    int talentNum = 0;
    int stageCoinCount = 0;
    int battleUnlockequipCount = 0, battlePurchaseCount = 0, battleEarnCount = 0, battleGetEquipCount = 0,
        battleGetBlessCount = 0, battleGetMagicCount = 0, battleTalentSkillUpCount = 0;

    // kind 0 spend, 1 gain, 2 set, 3 take (may go below 0), 4 take (not below 0); 1 for a spend
    // that went through, else 0. A gain's icons fly from rePos when given.
    int changeCoin(coinChange type, int num, engine::Node* rePos = nullptr);
    int changeTalent(talentChange type, int num);

private:
    ItemContext& run_;
};
