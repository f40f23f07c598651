#pragma once
// What the window shows until the home screen and the battle are wired in: the run screen, three
// heroes and two enemies standing idle on a backdrop, and one line of Chinese text.
namespace engine {
class World;
}
class Tools;

namespace client {

// Builds the preview into a world whose tables are loaded (Tools::initData has run).
void buildPreviewScene(engine::World& world, Tools& tools);

}  // namespace client
