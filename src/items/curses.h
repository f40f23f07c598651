#pragma once
#include <functional>
#include <vector>

class ItemContext;
struct evilEnergyMeta;

// The curses of a run ("evil energy"): those owned, the pool offers are drawn from, the offers
// waiting their turn; and their operations. The offer panel, the curse button and the list are the
// view's (ui/item_views.h).
class evilEnergyState {
public:
    explicit evilEnergyState(ItemContext& run) : run_(run) {}

    std::vector<int> evilEnergy;
    std::vector<int> evilEnergyPool;

    // Offers curse `id` on the run canvas; callback runs once the player accepted it. With run
    // modifier 20 and canRe the offer can be re-drawn once. Offers asked for while one shows (a
    // chapter's curses, two deaths in one battle) are shown one after another.
    void getAEvilEnergy(int id, std::function<void()> callback, bool canRe);
    // The offer of the pool's head, which leaves the pool once accepted.
    void getARandomEvilEnergy(bool canRe);
    void removeAEvilEnergy(int index);
    // Two curses of one type count once: the one gained later, or nullptr.
    const evilEnergyMeta* getEvilEnergyData(int effectType) const;
    void evilEnergyBattleStart();

private:
    ItemContext& run_;
    // The offers asked for while one is on the screen.
    std::vector<std::function<void()>> waitingOffers;
    bool offerShown() const;
    void nextOffer();
};
