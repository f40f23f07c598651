#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {
class World;
class Templates;
}
class Tools;
struct DataProblem;

// Puts the service object into a world: registers the service types and then, through
// `registerTypes`, the behaviour types of the folders above (the application assembles them), and
// instantiates "prefab/tools" (the tips container and the black cover included). Tables are not
// loaded yet: call Tools::initData.
Tools& createTools(engine::World& world, const std::function<void(engine::Templates&)>& registerTypes = {});

// Checks a whole assets folder: every table (all problems, not just the first), the sprite
// atlases and the sounds the tables name. Returns the problems, one line of text each.
// The templates are built through the service types and the ones `registerTypes` adds (the
// application hands in every folder's).
std::vector<std::string> validateAssets(const std::string& assetsDir,
                                        const std::function<void(engine::Templates&)>& registerTypes = {});
