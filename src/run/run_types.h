#pragma once

namespace engine {
class Templates;
}

// The behaviour types of the run folder that templates name ("mainGame", "heroDragHandle").
void registerRunTypes(engine::Templates& templates);
