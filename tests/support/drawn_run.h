#pragma once
// A run drawn offscreen in a hidden window, for render tests of the run screen's panels: pictures
// go to the build folder for a look, pixels are read back in screen coordinates (y up).
#include <string>
#include <vector>

#include "app/render_assets.h"
#include "client/client.h"
#include "support/run_fixture.h"

struct DrawnRun {
    RunFixture f;
    client::ClientWindow window;
    std::vector<uint32_t> pixels;
    // The window may be another size than the logical 1280 × 720 screen (it is letterboxed).
    explicit DrawnRun(int windowWidth = 1280, int windowHeight = 720)
        : f(0), window(f.world, renderAssetsOf(f.tools), options(windowWidth, windowHeight)) {
        f.tools.language = "en";
    }
    // A run of these heroes in that language from its start.
    DrawnRun(std::vector<int> team, std::string language)
        : f(0, [language](RunFixture& r) { r.tools.language = language; }, std::move(team)),
          window(f.world, renderAssetsOf(f.tools), options()) {}
    static client::WindowOptions options(int width = 1280, int height = 720) {
        client::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.vsync = false;
        return o;
    }
    void shoot(const std::string& name) {
        f.frame();
        window.render();
        pixels = window.readLogical();
        std::string error;
        EXPECT_TRUE(window.savePng(THREEFOLD_BINARY_DIR "/" + name, &error)) << error;
    }
    uint32_t at(engine::Vec2 p) const {
        return pixels[static_cast<size_t>(720 - 1 - static_cast<int>(p.y)) * 1280 + static_cast<size_t>(p.x)];
    }
};
