#pragma once
// A run drawn offscreen in a hidden window, for render tests of the run screen's panels: pictures
// go to the build folder for a look, pixels are read back in screen coordinates (y up).
#include <string>
#include <utility>
#include <vector>
#include <vector>

#include "app/render_assets.h"
#include "client/client.h"
#include "services/local_label.h"
#include "support/run_fixture.h"
#include "engine/subtree.h"

struct DrawnRun {
    RunFixture f;
    client::ClientWindow window;
    std::vector<uint32_t> pixels;
    // The window may be another size than the logical 1280 × 720 screen (it is letterboxed).
    explicit DrawnRun(int windowWidth = 1280, int windowHeight = 720)
        : f(0, english), window(f.world, renderAssetsOf(f.tools), options(windowWidth, windowHeight)) {
        // The run screen's texts were taken when its template was placed, before the language was
        // switched: its self-localising labels and the two buttons the run labels.
        std::vector<localLabel*> labels;
        engine::getComponentsInChildren(f.world.root(), labels);
        for (localLabel* l : labels) l->setLocal();
        for (auto [path, key] : {std::pair{"mainGame/Canvas/openRoadMapButton/text", "openRoadMap"},
                                 std::pair{"mainGame/Canvas/nextButton/text", "next"}})
            if (engine::Node* n = f.world.find(path))
                if (auto* label = n->getComponent<engine::Label>()) label->text = f.tools.getLocalString(key);
    }
    // English before the run starts; the test heroes get names, so no raw key shows in the pictures.
    static void english(RunFixture& r) {
        r.tools.language = "en";
        for (int k = 0; k < 3; ++k) {
            const std::string key = "heroName" + std::to_string(RunFixture::plainHero + k);
            localMeta m;
            m.key = key;
            m.sch = m.tch = m.en = m.jp = std::string("Hero ") + static_cast<char>('A' + k);
            r.tools.localConfig.insert(key, std::move(m));
        }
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
