// Drinking a potion: its effect rows by kind, the blessings that act on a drink, the copy choice
// (its panel and the drink's visual are the view's).
#include <algorithm>
#include <string>
#include <vector>

#include "battle/player_obj.h"
#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

namespace {

// Looks at bag place 0 alone: with that place empty the first-item kinds refuse, even if later
// places are filled.
bool holdsItem(const ItemContext& mg) { return !mg.inventory().equipBag.empty() && mg.inventory().equipBag[0][0] != -1; }

// Kind 7: hero 0's talent level moves up two (short of the last two rows) or down one.
bool gambleTalent(ItemContext& mg) {
    solider* hero = mg.heroAt(0);
    // Refuses ids above 999 before heroConfig is read; false leaves the potion unspent.
    if (!hero || hero->id > 999) return false;
    const int level = hero->talentSkillLevel;
    const int rows = static_cast<int>(Tools::current().heroConfig[hero->id].effect.size());
    const int r = mg.battle().randomBase.Next(0, 100);
    // r runs 0..99 and 50 is not above the half, so 51..99 raise the level (49 in 100) and 0..50
    // lower it. With 7 rows, level 4 goes up to min(6, 5) = 5. A loss at level 0 stays at 0 and
    // still counts as a use.
    if (static_cast<float>(r) / 100.0f > 0.5f)
        hero->talentSkillLevel = std::min(level + 2, rows - 2);
    else
        hero->talentSkillLevel = std::max(level - 1, 0);
    return true;
}

void openPotionCopy(ItemContext& mg, int copyIndex);

// One effect row {kind, value}; true when it counts as a use.
bool applyRow(ItemContext& mg, int index, const std::vector<float>& row) {
    Tools& t = Tools::current();
    // An empty row reads as kind −1 and a missing value as 0, so short rows are never read past
    // their end.
    const int kind = row.empty() ? -1 : static_cast<int>(row[0]);
    const float value = row.size() > 1 ? row[1] : 0.0f;
    // The drinker's own potion id, which rechargeOthers needs to pass over other slots holding the
    // same potion.
    const int self = mg.potions().magicBag[static_cast<size_t>(index)][0];
    switch (kind) {
        case potionKind::freeShopping:
            if (mg.potions().openShopRoom != roomType::equipmentShop && mg.potions().openShopRoom != roomType::potionShop) return false;
            // The shops charge the number shown, so "0" on every label makes the shelf free.
            if (mg.potions().freeShopping.emit() == 0) engine::reportUnwired("freeShopping");
            return true;
        case potionKind::stepCoins:
            mg.purse().changeCoin(coinChange::gain, mg.battle().stepNum);
            return true;
        case potionKind::sellFirstItem: {
            if (!holdsItem(mg)) return false;
            // The price has to be read before the place is emptied, since the id is lost then. The
            // product is truncated: value 1.5 on a price of 5 pays 7.
            const int price = t.equipConfig[mg.inventory().equipBag[0][0]].sellPrice;
            mg.purse().changeCoin(coinChange::gain, static_cast<int>(value * static_cast<float>(price)));
            mg.inventory().equipBag[0] = {-1, 0};
            mg.inventory().renewEquip(-1, 0);  // the bag's first place
            return true;
        }
        case potionKind::upgradeFirstItem: {
            if (!holdsItem(mg) || mg.purse().coinNum < 1) return false;
            // Takes the whole purse, whatever it holds; the check above asks for at least one
            // coin.
            mg.purse().changeCoin(coinChange::spend, mg.purse().coinNum);
            ItemPair& item = mg.inventory().equipBag[0];
            // Swaps the last digit of the id for 2 and sets level 2, staying in the same family of
            // ten: 130 at level 0 becomes 132 at level 2.
            item = {item[0] - item[0] % 10 + 2, 2};
            mg.inventory().renewEquip(-1, 0);
            return true;
        }
        case potionKind::partySkill: {
            PlayerObj* party = mg.battle().noname.get();
            if (!party) return false;
            const std::array<int, 2> skill{static_cast<int>(value), 0};
            party->castSkill(-1, &skill, nullptr, -1, false);
            return true;
        }
        case potionKind::singleHeal:
            mg.singleHeal(static_cast<int>(value));
            return true;
        case potionKind::groupHeal:
            // Type 0 makes value a fraction of each hero's missing health: 0.5 on a hero at 40 of
            // 100 heals 30.
            mg.groupHeal(0, value);
            return true;
        case potionKind::talentGamble:
            return gambleTalent(mg);
        case potionKind::talentPoints:
            mg.purse().changeTalent(talentChange::gain, static_cast<int>(value));
            return true;
        case potionKind::rechargeOthers:
            for (int j = 0; j < static_cast<int>(mg.potions().magicBag.size()); ++j)
                if (j != index && mg.hasPotionIn(j) && mg.potions().magicBag[static_cast<size_t>(j)][0] != self)
                    mg.changeMagicEnergy(2, j, 100);
            return true;
        case potionKind::copy:
            if (mg.potions().checkPotionBagPosition() <= 1) openPotionCopy(mg, index);
            else t.showTips(t.getLocalString("noPotionToCopy"));
            // Not a use yet: the player still has to choose, and the chosen potion then overwrites
            // this very slot. Returning true would let drinkPotion drain or discard the slot
            // meanwhile.
            return false;
        case potionKind::duplicateFirstItem:
            // getAEquip drops an item silently when the bag is full: only a free place uses it.
            if (!holdsItem(mg) || mg.inventory().checkEquipBagPosition() == 0) return false;
            mg.inventory().getAEquip(mg.inventory().equipBag[0][0], mg.inventory().equipBag[0][1]);
            return true;
        case potionKind::randomItem:
            if (mg.inventory().checkEquipBagPosition() == 0) return false;
            mg.inventory().getALevelRandomEquip();
            return true;
        case potionKind::frontBlessing: {
            // A pool drunk dry gives nothing, so the potion is kept for later.
            if (mg.blessings().blessPool.empty()) return false;
            // The id is copied out before the erase, which removes the element front() refers to.
            // Taking it out of the pool also keeps this entry from being drawn again.
            const int id = mg.blessings().blessPool.front();
            mg.blessings().blessPool.erase(mg.blessings().blessPool.begin());
            mg.blessings().getABless(id, true);
            return true;
        }
        default:
            return false;
    }
}

// The copy choice: the potion chosen (another full slot) fills the empty slot `copyIndex`.
void openPotionCopy(ItemContext& mg, int copyIndex) {
    // The choice is confirmed later, so the context is held weakly and a run that has ended by
    // then is left alone.
    engine::Weak<ItemContext> ctx(&mg);
    mg.itemView().choosePotionCopy(copyIndex, [ctx, copyIndex](int from) {
        ItemContext* m = ctx.get();
        if (!m) return;
        std::vector<ItemPair>& bag = m->potions().magicBag;
        // Copies id and energy together, so the copy is as charged as its source.
        bag[static_cast<size_t>(copyIndex)] = bag[static_cast<size_t>(from)];
        m->itemView().showPotionSlot(copyIndex);
        m->itemView().checkMagicUse();
    });
}

}  // namespace

// Runs in three stages: the checks, the effect rows, then the cost and the blessings. A false
// return from the first two skips the third, so a drink that did nothing keeps its energy and its
// slot.
bool potionState::drinkPotion(int index) {
    ItemContext& mg = run_;
    if (!hasPotionIn(index)) return false;
    // Taken by value, because the effect rows and the steps after them can change the bag.
    const ItemPair slot = magicBag[static_cast<size_t>(index)];
    Tools& t = Tools::current();
    const potionMeta& potion = t.potionConfig[slot[0]];
    if (slot[1] != 100 || !potionUsableNow(potion.useType)) return false;

    bool done = false;
    // Every row is tried even after one has succeeded, and a single success makes the drink count:
    // if the first row refuses and the second works, the potion is spent.
    for (const auto& row : potion.effect)
        if (applyRow(mg, index, row)) done = true;
    if (!done) return false;

    mg.itemView().showDrinkEffect(potion.icon);
    t.playAudio("usePotion");
    ++mg.purse().battleUnlockequipCount;
    // Must come before the recharge roll, or it would wipe out the energy the blessing gives back.
    changeMagicEnergy(2, index, 0);
    if (const std::vector<float>* b117 = mg.getBlessData(blessType::potionRecharge); b117 && !b117->empty()) {
        const int r = mg.battle().randomBase.Next(0, 100);
        // The blessing's first value is a percentage: at 30, rolls 0..29 recharge the potion and
        // 30..99 don't.
        if ((*b117)[0] > static_cast<float>(r)) changeMagicEnergy(2, index, 100);
    }
    // Only potions marked drop can leave the bag, and only they make this second roll. A recharge
    // won above is lost with the potion unless it is kept here.
    if (potion.drop) {
        bool kept = false;
        if (const std::vector<float>* b121 = mg.getBlessData(blessType::potionKept); b121 && !b121->empty()) {
            const int r = mg.battle().randomBase.Next(0, 100);
            kept = static_cast<float>(r) < (*b121)[0];
        }
        if (!kept) discardPotion(index);
    }
    // Independent of the rolls above, so it also heals when the potion was discarded. Each of the
    // first three heroes gets the same truncated number of points.
    if (const std::vector<float>* b120 = mg.getBlessData(blessType::potionHeals); b120 && !b120->empty()) {
        const int heal = static_cast<int>((*b120)[0]);
        for (size_t i = 0; i < 3; ++i)
            if (solider* hero = mg.heroAt(i))
                hero->changeBlood(hpChange::heal, heal, nullptr, damageType::other, {});
    }
    return true;
}
