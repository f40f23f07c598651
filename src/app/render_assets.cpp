/*
 * Hands the window pointers to the atlas images and language inside the service object, which must
 * therefore outlive the assets built here.
 */
#include "app/render_assets.h"

#include "engine/sprite_names.h"
#include "services/tools.h"

client::RenderAssets renderAssetsOf(const Tools& tools) {
    client::RenderAssets a;
    a.atlases = {{iconAtlasPath, &tools.iconImage}, {equipAtlasPath, &tools.equipImage}};
    a.language = &tools.language;
    return a;
}

client::RenderAssets currentRenderAssets(engine::World&) {
    return Tools::tools ? renderAssetsOf(*Tools::tools) : client::RenderAssets{};
}
