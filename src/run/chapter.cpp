// Opening a chapter: its count, the chapter-start curses of the difficulty and the chapter's
// background. The chapter chest, the road map and the chapter music come with the road map and
// home modules; they are marked where they will be called.
#include <array>
#include <fmt/format.h>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/save_store.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {
constexpr std::array<const char*, 3> chapterBackgrounds = {"map/forestGreen", "map/forestYellow", "map/forestBlue"};
}

void mainGame::setANewMission(bool loadSave) {
    Tools& t = tools();
    engine::World& w = world();
    if (!loadSave) {
        if (missionNum != 0) {
            if (t.store) t.store->save("startWheelTimes", missionNum);
            for (int g = 1; getHardData(1) > static_cast<float>(g - 1); ++g) getARandomEvilEnergy(true);
        }
        missionNum += 1;
    }
    // The chapter music ("battleBgm") plays on the home controller's music player, and from
    // chapter 2 on the chapter chest stands in the room area: both come with their modules.

    if (engine::Node* old = battleScene.get()) w.destroy(old);
    battleScene = nullptr;
    if (missionNum >= 1 && missionNum <= 3)
        if (engine::Node* parent = sceneParent.get()) {
            // The background is only scenery: a chapter whose art is missing plays on a bare
            // backdrop (the warning names what is missing) rather than stopping the run.
            const std::string name = chapterBackgrounds[static_cast<size_t>(missionNum - 1)];
            std::shared_ptr<const engine::TemplateNode> resource;
            try {
                resource = t.loadResource(name);
            } catch (const std::exception& e) {
                engine::logWarning(fmt::format("chapter {} has no background: {}", missionNum, e.what()));
                return;
            }
            engine::Node& scene = w.templates().instantiate(*resource, *parent);
            scene.name = "battleScene";
            scene.setPosition({static_cast<float>(w.random().range(-1100, -500)) / 100, 0, 0});
            battleScene = &scene;
        }
    // The road map of the chapter is built here, hidden, once the road map module exists.
}
