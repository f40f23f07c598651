#include "data/config.h"
#include "items/item_context.h"
#include "services/tools.h"

// Offering a random curse comes with the curse module.
void ItemContext::getARandomEvilEnergy(bool /*canRe*/) {}

// The offer panel ("getEvilEnergy", with its re-draw) comes with the curse module. It can only be
// accepted, so until then the offer is accepted as it is made.
void ItemContext::getAEvilEnergy(int id, noFactorCall callback, bool /*canRe*/) {
    evilEnergy.push_back(id);
    if (callback) callback();
}

const evilEnergyMeta* ItemContext::getEvilEnergyData(int effectType) const {
    // Two curses of one type count once: the one gained later wins.
    const evilEnergyMeta* found = nullptr;
    for (int id : evilEnergy)
        if (const evilEnergyMeta& e = Tools::current().evilEnergyConfig[id]; e.effectType == effectType) found = &e;
    return found;
}

// The skills curses hand out at battle start come with the curse module.
void ItemContext::evilEnergyBattleStart() {}
