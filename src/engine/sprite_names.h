#pragma once
// Where the art of a sprite name lives. Names are "atlas/sprite":
//   "icon/coin"      → atlas icon/icon, the service object's icons
//   "equip/ironHelm" → atlas KORU/KORU_Sprites/equip, the equipment worn and shown in bags
//   "hero_body", "units/hero_body" → atlas KORU/KORU_Sprites/units, the unit parts
//   "bullet/arrow"   → atlas KORU/KORU_Sprites/bullet: any other short atlas name is a file of
//                      the sprite folder
//   "a/b/c"          → atlas a/b, sprite c: a longer name gives the atlas's resource path.
#include <string>
#include <string_view>

inline constexpr const char* spriteFolder = "KORU/KORU_Sprites/";
inline constexpr const char* unitsAtlasPath = "KORU/KORU_Sprites/units";
inline constexpr const char* iconAtlasPath = "icon/icon";
inline constexpr const char* equipAtlasPath = "KORU/KORU_Sprites/equip";

struct SpriteLocation {
    std::string atlas;   // the resource path of the atlas
    std::string sprite;  // the sprite's name in it
};

SpriteLocation locateSprite(std::string_view name);
