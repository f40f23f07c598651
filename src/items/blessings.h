#pragma once
#include <cstddef>
#include <vector>

class ItemContext;

// The blessings of a run: those owned, in the order gained, and the pool offers are drawn from;
// and their operations. What event blessings need of the run (the chapter reached, the bank's
// loans) the run answers through ItemContext; the bag's drag onto a prize wheel asks
// ItemContext::prizeWheel. The icon row is the view's (ui/item_views.h).
class blessState {
public:
    explicit blessState(ItemContext& run) : run_(run) {}

    std::vector<int> blessBag;
    std::vector<int> blessPool;

    // Adds blessing `id` to the bag (its icon follows on the view); always 0.
    int getABless(int id, bool showVoice);
    // The first blessing `id` of the bag given away (to a prize wheel that took it); false when
    // the bag holds none.
    bool loseBless(int id);
    // Rule blessings of one type never stack: the factor of the one gained last, or nullptr.
    const std::vector<float>* getBlessData(int type) const;
    // The first blessing of the type fires, with its own factor; 101 and 102 are used up.
    void doBless(int type);
    // The start-of-battle skills of blessings.
    void blessBattleStart();

private:
    ItemContext& run_;
    void removeAt(size_t at);
};
