#include "battle/player_obj.h"

// Casting comes with the skill module: the common attack, active skills and their effect rows.
void PlayerObj::castSkill(int /*skillIndex*/, const std::array<int, 2>* /*castSkillId*/,
                          PlayerObj* /*targetExchange*/, float /*extraFactor*/, bool /*onlyCastEffect*/) {}

// Passive skills by trigger code come with the skill module.
void PlayerObj::triggerPassiveSkill(int /*triggerType*/, PlayerObj* /*targetExchange*/, float /*factor*/) {}
