// The start of a new run: pools, currencies, seeds, the three heroes and the party unit.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/codes.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "run/room_rules.h"
#include "services/tools.h"

void findRunNodes(mainGame& m) {
    engine::Node* root = m.canvas.get();
    if (!root) return;
    engine::Node* runRoot = root->parent() ? root->parent() : root;
    if (!m.warningParent) m.warningParent = runRoot->find("warningParent");
    if (!m.sceneParent) m.sceneParent = runRoot->find("sceneParent");
    if (!m.battleScene) m.battleScene = runRoot->find("sceneParent/battleScene");
    if (!m.enemyTips) m.enemyTips = root->find("enemyTips");
    if (!m.coinImage) m.coinImage = root->find("top/coinImage");
    if (!m.talentImage) m.talentImage = root->find("top/talentImage");
}

bool mainGame::guideRunning() const {
    // The home controller's copy of the tutorial step comes with the home module; until then the
    // profile decides, and without a profile the tutorial counts as done.
    const engine::SaveStore* store = Tools::tools ? Tools::tools->store : nullptr;
    return store && store->loadOr<int>("guideStep", 1) == 0;
}

void mainGame::initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose,
                        bool loadSave) {
    if (loadSave) throw std::logic_error("resuming a saved run comes with the snapshot module");
    if (_heroList.size() != 3)
        throw DataFault("a run needs three hero ids, not " + std::to_string(_heroList.size()));
    Tools& t = tools();
    engine::World& w = world();
    engine::SaveStore* store = t.store;
    findRunNodes(*this);

    const float screenConst = screenConstOf(w.screenWidth, w.screenHeight);
    w.camera.orthographicSize = 5.5f / screenConst;
    w.camera.position = {0, (screenConst - 1) * -0.63f * 4, -10};
    sc = _sc;
    hardChoose = _hardChoose;
    if (store) curEffect = store->loadOr<std::map<float, float>>("curEffect", curEffect);

    // The new run's pools, currencies and seeds.
    if (store) {
        store->save("heroList", _heroList);
        store->save("hardChoose", hardChoose);
    }
    const auto unlockBless = store ? store->loadOr<std::vector<std::vector<int>>>("unlockBless", {})
                                   : std::vector<std::vector<int>>{};
    const bool unlockEvilEnergy = store && store->loadOr<bool>("unlockEvilEnergy", false);
    initNewRunPools(unlockBless, unlockEvilEnergy);
    changeCoin(2, 10);
    changeTalent(2, 0);
    if (store && store->exists("startCoin")) {
        changeCoin(1, store->load<int>("startCoin"));
        store->save("startCoin", 0);
    }
    battleTimes = {};
    drawSeeds();
    if (store) store->save("seed", std::vector<int>(seed.begin(), seed.end()));

    initRandomPool();
    reseedRandomBase();
    battleKillCount.clear();
    for (int id : _heroList) battleKillCount[id] = {};

    // The three heroes, each with its unit sprite, walking in from the left.
    engine::Node* parent = soliderParent.get();
    if (!parent) throw DataFault("the run controller has no soliderParent");
    const float y = parent->position().y;
    const auto& basePositions = t.constConfig[0].soliderBasePositionX;
    if (basePositions.size() < 2) throw DataFault("soliderBasePositionX needs a start and a step");
    const float step = basePositions[1];
    soliderGroup.clear();
    auto heroTemplate = t.loadTemplate("solider");
    for (size_t k = 0; k < 3; ++k) {
        const int heroId = _heroList[k];
        const heroMeta& meta = t.heroConfig[heroId];
        engine::Node& unitNode = t.setAObject(*heroTemplate, *parent, soliderBaseX(static_cast<int>(k)), y);
        unitNode.name = "solider" + std::to_string(k);
        auto* hero = unitNode.getComponent<solider>();
        if (!hero) throw DataFault("prefab/solider has no solider");
        engine::Node& visual =
            w.templates().instantiate(*t.loadResource("KORU/KORU_Units/" + meta.model), unitNode);
        visual.setPosition(unitNode.position());
        hero->_spriteRig = visual.getComponentInChildren<engine::SpriteRig>();
        hero->id = heroId;
        soliderGroup.push_back(hero);
    }
    for (int l = 0; l < 3; ++l) {
        solider& hero = *heroAt(static_cast<size_t>(l));
        hero.initSolider(this, hero.id, l, false);
        hero.recheckFetter();
        if (engine::Node* handle = dragHandle(l).get()) {
            const engine::Vec2 at = handleBasePosition(l);
            handle->setPosition({at.x, at.y, 0});
        }
        hero.node().setPosition({step * static_cast<float>(hero.index) - 20, y, 0});
        hero.SetMovePos({soliderBaseX(hero.index) + 0.5f, y, 0});
    }
    const bool upgraded = getAllTalentSkillData(26) > 0;
    for (int i = 0; i < 3; ++i) {
        solider& hero = *heroAt(static_cast<size_t>(i));
        hero.changeSoliderEquip(0, upgraded ? 902 + 10 * i : 900 + 10 * i, upgraded ? 2 : 0);
        hero.recheckFetter();
        renewEquip(i);
    }

    // The party unit: never shown, never hit, never targeted.
    engine::Node& partyNode = w.createNode("noname", parent);
    partyNode.setPosition({soliderBaseX(1), y, 0});
    solider& party = partyNode.addComponent<solider>();
    party.initSolider(this, -1, -1, false);
    if (engine::Node* bar = party.bloodBarNode.get()) w.destroy(bar);
    noname = &party;
    party.getABuff(&party, statusType::invincible, {0, 0}, -1);
    party.getABuff(&party, statusType::untargetable, {0, 0}, -1);

    setANewMission(loadSave);
    placePotionBar();
    resetBattleData();
    if (engine::Node* next = nextButtonNode.get())
        if (engine::Node* text = next->find("text"))
            if (auto* label = text->getComponent<engine::Label>()) label->text = t.getLocalString("next");
    // Of the talent-driven starting items only the coins are granted here; equipment, potions,
    // blessings and curses come with their modules.
    if (const float v = getAllTalentSkillData(18); v > 0) changeCoin(1, static_cast<int>(v));
    initMissionPointData();
    bindRunButtons();
    if (guideRunning())
        if (engine::Node* pause = pauseButton.get()) pause->setActive(false);
}

void mainGame::bindRunButtons() {
    engine::Weak<mainGame> self(this);
    if (auto* b = pauseButton.get() ? pauseButton->getComponent<engine::Button>() : nullptr) {
        b->onClick.removeAllListeners();
        b->onClick.addListener([self] {
            if (mainGame* m = self.get()) m->pauseGame();
        });
    }
    // The speed button sits in the top bar, beside the pause button.
    engine::Node* top = canvas.get() ? canvas->find("top") : nullptr;
    if (top && !top->find("gameSpeedButton")) {
        engine::Node& speed = world().templates().instantiate(*tools().loadTemplate("gameSpeedButton"), *top);
        if (engine::Node* text = speed.find("text")) gameSpeedButtonText = text->getComponent<engine::Label>();
        if (engine::Label* l = gameSpeedButtonText.get()) l->text = gameSpeed == 1 ? "x1" : "x2";
        if (auto* b = speed.getComponent<engine::Button>())
            b->onClick.addListener([self] {
                if (mainGame* m = self.get()) m->changeGameSpeed();
            });
    }
}

mainGame& placeRunController(engine::World& world, BattleLog* log) {
    engine::Node& run = world.templates().instantiate(*Tools::current().loadTemplate("mainGame"), world.root());
    engine::Node* canvas = run.find("Canvas");
    auto* mg = canvas ? canvas->getComponent<mainGame>() : nullptr;
    if (!mg) throw DataFault("prefab/mainGame has no Canvas with the mainGame component");
    mg->battleLog = log;
    return *mg;
}
