#pragma once
// How a unit rig moves: the animation name picks a motion, and the motion gives small offsets
// of the rig's parts at a moment of the animation. Pure functions; the renderer applies them.
#include <string_view>

#include "engine/math.h"

namespace client {

enum class Motion { Idle, Run, Attack, Shoot, Cast, Hurt, Stun, Death };

// "idle", "run", "4_Death", "5_Skill_Magic", "2_Attack_Normal", "stun" … by what the name says
// (case does not matter); anything unknown stands idle.
Motion motionOf(std::string_view animation);

// Art pixels: forward is the way the unit faces, up is up.
struct ArtOffset {
    int forward = 0, up = 0;
};

struct RigPose {
    ArtOffset whole;     // the whole figure
    ArtOffset upper;     // everything above the legs: the body's top, armour, hair, helmet, weapons
    ArtOffset frontLeg;  // the legs of the body part (the half the unit faces, the other half)
    ArtOffset backLeg;
    ArtOffset weapon;         // weapon slots, on top of upper
    float weaponAngle = 0;    // degrees about the hand, positive swings the tip forward and down
    float angle = 0;          // whole figure, degrees, positive falls backwards
    bool turnAboutMiddle = false;  // turns about the middle of the body (else just above the feet)
    float squashX = 1, squashY = 1;
    engine::Color tint{1, 1, 1, 1};  // multiplies the rig's colour
    float glow = 0;           // 0..1: the figure drawn once more, added on top
    bool stars = false;       // stun stars circle the head
    float starPhase = 0;      // 0..1 round the circle
};

// How a body moves: on two legs, as a jelly (hops, melts), floating in a robe (hovers, no
// strides), or on four legs (strides front and back pairs, dies on its back).
enum class Build { Upright, Blob, Floating, Beast };

// The build of a rig from its first body part: slimes are blobs, robes and the void lord float,
// a body clearly wider than tall (its visible pixels, all body parts together) is a beast.
Build buildOf(std::string_view bodySprite, int visibleWidth, int visibleHeight);

// The pose of a motion t seconds into it. attackSpeed (1 normal) quickens attack clips.
RigPose rigPose(Motion motion, float t, float attackSpeed = 1, Build build = Build::Upright);

// Fixed draw order of the rig's slots: back, body, armour, hair, helmet, weapon, then any other
// slot (by name, after these).
int slotRank(std::string_view slot);

// Art rows below this one are the legs of a 32 × 32 unit cell (the feet stand on the last row).
inline constexpr int rigLegTop = 26;
// Where the front hand of the hero body is in its cell (the weapon turns about it).
inline constexpr int rigHandX = 11, rigHandY = 24;

}  // namespace client
