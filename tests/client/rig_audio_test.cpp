// Unit rigs in motion, and the sound device.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/client.h"
#include "client/mixer_audio.h"
#include "client/renderer.h"
#include "client/rig_pose.h"
#include "engine/widgets.h"
#include "support/test_world.h"

namespace {

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int w() const { return x1 - x0 + 1; }
    int h() const { return y1 - y0 + 1; }
};

// The box of everything drawn over the black background.
Box drawnBox(const std::vector<uint32_t>& px) {
    Box b;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (px[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)] != 0x000000ff) {
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
    return b;
}

}  // namespace

TEST(Rig, AnimationNamesPickTheirMotion) {
    using client::Motion;
    struct Case {
        const char* name;
        Motion want;
    } cases[] = {{"idle", Motion::Idle},          {"run", Motion::Run},       {"4_Death", Motion::Death},
                 {"death", Motion::Death},        {"stun", Motion::Stun},     {"5_Skill_Magic", Motion::Cast},
                 {"2_Attack_Normal", Motion::Attack}, {"attack", Motion::Attack}, {"7_Skill_Bow", Motion::Shoot},
                 {"3_Damaged", Motion::Hurt},     {"", Motion::Idle},         {"dance", Motion::Idle}};
    for (auto& c : cases) EXPECT_EQ(client::motionOf(c.name), c.want) << c.name;
}

// A knight standing, then fallen: upright it is taller than wide, lying it is wider than tall and
// still on the ground line; a run frame moves the legs apart from the idle pose.
TEST(Rig, DeathLiesTheKnightDownOnTheGround) {
    TestWorld t;
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(t.world, {}, o);
    window.renderer().background = {0, 0, 0, 1};
    engine::Node& unit = t.world.createNode("knight");
    auto& rig = unit.addComponent<engine::SpriteRig>();
    rig.parts = {{"body", {"hero_body"}}, {"hair", {"hair_knight"}}, {"weapon", {"weapon_sword"}}};
    rig.play("idle");
    t.frames(1);
    window.render();
    Box idle = drawnBox(window.readLogical());
    ASSERT_GT(idle.w(), 0);
    EXPECT_GT(idle.h(), idle.w());
    EXPECT_EQ(idle.y1, 360 - 1) << "feet stand on the node's position";

    rig.play("run");
    t.frames(1);
    window.render();
    auto runPixels = window.readLogical();
    rig.play("idle");
    t.frames(1);
    window.render();
    EXPECT_NE(runPixels, window.readLogical());

    rig.play("death");
    t.advance(1);
    window.render();
    Box dead = drawnBox(window.readLogical());
    EXPECT_GT(dead.w(), dead.h());
    EXPECT_NEAR(dead.y1, 360, 2 * 3);
}

TEST(Audio, ClipsBecomeCachedChunksAndMissingDeviceIsSilence) {
    client::MixerAudio audio;  // SDL_AUDIODRIVER=dummy in the test environment
    engine::AudioClip clip{"beep", 0.1f, 44100, std::vector<int16_t>(4410, 1000), {}};
    audio.playEffect(clip, 0.5f);
    audio.playEffect(clip, 1.0f);
    audio.playMusic(clip, 0.3f, true);
    audio.setMusicVolume(0.1f);
    audio.stopMusic();
    if (audio.open()) EXPECT_EQ(audio.cachedClips(), 1u);
    else EXPECT_EQ(audio.cachedClips(), 0u);
    engine::AudioClip silent{"silent", 0, 44100, {}, {}};
    audio.playEffect(silent, 1);  // nothing to play, nothing fails
}
