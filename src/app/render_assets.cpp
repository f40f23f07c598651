/*
 * Connects the window to the game: it hands out the atlases and language to draw with, and turns a
 * back key into a click on the run's pause or continue button.
 */
#include "app/render_assets.h"

#include "app/pointer_bot.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/sprite_names.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "services/tools.h"

client::RenderAssets renderAssetsOf(const Tools& tools) {
    client::RenderAssets a;
    // The result holds addresses inside tools, so tools must outlive it.
    a.atlases = {{iconAtlasPath, &tools.iconImage}, {equipAtlasPath, &tools.equipImage}};
    a.language = &tools.language;
    return a;
}

client::RenderAssets currentRenderAssets(engine::World&) {
    return Tools::tools ? renderAssetsOf(*Tools::tools) : client::RenderAssets{};
}

bool pauseOnBack(engine::World& world) {
    engine::Node* canvas = world.find("mainGame/Canvas");
    if (!canvas) return false;
    engine::Node* target = canvas->find("pauseNode");
    // An absent or inactive pauseNode leads to pauseButton; an active one leads to its continue
    // button.
    target = target && target->activeSelf() ? target->find("continue") : canvas->find("pauseButton");
    // A covered or hidden button is not clicked, and the caller gets false.
    if (!target || !PointerBot::reachable(world, *target)) return false;
    world.input().click(engine::screenRect(*target).centre());
    return true;
}
