#pragma once
// The hero team panel ("chooseHero"): the grid of the hero list, hidden heroes in its fourth
// column, unlocking a locked hero with a key, picking and removing up to three, and confirming
// the team, which the home screen saves and puts on the screen.
#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
class SaveStore;
}  // namespace engine
class systemControl;

// A hero in the fourth column of the grid is hidden: only an achievement unlocks it.
inline bool hiddenHeroSlot(int gridPosition) { return (gridPosition + 1) % 4 == 0; }

// The grid's content height for a hero list of n entries.
inline int teamGridHeight(size_t n) { return static_cast<int>(n * 125 / 4); }

// What a key unlock came to.
enum class keyUnlock { unlocked, noKey, alreadyOpen, hidden };

// Spends one hero key on hero `heroId` at grid position `gridPosition`: the key and "heroLock" in
// one store transaction, so a kill never leaves a key spent without its hero. A hidden hero or an
// open one takes no key.
keyUnlock unlockHeroByKey(engine::SaveStore& store, int heroId, int gridPosition);

class chooseHero : public engine::Component {
public:
    const char* typeName() const override { return "chooseHero"; }
    bool wantsUpdate() const override { return false; }

    // Fills the panel for the home controller (the opening of `setTeam`).
    void open(systemControl* sC);
    // Shows hero h in the detail area; `entry` is its grid entry (or none) and p its grid position
    // (−1 from a chosen slot).
    void showHero(int h, engine::Node* entry, int p);
    void pickOrRemove();
    void unlock();
    void refreshChosen();
    void confirm();
    void close();

    systemControl* sc = nullptr;
    std::vector<int> chosen;
    std::map<int, bool> heroLock;
    engine::Weak<engine::Node> shownModel, shownEntry;
    int shownId = -1, shownPosition = -1, chosenIndex = -1;

private:
    bool available(int h) const;
    void leave();
};
