#pragma once
namespace engine {
class Templates;
}

// The behaviours of the interface widgets, by their type names, for templates.
void registerUiTypes(engine::Templates& templates);
