#include "data/config.h"
#include "items/item_context.h"
#include "services/tools.h"

// Rule blessings of one type never stack: the one gained last decides.
const std::vector<float>* ItemContext::getBlessData(int type) const {
    const std::vector<float>* found = nullptr;
    for (int id : blessBag)
        if (const blessMeta& b = Tools::current().blessConfig[id]; b.effectType == type) found = &b.effectFactor;
    return found;
}

// Event blessings come with the blessing module.
void ItemContext::doBless(int /*type*/) {}

// The skills blessings hand out at battle start come with the blessing module.
void ItemContext::blessBattleStart() {}
