// The equipment inventory: the bag and the heroes' slots, every drop of a dragged icon (merge
// question, exchange, refusal, selling, the prize wheel), slot unlocking and the operations that
// add items to the bag. Its icons are drawn by the view (ui/item_views.cpp).
#include "items/equipment_inventory.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

// Slots 0 and 1 both take position 0, so a weapon fits either; slot 2 takes position 1 and slot 3
// position 2. Any other slot number accepts nothing.
bool slotAcceptsPosition(int slot, int position) {
    switch (slot) {
        case 0:
        case 1:
            return position == 0;
        case 2:
            return position == 1;
        case 3:
            return position == 2;
        default:
            return false;
    }
}

// Walks the running sum of the ratios until it reaches the roll. With 0.5, 0.3 and 0.2, r = 60
// passes 0.5 and stops at 0.8, giving quality 1.
int autoChessQuality(const std::vector<float>& ratios, int r) {
    // Single precision on purpose: r = 50 against a first ratio of 0.5 must pick quality 0.
    const float roll = static_cast<float>(r) / 100.0f;
    float sum = 0;
    for (size_t q = 0; q < ratios.size(); ++q) {
        sum += ratios[q];
        if (roll <= sum) return static_cast<int>(q);
    }
    // Reached when the ratios add up to less than the roll, or when there are none.
    return 0;
}

namespace {

Tools& inventoryTools() {
    return Tools::current();
}

// Indexed by slot number, so the order must match the slots in slotAcceptsPosition.
constexpr const char* slotNames[4] = {"main weapon", "vice weapon", "helmet", "armour"};

const equipMeta& meta(int id) {
    return inventoryTools().equipConfig[id];
}

void refuse(int position) {
    Tools& t = inventoryTools();
    t.showTips(t.getLocalString("cantEquip", {"{0}"},
                                {t.getLocalString("equipPositon" + std::to_string(position))}));
}

// A merge is offered for a level-0 item dropped on another item of its family below level 2.
bool mergeable(ItemPair dragged, ItemPair target) {
    // Ids that differ only in the last digit are one family: 231 and 232 both give 23. The test
    // for a negative target is needed because −1 / 10 is 0, which would put an empty place in the
    // family of ids 0 to 9.
    return target[0] >= 0 && dragged[0] / 10 == target[0] / 10 && dragged[1] == 0 && target[1] <= 1;
}

}  // namespace

// A negative hero index means the bag. A missing hero reads as a locked slot, which lets dropEquip
// turn the item back without a separate test. An index outside the bag or the slots throws.
ItemPair equipState::equipAt(int soliderIndex, int equipIndex) const {
    if (soliderIndex < 0) return equipBag.at(static_cast<size_t>(equipIndex));
    const solider* h = run_.heroAt(static_cast<size_t>(soliderIndex));
    return h ? h->equips.at(static_cast<size_t>(equipIndex)) : ItemPair{-2, 0};
}

// Writes a place: a hero slot through the hero, so the sprite is dressed (or undressed for −1).
void equipState::putItem(int soliderIndex, int equipIndex, ItemPair item) {
    if (soliderIndex < 0) {
        equipBag.at(static_cast<size_t>(equipIndex)) = item;
        return;
    }
    // An empty slot is written with level 0 whatever level came with it. With no hero at the index
    // the write is dropped.
    if (solider* h = run_.heroAt(static_cast<size_t>(soliderIndex)))
        h->changeSoliderEquip(equipIndex, item[0], item[0] == -1 ? 0 : item[1]);
}

// Fetters depend on what a hero wears, so a change in the bag needs no recount. Call it after both
// places of a move are written, or it counts a half-finished state.
void equipState::recount(int soliderIndex) {
    if (soliderIndex < 0) return;
    if (solider* h = run_.heroAt(static_cast<size_t>(soliderIndex))) run_.recheckFetter(*h);
}

// A bag place {−1, 0..5} or a hero slot {0..2, 0..3}.
bool equipState::isPlace(ItemPair p) const {
    if (p[0] == -1) return p[1] >= 0 && p[1] < static_cast<int>(equipBag.size());
    // This checks the numbers alone. The slot may still be locked or have no hero, which dropEquip
    // tests through equipAt.
    return p[0] >= 0 && p[0] < 3 && p[1] >= 0 && p[1] < 4;
}

// ---------------------------------------------------------------- the screen

void equipState::renewEquip(int soliderIndex, int equipIndex) {
    run_.itemView().renewEquipIcon(soliderIndex, equipIndex);
    if (soliderIndex >= 0) run_.changeHeadShow(soliderIndex);
    // Attributes are reset for the three heroes whichever place changed, bag places included. The
    // signal goes out last, so its listeners find icons and attributes up to date.
    for (size_t i = 0; i < 3; ++i)
        if (solider* h = run_.heroAt(i)) h->resetEquipAttr();
    shopUpEffect.emit();
}

// ---------------------------------------------------------------- adding items

int equipState::checkEquipBagPosition() const {
    // Returns how many bag places are empty, not the index of one.
    return static_cast<int>(
        std::count_if(equipBag.begin(), equipBag.end(), [](const ItemPair& p) { return p[0] == -1; }));
}

// Fills the first empty place. When the bag is full the loop ends without a sound, a count or a
// message, and the item is lost.
void equipState::getAEquip(int id, int level) {
    for (size_t j = 0; j < equipBag.size(); ++j) {
        if (equipBag[j][0] != -1) continue;
        inventoryTools().playAudio("getArmor");
        equipBag[j] = {id, level};
        renewEquip(-1, static_cast<int>(j));
        ++run_.purse().battleGetEquipCount;
        return;
    }
}

void equipState::getALevelRandomEquip() {
    const auto& rows = inventoryTools().constConfig[0].autoChessRatio;
    // Shop levels start at 1 and rows at 0, so level 1 reads row 0. The check stands before the
    // first draw, so a bad level uses up no random number.
    if (equipShopLevel < 1 || equipShopLevel > static_cast<int>(rows.size()))
        throw DataFault("autoChessRatio has no row for shop level " + std::to_string(equipShopLevel));
    const int r = run_.battle().randomBase.Next(0, 100);
    const int quality = autoChessQuality(rows[static_cast<size_t>(equipShopLevel - 1)], r);
    const std::vector<int>& pool = equipPool.at(static_cast<size_t>(quality));
    if (pool.empty())
        throw DataFault("the equipment pool of quality " + std::to_string(quality) + " is empty");
    // The second of two draws, quality first and item second. Swapping them or adding one would
    // change what the same random sequence yields. Both are spent even if the bag turns out to be
    // full.
    const int pick = run_.battle().randomBase.Next(0, static_cast<int>(pool.size()));
    getAEquip(pool[static_cast<size_t>(pick)], 0);
}

// ---------------------------------------------------------------- selling and unlocking

int equipState::equipSellPrice(int id) const {
    const equipMeta& e = meta(id);
    // The blessing is tested for presence and its factor is not read. Items below quality 2 keep
    // the single price.
    const float m = run_.getBlessData(blessType::doubleSellPrice) && e.quality >= 2 ? 2.0f : 1.0f;
    // Cut down once, at the end: a price of 15 with a modifier of 0.25 gives 11.25, so 11, and
    // doubled 22.5, so 22.
    return static_cast<int>(m * (1 - run_.getHardData(14)) * static_cast<float>(e.sellPrice));
}

int equipState::equipSlotUnlockPrice(int hero) const {
    const solider* h = run_.heroAt(static_cast<size_t>(hero));
    if (!h) return 0;
    // Empty slots count as open; only −2 is locked. The count is also the index of the next price,
    // so a hero with two open slots pays cost[2], raised by modifier 12.
    const int open = static_cast<int>(
        std::count_if(h->equips.begin(), h->equips.end(), [](const auto& s) { return s[0] != -2; }));
    const std::vector<int>& cost = inventoryTools().constConfig[0].equipSlotCost;
    if (open >= static_cast<int>(cost.size()))
        throw DataFault("equipSlotCost has no price for " + std::to_string(open) + " open slots");
    return static_cast<int>((1 + run_.getHardData(12)) * static_cast<float>(cost[static_cast<size_t>(open)]));
}

void equipState::askUnlockEquipSlot(int hero, int slot) {
    // The slot range is tested before equipAt, which throws on a slot number outside the hero's
    // slots.
    if (run_.battle().inBattle || slot < 0 || slot > 3 || equipAt(hero, slot)[0] != -2) return;
    engine::Node* parent = run_.battle().canvas.get();
    if (!parent) return;
    // The price is fixed when the question opens and carried into the answer, so the player pays
    // the amount shown.
    const int price = equipSlotUnlockPrice(hero);
    engine::Weak<ItemContext> self(&run_);
    // The dialog's texts are not localised.
    inventoryTools().setAAsk(*parent, "use " + std::to_string(price) + " to unlock " + slotNames[slot] + " ?",
                             {"yes", "no"},
                             {[self, hero, slot, price](engine::Node& dialog) {
                                  ItemContext* m = self.get();
                                  // Payment comes first, and the slot opens only once the spend
                                  // has returned 1.
                                  if (!m || m->purse().changeTalent(talentChange::spend, price) != 1)
                                      return;  // not enough: the question stays
                                  if (solider* h = m->heroAt(static_cast<size_t>(hero)))
                                      h->equips.at(static_cast<size_t>(slot)) = {-1, 0};
                                  m->inventory().renewEquip(hero, slot);
                                  m->world().destroy(&dialog);
                              },
                              [](engine::Node& dialog) { dialog.world().destroy(&dialog); }});
}

// ---------------------------------------------------------------- dragging and dropping

// Bag place b or hero h slot s, moved onto target (a bag place or a hero slot), no merge.
void equipState::exchange(int fromHero, int from, ItemPair target) {
    // Every refusal is decided before the first write, so a refused drop leaves both places as
    // they were and just redraws the icon where it came from. A move inside the bag has no
    // position to check.
    Tools& t = inventoryTools();
    t.playAudio("getArmor");
    const ItemPair dragged = equipAt(fromHero, from);
    const ItemPair there = equipAt(target[0], target[1]);
    const int draggedPosition = meta(dragged[0]).position;
    if (fromHero < 0 && target[0] >= 0 && !slotAcceptsPosition(target[1], draggedPosition)) {
        refuse(draggedPosition);
        renewEquip(fromHero, from);
        return;
    }
    // Dropping a worn item on a filled bag place sends the bag item the other way, so that item
    // must fit the slot being emptied.
    if (fromHero >= 0 && target[0] < 0 && there[0] != -1 &&
        !slotAcceptsPosition(from, meta(there[0]).position)) {
        refuse(meta(there[0]).position);
        renewEquip(fromHero, from);
        return;
    }
    if (fromHero >= 0 && target[0] >= 0) {
        const int i = target[1], s = from;
        // Onto an empty slot, an item may move between slots 0 and 1 or to the same slot of
        // another hero. With a filled slot both items change places, so each must fit where it
        // lands.
        const bool allowed = there[0] == -1 ? ((i <= 1 && s <= 1) || i == s)
                                            : slotAcceptsPosition(s, meta(there[0]).position) &&
                                                  slotAcceptsPosition(i, draggedPosition);
        if (!allowed) {
            refuse(draggedPosition);
            renewEquip(fromHero, from);
            return;
        }
    }
    // Both items were copied above, so overwriting the source first loses nothing.
    putItem(fromHero, from, there);
    putItem(target[0], target[1], dragged);
    renewEquip(target[0], target[1]);
    renewEquip(fromHero, from);
    recount(target[0]);
    // A move between two slots of one hero is recounted once.
    if (target[0] != fromHero) recount(fromHero);
}

void equipState::merge(int fromHero, int from, ItemPair target) {
    const ItemPair there = equipAt(target[0], target[1]);
    // The next id in the family is the upgraded item: 230 at level 0 becomes 231 at level 1. The
    // limits in mergeable keep the result at level 2 or below. The dragged item is used up.
    putItem(target[0], target[1], {there[0] + 1, there[1] + 1});
    putItem(fromHero, from, {-1, 0});
    renewEquip(target[0], target[1]);
    renewEquip(fromHero, from);
    recount(target[0]);
    if (target[0] != fromHero) recount(fromHero);
    // The equipment shop's merge markers are refreshed here once the shop exists.
}

void equipState::dropEquip(int soliderIndex, int equipIndex, ItemPair target) {
    const ItemPair dragged = equipAt(soliderIndex, equipIndex);
    // A negative id is an empty or locked place, so there is nothing to move.
    if (dragged[0] < 0) return;
    if (target[0] == -4 || target[0] == -3) {
        if (target[0] == -4) {
            if (prizeWheelPrice* w = run_.prizeWheel.get()) w->wheelTakesCost(dragged[0], dragged[1]);
        } else {
            // A sale is an ordinary gain, so the coin bonuses and the cap apply to it.
            run_.purse().changeCoin(coinChange::gain, equipSellPrice(dragged[0]), run_.itemView().equipSellArea());
        }
        putItem(soliderIndex, equipIndex, {-1, 0});
        renewEquip(soliderIndex, equipIndex);
        recount(soliderIndex);
        return;
    }
    // Nowhere, or a place the rules do not have (a locked slot, a panel without a hero): back onto
    // its anchor.
    if (!isPlace(target) || equipAt(target[0], target[1])[0] == -2) {
        renewEquip(soliderIndex, equipIndex);
        return;
    }
    const ItemPair there = equipAt(target[0], target[1]);
    // Without this test a level-0 item dropped on its own place would match its own family and be
    // offered a merge with itself.
    const bool samePlace = target[0] == soliderIndex && target[1] == equipIndex;
    bool canMerge = mergeable(dragged, there) && !samePlace;
    // Curse 4 forbids merging the plain qualities.
    if (canMerge && meta(dragged[0]).quality <= 1 && run_.getEvilEnergyData(curseType::noMergeChoice))
        canMerge = false;
    if (!canMerge) {
        exchange(soliderIndex, equipIndex, target);
        return;
    }
    renewEquip(soliderIndex, equipIndex);  // the icon waits on its anchor for the answer
    engine::Node* parent = run_.battle().canvas.get();
    // With no canvas the question cannot be asked, and the item stays where it was.
    if (!parent) return;
    Tools& t = inventoryTools();
    engine::Weak<ItemContext> self(&run_);
    // Both answers check that the two places still hold what was asked about.
    auto still = [self, soliderIndex, equipIndex, target, dragged, there]() -> equipState* {
        ItemContext* m = self.get();
        // Id and level are both compared. If either place has changed since the question opened,
        // the answer closes the dialog and moves nothing.
        if (!m || m->inventory().equipAt(soliderIndex, equipIndex) != dragged ||
            m->inventory().equipAt(target[0], target[1]) != there)
            return nullptr;
        return &m->inventory();
    };
    // Texts and callbacks pair up by order: the first answer exchanges, the second merges.
    t.setAAsk(*parent, t.getLocalString("equipStack"),
              {t.getLocalString("equipStackEx"), t.getLocalString("equipStackUp")},
              {[still, soliderIndex, equipIndex, target](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   if (equipState* inv = still()) inv->exchange(soliderIndex, equipIndex, target);
               },
               [still, soliderIndex, equipIndex, target](engine::Node& dialog) {
                   dialog.world().destroy(&dialog);
                   if (equipState* inv = still()) inv->merge(soliderIndex, equipIndex, target);
               }});
}

bool equipState::equipDraggable(int soliderIndex, int equipIndex) const {
    return !run_.battle().inBattle && !run_.gameEndState && equipAt(soliderIndex, equipIndex)[0] >= 0;
}

void equipState::endEquipDrag(int soliderIndex, int equipIndex, ItemPair target) {
    // Checked again at the drop because a battle may have begun since the drag started; the icon
    // then returns to its place.
    if (run_.battle().inBattle) {
        renewEquip(soliderIndex, equipIndex);
        return;
    }
    dropEquip(soliderIndex, equipIndex, target);
}

// ---------------------------------------------------------------- merge markers

void equipState::hideUpEffect() { run_.itemView().hideMergeMarkers(); }

// Old markers are cleared first, so those that no longer apply disappear. The result runs parallel
// to the shelf, one flag per shelf place.
std::vector<bool> equipState::checkUpEffect(const std::vector<int>& shelf) {
    hideUpEffect();
    std::vector<bool> shelfUp(shelf.size(), false);
    for (size_t p = 0; p < shelf.size(); ++p) {
        const int e = shelf[p];
        if (e <= 0) continue;  // an empty or sold shelf place
        auto check = [&](int hero, int index) {
            const ItemPair item = equipAt(hero, index);
            // Level 2 is the top, so such an item gets no marker. Shelf item 230 marks an owned
            // 231 at level 1, both being family 23.
            if (item[0] < 0 || item[0] / 10 != e / 10 || item[1] == 2) return;
            run_.itemView().showMergeMarker(hero, index, true);
            shelfUp[p] = true;
        };
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 4; ++i) check(k, i);
        // Expects at least six bag places, since equipAt throws beyond the end.
        for (int j = 0; j < 6; ++j) check(-1, j);
    }
    return shelfUp;
}
