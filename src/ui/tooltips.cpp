/*
 * Fills the item tooltip for five kinds of item. initTips stores the run and passes on to
 * refreshDes, which collects sprite, texts, frame colour and stars in locals according to the
 * type, then writes them to the widgets that awake looked up. Potion energy and equipment values
 * go through the two functions at the top, so the numbers include the run's blessings. Equipment
 * can also fill a nested tips component with the skill of its fetter.
 */
#include "ui/tooltips.h"

#include <string>
#include <vector>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {

// Gives an empty reference when the path or the component is missing, so a template may leave out
// parts; the writers check for that.
template <class C>
engine::Weak<C> at(engine::Node& root, const char* path) {
    engine::Node* n = root.find(path);
    return n ? engine::Weak<C>(n->getComponent<C>()) : engine::Weak<C>();
}

void put(const engine::Weak<engine::Label>& label, const std::string& text) {
    if (engine::Label* l = label.get()) l->text = text;
}

std::string key(const char* prefix, int id) { return prefix + std::to_string(id); }

}  // namespace

// Configured energy plus blessing and talent, less the difficulty value. Each part is cut to a
// whole number before it is added: 10 + 2.5 + 1.5 - 1 gives 10 + 2 + 1 - 1 = 12, not 13.
int potionEnergyPerRoom(const ItemContext& m, int potionId) {
    int energy = Tools::current().potionConfig[potionId].energyAdd;
    if (const std::vector<float>* b118 = m.getBlessData(blessType::potionEnergyPerRoom);
        b118 && !b118->empty())
        energy += static_cast<int>((*b118)[0]);
    if (const float talent = m.getAllTalentSkillData(talentType::potionEnergy); talent > 0)
        energy += static_cast<int>(talent);
    energy -= static_cast<int>(m.getHardData(13));
    return energy;
}

// The blessing is a fraction added to 1 and touches only qualities 2 and 3; the result is cut, not
// rounded. With 0.5, a value of 15 gives 22.5 and shows 22.
int equipValueShown(const ItemContext& m, int quality, int value) {
    const std::vector<float>* b108 = m.getBlessData(blessType::armourAttributes);
    if (!b108 || b108->empty() || (quality != 2 && quality != 3)) return value;
    return static_cast<int>((1.0f + (*b108)[0]) * static_cast<float>(value));
}

// The cast is not checked at run time, so mg must only be given an ItemContext, as initTips does.
ItemContext* tips::run() const { return static_cast<ItemContext*>(mg.get()); }

void tips::awake() {
    engine::Node& n = node();
    icon = at<engine::Image>(n, "icon");
    iconFrame_ = at<engine::Image>(n, "iconFrame");
    iconLevel_ = at<engine::Label>(n, "icon/level");
    nameText = at<engine::Label>(n, "name");
    fetterText = at<engine::Label>(n, "fetter");
    desText = at<engine::Label>(n, "des");
}

void tips::initTips(ItemContext& _mg, int ID, const std::string& type, int level) {
    mg = &_mg;
    refreshDes(ID, type, level);
}

void tips::refreshDes(int ID, const std::string& type, int level) {
    // Tested before anything is touched, so an unknown type keeps the previous content whole.
    if (type != "bless" && type != "potion" && type != "equip" && type != "skill" && type != "evilEnergy") return;
    Tools& t = Tools::current();
    ItemContext* m = run();
    engine::Node& n = node();
    std::string sprite, name, subtitle, des;
    engine::Color frame{0.45f, 0.45f, 0.5f, 1};
    std::string stars;
    engine::Node* energy = n.find("energySpeed");
    engine::Node* skillTips = n.find("skillBlessTips");
    // Both extra panels start hidden, as the same tooltip is reused and the last item may have
    // opened one. The potion and equip branches show theirs again.
    if (energy) energy->setActive(false);
    if (skillTips) skillTips->setActive(false);

    if (type == "bless") {
        sprite = "icon/" + t.blessConfig[ID].icon;
        name = t.getLocalString(key("blessName", ID));
        subtitle = t.getLocalString("bless");
        des = t.getLocalString(key("blessDes", ID));
    } else if (type == "evilEnergy") {
        sprite = "icon/" + t.evilEnergyConfig[ID].icon;
        name = t.getLocalString(key("evilEnergyName", ID));
        subtitle = t.getLocalString("evilEnergy");
        des = t.getLocalString(key("evilEnergyDes", ID));
    } else if (type == "potion") {
        sprite = "icon/" + t.potionConfig[ID].icon;
        name = t.getLocalString(key("potionName", ID));
        subtitle = t.getLocalString("potion");
        des = t.getLocalString(key("potionDes", ID));
        // The energy depends on the run's blessings and talents, so without a run the line stays
        // hidden.
        if (energy && m) {
            energy->setActive(true);
            if (engine::Node* line = energy->find("des"))
                if (auto* l = line->getComponent<engine::Label>())
                    l->text = t.getLocalString("potionEnergyRecover", {"{0}"}, {std::to_string(potionEnergyPerRoom(*m, ID))});
        }
    } else if (type == "skill") {
        sprite = "icon/" + t.skillConfig[ID].icon;
        name = t.getLocalString(key("skillName", ID));
        std::string need;
        // Joins the fetter's thresholds with slashes: 2, 4 and 6 become "2/4/6". Here level is an
        // index into fetterConfig, not an equipment level.
        for (int k : t.fetterConfig[level].fetterNum) need += (need.empty() ? "" : "/") + std::to_string(k);
        subtitle = t.getLocalString("fetterSkillTips2", {"{0}", "{1}"}, {need, t.getLocalString(key("fetter", level))});
        des = t.getLocalString(key("skillDes", ID));
    } else {
        const equipMeta& e = t.equipConfig[ID];
        const fetterMeta& f = t.fetterConfig[e.fetter];
        sprite = e.image;
        // Config colours run from 0 to 255 and the engine's from 0 to 1, so 51 becomes 0.2. With
        // fewer than three values the grey default stays.
        if (f.fetterColor.size() >= 3)
            frame = {f.fetterColor[0] / 255.0f, f.fetterColor[1] / 255.0f, f.fetterColor[2] / 255.0f, 1};
        // Levels count from 0: level 0 shows one star, level 2 shows three.
        for (int k = 0; k <= level; ++k) stars += "\u2605";
        name = t.getLocalString(key("equipName", ID));
        subtitle = t.getLocalString(key("fetter", e.fetter)) + "-" + t.getLocalString(key("equipPositon", e.position));
        if (e.isDouble)
            des = t.getLocalString("doubleEquip", {"{0}"}, {t.getLocalString(key("fetter", e.fetter))}) + "\n";
        for (size_t r = 0; r < e.attrAdd.size(); ++r) {
            // A row is an attribute id followed by its value. A short row throws before any of
            // this tooltip's own texts are written.
            const auto& row = e.attrAdd[r];
            if (row.size() < 2) throw DataFault("equipment " + std::to_string(ID) + ": an attrAdd row needs two values");
            // Without a run the configured value is shown, with no blessing applied.
            const int shown = m ? equipValueShown(*m, e.quality, row[1]) : row[1];
            des += t.getLocalString(key("attribute", row[0])) + "+" + std::to_string(shown);
            if (r + 1 < e.attrAdd.size()) des += "\n";
        }
        if (skillTips && e.fetter != -1) {
            skillTips->setActive(true);
            // The nested call takes the skill branch, which opens no further panel, so the
            // recursion ends after one level. The fetter id goes in as level, as that branch
            // expects.
            if (auto* nested = skillTips->getComponent<tips>(); nested && m) nested->initTips(*m, f.skillId * 10, "skill", e.fetter);
        }
    }
    // Everything is written for each type, including empty stars and the default frame, so nothing
    // of a previous piece of equipment remains on a potion or blessing.
    if (engine::Image* img = icon.get()) img->sprite = sprite;
    if (engine::Image* img = iconFrame_.get()) img->color = frame;
    put(iconLevel_, stars);
    put(nameText, name);
    put(fetterText, subtitle);
    put(desText, des);
}
