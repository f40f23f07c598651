#include "client/rig_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace client {

namespace {

bool has(const std::string& lower, const char* word) { return lower.find(word) != std::string::npos; }

// 0..1 through a cycle of the given length.
float phase(float t, float period) {
    if (period <= 0) return 0;
    float p = std::fmod(t, period) / period;
    return p < 0 ? p + 1 : p;
}

}  // namespace

Motion motionOf(std::string_view animation) {
    std::string lower(animation);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (has(lower, "death") || has(lower, "die")) return Motion::Death;
    if (has(lower, "stun")) return Motion::Stun;
    if (has(lower, "damage") || has(lower, "hurt") || has(lower, "hit")) return Motion::Hurt;
    if (has(lower, "magic") || has(lower, "cast")) return Motion::Cast;
    if (has(lower, "bow") || has(lower, "shoot")) return Motion::Shoot;
    if (has(lower, "attack") || has(lower, "skill")) return Motion::Attack;
    if (has(lower, "run") || has(lower, "walk") || has(lower, "move")) return Motion::Run;
    return Motion::Idle;
}

Build buildOf(std::string_view bodySprite, int visibleWidth, int visibleHeight) {
    if (bodySprite.find("slime") != std::string_view::npos) return Build::Blob;
    if (bodySprite.find("robe") != std::string_view::npos || bodySprite.starts_with("voidLord")) return Build::Floating;
    if (visibleWidth * 3 > visibleHeight * 4) return Build::Beast;  // clearly wider than tall
    return Build::Upright;
}

RigPose rigPose(Motion motion, float t, float attackSpeed, Build build) {
    RigPose p;
    t = std::max(t, 0.0f);
    float speed = attackSpeed > 0.05f ? attackSpeed : 1.0f;
    switch (motion) {
        case Motion::Idle: {
            // A slow breath: the upper body sinks a pixel for part of each 1.2 s; a jelly swells,
            // a floating body hovers.
            bool low = phase(t, 1.2f) >= 0.5f;
            if (build == Build::Blob) {
                p.squashY = low ? 0.94f : 1.0f;
                p.squashX = low ? 1.05f : 1.0f;
            } else if (build == Build::Floating) {
                p.whole.up = low ? 0 : 1;
            } else {
                p.upper.up = low ? -1 : 0;
            }
            break;
        }
        case Motion::Run: {
            // Four steps of 0.1 s: legs apart, passing (body up), legs crossed, passing.
            int step = static_cast<int>(std::floor(t / 0.1f)) % 4;
            if (build == Build::Blob) {
                static constexpr int hop[4] = {0, 2, 3, 1};
                p.whole.up = hop[step];
                p.squashY = step == 0 ? 0.88f : 1.06f;
                p.squashX = step == 0 ? 1.1f : 0.96f;
                break;
            }
            p.whole.up = step % 2 == 1 ? 1 : 0;
            p.upper.forward = 1;  // leaning into the run
            if (build == Build::Floating) break;
            static constexpr int front[4] = {1, 0, -1, 0};
            p.frontLeg.forward = front[step];
            p.backLeg.forward = -front[step];
            p.weapon.up = step % 2 == 1 ? 0 : -1;
            break;
        }
        case Motion::Attack: {
            // Wind back, lunge with the weapon swung down, recover; one attack per 0.6 s / speed.
            float f = phase(t * speed, 0.6f);
            if (f < 0.3f) {
                p.whole.forward = -1;
                p.weaponAngle = -35;
            } else if (f < 0.55f) {
                p.whole.forward = 3;
                p.weaponAngle = 70;
                p.weapon.forward = 1;
            } else if (f < 0.75f) {
                p.whole.forward = 1;
                p.weaponAngle = 30;
            }
            break;
        }
        case Motion::Shoot: {
            // Draw (lean back), loose (recoil), stand.
            float f = phase(t * speed, 0.6f);
            if (f < 0.4f) {
                p.upper.forward = -1;
                p.weapon.forward = -1;
            } else if (f < 0.55f) {
                p.whole.forward = -1;
                p.weapon.forward = 1;
            }
            break;
        }
        case Motion::Cast: {
            // Weapon raised, the figure lifted a pixel and glowing in pulses.
            float f = phase(t * speed, 0.8f);
            p.weapon.up = 3;
            p.weaponAngle = -20;
            p.whole.up = f < 0.5f ? 1 : 0;
            p.glow = 0.25f * 0.5f * (1 - std::cos(f * 6.2831853f));
            break;
        }
        case Motion::Hurt: {
            // Knocked back and flushed red for a moment.
            if (t < 0.25f) {
                p.whole.forward = -2;
                p.tint = {1, 0.45f, 0.45f, 1};
            }
            break;
        }
        case Motion::Stun: {
            // Squashed and swaying, stars over the head.
            float f = phase(t, 0.5f);
            p.squashY = f < 0.5f ? 0.86f : 0.92f;
            p.squashX = f < 0.5f ? 1.08f : 1.04f;
            p.upper.forward = f < 0.5f ? 1 : -1;
            p.stars = true;
            p.starPhase = phase(t, 1.0f);
            break;
        }
        case Motion::Death: {
            // In 0.35 s: a figure falls backwards onto the ground, a beast rolls onto its back, a
            // jelly melts flat; then it greys and lies still.
            float f = std::min(t / 0.35f, 1.0f);
            p.tint = {1 - 0.35f * f, 1 - 0.35f * f, 1 - 0.3f * f, 1};
            if (build == Build::Blob) {
                p.squashY = 1 - 0.6f * f;
                p.squashX = 1 + 0.35f * f;
            } else if (build == Build::Beast) {
                p.angle = 180 * f * f;
                p.turnAboutMiddle = true;
            } else {
                p.angle = 90 * f * f;
            }
            break;
        }
    }
    return p;
}

int slotRank(std::string_view slot) {
    static constexpr std::string_view order[] = {"back", "body", "armour", "hair", "helmet", "weapon"};
    for (size_t i = 0; i < std::size(order); ++i)
        if (slot == order[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(order));
}

}  // namespace client
