#include "run/main_game.h"

// Reading the blessing bag comes with the blessing module; until then no rule blessing is owned.
const std::vector<float>* mainGame::getBlessData(int /*type*/) const {
    return nullptr;
}

// Event blessings come with the blessing module.
void mainGame::doBless(int /*type*/) {}
