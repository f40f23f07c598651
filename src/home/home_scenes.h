#pragma once
// The home screen and the run as the two scenes of the game's loop. The home scene builds the
// home screen once and keeps it (inactive) while a run plays; the start button builds the run, and
// the switcher moves to the run scene once the home screen has handed over.
#include <string>

namespace engine {
class SceneSwitcher;
class World;
}  // namespace engine
struct ConfigTables;
struct SpriteArt;
class systemControl;

struct HomeSceneOptions {
    // Tables already parsed, copied at start-up instead of read (tests); nullptr: read the files.
    const ConfigTables* tables = nullptr;
    const SpriteArt* art = nullptr;  // the same for the sprite atlases
};

// Adds the scenes "home" (start here) and "run". The world must have its service object
// (createTools) with the profile store and the build settings set.
void addHomeScenes(engine::SceneSwitcher& switcher, HomeSceneOptions options = {});

// The home controller of the world, or nullptr before the home scene built it.
systemControl* homeControllerOf(engine::World& world);

inline constexpr const char* homeSceneName = "home";
inline constexpr const char* runSceneName = "run";
