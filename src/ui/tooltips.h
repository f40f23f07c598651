#pragma once
// The item tooltip: icon, name, subtitle and description of a blessing, potion, piece of
// equipment, fetter skill or curse, with the numbers the run's blessings, talents and difficulty
// put on them.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "ui/item_widgets.h"

namespace engine {
class Image;
class Label;
class Node;
}  // namespace engine
class BattleContext;

class tips : public engine::Component, public itemTipsView {
public:
    engine::Weak<ItemContext> mg;  // the run, as the item rules see it
    engine::Weak<engine::Image> icon;
    engine::Weak<engine::Label> nameText, fetterText, desText;

    void awake() override;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "tips"; }

    void initTips(ItemContext& _mg, int ID, const std::string& type, int level) override;
    // Fills the tooltip; any type but the five leaves it as it was.
    void refreshDes(int ID, const std::string& type, int level);

private:
    engine::Weak<engine::Image> iconFrame_;
    engine::Weak<engine::Label> iconLevel_;
    ItemContext* run() const;
};

// The tooltip's numbers, apart from the panel.
// Energy a potion slot regains per room: energyAdd + blessing 118 + talent skill 7 (when above 0)
// − difficulty modifier 13, each truncated.
int potionEnergyPerRoom(const ItemContext& m, int potionId);
// The attribute value an equipment tooltip shows: (1 + blessing 108) × value for quality 2 or 3.
int equipValueShown(const ItemContext& m, int quality, int value);
