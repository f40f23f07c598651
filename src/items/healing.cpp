// The two healing rules of the run, shared by the heal room, event rewards and potions.
#include "data/codes.h"
#include "items/item_context.h"
#include "items/solider.h"

void ItemContext::singleHeal(int HPNum) {
    solider* weakest = nullptr;
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
        solider* s = heroAt(i);
        // Strictly less: among equals the first in team order is the one healed.
        if (s && (!weakest || s->bloodNow < weakest->bloodNow)) weakest = s;
    }
    if (!weakest) return;
    if (weakest->bloodNow == 0)
        weakest->reborn(HPNum, false, !battle().inBattle);
    else
        weakest->changeBlood(hpChange::heal, HPNum, nullptr, damageType::other, {});
}

void ItemContext::groupHeal(int type, float HPRatio) {
    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
        solider* s = heroAt(i);
        if (!s) continue;
        const int amount = type == 0 ? static_cast<int>(static_cast<float>(s->bloodMax - s->bloodNow) * HPRatio)
                                     : static_cast<int>(HPRatio);
        s->changeBlood(hpChange::heal, amount, nullptr, damageType::other, {});
    }
}
