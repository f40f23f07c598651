#pragma once

namespace engine {
class Templates;
}

// Every behaviour type the templates name, folder by folder: services, battle, items, run and the
// folders above it. The application and the test suites assemble a world's types here.
void registerGameTypes(engine::Templates& templates);
