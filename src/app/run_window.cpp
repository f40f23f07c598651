/*
 * Plays one run in a window and turns the outcome into an exit status. The display is checked
 * first, then the services are created and their tables loaded, since both the hero check and the
 * scene depend on them. After that a single scene builds the run from its template, and the
 * window's frame function drives the loop.
 */
#include "app/run_window.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/back_key.h"
#include "app/game_types.h"
#include "app/render_assets.h"
#include "engine/node.h"
#include "engine/scenes.h"
#include "engine/templates.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

class RunScene : public engine::Scene {
  public:
    explicit RunScene(const RunWindowOptions& o) : o_(o) {}
    void enter(engine::World& world) override {
        Tools& tools = Tools::current();
        engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
        run.find("Canvas")->getComponent<mainGame>()->initGame(nullptr, {o_.team[0], o_.team[1], o_.team[2]}, o_.hard,
                                                                false);
    }
    std::string next(engine::World&) override { return ""; }

  private:
    // A reference, so the options must outlive the scene; they belong to the caller of
    // runRunWindow, which waits until the loop has ended.
    const RunWindowOptions& o_;
};

}  // namespace

int runRunWindow(const RunWindowOptions& o) {
    std::string problem = client::displayProblem();
    if (!problem.empty() && !o.window.screenshot.empty()) {
        // A screenshot needs no display: the dummy driver draws it in memory.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Asked again because the driver has changed; a problem that remains ends the run below.
        problem = client::displayProblem();
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "error: a run needs a window, and there is no display: %s\n", problem.c_str());
        return 2;
    }
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world, registerGameTypes);
    tools.initData();
    for (int id : o.team)
        if (!tools.heroConfig.find(id)) {
            std::fprintf(stderr, "error: there is no hero %d\n", id);
            return 2;
        }
    client::RunOptions ro = o.window;
    ro.assets = currentRenderAssets;
    // A handler supplied in the options wins; this one only fills the gap.
    if (!ro.onBack) ro.onBack = backOnEsc;
    client::FixedStepWindow window(ro);
    engine::SceneSwitcher scenes;
    scenes.add("run", [&o] { return std::make_unique<RunScene>(o); });
    // The early check does not rule out NoDisplay later, so it is caught here and gives the same
    // status 2.
    try {
        scenes.run(world, "run", [&window](engine::World& w) { return window.frame(w); });
    } catch (const client::NoDisplay& e) {
        std::fprintf(stderr, "error: a run needs a window: %s\n", e.what());
        return 2;
    }
    if (o.window.stats) std::printf("%s\n", window.times().summary().c_str());
    return window.status();
}
