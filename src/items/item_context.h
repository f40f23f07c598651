#pragma once
// What the item rules (heroes, equipment, blessings, curses, potions, coins and talent points) see
// of the run: the battle's view, plus each item kind's own state and the run's presentation hooks.
// The run controller derives from it. Each kind keeps its state in a type of its own file.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_context.h"
#include "items/blessings.h"
#include "items/coins.h"
#include "items/curses.h"
#include "items/equipment_inventory.h"
#include "items/potions.h"
#include "items/prize_wheel.h"

namespace engine {
class Node;
}
class solider;

using noFactorCall = std::function<void()>;

class ItemContext : public engine::Component,
                    public equipState,
                    public blessState,
                    public evilEnergyState,
                    public potionState,
                    public coinState {
  public:
    // The battle's state, a component beside this one on the run controller's node.
    BattleContext& battle() const {
        if (!battle_) battle_ = &battleStateOf(node());
        return *battle_;
    }
    // soliderGroup[i] as the hero it is (summoned allies are heroes too), or nullptr.
    solider* heroAt(size_t i) const;
    solider* party() const;

    // --- coins and talent points (items/coins.cpp)
    // kind 0 spend, 1 gain, 2 set, 3 take (may go below 0), 4 take (not below 0); 1 for a spend
    // that went through, else 0. A gain's icons fly from rePos when given.
    int changeCoin(coinChange type, int num, engine::Node* rePos = nullptr);
    int changeTalent(talentChange type, int num);
    int coinCount() const { return coinNum; }

    // --- blessings (items/blessings.cpp)
    // Adds blessing `id` to the bag with its icon; always 0.
    int getABless(int id, bool showVoice);
    const std::vector<float>* getBlessData(int type) const;
    const std::vector<int>& ownedBlessings() const { return blessBag; }
    void doBless(int type);
    // The start-of-battle skills of blessings.
    void blessBattleStart();
    // Puts the bag's icons back in bag order (a dragged icon returns to its place).
    void layoutBlessIcons();
    // The item tooltip (blessTips) filled by tips.initTips(this, id, type, level), shown next to
    // `near`; and hidden again.
    void showItemTips(int id, const std::string& type, int level, engine::Node* near);
    void hideItemTips();
    // Moves the shown tooltip just under `panel` (a choice panel whose own button it would cover).
    void placeItemTipsBelow(engine::Node& panel);

    // --- curses (items/curses.cpp)
    // Offers curse `id` on the run canvas; callback runs once the player accepted it. With run
    // modifier 20 and canRe the offer can be re-drawn once.
    void getAEvilEnergy(int id, noFactorCall callback, bool canRe);
    void getARandomEvilEnergy(bool canRe);
    void removeAEvilEnergy(int index);
    // Toggles the curse list panel (the curse button's action).
    void openEvilEnergyList();
    // The curse button with the number of curses held, hidden while there is none.
    void showEvilEnergyButton();
    const std::vector<int>& ownedCurses() const { return evilEnergy; }
    const evilEnergyMeta* getEvilEnergyData(int effectType) const;
    void evilEnergyBattleStart();

    // Shuffles with randomBase. j is drawn over [0, count − 1): the last position is never a
    // target of its own draw.
    template <class T>
    std::vector<T>& RandomSortList(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = battle().randomBase.Next(0, count - 1);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }

    // --- potions (items/potions.cpp, items/potion_drink.cpp)
    void changeMagicEnergy(int type, int index, int num);
    bool hasPotionIn(int index) const;
    // Places the "potionBar" template on the run canvas (its potionEffect wires the buttons).
    void placePotionBar();
    // Into the first empty slot; with none the potion is lost and only the usability check runs.
    void getAMagic(int id, int energy);
    // Marks "cantUse" on every slot that is empty or may not be drunk now.
    void checkMagicUse();
    // Every slot's icon as the bag holds it (empty ones hidden), then the usability check.
    void showMagicBag();
    // Icon "icon" and "energy/num" of a potion icon object, which is then shown.
    void showMagicIcon(engine::Node& go, const ItemPair& magic);
    // A pool id no slot holds, drawn from randomBase; −1 (and a warning) when every id is held.
    int getRandomPotionId();
    int checkPotionBagPosition() const;  // empty slots, 0..3
    // Whether a potion of this use type may be drunk now.
    bool potionUsableNow(int useType) const;
    // Drinks slot i when it is full and usable now; true when an effect row counted as used.
    bool drinkPotion(int index);
    // The slot becomes empty and its icon is hidden.
    void discardPotion(int index);

    // --- healing (items/healing.cpp): the heal room, events and potions share these
    // The weakest of the three heroes (the first in team order among equals) heals HPNum, or
    // stands up with HPNum when it has fallen.
    void singleHeal(int HPNum);
    // Every hero heals: type 0 the fraction HPRatio of its missing health, any other type
    // HPRatio points; both truncated. The fallen stay down.
    void groupHeal(int type, float HPRatio);

    // --- heroes, fetters and talents (items/solider.cpp, fetters.cpp, talents.cpp)
    float getAllTalentSkillData(int talentSkillType) const;
    void recheckFetter(solider& s);
    PlayerObj& makeSummon(const std::string& resource, engine::Vec3 at);

    // --- equipment inventory (items/equipment_inventory.cpp)
    // The last room of the run is done: equipment and potions stay where they are.
    bool gameEndState = false;
    // Refreshes one place: bag place equipIndex (soliderIndex −1) or hero panel soliderIndex's
    // slot equipIndex; then the heroes' equipment attributes.
    void renewEquip(int soliderIndex, int equipIndex);
    // Draws an item icon: fetter colour, item sprite, quality border, level stars.
    void renewEquipIconShow(engine::Node& icon, int id, int level);
    // Into the first empty bag place; a full bag drops the item.
    void getAEquip(int id, int level);
    // An item of a quality drawn by the shop level (randomBase), at level 0, into the bag.
    void getALevelRandomEquip();
    // Empty bag places, 0..6.
    int checkEquipBagPosition() const;
    int equipSellPrice(int id) const;
    // Talent points to unlock a locked slot of hero panel `hero`.
    int equipSlotUnlockPrice(int hero) const;
    // The unlock question of hero panel `hero`'s locked slot (the slot lock's button).
    void askUnlockEquipSlot(int hero, int slot);
    // The item of a place dropped on a target: {hero, slot}, {−1, bag place}, {−3, 0} the sell
    // area, {−4, 0} the prize wheel, anything else nowhere. Sell, wheel, merge question, exchange
    // or refusal. The view finds the target (ui/equip_icon_input.h, equipDropPlace).
    void dropEquip(int soliderIndex, int equipIndex, ItemPair target);
    // The pointer actions of an item icon.
    void equipIconLongTouch(equipIcon& icon);
    void equipIconLongTouchEnd(equipIcon& icon);
    void equipIconBeginDrag(equipIcon& icon);
    void equipIconDrag(equipIcon& icon, engine::Vec2 pointer);
    void equipIconEndDrag(equipIcon& icon, ItemPair target);
    // The merge markers "up" for an equipment shop's shelf: every slot and bag item of a shelf
    // item's family below level 2 pulses; true for each shelf place that found one.
    std::vector<bool> checkUpEffect(const std::vector<int>& shelf);
    void hideUpEffect();

    // --- what the rules ask of the run, answered by the run controller
    // 100: the chapter the run reached.
    virtual int chapterReached() const = 0;
    // Difficulty modifier k, summed up to the run's difficulty step.
    virtual float getHardData(int targetHard) const = 0;
    // 102: drops one random loan of the bank.
    virtual void cancelALoan() = 0;
    // The prize wheel of the current room, registered by the wheel while it is open; empty: none.
    engine::Provider<prizeWheelPrice> prizeWheel;

    // --- what the run shows (run/feedback_effects.cpp)
    // Flying icons: type 0 coins, 1 talent points; callBack runs as each one arrives.
    virtual void getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos = nullptr) = 0;
    // Flashes an icon-atlas sprite over a unit.
    virtual void doWinkEffect(const std::string& icon, engine::Node& target) = 0;
    // Redraws the still copy of hero `index` in its panel (it shows the equipment worn).
    virtual void changeHeadShow(int index) = 0;
  private:
    mutable BattleContext* battle_ = nullptr;
};
