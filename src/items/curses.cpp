// Curses ("evil energy"): the offer (accept only, or one re-draw with run modifier 20), the offers
// waiting their turn, removal and the battle-start step (the panels are the view's).
#include <string>

#include "data/config.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/item_context.h"
#include "items/solider.h"
#include "services/tools.h"

bool evilEnergyState::offerShown() const { return run_.itemView().curseOfferShown(); }

// The next waiting offer, unless the accepted one's callback already put one up.
void evilEnergyState::nextOffer() {
    if (waitingOffers.empty() || offerShown()) return;
    const std::function<void()> offer = waitingOffers.front();
    waitingOffers.erase(waitingOffers.begin());
    offer();
}

void evilEnergyState::getAEvilEnergy(int id, std::function<void()> callback, bool canRe) {
    Tools::current().evilEnergyConfig[id];  // an id the table lacks stops the offer before anything is shown
    engine::Weak<ItemContext> self(&run_);
    if (offerShown()) {
        waitingOffers.push_back([self, id, callback, canRe] {
            if (ItemContext* m = self.get()) m->curses().getAEvilEnergy(id, callback, canRe);
        });
        return;
    }
    const bool redraw = run_.battle().curEffectValue(20) > 0 && canRe;
    run_.itemView().showCurseOffer(
        id, redraw,
        [self, id, callback] {
            ItemContext* m = self.get();
            if (!m) return;
            m->curses().evilEnergy.push_back(id);
            m->itemView().cursesChanged();
            m->itemView().closeCurseOffer();
            if (callback) callback();
            m->curses().nextOffer();
        },
        [self, callback] {
            ItemContext* m = self.get();
            if (!m) return;
            m->itemView().closeCurseOffer();
            evilEnergyState& c = m->curses();
            m->RandomSortList(c.evilEnergyPool);
            if (c.evilEnergyPool.empty()) {
                c.nextOffer();
                return;
            }
            // The curse finally taken is the head this callback removes.
            c.getAEvilEnergy(c.evilEnergyPool[0], callback, false);
        });
}

void evilEnergyState::getARandomEvilEnergy(bool canRe) {
    engine::Weak<ItemContext> self(&run_);
    if (offerShown()) {
        // The pool's head is read when this offer's turn comes.
        waitingOffers.push_back([self, canRe] {
            if (ItemContext* m = self.get()) m->curses().getARandomEvilEnergy(canRe);
        });
        return;
    }
    if (evilEnergyPool.empty()) {
        nextOffer();
        return;
    }
    getAEvilEnergy(evilEnergyPool[0], [self] {
        ItemContext* m = self.get();
        if (!m) return;
        std::vector<int>& pool = m->curses().evilEnergyPool;
        if (!pool.empty()) pool.erase(pool.begin());
    }, canRe);
}

void evilEnergyState::removeAEvilEnergy(int index) {
    if (index < 0 || static_cast<size_t>(index) >= evilEnergy.size()) return;
    evilEnergy.erase(evilEnergy.begin() + index);
    run_.itemView().cursesChanged();
}

const evilEnergyMeta* evilEnergyState::getEvilEnergyData(int effectType) const {
    // Two curses of one type count once: the one gained later wins.
    const evilEnergyMeta* found = nullptr;
    for (int id : evilEnergy)
        if (const evilEnergyMeta& e = Tools::current().evilEnergyConfig[id]; e.effectType == effectType) found = &e;
    return found;
}

// Types 0, 1 and 6 hand out skills, once per curse held; the battle-start caller skips this step
// while the yin/yang roll has switched the curses off.
void evilEnergyState::evilEnergyBattleStart() {
    if (run_.battle().zhuge) return;
    const Tools& t = Tools::current();
    PlayerObj* nonameUnit = run_.battle().noname.get();
    const auto& soliderGroup = run_.battle().soliderGroup;
    auto heroAt = [this](size_t i) { return run_.heroAt(i); };
    for (int id : evilEnergy) {
        const evilEnergyMeta& e = t.evilEnergyConfig[id];
        if (e.effectType != curseType::heroPassive && e.effectType != curseType::partyPassive &&
            e.effectType != curseType::partySkill)
            continue;
        if (e.effectFactor.empty()) throw DataFault("curse " + std::to_string(id) + " has no effectFactor");
        const int f0 = static_cast<int>(e.effectFactor[0]);
        if (e.effectType == curseType::heroPassive) {
            for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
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
