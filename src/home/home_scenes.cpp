#include "home/home_scenes.h"

#include <memory>
#include <utility>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scenes.h"
#include "engine/world.h"
#include "home/system_control.h"
#include "services/tools.h"

namespace {

// What outlives one home scene: whether the next one builds the home screen again for a new
// language (its start-up then skips the one-time set-up).
struct HomeSession {
    bool rebuilding = false;
};

class HomeScene : public engine::Scene {
public:
    HomeScene(HomeSceneOptions o, std::shared_ptr<HomeSession> session) : o_(o), session_(std::move(session)) {}

    void enter(engine::World& world) override {
        const bool rebuilt = std::exchange(session_->rebuilding, false);
        if (systemControl* sc = homeControllerOf(world)) {
            // Back from a run: the home screen was kept. What the return restarts (the music, the
            // achievements check, the figures' places) comes with the run end.
            sc->node().setActive(true);
            return;
        }
        Tools& tools = Tools::current();
        engine::Node& home = world.templates().instantiate(*tools.loadTemplate("home"), world.root());
        systemControl* sc = home.getComponent<systemControl>();
        if (!sc) throw std::logic_error("template \"home\" has no systemControl");
        sc->startupTables = o_.tables;
        sc->startupArt = o_.art;
        sc->reloaded = rebuilt;
        sc->create();
    }

    std::string next(engine::World& world) override {
        systemControl* sc = homeControllerOf(world);
        if (!sc) return quit;
        if (sc->quitRequested) return quit;
        if (sc->reloadRequested) return homeSceneName;
        // The start button hid the home screen once the run controller stood.
        if (sc->runNode && !sc->node().activeSelf()) return runSceneName;
        return "";
    }

    // Left for itself (a new language): the old home screen goes before the new one is built, so
    // nothing finds it by its name.
    void leave(engine::World& world) override {
        systemControl* sc = homeControllerOf(world);
        if (!sc || !sc->reloadRequested) return;
        session_->rebuilding = true;
        world.destroy(&sc->node());
        world.flushDestroyed();
    }

private:
    HomeSceneOptions o_;
    std::shared_ptr<HomeSession> session_;
};

// The run scene holds nothing of its own: the start button built the run. It lasts until the run
// returns home (the run end re-activates the home screen) or its object is gone.
class RunScene : public engine::Scene {
public:
    void enter(engine::World&) override {}
    std::string next(engine::World& world) override {
        systemControl* sc = homeControllerOf(world);
        if (!sc) return quit;
        if (!sc->runNode || sc->node().activeSelf()) return homeSceneName;
        return "";
    }
};

}  // namespace

void addHomeScenes(engine::SceneSwitcher& switcher, HomeSceneOptions options) {
    auto session = std::make_shared<HomeSession>();
    switcher.add(homeSceneName, [options, session] { return std::make_unique<HomeScene>(options, session); });
    switcher.add(runSceneName, [] { return std::make_unique<RunScene>(); });
}

systemControl* homeControllerOf(engine::World& world) {
    engine::Node* home = world.find("home");
    return home ? home->getComponent<systemControl>() : nullptr;
}
