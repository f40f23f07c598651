#pragma once

namespace engine {
class Templates;
}

// The behaviour types of the battle folder that templates name ("PlayerObj").
void registerBattleTypes(engine::Templates& templates);
