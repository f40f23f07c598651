// Heroes: set-up for a run, equipment on the sprite rig and as attributes, the battle start, the
// panel's skill and profession icons, and the per-physics-step work.
#include "items/solider.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {

Tools& heroTools() {
    return Tools::current();
}

float curEffectOf(const ItemContext& m, int key) {
    return m.battle().curEffectValue(key);
}

// Part k of a rig slot's list, growing the list with empty parts as needed.
void setPart(engine::SpriteRig& rig, const char* slot, size_t k, const std::string& sprite) {
    // Indexing the map creates a missing slot list, and the resize fills skipped places with empty
    // names, so part 3 can be set before parts 0 to 2 exist.
    std::vector<std::string>& list = rig.parts[slot];
    if (list.size() <= k) list.resize(k + 1);
    list[k] = sprite;
}

}  // namespace

// Only indices 0..2 get a talent record. The party unit and a summon beyond the third place keep
// talentSkillId as it was, −1 on a fresh unit, and so have no talents.
void solider::initSolider(ItemContext* _mg, int _id, int _index, bool /*save*/) {
    node().setLocalScale({2, 2, 1});
    if (_index >= 0 && _index <= 2) {
        talentSkillId = _id;
        // A hero whose first talent row is the marker 24 takes the talents of the first hero.
        const heroMeta& meta = heroTools().heroConfig[_id];
        // The first hero is set up while the group may still be empty; it then keeps its own
        // record even when that record starts with the marker.
        if (!meta.effect.empty() && !meta.effect[0].empty() && meta.effect[0][0] == 24.0f && _mg &&
            !_mg->battle().soliderGroup.empty())
            if (solider* first = _mg->heroAt(0)) talentSkillId = first->id;
    }
    const float extraMax = _mg ? _mg->getHardData(11) : 0.0f;
    const float extraStart = _mg ? _mg->getHardData(6) : 0.0f;
    const float c16 = _mg ? curEffectOf(*_mg, 16) : 0.0f;
    // The sum is cut to a whole number: 200 + 12.5 + 0 gives 212.
    const int maxHp = static_cast<int>(200 + c16 + extraMax);
    resetPlayerObj(_mg ? &_mg->battle() : nullptr, true, _id, _index, nullptr, maxHp, std::array<float, 2>{1, extraStart}, nullptr);
    // Read before a helmet can blank hair part 0; taken later, the saved name could be empty and
    // the hair would not come back.
    if (engine::SpriteRig* rig = body._spriteRig.get())
        if (auto hair = rig->parts.find("hair"); hair != rig->parts.end() && !hair->second.empty())
            hairBase = hair->second.front();
}

// The slot is stored before the rig is looked at, so a unit without a rig still owns the item.
// Attributes do not change here; they follow at the next resetEquipAttr.
void solider::changeSoliderEquip(int pos, int eId, int eLevel) {
    if (pos < 0 || pos > 3) throw DataFault("an equipment slot is 0..3, not " + std::to_string(pos));
    equips[static_cast<size_t>(pos)] = {eId, eLevel};
    engine::SpriteRig* rig = body._spriteRig.get();
    if (eId == -2 || !rig) return;
    // Both parts of a weapon pair are blanked, because the item coming off may have been a wand in
    // the other hand.
    if (eId == -1) {
        switch (pos) {
            case 0:
                setPart(*rig, "weapon", 2, "");
                setPart(*rig, "weapon", 3, "");
                break;
            case 1:
                setPart(*rig, "weapon", 0, "");
                setPart(*rig, "weapon", 1, "");
                break;
            case 2:
                setPart(*rig, "hair", 0, hairBase);
                setPart(*rig, "hair", 1, "");
                break;
            default:
                for (size_t k = 0; k < 3; ++k) setPart(*rig, "armour", k, "");
                break;
        }
    } else {
        const equipMeta& e = heroTools().equipConfig[eId];
        const std::string& i = e.image;
        // Wands (weapon type 4) are held in the other hand of each pair.
        const bool wand = e.weaponType == 4;
        // The opposite part is cleared each time. Going from a sword to a wand in slot 0 fills
        // part 3 and empties part 2, otherwise both would show.
        switch (pos) {
            case 0:
                setPart(*rig, "weapon", wand ? 3 : 2, i);
                setPart(*rig, "weapon", wand ? 2 : 3, "");
                break;
            case 1:
                setPart(*rig, "weapon", wand ? 1 : 0, i);
                setPart(*rig, "weapon", wand ? 0 : 1, "");
                break;
            case 2:
                // A helmet covers the hair.
                setPart(*rig, "hair", 0, "");
                setPart(*rig, "hair", 1, i);
                break;
            default:
                for (size_t k = 0; k < 3; ++k) setPart(*rig, "armour", k, i);
                break;
        }
    }
    rig->rebuild();
}

// Gathers the attrAdd rows of all worn items into one list and hands it to the unit reset. Item
// levels play no part in the amounts.
void solider::resetEquipAttr() {
    const Tools& t = heroTools();
    ItemContext* m = itemContext();
    const std::vector<float>* b108 = m ? m->getBlessData(blessType::armourAttributes) : nullptr;
    const float boost = b108 && !b108->empty() ? (*b108)[0] : 0.0f;
    std::vector<std::vector<int>> changes;
    for (const auto& slot : equips) {
        if (slot[0] == -1 || slot[0] == -2) continue;
        const equipMeta& e = t.equipConfig[slot[0]];
        for (const auto& row : e.attrAdd) {
            if (row.size() < 2)
                throw DataFault("equipment " + std::to_string(e.id) + ": attrAdd rows are {index, amount}");
            int amount = row[1];
            // The blessing raises items of positions 1 and 2 only, and the result is cut to a
            // whole number: boost 0.5 on 5 gives 7.5, stored as 7.
            if (b108 && (e.position == 1 || e.position == 2))
                amount = static_cast<int>((1 + boost) * static_cast<float>(amount));
            changes.push_back({row[0], amount});
        }
    }
    resetPlayerObj(m ? &m->battle() : nullptr, true, id, index, &changes, 0, std::nullopt, fight.summoner.get());
}

void solider::onReborn() {
    if (ItemContext* m = itemContext(); m && index >= 0 && index <= 2) m->recheckFetter(*this);
}

// The comparison is strict, so an item of exactly the given quality does not count. Ids below 1,
// which include empty and locked slots, are passed over before the config lookup.
bool solider::wearsEquipAboveQuality(int quality) const {
    const Tools& t = heroTools();
    for (const auto& e : equips)
        if (e[0] >= 1 && t.equipConfig[e[0]].quality > quality) return true;
    return false;
}

// The battle start comes last, so it begins from the fetters and attributes just worked out from
// the current equipment.
void solider::startBattle() {
    recheckFetter();
    resetEquipAttr();
    startBattlePlayer(true);
}

// There are panels for indices 0..2 only. Other units get nullptr, which the drawing methods take
// as nothing to draw.
engine::Node* solider::panel() const {
    ItemContext* m = itemContext();
    if (!m || index < 0 || index > 2) return nullptr;
    return m->battle().soliderMessageNode[static_cast<size_t>(index)].get();
}

// Rebuilds cdFill_ so that entry i belongs to skill i. It is emptied before the panel check, so a
// unit without a layout keeps no old handles.
void solider::reShowSkill() {
    cdFill_.clear();
    engine::Node* p = panel();
    engine::Node* layout = p ? p->find("skillLayout") : nullptr;
    if (!layout) return;
    // All icons are hidden first; the loop below turns on just those with a skill, so icons of a
    // longer former list do not linger.
    for (auto& c : layout->children()) c->setActive(false);
    const Tools& t = heroTools();
    for (size_t i = 0; i < skill.skills.size(); ++i) {
        engine::Node* icon = layout->find("skill" + std::to_string(i));
        engine::Image* fill = nullptr;
        if (icon) {
            icon->setActive(true);
            if (auto* img = icon->getComponent<engine::Image>())
                img->sprite = "icon/" + t.skillConfig[skill.skills[i][0]].icon;
            if (engine::Node* cd = icon->find("cd")) fill = cd->getComponent<engine::Image>();
            if (fill) fill->fillAmount = 0;
        }
        // An empty handle is stored when the icon or its "cd" is missing; skipping it would shift
        // later fills onto the wrong cooldown.
        cdFill_.emplace_back(fill);
    }
}

void solider::showProfession() {
    engine::Node* p = panel();
    engine::Node* icon = p ? p->find("profession") : nullptr;
    if (!icon) return;
    icon->setActive(profession != professionId::none);
    if (profession == professionId::none) return;
    if (auto* img = icon->getComponent<engine::Image>())
        img->sprite = "icon/professionIcon" + std::to_string(profession);
}

void solider::fixedUpdate() {
    ItemContext* m = itemContext();
    if (!m || index < 0 || index > 2 || !m->battle().inBattle || !fight.inBattle) return;
    // The three lists can differ in length, so the shortest sets the end. A fill is the current
    // value over the full one, 3 of 12 giving 0.25, and a cooldown of 0 gives 0 rather than a
    // division by zero.
    for (size_t i = 0; i < cdFill_.size() && i < skill.skillCDNow.size() && i < skill.skillCD.size(); ++i)
        if (engine::Image* fill = cdFill_[i].get())
            fill->fillAmount = skill.skillCD[i] != 0 ? skill.skillCDNow[i] / skill.skillCD[i] : 0.0f;
    if (countsAs(professionId::loner) && !isDead()) stepProfession3();
}

// Called from fixedUpdate after it has checked the run, which is why itemContext() is dereferenced
// directly. Switches between two states: accompanied shows the marker and drops the status, alone
// does the reverse.
void solider::stepProfession3() {
    ItemContext& m = *itemContext();
    const float x = node().position().x;
    bool accompanied = false;
    for (auto& h : m.battle().soliderGroup) {
        const PlayerObj* other = h.get();
        // Only the x distance counts, and 3.7 itself is still near: units at 1.0 and 4.5 keep
        // company, at 1.0 and 4.8 they do not. Any living unit in soliderGroup will do.
        if (other && other != this && !other->isDead() && std::fabs(other->node().position().x - x) <= 3.7f) {
            accompanied = true;
            break;
        }
    }
    engine::World& w = world();
    buff* alone = yong.get();
    // A status already marked for destruction counts as gone, so a hero alone gets a new one
    // instead of relying on it.
    if (alone && alone->destroyPending()) alone = nullptr;
    if (accompanied) {
        if (alone) w.destroy(alone);
        yong.reset();
        if (!body.yongwarning) {
            Tools& t = heroTools();
            const engine::Vec3 at = node().position();
            body.yongwarning = &t.setAObject(*t.loadTemplate("fire/Fire_25"), node(), at.x, at.y);
        }
        return;
    }
    // Status and effect come once, on the change to standing alone; later steps find yong set and
    // skip both.
    if (!alone) {
        yong = getABuff(m.battle().noname.get(), statusType::lifeSteal, {0.5f, 0}, -1);
        m.doWinkEffect("professionIcon3", node());
    }
    if (engine::Node* marker = body.yongwarning.get()) {
        w.destroy(marker);
        body.yongwarning.reset();
    }
}

solider* ItemContext::heroAt(size_t i) const {
    // The cast is unchecked and relies on soliderGroup holding only units of this class. An index
    // past the end, or an emptied handle, gives nullptr.
    return i < battle().soliderGroup.size() ? static_cast<solider*>(battle().soliderGroup[i].get()) : nullptr;
}

solider* ItemContext::party() const {
    return static_cast<solider*>(battle().noname.get());
}

// A hero-side unit from a unit resource that carries the hero class.
PlayerObj& ItemContext::makeSummon(const std::string& resource, engine::Vec3 at) {
    engine::Node* parent = battle().soliderParent.get();
    if (!parent) throw DataFault("the run controller has no soliderParent");
    engine::World& w = world();
    engine::Node& n = w.templates().instantiate(*heroTools().loadResource(resource), *parent);
    auto* unit = n.getComponent<solider>();
    if (!unit) {
        // The unit is removed at once before the throw, so a resource of the wrong class leaves
        // nothing behind under soliderParent.
        w.destroyImmediately(&n);
        throw DataFault(resource + " carries no solider");
    }
    n.setPosition(at);
    // The template's skills are dropped before set-up. With three heroes in the group the new
    // index is 3, so the summon gets neither a talent record nor a panel.
    unit->skill.skills.clear();
    unit->skill.passiveSkills.clear();
    // Set up like a hero, with id 0, at the place it is about to take in soliderGroup.
    unit->initSolider(this, 0, static_cast<int>(battle().soliderGroup.size()), false);
    return *unit;
}
