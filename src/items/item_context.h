#pragma once
// What the item rules (heroes, equipment, blessings, curses, potions, coins and talent points) see
// of the run: the battle's view, the item states it owns (one class per kind, reached by type),
// the view that shows them and the run's presentation hooks. The run controller derives from it.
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
#include "items/item_views.h"
#include "items/potions.h"
#include "items/prize_wheel.h"

namespace engine {
class Node;
}
class solider;

using noFactorCall = std::function<void()>;

class ItemContext : public engine::Component {
  public:
    // The battle's state, a component beside this one on the run controller's node.
    BattleContext& battle() const {
        if (!battle_) battle_ = &battleStateOf(node());
        return *battle_;
    }
    // soliderGroup[i] as the hero it is (summoned allies are heroes too), or nullptr.
    solider* heroAt(size_t i) const;
    solider* party() const;

    // --- the item states, reached by type; each owns its data and operations (items/<kind>.h)
    equipState& inventory() { return inventory_; }
    const equipState& inventory() const { return inventory_; }
    blessState& blessings() { return blessings_; }
    const blessState& blessings() const { return blessings_; }
    evilEnergyState& curses() { return curses_; }
    const evilEnergyState& curses() const { return curses_; }
    potionState& potions() { return potions_; }
    const potionState& potions() const { return potions_; }
    coinState& purse() { return purse_; }
    const coinState& purse() const { return purse_; }

    // --- what the run screen shows of them: the view ui registers when the run screen wakes; a
    //     world without one (the battle command) gets a view that shows nothing
    engine::Provider<itemViews> views;
    itemViews& itemView() const;

    // The last room of the run is done: equipment and potions stay where they are.
    bool gameEndState = false;

    // --- the battle's questions, answered by the states
    int coinCount() const { return purse_.coinNum; }
    const std::vector<float>* getBlessData(int type) const { return blessings_.getBlessData(type); }
    const std::vector<int>& ownedBlessings() const { return blessings_.blessBag; }
    void doBless(int type) { blessings_.doBless(type); }
    void getARandomEvilEnergy(bool canRe) { curses_.getARandomEvilEnergy(canRe); }
    const std::vector<int>& ownedCurses() const { return curses_.evilEnergy; }
    const evilEnergyMeta* getEvilEnergyData(int effectType) const {
        return curses_.getEvilEnergyData(effectType);
    }
    void changeMagicEnergy(int type, int index, int num) { potions_.changeMagicEnergy(type, index, num); }
    bool hasPotionIn(int index) const { return potions_.hasPotionIn(index); }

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
    equipState inventory_{*this};
    blessState blessings_{*this};
    evilEnergyState curses_{*this};
    potionState potions_{*this};
    coinState purse_{*this};
  private:
    mutable BattleContext* battle_ = nullptr;
};
