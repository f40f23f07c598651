// The end screen drawn offscreen over the run screen, in a window of the logical size and in a
// resized one. The pictures go to the build folder for a look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/widgets.h"
#include "run/main_game.h"
#include "support/drawn_run.h"

TEST(EndPanel, StandsCentredAndWholeOnTheScreen) {
    struct Case {
        int width, height;
        const char* picture;
    } cases[] = {
        {1280, 720, "end_panel.png"},
        {1000, 760, "end_panel_resized.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        DrawnRun d(c.width, c.height);
        d.f.advance(3);
        d.f.mg.battleEnds.battleTimes = {5, 1, 0};
        d.f.mg.missionComplete(false, false);
        d.f.advance(8);  // revealed
        d.shoot(c.picture);
        engine::Node* end = d.f.mg.runScreen.endNode.get();
        ASSERT_NE(end, nullptr);
        const float w = static_cast<float>(d.window.logicalWidth()), h = static_cast<float>(d.window.logicalHeight());
        // The panel and what it shows lie inside the screen; the panel is centred on it.
        for (const char* path : {"panel", "result", "hardBack", "gem", "gemAll", "gemAll/num"}) {
            engine::Node* n = end->find(path);
            ASSERT_NE(n, nullptr) << path;
            const engine::ScreenRect r = engine::screenRect(*n);
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.w, w) << path;
            EXPECT_LE(r.y + r.h, h) << path;
        }
        const engine::ScreenRect panel = engine::screenRect(*end->find("panel"));
        EXPECT_NEAR(panel.x + panel.w / 2, w / 2, 1);
        EXPECT_NEAR(panel.y + panel.h / 2, h / 2, 1);
        // Drawn there: the panel's face fills its left and right edges alike, and differs from
        // the dimmed screen beside it.
        const float mid = panel.y + panel.h / 2;
        const uint32_t left = d.at({panel.x + 6, mid}), right = d.at({panel.x + panel.w - 7, mid});
        EXPECT_EQ(left, right);
        EXPECT_NE(left, d.at({panel.x - 6, mid}));
        // The logical screen sits in the middle of the window.
        const client::PixelRect box = d.window.letterboxRect();
        EXPECT_NEAR(box.x * 2 + box.w, c.width, 1);
        EXPECT_NEAR(box.y * 2 + box.h, c.height, 1);
    }
}
