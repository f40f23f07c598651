// A home-screen walker's speech bubble drawn offscreen: the line reads on one or two rows inside a
// bubble, never one character per row. THREEFOLD_BUBBLE_PNG names a file to write the picture to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/render_assets.h"
#include "client/client.h"
#include "engine/widgets.h"
#include "services/guide.h"
#include "support/home_fixture.h"

TEST(HomeRender, AWalkersSpeechBubbleIsWideEnoughToRead) {
    ProfileFolder folder;
    HomeLaunch l(folder.profile());
    l.play();
    endTutorial(l.tools);  // the guide's veil and pause are the guide's own test
    l.play({HomeLaunch::wait(0.5f)});
    l.tools.language = "en";
    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), o);
    engine::Node* parent = l.node("home/Canvas/bubbleParent");
    ASSERT_NE(parent, nullptr);
    // The longest English line of the heroes.
    const std::string line = l.tools.getLocalString("heroLines21000");
    engine::Node& bubble = l.tools.showBubble(line, *parent, 3, false);
    // Where the walker holds it: over the middle figure's head (its position + (0, 1.5)).
    engine::Node* figures = l.node("home/threeParent");
    ASSERT_TRUE(figures && figures->childCount() == 3);
    engine::Node& figure = *figures->child(1);
    const engine::Vec2 head = l.t.world.worldToScreen(figure.position() + engine::Vec3{0, 1.5f, 0});
    bubble.setPosition({head.x, head.y, 0});
    l.play({HomeLaunch::wait(0.5f)});
    window.render();
    if (const char* file = std::getenv("THREEFOLD_BUBBLE_PNG")) EXPECT_TRUE(window.savePng(file));
    const engine::ScreenRect text = engine::screenRect(*bubble.find("des"));
    const engine::ScreenRect back = engine::screenRect(*bubble.find("back"));
    // Room for 30 characters a row (8 pixels each at this size), and the text inside the bubble.
    EXPECT_GE(text.w, 30 * 8.0f);
    EXPECT_GE(text.h, 2 * 16.0f);
    EXPECT_TRUE(back.contains({text.x, text.y}) && back.contains({text.x + text.w, text.y + text.h}));
    const std::vector<uint32_t> pixels = window.readLogical();
    const engine::Vec2 inside = back.centre() + engine::Vec2{back.w / 2 - 4, 0};
    const size_t x = static_cast<size_t>(inside.x), y = static_cast<size_t>(720 - 1 - inside.y);
    EXPECT_EQ(pixels[y * 1280 + x] >> 8, 0xfaf7ebu);  // the bubble's paper, beside the text
}
