#pragma once
// What the item rules (heroes, equipment, blessings, curses, potions, coins and talent points) see
// of the run: the battle's view, plus each item kind's own state and the run's presentation hooks.
// The run controller derives from it. Each kind keeps its state in a type of its own file.
#include <array>
#include <functional>
#include <string>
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
    const std::vector<float>* getBlessData(int type) const override;
    const std::vector<int>& ownedBlessings() const override { return blessBag; }
    void doBless(int type) override;
    // The start-of-battle skills of blessings.
    void blessBattleStart();

    // --- curses (items/curses.cpp)
    void getARandomEvilEnergy(bool canRe) override;
    const std::vector<int>& ownedCurses() const override { return evilEnergy; }
    const evilEnergyMeta* getEvilEnergyData(int effectType) const override;
    void evilEnergyBattleStart();

    // --- potions (items/potions.cpp, items/potion_drink.cpp)
    void changeMagicEnergy(int type, int index, int num) override;
    bool hasPotionIn(int index) const override;
    // Places the "potionBar" template on the run canvas (its potionEffect wires the buttons).
    void placePotionBar();
    // Into the first empty slot; with none the potion is lost and only the usability check runs.
    void getAMagic(int id, int energy);
    // Marks "cantUse" on every slot that is empty or may not be drunk now.
    void checkMagicUse();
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
