/*
 * Resolves a sprite name into an atlas path and a sprite name by string work alone, without
 * loading the atlas or checking that either exists.
 */
#include "engine/sprite_names.h"

SpriteLocation locateSprite(std::string_view name) {
    // Splitting at the last slash lets the atlas part hold slashes itself.
    const size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return {unitsAtlasPath, std::string(name)};
    const std::string_view atlas = name.substr(0, slash);
    std::string sprite(name.substr(slash + 1));
    if (atlas == "icon") return {iconAtlasPath, std::move(sprite)};
    if (atlas == "equip") return {equipAtlasPath, std::move(sprite)};
    if (atlas == "units") return {unitsAtlasPath, std::move(sprite)};
    if (atlas.find('/') == std::string_view::npos) return {spriteFolder + std::string(atlas), std::move(sprite)};
    return {std::string(atlas), std::move(sprite)};
}
