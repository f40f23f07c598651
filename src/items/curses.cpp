// Curses ("evil energy"): the offer panel (accept only, or one re-draw with run modifier 20), the
// list panel behind the curse button, removal and the battle-start step.
#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/item_widgets.h"
#include "items/solider.h"
#include "services/tools.h"

namespace {

void setLabel(engine::Node& root, const char* path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* l = n->getComponent<engine::Label>()) l->text = text;
}

void setSprite(engine::Node& root, const char* path, const std::string& sprite) {
    if (engine::Node* n = root.find(path))
        if (auto* img = n->getComponent<engine::Image>()) img->sprite = sprite;
}

bool offerShown(const ItemContext& m) {
    const engine::Node* offer = m.evilEnergyOffer.get();
    return offer && !offer->destroyPending();
}

// The next waiting offer, unless the accepted one's callback already put one up.
void nextOffer(ItemContext& m) {
    if (m.waitingOffers.empty() || offerShown(m)) return;
    const std::function<void()> offer = m.waitingOffers.front();
    m.waitingOffers.erase(m.waitingOffers.begin());
    offer();
}

bool listOpen(const ItemContext& m) {
    const engine::Node* list = m.evilEnergyListNode.get();
    return list && list->activeSelf();
}

}  // namespace

void ItemContext::showEvilEnergyButton() {
    itemBarPart(*this, "evilEnergyButton");
    engine::Node* b = evilEnergyButton.get();
    if (!b) return;
    b->setActive(!evilEnergy.empty());
    setLabel(*b, "num", std::to_string(evilEnergy.size()));
}

void ItemContext::getAEvilEnergy(int id, noFactorCall callback, bool canRe) {
    Tools& t = Tools::current();
    t.evilEnergyConfig[id];  // an id the table lacks stops the offer before anything is shown
    engine::Node* parent = battle().canvas.get();
    if (!parent) return;
    engine::Weak<ItemContext> self(this);
    auto me = [self] { return static_cast<ItemContext*>(self.get()); };
    if (offerShown(*this)) {
        waitingOffers.push_back([me, id, callback, canRe] {
            if (ItemContext* m = me()) m->getAEvilEnergy(id, callback, canRe);
        });
        return;
    }
    t.playAudio("curse");
    engine::Node& panel = t.setAObject(*t.loadTemplate("getEvilEnergy"), *parent, parent->position().x,
                                       parent->position().y);
    setSprite(panel, "icon/icon", "icon/evilEnergy" + std::to_string(id));
    setLabel(panel, "name", t.getLocalString("evilEnergyName" + std::to_string(id)));
    setLabel(panel, "des", t.getLocalString("evilEnergyDes" + std::to_string(id)));
    evilEnergyOffer = &panel;
    engine::Weak<engine::Node> weakPanel(&panel);
    if (auto* accept = panel.getComponent<engine::Button>())
        accept->onClick.addListener([me, weakPanel, id, callback] {
            ItemContext* m = me();
            engine::Node* p = weakPanel.get();
            // A panel already on its way out takes no second click in the same frame.
            if (!m || !p || p->destroyPending()) return;
            Tools::current().playAudio("click");
            m->evilEnergy.push_back(id);
            if (listOpen(*m)) {
                m->openEvilEnergyList();
                m->openEvilEnergyList();
            }
            m->showEvilEnergyButton();
            m->world().destroy(p);
            if (callback) callback();
            nextOffer(*m);
        });

    engine::Node* re = panel.find("re");
    const bool redraw = battle().curEffectValue(20) > 0 && canRe;
    if (re) re->setActive(redraw);
    if (!re || !redraw) return;
    setLabel(*re, "text", t.getLocalString("refresh"));
    if (auto* button = re->getComponent<engine::Button>())
        button->onClick.addListener([me, weakPanel, callback] {
            ItemContext* m = me();
            engine::Node* p = weakPanel.get();
            if (!m || !p || p->destroyPending()) return;
            Tools::current().playAudio("click");
            m->world().destroy(p);
            m->RandomSortList(m->evilEnergyPool);
            if (m->evilEnergyPool.empty()) {
                nextOffer(*m);
                return;
            }
            // The curse finally taken is the head this callback removes.
            m->getAEvilEnergy(m->evilEnergyPool[0], callback, false);
        });
}

void ItemContext::getARandomEvilEnergy(bool canRe) {
    engine::Weak<ItemContext> self(this);
    if (offerShown(*this)) {
        // The pool's head is read when this offer's turn comes.
        waitingOffers.push_back([self, canRe] {
            if (auto* m = static_cast<ItemContext*>(self.get())) m->getARandomEvilEnergy(canRe);
        });
        return;
    }
    if (evilEnergyPool.empty()) {
        nextOffer(*this);
        return;
    }
    getAEvilEnergy(evilEnergyPool[0], [self] {
        auto* m = static_cast<ItemContext*>(self.get());
        if (m && !m->evilEnergyPool.empty()) m->evilEnergyPool.erase(m->evilEnergyPool.begin());
    }, canRe);
}

void ItemContext::removeAEvilEnergy(int index) {
    if (index < 0 || static_cast<size_t>(index) >= evilEnergy.size()) return;
    evilEnergy.erase(evilEnergy.begin() + index);
    if (listOpen(*this)) {
        openEvilEnergyList();
        if (!evilEnergy.empty()) openEvilEnergyList();
    }
    showEvilEnergyButton();
}

void ItemContext::openEvilEnergyList() {
    itemBarPart(*this, "evilEnergyList");
    engine::Node* list = evilEnergyListNode.get();
    if (!list) return;
    if (list->activeSelf()) {
        list->setActive(false);
        hideItemTips();
        return;
    }
    list->setActive(true);
    engine::Node* layout = list->find("layout");
    if (!layout) throw DataFault("the curse list panel has no \"layout\"");
    engine::World& w = world();
    for (size_t i = 0; i < layout->childCount(); ++i) w.destroy(layout->child(i));
    const int count = static_cast<int>(evilEnergy.size());
    list->rect().sizeDelta = {450, static_cast<float>((count / 5) * 70 + 100)};
    Tools& t = Tools::current();
    engine::Weak<ItemContext> self(this);
    for (int i = 0; i < count; ++i) {
        const int id = evilEnergy[static_cast<size_t>(i)];
        engine::Node& icon = t.setAObject(*t.loadTemplate("blessIcon"), *layout, 0, 0);
        icon.name = "blessIcon" + std::to_string(i);
        icon.rect().anchorMin = icon.rect().anchorMax = {0, 1};
        icon.rect().pivot = {0, 1};
        icon.rect().anchoredPosition = {static_cast<float>(i % 5) * 80.0f, -static_cast<float>(i / 5) * 70.0f};
        setSprite(icon, "icon", "icon/evilEnergy" + std::to_string(id));
        if (engine::Node* back = icon.find("back"))
            if (auto* img = back->getComponent<engine::Image>()) img->color = {1, 0, 0, 1};
        engine::Weak<engine::Node> weakIcon(&icon);
        bindItemIcon(
            icon, 0, nullptr,
            [self, id, weakIcon](engine::PointerEvent*) {
                if (auto* m = static_cast<ItemContext*>(self.get())) m->showItemTips(id, "evilEnergy", 0, weakIcon.get());
            },
            [self](engine::PointerEvent*) {
                if (auto* m = static_cast<ItemContext*>(self.get())) m->hideItemTips();
            },
            nullptr, nullptr, nullptr);
    }
}

const evilEnergyMeta* ItemContext::getEvilEnergyData(int effectType) const {
    // Two curses of one type count once: the one gained later wins.
    const evilEnergyMeta* found = nullptr;
    for (int id : evilEnergy)
        if (const evilEnergyMeta& e = Tools::current().evilEnergyConfig[id]; e.effectType == effectType) found = &e;
    return found;
}

// Types 0, 1 and 6 hand out skills, once per curse held; the battle-start caller skips this step
// while the yin/yang roll has switched the curses off.
void ItemContext::evilEnergyBattleStart() {
    if (battle().zhuge) return;
    const Tools& t = Tools::current();
    PlayerObj* nonameUnit = battle().noname.get();
    for (int id : evilEnergy) {
        const evilEnergyMeta& e = t.evilEnergyConfig[id];
        if (e.effectType != curseType::heroPassive && e.effectType != curseType::partyPassive &&
            e.effectType != curseType::partySkill)
            continue;
        if (e.effectFactor.empty()) throw DataFault("curse " + std::to_string(id) + " has no effectFactor");
        const int f0 = static_cast<int>(e.effectFactor[0]);
        if (e.effectType == curseType::heroPassive) {
            for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                if (solider* s = heroAt(i)) s->skill.passiveSkills.push_back(f0);
        } else if (!nonameUnit) {
            continue;
        } else if (e.effectType == curseType::partyPassive) {
            nonameUnit->skill.passiveSkills.push_back(f0);
        } else {
            const skillMeta& meta = t.skillConfig[f0];
            nonameUnit->skill.skills.push_back({f0, 0});
            nonameUnit->skill.skillCDNow.push_back(meta.skillCDStart);
            nonameUnit->skill.skillCD.push_back(meta.skillCD);
        }
    }
}
