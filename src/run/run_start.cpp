// The start of a new run: pools, currencies, seeds, the three heroes and the party unit.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "run/room_rules.h"
#include "run/snapshot_check.h"
#include "services/tools.h"

void findRunNodes(mainGame& m) {
    engine::Node* root = m.battle().canvas.get();
    if (!root) return;
    engine::Node* runRoot = root->parent() ? root->parent() : root;
    if (!m.runScreen.warningParent) m.runScreen.warningParent = runRoot->find("warningParent");
    if (!m.runScreen.sceneParent) m.runScreen.sceneParent = runRoot->find("sceneParent");
    if (!m.runScreen.battleScene) m.runScreen.battleScene = runRoot->find("sceneParent/battleScene");
    if (!m.runScreen.enemyTips) m.runScreen.enemyTips = root->find("enemyTips");
    if (!m.runScreen.coinImage) m.runScreen.coinImage = root->find("top/coinImage");
    if (!m.runScreen.talentImage) m.runScreen.talentImage = root->find("top/talentImage");
}

namespace {

// The starting curses, one offer after another: each accepted one takes the pool's head and
// offers the next. An empty pool ends the chain.
void offerStartingCurses(mainGame& m, int count) {
    if (count <= 0 || m.curses().evilEnergyPool.empty()) return;
    engine::Weak<ItemContext> self(&m);
    m.curses().getAEvilEnergy(m.curses().evilEnergyPool.front(), [self, count] {
        auto* run = static_cast<mainGame*>(self.get());
        if (!run) return;
        if (!run->curses().evilEnergyPool.empty()) run->curses().evilEnergyPool.erase(run->curses().evilEnergyPool.begin());
        offerStartingCurses(*run, count - 1);
    }, true);
}

}  // namespace

bool mainGame::guideRunning() const {
    return Tools::tools && Tools::tools->guideRunning();
}

void mainGame::initGame(systemControl* _sc, const std::vector<int>& _heroList, int _hardChoose,
                        bool loadSave) {
    Tools& t = tools();
    engine::World& w = world();
    engine::SaveStore* store = t.store;
    if (loadSave && !store) throw std::logic_error("resuming a run needs the profile store");
    if (!loadSave && _heroList.size() != 3)
        throw DataFault("a run needs three hero ids, not " + std::to_string(_heroList.size()));
    findRunNodes(*this);
    // What a new run writes (its hero list, pools' seeds, record, chapter map) lands in one commit.
    std::optional<engine::SaveStore::Transaction> batch;
    if (store) batch.emplace(*store);
    // The bar first: a resumed run shows its saved potions as it reads them.
    itemView().placePotionBar();

    const float screenConst = screenConstOf(w.screenWidth, w.screenHeight);
    w.camera.orthographicSize = 5.5f / screenConst;
    w.camera.position = {0, (screenConst - 1) * -0.63f * 4, -10};
    sc = _sc;
    battle().hardChoose = _hardChoose;
    if (store) battle().curEffect = store->loadOr<std::map<float, float>>("curEffect", battle().curEffect);

    std::vector<int> heroList = _heroList;
    ResumedHeroes resumed;
    if (loadSave) {
        heroList = runRecord.resumeRunKeys(*store, resumed);
    } else {
        // The new run's pools, currencies and seeds; it writes over the old snapshot, so a run
        // key of another type (a damaged file) goes first.
        if (store) {
            clearMistypedRunKeys(*store);
            store->save("heroList", _heroList);
            store->save("hardChoose", battle().hardChoose);
        }
        const auto unlockBless = store ? store->loadOr<std::vector<std::vector<int>>>("unlockBless", {})
                                       : std::vector<std::vector<int>>{};
        const bool unlockEvilEnergy = store && store->loadOr<bool>("unlockEvilEnergy", false);
        initNewRunPools(unlockBless, unlockEvilEnergy);
        purse().changeCoin(coinChange::set, 10);
        purse().changeTalent(talentChange::set, 0);
        if (store && store->exists("startCoin")) {
            purse().changeCoin(coinChange::gain, store->load<int>("startCoin"));
            store->save("startCoin", 0);
        }
        battleEnds.battleTimes = {};
        seeds.drawSeeds();
        if (store) store->save("seed", std::vector<int>(seed.begin(), seed.end()));
    }

    initRandomPool();
    seeds.reseedRandomBase();
    if (loadSave) {
        // The room entry shuffled these two pools after writing them, and reseeded the rules'
        // source: both again, so the resumed room draws what the original did.
        RandomSortList(blessings().blessPool);
        RandomSortList(curses().evilEnergyPool);
        seeds.reseedRuleSource();
    }
    battle().battleKillCount.clear();
    for (int id : heroList) battle().battleKillCount[id] = {};
    if (store) {
        std::map<int, std::vector<int>> kills;
        for (int id : heroList) kills[id] = {0, 0, 0};
        store->save("battleKillCount", kills);
    }

    // The three heroes, each with its unit sprite, walking in from the left.
    engine::Node* parent = battle().soliderParent.get();
    if (!parent) throw DataFault("the run controller has no soliderParent");
    const float y = parent->position().y;
    const auto& basePositions = t.constConfig[0].soliderBasePositionX;
    if (basePositions.size() < 2) throw DataFault("soliderBasePositionX needs a start and a step");
    const float step = basePositions[1];
    battle().soliderGroup.clear();
    auto heroTemplate = t.loadTemplate("solider");
    for (size_t k = 0; k < 3; ++k) {
        const int heroId = heroList[k];
        const heroMeta& meta = t.heroConfig[heroId];
        engine::Node& unitNode = t.setAObject(*heroTemplate, *parent, soliderBaseX(static_cast<int>(k)), y);
        unitNode.name = "solider" + std::to_string(k);
        auto* hero = unitNode.getComponent<solider>();
        if (!hero) throw DataFault("prefab/solider has no solider");
        engine::Node& visual =
            w.templates().instantiate(*t.loadResource("KORU/KORU_Units/" + meta.model), unitNode);
        visual.setPosition(unitNode.position());
        hero->body._spriteRig = engine::getComponentInChildren<engine::SpriteRig>(visual);
        hero->id = heroId;
        battle().soliderGroup.push_back(hero);
    }
    for (int l = 0; l < 3; ++l) {
        solider& hero = *heroAt(static_cast<size_t>(l));
        hero.initSolider(this, hero.id, l, false);
        hero.recheckFetter();
        if (engine::Node* handle = heroDrags.dragHandle(l).get()) {
            const engine::Vec2 at = heroDrags.handleBasePosition(l);
            handle->setPosition({at.x, at.y, 0});
        }
        hero.node().setPosition({step * static_cast<float>(hero.index) - 20, y, 0});
        hero.SetMovePos({soliderBaseX(hero.index) + 0.5f, y, 0});
    }
    if (loadSave) {
        // The bag's icons, so the restored items can be used; then each hero as the snapshot has
        // it: slots, talent level, permanent additions, HP, shield, profession.
        for (int place = 0; place < static_cast<int>(inventory().equipBag.size()); ++place) inventory().renewEquip(-1, place);
        renewBankBadge();
        for (int i = 0; i < 3; ++i) {
            solider& hero = *heroAt(static_cast<size_t>(i));
            const auto& r = resumed[static_cast<size_t>(i)];
            hero.talentSkillLevel = r.talentSkillLevel;
            hero.stats.attributeAddEternal = r.attributeAddEternal;
            for (size_t j = 0; j < 4; ++j) {
                hero.equips[j] = r.equips[j];
                if (r.equips[j][0] >= 0) hero.changeSoliderEquip(static_cast<int>(j), r.equips[j][0], r.equips[j][1]);
            }
            hero.recheckFetter();
            for (int slot = 0; slot < 4; ++slot) inventory().renewEquip(i, slot);
            hero.changeBlood(hpChange::set, r.bloodNow, nullptr, damageType::other, {});
            if (r.shield[0] > 0)
                if (buff* b = hero.getABuff(&hero, statusType::shield, {-1, r.shield[0]}, r.shield[1])) {
                    b->memory = r.shield[0];
                    b->timeMax = r.shield[2];
                }
            // Without its roll's effects: those are in the snapshot already.
            hero.changeProfession(r.profession, false);
        }
    } else {
        const bool upgraded = getAllTalentSkillData(talentType::upgradedStarter) > 0;
        for (int i = 0; i < 3; ++i) {
            solider& hero = *heroAt(static_cast<size_t>(i));
            hero.changeSoliderEquip(0, upgraded ? 902 + 10 * i : 900 + 10 * i, upgraded ? 2 : 0);
            hero.recheckFetter();
            for (int slot = 0; slot < 4; ++slot) inventory().renewEquip(i, slot);
        }
    }

    // The party unit: never shown, never hit, never targeted.
    engine::Node& partyNode = w.createNode("noname", parent);
    partyNode.setPosition({soliderBaseX(1), y, 0});
    solider& party = partyNode.addComponent<solider>();
    party.initSolider(this, -1, -1, false);
    if (engine::Node* bar = party.body.bloodBarNode.get()) w.destroy(bar);
    battle().noname = &party;
    party.getABuff(&party, statusType::invincible, {0, 0}, -1);
    party.getABuff(&party, statusType::untargetable, {0, 0}, -1);

    setANewMission(loadSave);
    battle().resetBattleData();
    // Each slot's lock asks for its unlock price; the panel index names the hero at click time.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            engine::Node* panels = battle().canvas.get();
            engine::Node* lock = panels ? panels->find("bottomBack/solider" + std::to_string(i) + "/equip" +
                                                       std::to_string(j) + "/lock")
                                        : nullptr;
            auto* button = lock ? lock->getComponent<engine::Button>() : nullptr;
            if (!button) continue;
            button->onClick.removeAllListeners();
            engine::Weak<mainGame> self(this);
            button->onClick.addListener([self, i, j] {
                if (mainGame* m = self.get()) {
                    m->tools().playAudio("click");
                    m->inventory().askUnlockEquipSlot(i, j);
                }
            });
        }
    if (engine::Node* next = nextButtonNode.get())
        if (engine::Node* text = next->find("text"))
            if (auto* label = text->getComponent<engine::Label>()) label->text = t.getLocalString("next");
    runEnd.bindRunButtons();
    // The hero detail and odds panels are interface widgets: a battle-only world has none.
    if (engine::Node* c = battle().canvas.get(); c && w.templates().hasType("heroTipsPanels") && !c->find("heroTips"))
        w.templates().instantiate(*t.loadTemplate("heroTips"), *c);
    if (loadSave) {
        // Back into the room whose entry wrote the snapshot, with its seeds: nothing is written
        // until the next room.
        if (runRooms* r = rooms.get())
            r->resumeRoom(*this);
        else
            engine::reportUnwired("resumeRoom");
    } else {
        // Chapter 1's banner; a second after it starts to fade the start-of-run wheel opens under
        // the room area (and, while the tutorial runs, its chain 200 starts).
        engine::Weak<mainGame> self(this);
        loadNewChapter(1, [self] {
            mainGame* m = self.get();
            if (!m) return;
            if (runRooms* r = m->rooms.get())
                r->startWheel(*m);
            else
                engine::reportUnwired("startWheel");
        });
        // The talent-driven starting items: quality-2 equipment of one position for talents 15-17,
        // drawn from the engine source as the rules say; then coins, the full potions of talent 19
        // (from randomBase), the blessings of talent 20 and the starting curses.
        for (int talent = talentType::startWeapons; talent <= talentType::startArmour; ++talent) {
            const float v = getAllTalentSkillData(talent);
            const int position = talent - talentType::startWeapons;
            for (int g = 0; v > static_cast<float>(g); ++g) {
                std::vector<int> fits;
                for (int id : inventory().equipPool[2])
                    if (t.equipConfig[id].position == position) fits.push_back(id);
                if (fits.empty()) throw DataFault("no quality-2 equipment of position " + std::to_string(position));
                const int pick = w.random().range(0, static_cast<int>(fits.size()));
                inventory().getAEquip(fits[static_cast<size_t>(pick)], 0);
            }
        }
        if (const float v = getAllTalentSkillData(talentType::startCoins); v > 0)
            purse().changeCoin(coinChange::gain, static_cast<int>(v));
        for (int g = 1; getAllTalentSkillData(talentType::startPotions) > static_cast<float>(g - 1); ++g) {
            const int id = potions().getRandomPotionId();
            potions().getAMagic(id, 100);
        }
        for (int g = 1; getAllTalentSkillData(talentType::startBlessings) > static_cast<float>(g - 1) &&
                        !blessings().blessPool.empty();
             ++g) {
            const int id = blessings().blessPool.front();
            blessings().blessPool.erase(blessings().blessPool.begin());
            blessings().getABless(id, true);
        }
        int curses = static_cast<int>(getAllTalentSkillData(talentType::startCurses));
        for (int g = 1; getHardData(7) > static_cast<float>(g - 1); ++g) ++curses;
        offerStartingCurses(*this, curses);
        runRecord.initMissionPointData();
    }
    if (guideRunning())
        if (engine::Node* pause = runScreen.pauseButton.get()) pause->setActive(false);
    if (batch) batch->commit();
}

mainGame& placeRunController(engine::World& world, BattleLog* log) {
    engine::Node& run = world.templates().instantiate(*Tools::current().loadTemplate("mainGame"), world.root());
    engine::Node* canvas = run.find("Canvas");
    auto* mg = canvas ? canvas->getComponent<mainGame>() : nullptr;
    if (!mg) throw DataFault("prefab/mainGame has no Canvas with the mainGame component");
    mg->battle().battleLog = log;
    return *mg;
}
