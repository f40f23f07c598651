#pragma once

namespace engine {
class Templates;
}

// The behaviour types of the items folder that templates name ("solider").
void registerItemTypes(engine::Templates& templates);
