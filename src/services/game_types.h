#pragma once

namespace engine {
class Templates;
}

// Registers every game behaviour that templates name by type ("Tools", "mainGame", …).
void registerGameTypes(engine::Templates& templates);
