#pragma once

namespace engine {
class Templates;
}

// The behaviour types of the services folder that templates name ("Tools", "localLabel").
void registerServiceTypes(engine::Templates& templates);
