// Blessings: the bag and its icon row, the two look-ups, the event blessings and the skills
// blessings hand out at battle start. Rule blessings are read where their rule is applied.
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "data/config.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/item_widgets.h"
#include "items/solider.h"
#include "services/tools.h"

namespace {

int f0Of(const std::vector<float>& factor, int id) {
    if (factor.empty()) throw DataFault("blessing " + std::to_string(id) + " has no effectFactor");
    return static_cast<int>(factor[0]);
}

void addActive(PlayerObj& unit, int skill) {
    const skillMeta& meta = Tools::current().skillConfig[skill];
    unit.skill.skills.push_back({skill, 0});
    unit.skill.skillCDNow.push_back(meta.skillCDStart);
    unit.skill.skillCD.push_back(meta.skillCD);
}

bool hasFetter(const solider& s, int fetter) {
    for (const auto& e : s.fetter)
        if (e[0] == fetter) return true;
    return false;
}

// How many times a hero gets the passive of a skill blessing without a fetter (types 0 to 11).
int heroCount(const solider& s, int effectType) {
    const Tools& t = Tools::current();
    switch (effectType) {
        case blessType::fetterPassive: return 1;
        case blessType::openSlotPassive:
        case blessType::fullSlotsPassive: {
            bool open = false;
            for (const auto& slot : s.equips) open = open || slot[0] == -1 || slot[0] == -2;
            return (effectType == blessType::openSlotPassive) == open ? 1 : 0;
        }
        case blessType::manyFettersPassive: return s.fetter.size() >= 2 ? 1 : 0;
        case blessType::fewFettersPassive: return s.fetter.size() < 2 ? 1 : 0;
        case blessType::lowQualityPassive: {
            int n = 0;
            for (const auto& slot : s.equips)
                if (slot[0] > 0 && t.equipConfig[slot[0]].quality < 2) ++n;
            return n;
        }
        case blessType::topQualityPassive:
            for (const auto& slot : s.equips)
                if (slot[0] > 0 && t.equipConfig[slot[0]].quality == 4) return 1;
            return 0;
        case blessType::longRangePassive: return s.stats.attackDistance > 3 ? 1 : 0;
        case blessType::shortRangePassive: return s.stats.attackDistance < 3 ? 1 : 0;
        case blessType::lowHealthPassive:
            return s.bloodMax > 0 && static_cast<float>(s.bloodNow) / static_cast<float>(s.bloodMax) < 0.3f ? 1 : 0;
        default: return 0;
    }
}

}  // namespace

int ItemContext::getABless(int id, bool showVoice) {
    Tools& t = Tools::current();
    const blessMeta& meta = t.blessConfig[id];
    if (showVoice) t.playAudio("bless");
    blessBag.push_back(id);
    ++battleGetBlessCount;
    engine::Node* parent = itemBarPart(*this, "blessIconParent");
    if (!parent) {
        blessIconList.emplace_back();
        return 0;
    }
    blessIconParent = parent;
    engine::Node& icon = t.setAObject(*t.loadTemplate("blessIcon"), *parent, 0, 0);
    blessIconList.emplace_back(&icon);
    if (engine::Node* art = icon.find("icon"))
        if (auto* img = art->getComponent<engine::Image>()) img->sprite = "icon/" + meta.icon;

    // Press-and-hold shows the tooltip; the icon drags only onto a prize wheel that asks for a
    // blessing as its price.
    engine::Weak<engine::Node> weakIcon(&icon);
    engine::Weak<ItemContext> self(this);
    auto me = [self]() { return static_cast<ItemContext*>(self.get()); };
    auto dragging = [me] {
        ItemContext* m = me();
        if (!m) return false;
        const prizeWheelPrice* w = m->prizeWheel.get();
        return w && w->wheelAsksBlessing();
    };
    bindItemIcon(
        icon, 0, nullptr,
        [me, id, weakIcon](engine::PointerEvent*) {
            if (ItemContext* m = me()) m->showItemTips(id, "bless", 0, weakIcon.get());
        },
        [me](engine::PointerEvent*) {
            if (ItemContext* m = me()) m->hideItemTips();
        },
        [me, dragging](engine::PointerEvent*) {
            if (ItemContext* m = me(); m && dragging()) m->hideItemTips();
        },
        [dragging, weakIcon](engine::PointerEvent* e) {
            engine::Node* n = weakIcon.get();
            if (!n || !e || !dragging()) return;
            // The icon's centre follows the pointer, whatever its pivot.
            const engine::Vec2 size = n->rectSize(), pivot = n->rect().pivot;
            n->setPosition({e->position.x + (pivot.x - 0.5f) * size.x, e->position.y + (pivot.y - 0.5f) * size.y, 0});
        },
        [me, id, weakIcon](engine::PointerEvent*) {
            ItemContext* m = me();
            engine::Node* n = weakIcon.get();
            if (!m || !n) return;
            prizeWheelPrice* w = m->prizeWheel.get();
            if (w && w->wheelAsksBlessing() && w->wheelTakesBlessing(*n, id)) {
                for (size_t i = 0; i < m->blessBag.size(); ++i) {
                    if (m->blessBag[i] != id) continue;
                    m->blessBag.erase(m->blessBag.begin() + static_cast<long>(i));
                    if (i < m->blessIconList.size()) {
                        if (engine::Node* gone = m->blessIconList[i].get()) n->world().destroy(gone);
                        m->blessIconList.erase(m->blessIconList.begin() + static_cast<long>(i));
                    }
                    break;
                }
            }
            m->layoutBlessIcons();
        });
    layoutBlessIcons();
    return 0;
}

void ItemContext::layoutBlessIcons() {
    // Rows under the top bar, in bag order; the names give the autoplay bot stable paths.
    int shown = 0;
    for (auto& w : blessIconList) {
        engine::Node* icon = w.get();
        if (!icon || icon->destroyPending()) continue;
        icon->name = "blessIcon" + std::to_string(shown);
        icon->rect().anchorMin = icon->rect().anchorMax = {0, 1};
        icon->rect().pivot = {0, 1};
        // 18 to a row keeps the row clear of the curse button; a long bag wraps below.
        icon->rect().anchoredPosition = {static_cast<float>(shown % 18) * 52.0f, -static_cast<float>(shown / 18) * 52.0f};
        ++shown;
    }
}

// Rule blessings of one type never stack: the one gained last decides.
const std::vector<float>* ItemContext::getBlessData(int type) const {
    const std::vector<float>* found = nullptr;
    for (int id : blessBag)
        if (const blessMeta& b = Tools::current().blessConfig[id]; b.effectType == type) found = &b.effectFactor;
    return found;
}

// The first blessing of the type fires, with its own factor; 101 and 102 are used up.
void ItemContext::doBless(int type) {
    Tools& t = Tools::current();
    size_t at = blessBag.size();
    for (size_t i = 0; i < blessBag.size(); ++i)
        if (t.blessConfig[blessBag[i]].effectType == type) {
            at = i;
            break;
        }
    if (at == blessBag.size()) return;
    const int id = blessBag[at];
    const blessMeta& meta = t.blessConfig[id];
    auto useUp = [this, at] {
        blessBag.erase(blessBag.begin() + static_cast<long>(at));
        if (at < blessIconList.size()) {
            if (engine::Node* icon = blessIconList[at].get()) world().destroy(icon);
            blessIconList.erase(blessIconList.begin() + static_cast<long>(at));
        }
        layoutBlessIcons();
    };
    switch (type) {
        case blessType::nextRunCoins:
            if (t.store) t.store->save("startCoin", chapterReached() * 10);
            break;
        case blessType::coinsOnHeroDeath:
            useUp();
            changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            break;
        case blessType::coinsWhenBroke:
            useUp();
            changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            cancelALoan();
            break;
        case blessType::coinsWhenWounded:
        case blessType::coinsPerWin:
            changeCoin(coinChange::gain, f0Of(meta.effectFactor, id));
            break;
        case blessType::eliteEquipment:
            // The equipment of its factor, at level 0, into the bag (lost when the bag is full).
            getAEquip(f0Of(meta.effectFactor, id), 0);
            break;
        default:
            break;
    }
}

void ItemContext::blessBattleStart() {
    const Tools& t = Tools::current();
    PlayerObj* nonameUnit = battle().noname.get();
    for (int id : blessBag) {
        const blessMeta& m = t.blessConfig[id];
        const int type = m.effectType;
        // Types 100 and above and −2, −3, −5 act elsewhere.
        if (type >= blessType::nextRunCoins || type == blessType::enemyPassive ||
            type == blessType::summonPassive || type == blessType::machinePassive)
            continue;
        const int f0 = f0Of(m.effectFactor, id);
        if (type >= 0) {
            if (m.triggerLevel >= 0) {
                for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
                    solider* s = heroAt(i);
                    if (!s) continue;
                    if (m.fetter != -1) {
                        for (const auto& e : s->fetter)
                            if (e[0] == m.fetter && e[1] >= m.triggerLevel &&
                                type == blessType::fetterPassive)
                                s->skill.passiveSkills.push_back(f0);
                    } else {
                        for (int n = heroCount(*s, type); n > 0; --n) s->skill.passiveSkills.push_back(f0);
                    }
                }
            } else if (m.triggerLevel == -100) {
                // Dead heroes count here.
                bool all = true;
                for (size_t i = 0; i < 3; ++i) {
                    const solider* s = i < battle().soliderGroup.size() ? heroAt(i) : nullptr;
                    all = all && s && hasFetter(*s, m.fetter);
                }
                if (all && nonameUnit) nonameUnit->skill.passiveSkills.push_back(f0);
            } else {
                int living = 0;
                for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                    if (const solider* s = heroAt(i); s && !s->isDead() && hasFetter(*s, m.fetter)) ++living;
                if (living < -m.triggerLevel) continue;
                if (type == blessType::fetterTeamPassive) {
                    for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                        if (solider* s = heroAt(i); s && !s->isDead()) s->skill.passiveSkills.push_back(f0);
                } else if (nonameUnit) {
                    nonameUnit->skill.passiveSkills.push_back(f0);
                }
            }
        } else if (type == blessType::partyPassive) {
            if (nonameUnit) nonameUnit->skill.passiveSkills.push_back(f0);
        } else if (type == blessType::partySkill) {
            if (nonameUnit) addActive(*nonameUnit, f0);
        } else if (type == blessType::heroAndSummonPassive) {
            for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                if (solider* s = heroAt(i); s && !s->isDead()) s->skill.passiveSkills.push_back(f0);
        }
    }
}

void ItemContext::showItemTips(int id, const std::string& type, int level, engine::Node* near) {
    engine::Node* parent = battle().canvas.get();
    if (!parent) return;
    Tools& t = Tools::current();
    engine::Node* panel = blessTips.get();
    if (!panel) {
        panel = &t.setAObject(*t.loadTemplate("blessTips"), *parent, 0, 0);
        panel->name = "blessTips";
        blessTips = panel;
    }
    panel->setActive(true);
    panel->setAsLastSibling();
    itemTipsView* view = widgetOf<itemTipsView>(*panel);
    if (!view) throw DataFault("the tooltip panel \"blessTips\" has no tips");
    view->initTips(*this, id, type, level);
    // Beside the icon, inside the screen: below an icon in the upper half, above one in the lower.
    const engine::Vec2 size = panel->rectSize();
    const engine::Vec3 centre = parent->position();
    const engine::Vec2 screen = parent->rectSize();
    engine::Vec3 at = centre;
    if (near && near->isRect()) {
        const engine::Vec2 c = engine::screenRect(*near).centre();
        at = {c.x, c.y, 0};
    }
    const float gap = 40 + size.y / 2;
    at.y += at.y > centre.y ? -gap : gap;
    const float halfW = size.x / 2, halfH = size.y / 2;
    const float left = centre.x - screen.x / 2, bottom = centre.y - screen.y / 2;
    at.x = std::min(std::max(at.x, left + halfW), left + screen.x - halfW);
    at.y = std::min(std::max(at.y, bottom + halfH), bottom + screen.y - halfH);
    panel->setPosition({at.x, at.y, 0});
}

void ItemContext::placeItemTipsBelow(engine::Node& panel) {
    engine::Node* tip = blessTips.get();
    engine::Node* parent = battle().canvas.get();
    if (!tip || !parent || !panel.isRect()) return;
    const engine::Vec2 size = tip->rectSize();
    const float bottom = parent->position().y - parent->rectSize().y / 2;
    const engine::Vec2 c = engine::screenRect(panel).centre();
    const float y = std::max(c.y - panel.rectSize().y / 2 - 8 - size.y / 2, bottom + size.y / 2);
    tip->setPosition({c.x, y, 0});
}

void ItemContext::hideItemTips() {
    if (engine::Node* panel = blessTips.get()) panel->setActive(false);
}
