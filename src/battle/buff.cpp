#include "battle/buff.h"

#include <algorithm>

#include "battle/player_obj.h"
#include "engine/node.h"
#include "engine/world.h"

void buff::changeMemory(float num) {
    memory += num;
    PlayerObj* unit = node().getComponent<PlayerObj>();
    // A shield never holds more than the unit's max HP, and the bar shows what is left of it.
    if (type == 21 && unit) {
        memory = std::min(memory, static_cast<float>(unit->bloodMax));
        unit->renewBloodBar();
    }
    if (memory <= 0) world().destroy(this);
}

// Giving a status comes with the status module; until then nothing is given.
buff* PlayerObj::getABuff(PlayerObj* /*caster*/, int /*type*/, std::vector<float> /*factor*/,
                          float /*time*/) {
    return nullptr;
}
