// Opening a chapter: its count, the chapter-start curses of the difficulty, the chapter chest, the
// background and the road map; the chapter banner; showing and hiding the road map.
#include <array>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/templates.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/tools.h"

namespace {
constexpr std::array<const char*, 3> chapterBackgrounds = {"map/forestGreen", "map/forestYellow", "map/forestBlue"};

// One chapter-start curse per g = 1, 2, … while difficulty modifier 1 > g − 1, each offered once
// the one before was answered: the offer takes the pool's head, which only its acceptance
// removes, so offers made side by side would all show the same curse.
void offerChapterCurse(mainGame& m, int g) {
    if (!(m.getHardData(1) > static_cast<float>(g - 1)) || m.curses().evilEnergyPool.empty()) return;
    engine::Weak<mainGame> self(&m);
    m.curses().getAEvilEnergy(m.curses().evilEnergyPool.front(), [self, g] {
        mainGame* run = self.get();
        if (!run) return;
        if (!run->curses().evilEnergyPool.empty()) run->curses().evilEnergyPool.erase(run->curses().evilEnergyPool.begin());
        offerChapterCurse(*run, g + 1);
    }, true);
}

void setLabel(engine::Node& root, const char* path, const std::string& text) {
    engine::Node* n = root.find(path);
    auto* label = n ? n->getComponent<engine::Label>() : nullptr;
    if (!label) throw DataFault(fmt::format("\"{}\" has no label \"{}\"", root.name, path));
    label->text = text;
}

engine::Button* buttonOf(engine::Node* n) { return n ? n->getComponent<engine::Button>() : nullptr; }
}  // namespace

void mainGame::setANewMission(bool loadSave) {
    Tools& t = tools();
    engine::World& w = world();
    // The chapter's count and its new map: one commit.
    std::optional<engine::SaveStore::Transaction> batch;
    if (t.store) batch.emplace(*t.store);
    if (!loadSave) {
        if (missionNum != 0) {
            if (t.store) t.store->save("startWheelTimes", missionNum);
            offerChapterCurse(*this, 1);
        }
        missionNum += 1;
    }
    musicChanged.emit(std::string("battleBgm"));

    if (missionNum > 1)
        if (engine::Node* room = roomNode.get()) {
            engine::Node& chest = t.setAObject(*t.loadTemplate("chest"), *room, 0, 0);
            chest.rect().anchoredPosition = {-300, -136};
            if (auto* img = chest.getComponent<engine::Image>()) img->sprite = "icon/chest30";
            roomEventNode = &chest;
            if (engine::Button* b = buttonOf(&chest)) {
                engine::Weak<mainGame> self(this);
                b->onClick.removeAllListeners();
                b->onClick.addListener([self] {
                    if (mainGame* m = self.get()) m->clickChapterChest();
                });
            }
        }

    if (engine::Node* old = runScreen.battleScene.get()) w.destroy(old);
    runScreen.battleScene = nullptr;
    if (missionNum >= 1 && missionNum <= 3)
        if (engine::Node* parent = runScreen.sceneParent.get()) {
            // The background is only scenery: a chapter whose art is missing plays on a bare
            // backdrop (the warning names what is missing) rather than stopping the run.
            const std::string name = chapterBackgrounds[static_cast<size_t>(missionNum - 1)];
            std::shared_ptr<const engine::TemplateNode> resource;
            try {
                resource = t.loadResource(name);
            } catch (const std::exception& e) {
                engine::logWarning(fmt::format("chapter {} has no background: {}", missionNum, e.what()));
            }
            if (resource) {
                engine::Node& scene = w.templates().instantiate(*resource, *parent);
                scene.name = "battleScene";
                scene.setPosition({static_cast<float>(w.cosmetic().range(-1100, -500)) / 100, 0, 0});
                runScreen.battleScene = &scene;
            }
        }

    if (runRooms* r = rooms.get())
        r->placeRoadMap(*this, loadSave);
    else
        engine::reportUnwired("placeRoadMap");

    if (!loadSave)
        if (engine::Button* next = buttonOf(nextButtonNode.get())) {
            engine::Weak<mainGame> self(this);
            next->onClick.removeAllListeners();
            next->onClick.addListener([self] {
                mainGame* m = self.get();
                if (!m) return;
                m->tools().playAudio("click");
                m->openRoadMap();
            });
        }
    if (batch) batch->commit();
}

void mainGame::clickChapterChest() {
    Tools& t = tools();
    if (t.settings && t.settings->packageType() == 3) {
        openChapterChest();
        return;
    }
    engine::Node* parent = battle().canvas.get();
    if (!parent) throw DataFault("the run controller has no canvas");
    engine::Weak<mainGame> self(this);
    askCallback yes = [self](engine::Node& dialog) {
        mainGame* m = self.get();
        if (!m) return;
        engine::Weak<engine::Node> asked(&dialog);
        m->showRewardedVideo([self, asked] {
            mainGame* g = self.get();
            if (!g) return;
            g->openChapterChest();
            if (engine::Node* d = asked.get()) g->world().destroy(d);
        });
    };
    // Declined, the chest stays closed and can be clicked again.
    askCallback no = [self](engine::Node& dialog) {
        if (mainGame* m = self.get()) m->world().destroy(&dialog);
    };
    t.setAAsk(*parent, t.getLocalString("adsToReward"), {t.getLocalString("yes"), t.getLocalString("no")},
              {yes, no});
}

void mainGame::openChapterChest() {
    Tools& t = tools();
    engine::Node* chest = roomEventNode.get();
    // A reward that arrives after a room was entered finds the chest gone.
    if (!chest || chest->name != "chest") return;
    // Once opened the chest is spent: a second reward must not follow a second click.
    if (engine::Button* b = buttonOf(chest)) {
        if (!b->interactable) return;
        b->interactable = false;
    }
    t.playAudio("chest");
    if (chest)
        if (auto* img = chest->getComponent<engine::Image>()) img->sprite = "icon/chest31";
    if (runRooms* r = rooms.get())
        r->chooseTreasure(*this, false, 1);
    else
        engine::reportUnwired("chooseTreasure");
}

void mainGame::loadNewChapter(int num, noFactorCall callBack) {
    Tools& t = tools();
    engine::World& w = world();
    engine::Node* parent = battle().canvas.get();
    if (!parent) throw DataFault("the run controller has no canvas");
    engine::Node& banner = w.templates().instantiate(*t.loadTemplate("newChapter"), *parent);
    banner.rect().anchoredPosition = {0, 0};
    setLabel(banner, "num", t.getLocalString("luoma" + std::to_string(num)));
    setLabel(banner, "text", t.getLocalString("forest" + std::to_string(num)));
    engine::Node* b = &banner;
    w.after(b, 1.5f, [&w, b, callBack] {
        if (auto* group = b->getComponent<engine::CanvasGroup>()) w.tweens().fade(*group, 0, 1);
        if (callBack) callBack();
        w.after(b, 1, [&w, b] { w.destroy(b); });
    });
}

void mainGame::openRoadMap() {
    if (runRooms* r = rooms.get())
        r->openRoadMap(*this);
    else
        engine::reportUnwired("openRoadMap");
}

void mainGame::closeRoadMap() {
    if (runRooms* r = rooms.get())
        r->closeRoadMap(*this);
    else
        engine::reportUnwired("closeRoadMap");
}
