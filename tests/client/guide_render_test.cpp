// The tutorial's steps drawn offscreen at 1280 × 720 as a new player meets them (the bot walks the
// first run through the guide): each step's picture goes to the build folder for a look.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/autoplay_guide.h"
#include "app/render_assets.h"
#include "client/client.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "services/tools.h"
#include "support/drawn_run.h"
#include "support/home_fixture.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

TEST(GuideRender, EveryStepDrawnOverTheHomeAndRunScreens) {
    TempStore disk;
    const std::string profile = (disk.dir / "english.db").string();
    {
        // A new player who reads English: the profile holds only the language.
        const engine::Settings settings = shippedSettings(4);
        openProfile(profile, settings).save("language", std::string("en"));
    }
    AutoplayOptions o;
    o.seed = 2;
    o.tutorial = true;
    o.profile = profile;
    o.stopAfterRooms = 4;  // seed 2 rolls its first profession in the third room
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    std::ostringstream out;
    o.out = &out;
    std::unique_ptr<client::ClientWindow> window;
    std::set<int> shot;
    o.frame = [&](engine::World& w) {
        w.step(1.0f / 60.0f);
        const GuideOnScreen g = guideOnScreen(w);
        if (!g.shown || shot.count(g.step)) return true;
        shot.insert(g.step);
        if (!window) window = std::make_unique<client::ClientWindow>(w, renderAssetsOf(Tools::current()), DrawnRun::options());
        window->render();
        const std::vector<uint32_t> pixels = window->readLogical();
        std::string error;
        EXPECT_TRUE(window->savePng(THREEFOLD_BINARY_DIR "/guide_step_" + std::to_string(g.step) + ".png", &error)) << error;
        // The speech panel is drawn: its continue button (or its middle) stands out of the panel.
        engine::Node* press = const_cast<engine::Node*>(g.press);
        if (press && press->name == "button") {
            const engine::ScreenRect r = engine::screenRect(*press);
            auto at = [&](float x, float y) {
                return pixels[static_cast<size_t>(720 - 1 - static_cast<int>(y)) * 1280 + static_cast<size_t>(x)];
            };
            EXPECT_NE(at(r.x + 3, r.y + r.h / 2), at(r.x - 3, r.y + r.h / 2)) << "step " << g.step;
        }
        return true;
    };
    ASSERT_EQ(runAutoplay(o), 0) << out.str();
    for (int step : {100, 101, 102, 200, 201, 300, 301, 400, 401, 402, 403, 500, 501, 502, 503, 504, 600, 605})
        EXPECT_TRUE(shot.count(step)) << "step " << step;
}
