#include "run/main_game.h"

// The sum of the three heroes' talent skill values of a type. Talent skills come with the hero
// module; until then no hero has one, so every sum is 0.
float mainGame::getAllTalentSkillData(int /*talentSkillType*/) const {
    return 0;
}
