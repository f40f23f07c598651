#pragma once
namespace engine {
class Templates;
}

// The behaviours of the road map and the cave, by their type names, for templates.
void registerMapTypes(engine::Templates& templates);
