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

namespace engine {
class Node;
}
class solider;

using noFactorCall = std::function<void()>;

class ItemContext : public BattleContext,
                    public equipState,
                    public blessState,
                    public evilEnergyState,
                    public potionState,
                    public coinState {
  public:
    // soliderGroup[i] as the hero it is (summoned allies are heroes too), or nullptr.
    solider* heroAt(size_t i) const;
    solider* party() const;

    // --- coins and talent points (items/coins.cpp)
    // kind 0 spend, 1 gain, 2 set, 3 take (may go below 0), 4 take (not below 0); 1 for a spend
    // that went through, else 0. A gain's icons fly from rePos when given.
    int changeCoin(int type, int num, engine::Node* rePos = nullptr);
    int changeTalent(int type, int num);
    int coinCount() const override { return coinNum; }

    // --- blessings (items/blessings.cpp)
    // Adds blessing `id` to the bag with its icon; always 0.
    int getABless(int id, bool showVoice);
    const std::vector<float>* getBlessData(int type) const override;
    const std::vector<int>& ownedBlessings() const override { return blessBag; }
    void doBless(int type) override;
    // The start-of-battle skills of blessings.
    void blessBattleStart();
    // Puts the bag's icons back in bag order (a dragged icon returns to its place).
    void layoutBlessIcons();
    // The item tooltip (blessTips) filled by tips.initTips(this, id, type, level), shown next to
    // `near`; and hidden again.
    void showItemTips(int id, const std::string& type, int level, engine::Node* near);
    void hideItemTips();

    // --- curses (items/curses.cpp)
    // Offers curse `id` on the run canvas; callback runs once the player accepted it. With run
    // modifier 20 and canRe the offer can be re-drawn once.
    void getAEvilEnergy(int id, noFactorCall callback, bool canRe);
    void getARandomEvilEnergy(bool canRe) override;
    void removeAEvilEnergy(int index);
    // Toggles the curse list panel (the curse button's action).
    void openEvilEnergyList();
    const std::vector<int>& ownedCurses() const override { return evilEnergy; }
    const evilEnergyMeta* getEvilEnergyData(int effectType) const override;
    void evilEnergyBattleStart();

    // Shuffles with randomBase. j is drawn over [0, count − 1): the last position is never a
    // target of its own draw.
    template <class T>
    std::vector<T>& RandomSortList(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = randomBase.Next(0, count - 1);
            if (j != i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }

    // --- potions (items/potions.cpp)
    void changeMagicEnergy(int type, int index, int num) override;
    bool hasPotionIn(int index) const override;

    // --- heroes, fetters and talents (items/solider.cpp, fetters.cpp, talents.cpp)
    float getAllTalentSkillData(int talentSkillType) const override;
    void recheckFetter(solider& s);
    PlayerObj& makeSummon(const std::string& resource, engine::Vec3 at) override;

    // --- equipment inventory (items/equipment_inventory.cpp)
    // Refreshes the four slot icons of hero panel `index`.
    void renewEquip(int index);

    // --- what the run shows (run/feedback_effects.cpp)
    // Flying icons: type 0 coins, 1 talent points; callBack runs as each one arrives.
    virtual void getEffect(int type, int num, noFactorCall callBack, engine::Node* startPos = nullptr) = 0;
    // Flashes an icon-atlas sprite over a unit.
    virtual void doWinkEffect(const std::string& icon, engine::Node& target) = 0;
};
