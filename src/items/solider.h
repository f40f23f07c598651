#pragma once
#include <array>
#include <string>
#include <vector>

#include "battle/player_obj.h"
#include "items/item_context.h"
#include "engine/object.h"
#include "engine/node.h"

namespace engine {
class Image;
class Node;
}  // namespace engine
class buff;

// A hero: a combat unit with four equipment slots, fetters, talents and a profession.
class solider : public PlayerObj {
  public:
    const char* typeName() const override { return "solider"; }

    // Slots 0 main weapon, 1 vice weapon, 2 helmet, 3 armour: {equipment id, level}; −1 empty, −2 locked.
    std::array<std::array<int, 2>, 4> equips{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    std::vector<std::array<int, 2>> fetter;  // {fetter id, level}
    std::string hairBase;                    // the rig's own hair, back when the helmet comes off
    int talentSkillId = -1;                  // hero record of the talents; −1 until initSolider: none
    int talentSkillLevel = 0;
    int profession = professionId::none;
    std::vector<engine::Weak<engine::Node>> fetterEffect;  // the aura objects of the current fetters
    engine::Weak<buff> yong;                               // a loner's status while standing alone

    // Set-up at run start: a hero (index 0..2) or the party unit (id −1, index −1).
    void initSolider(ItemContext* _mg, int _id, int _index, bool save);
    // The hero's talent value of that type, −1 when it has none.
    float getTalentSkillData(int talentSkillType) const;
    // Stores the item in the slot and dresses the sprite rig.
    void changeSoliderEquip(int pos, int eId, int eLevel);
    // Recounts the fetters from the equipment: entries, fetter skills, auras, icons and name.
    void recheckFetter();
    // Attributes from the equipment through the unit reset; HP carries over.
    void resetEquipAttr();
    void startBattle();
    void reShowSkill() override;
    void onReborn() override;
    bool wearsEquipAboveQuality(int quality) const override;
    // The run this hero belongs to, as the item rules see it.
    ItemContext* itemContext() const {
        if (!run_ && mg) run_ = mg->node().getComponent<ItemContext>();
        return run_.get();
    }
    void showProfession();
    // Takes profession p (items/profession.cpp); a survivor (2) taken by the player (trigger)
    // brings one talent point, one restored from a snapshot does not.
    void changeProfession(int p, bool trigger);

    void fixedUpdate() override;
    bool wantsFixedUpdate() const override { return true; }

  private:
    // True when profession p applies: that one, or every profession at once (−1).
    bool countsAs(int p) const { return profession == p || profession == professionId::every; }
    engine::Node* panel() const;
    void stepProfession3();
    std::vector<engine::Weak<engine::Image>> cdFill_;  // "cd" of each shown skill icon
    mutable engine::Weak<ItemContext> run_;  // found beside the battle state on first use
};
