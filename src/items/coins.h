#pragma once
#include "engine/object.h"

namespace engine {
class Label;
}

// Coins and talent points of a run, the per-room counters of what they did, and their labels.
struct coinState {
    int coinNum = 10;
    int talentNum = 0;
    int stageCoinCount = 0;
    int battleUnlockequipCount = 0, battlePurchaseCount = 0, battleEarnCount = 0, battleGetEquipCount = 0,
        battleGetBlessCount = 0, battleGetMagicCount = 0, battleTalentSkillUpCount = 0;
    engine::Weak<engine::Label> coinText, talentText;
};
