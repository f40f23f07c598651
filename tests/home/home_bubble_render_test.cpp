// A home-screen walker's speech bubble drawn offscreen: the line reads on one or two rows inside a
// bubble, never one character per row; the three walkers talking at once never cover each other's
// bubbles. THREEFOLD_BUBBLE_PNG and THREEFOLD_BUBBLES_PNG name files to write the pictures to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/render_assets.h"
#include "battle/main_player.h"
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

namespace {

// What a bubble covers on the screen now: all its parts.
engine::ScreenRect coveredBy(const engine::Node& bubble) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& part : bubble.children()) {
        const engine::ScreenRect r = engine::screenRect(*part);
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Two figures side by side talk, then the third, from the screen's left edge, talks too and walks
// under both: in every frame of the three seconds the bubbles are up none overlaps another and
// each stays on the screen, the newest rising above the others while it passes under them.
TEST(HomeRender, WalkersTalkingAtOnceNeverCoverEachOther) {
    ProfileFolder folder;
    HomeLaunch l(folder.profile());
    l.play();
    endTutorial(l.tools);
    l.play({HomeLaunch::wait(0.5f)});
    engine::Node* parent = l.node("home/Canvas/bubbleParent");
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->childCount(), 0u);
    std::vector<mainPlayer*> walkers;
    const float startX[3] = {-4.5f, 0, 0.8f};
    for (size_t i = 0; i < 3; ++i) {
        engine::Node* figure = l.sc().teamNode[i].get();
        ASSERT_NE(figure, nullptr);
        auto* walker = figure->getComponent<mainPlayer>();
        ASSERT_NE(walker, nullptr);
        // Held still and silent but for what the test asks.
        walker->state = 0;
        walker->idleCount = 0;
        walker->waitTime = 1000;
        figure->setPosition({startX[i], -1.5f, 0});
        walkers.push_back(walker);
    }
    walkers[1]->sayLine(1);
    walkers[2]->sayLine(2);
    walkers[0]->sayLine(3);
    walkers[0]->walkTo({3, -1.5f, 0});

    client::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    client::ClientWindow window(l.t.world, renderAssetsOf(l.tools), o);
    const float screenW = l.t.world.screenWidth, screenH = l.t.world.screenHeight;
    int framesWithThree = 0;
    float highest = 0;
    bool drawn = false;
    std::vector<HomeLaunch::Act> frames;
    for (int f = 0; f < 3 * 60; ++f)
        frames.push_back({[&](HomeLaunch&) {
                              std::vector<engine::ScreenRect> up;
                              for (const auto& b : parent->children()) up.push_back(coveredBy(*b));
                              for (size_t i = 0; i < up.size(); ++i) {
                                  const engine::ScreenRect& r = up[i];
                                  EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= screenW && r.y + r.h <= screenH)
                                      << "bubble " << i << " at " << r.x << ", " << r.y;
                                  for (size_t j = 0; j < i; ++j)
                                      EXPECT_FALSE(overlap(up[i], up[j])) << "bubbles " << j << " and " << i;
                              }
                              if (up.size() == 3) ++framesWithThree;
                              for (const auto& r : up) highest = std::max(highest, r.y);
                              // The walker from the left under the other two: the picture.
                              const float x = walkers[0]->node().position().x;
                              if (!drawn && x > 0.4f) {
                                  drawn = true;
                                  window.render();
                                  if (const char* file = std::getenv("THREEFOLD_BUBBLES_PNG")) {
                                      EXPECT_TRUE(window.savePng(file));
                                  }
                              }
                          },
                          1.0f / 60});
    l.play(frames);
    EXPECT_EQ(framesWithThree, 3 * 60);
    EXPECT_TRUE(drawn);
    // Over the head (screen height 360) the bubbles start 2 pixels up; the third row starts 148 above.
    EXPECT_GE(highest, 360 + 2 + 2 * 74 - 1.0f);
    // Each still follows its own figure sideways.
    for (mainPlayer* w : walkers) {
        ASSERT_NE(w->bubble(), nullptr);
        const engine::Vec2 head = l.t.world.worldToScreen(w->node().position() + engine::Vec3{0, 1.5f, 0});
        EXPECT_NEAR(w->bubble()->position().x, std::clamp(head.x, 132.0f, screenW - 132), 0.01f);
    }
}
