// Entering a room of the road map: snapshot and fresh seeds, the screen transition, what happens at
// full black (potions, bank, the stage) and what follows it (the next button or the room itself).
#include <array>
#include <optional>
#include <string>
#include <utility>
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
#include "services/text_fallback.h"
#include "services/tools.h"

namespace {

// The two shop types count as battle rooms: they get a stage from the common pool and wait for the
// next button, while other rooms run their callback as soon as the entry ends.
bool isBattleRoom(int roomType) {
    return roomType == roomType::equipmentShop || roomType == roomType::potionShop ||
           roomType == roomType::elite || roomType == roomType::boss || roomType == roomType::finalBattle;
}

// Takes the id out of the caller's pool, so the next room of that kind gets the following one. An
// empty pool throws, as there is no stage to fall back on.
int takeFront(std::vector<int>& pool, const char* name) {
    if (pool.empty()) throw DataFault(std::string("the ") + name + " stage pool is empty");
    const int id = pool.front();
    pool.erase(pool.begin());
    return id;
}

void setLabel(engine::Node* root, const char* path, const std::string& text) {
    engine::Node* n = root ? root->find(path) : nullptr;
    if (auto* label = n ? n->getComponent<engine::Label>() : nullptr) label->text = text;
}

void midpoint(mainGame& m);
void entryEnd(mainGame& m);

}  // namespace

// Replaces the stage midpoint chose, which has already left its pool. stepNum was raised on entry,
// so the first room reads 1 here. Outside the tutorial stageId is left alone.
void tutorialStage(mainGame& m) {
    if (m.guideRunning()) m.roomEntry.stageId = m.battle().stepNum == 1 ? tutorialStageId::first : tutorialStageId::later;
}

// Runs in three stages: the bookkeeping here, midpoint at full black, and entryEnd when the
// transition is over. roomEntry carries the room type, callback and stage between them, because
// both later stages run after this method has returned.
void mainGame::setANewBattle(int roomType, BattleComplete callBack, bool loadSave) {
    findRunNodes(*this);
    engine::World& w = world();
    if (!loadSave) {
        // One store batch: a kill at any moment leaves the previous snapshot or this one.
        engine::SaveStore* store = tools().store;
        // The batch is held in an optional because a run can lack a store; the seeds are then
        // still drawn, but only kept in memory.
        std::optional<engine::SaveStore::Transaction> batch;
        if (store) batch.emplace(*store);
        runRecord.saveRunData();
        seeds.drawSeeds();
        seeds.ruleSeed = w.random().range(0, 100000000);
        if (store) {
            store->save("seed", std::vector<int>(seed.begin(), seed.end()));
            store->save("ruleSeed", seeds.ruleSeed);
        }
        seeds.reseedRuleSource();
        // After the snapshot: a resume repeats these two shuffles on the restored pools.
        RandomSortList(blessings().blessPool);
        RandomSortList(curses().evilEnergyPool);
        runRecord.flushRoomCounters();
        // The coin count of the room just left is recorded before the next line clears it, so the
        // new room starts counting from 0.
        runRecord.renewMissionPointData(std::to_string(purse().stageCoinCount), "0", "0", std::to_string(roomType));
        purse().stageCoinCount = 0;
        if (batch) batch->commit();
    }
    if (engine::Node* room = roomNode.get())
        for (auto& c : room->children()) w.destroy(c.get());
    inventory().hideUpEffect();
    if (engine::Node* next = nextButtonNode.get()) next->setActive(false);
    // The living heroes walk off to the right while the screen darkens. A resumed room has no
    // previous scene to leave, so this is skipped.
    if (!loadSave)
        for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
            if (solider* s = heroAt(i); s && !s->isDead()) {
                const engine::Vec3 at = s->node().position();
                s->SetMovePos({100, at.y, 0});
            }
    roomEntry.roomType = roomType;
    roomEntry.callBack = std::move(callBack);
    roomEntry.stageId = 0;
    // Raised before the transition starts, because midpoint prints the number and tutorialStage
    // compares it with 1.
    ++battle().stepNum;
    // The run can be destroyed during the transition; the weak handle then yields null and the
    // callbacks do nothing.
    engine::Weak<mainGame> self(this);
    auto atBlack = [self] {
        if (mainGame* m = self.get()) midpoint(*m);
    };
    auto atEnd = [self] {
        if (mainGame* m = self.get()) entryEnd(*m);
    };
    // A resumed room only fades in.
    tools().loadBlack(1, 1, atBlack, atEnd, loadSave);
}

namespace {

void midpoint(mainGame& m) {
    Tools& t = m.tools();
    engine::World& w = m.world();
    const int roomType = m.roomEntry.roomType;

    // Potions regain energy for the room entered.
    const std::vector<float>* b118 = m.getBlessData(blessType::potionEnergyPerRoom);
    // A missing or empty blessing counts as 0, and each bonus is truncated to a whole number on
    // its own. With an energyAdd of 20, 5 from the blessing, 3 from talents and a cut of 2, a
    // potion gains 26. Bag slots holding -1 are empty and skipped.
    const int b118Add = b118 && !b118->empty() ? static_cast<int>((*b118)[0]) : 0;
    const int talentAdd = static_cast<int>(m.getAllTalentSkillData(talentType::potionEnergy));
    const int hardCut = static_cast<int>(m.getHardData(13));
    for (int i = 0; i < 3 && static_cast<size_t>(i) < m.potions().magicBag.size(); ++i)
        if (const int potion = m.potions().magicBag[static_cast<size_t>(i)][0]; potion != -1)
            m.changeMagicEnergy(1, i, t.potionConfig[potion].energyAdd + b118Add + talentAdd - hardCut);

    if (engine::Label* wave = m.runScreen.waveText.get()) wave->text = std::to_string(m.battle().stepNum) + "/42";

    // Bank contracts count down one room; one that runs out is settled and leaves the list, and
    // the next contract moves up into its place.
    for (size_t i = 0; i < m.bankBusinessList.size();) {
        auto& contract = m.bankBusinessList[i];
        // A contract with 1 left drops to 0 and stays; it is settled on the following entry, when
        // it reaches -1. The index moves on only for contracts that stay.
        contract[2] -= 1;
        if (contract[2] >= 0) {
            ++i;
            continue;
        }
        // Copied before the erase, which would leave the reference pointing at the next contract
        // or past the end.
        const std::array<int, 3> due = contract;
        m.bankBusinessList.erase(m.bankBusinessList.begin() + static_cast<long>(i));
        if (due[0] == 0)
            m.purse().changeCoin(coinChange::gain, due[1]);
        else
            m.purse().changeCoin(coinChange::take, due[1]);
    }
    m.renewBankBadge();

    // Looks for a hero with 1 to 29 health. The break makes the blessing fire once per room,
    // however many heroes are wounded.
    for (size_t i = 0; i < 3 && i < m.battle().soliderGroup.size(); ++i)
        if (const solider* s = m.heroAt(i); s && s->bloodNow > 0 && s->bloodNow <= 29) {
            m.doBless(blessType::coinsWhenWounded);
            break;
        }

    // The hit lands 2 seconds later on one random hero. The living are gathered when the timer
    // fires, so a hero who died meanwhile is not picked, and an empty list ends it before the
    // draw.
    if (const float hit = m.getHardData(19); hit > 0) {
        engine::Weak<mainGame> self(&m);
        w.after(&m, 2, [self, hit] {
            mainGame* g = self.get();
            if (!g) return;
            std::vector<solider*> living;
            for (size_t i = 0; i < 3 && i < g->battle().soliderGroup.size(); ++i)
                if (solider* s = g->heroAt(i); s && !s->isDead()) living.push_back(s);
            if (living.empty()) return;
            // Drawn from randomBase, which also shapes the run's content, so adding or removing a
            // draw here changes the later ones.
            const int pick = g->battle().randomBase.Next(0, static_cast<int>(living.size()));
            living[static_cast<size_t>(pick)]->changeBlood(hpChange::loss, static_cast<int>(hit), nullptr,
                                                           damageType::other, {});
        });
    }

    // The backdrop shift uses the cosmetic generator, leaving randomBase untouched. The integer is
    // in hundredths: -750 puts the scene at x -7.5.
    const int backX = w.cosmetic().range(-1100, -500);
    if (engine::Node* scene = m.runScreen.battleScene.get()) {
        const engine::Vec3 at = scene->position();
        scene->setPosition({static_cast<float>(backX) / 100, at.y, at.z});
    }

    // The heroes walk in from the left edge.
    const engine::Node* parent = m.battle().soliderParent.get();
    const float y = parent ? parent->position().y : 0.0f;
    const auto& basePositions = t.constConfig[0].soliderBasePositionX;
    if (basePositions.size() < 2) throw DataFault("soliderBasePositionX needs a start and a step");
    for (size_t i = 0; i < 3 && i < m.battle().soliderGroup.size(); ++i)
        if (solider* s = m.heroAt(i); s && !s->isDead()) {
            s->fight._currentState = PlayerState::idle;
            // With a step of 3, hero 2 starts at 6 - 20 = -14. The new move target also replaces
            // the walk-off to x 100 set on entry.
            s->node().setPosition({basePositions[1] * static_cast<float>(s->index) - 20, y, 0});
            s->SetMovePos({m.soliderBaseX(s->index) + 0.5f, y, 0});
        }

    switch (roomType) {
        case roomType::equipmentShop:
        case roomType::potionShop:
            m.battle().battleRoomTypeNow = battleCategory::common;
            m.roomEntry.stageId = takeFront(m.commonList, "common");
            break;
        case roomType::elite:
            m.battle().battleRoomTypeNow = battleCategory::elite;
            m.roomEntry.stageId = takeFront(m.eliteList, "elite");
            break;
        case roomType::boss:
            m.battle().battleRoomTypeNow = battleCategory::boss;
            m.roomEntry.stageId = takeFront(m.bossList, "boss");
            break;
        // The final battle has one fixed stage and uses up no pool. Rooms outside this switch keep
        // stageId 0 and the previous battle category.
        case roomType::finalBattle:
            m.battle().battleRoomTypeNow = battleCategory::finalBattle;
            m.roomEntry.stageId = 10000;
            break;
        default:
            break;
    }
    // Switching to the boss music comes with the home screen's music player.
    m.BattleCompleteCall = m.roomEntry.callBack;

    if (isBattleRoom(roomType))
        if (engine::Node* next = m.nextButtonNode.get())
            if (auto* button = next->getComponent<engine::Button>()) {
                engine::Weak<mainGame> self(&m);
                // The button outlives the room, so the old listeners are cleared first; otherwise
                // one click would call beginBattle once for each battle room entered.
                button->onClick.removeAllListeners();
                button->onClick.addListener([self] {
                    if (mainGame* g = self.get()) g->beginBattle();
                });
            }
}

// Battle rooms show the button, the enemy markers and any tips, and leave BattleCompleteCall for
// later; other rooms call it at once and stop here.
void entryEnd(mainGame& m) {
    Tools& t = m.tools();
    const int roomType = m.roomEntry.roomType;
    engine::Node* next = m.nextButtonNode.get();
    if (!isBattleRoom(roomType)) {
        if (next) next->setActive(false);
        if (m.BattleCompleteCall) m.BattleCompleteCall();
        return;
    }
    if (next) next->setActive(true);
    // Must come before the stage is read below, since it may change stageId and with it the
    // markers and texts.
    tutorialStage(m);
    if (engine::Node* parent = m.runScreen.warningParent.get()) {
        auto tpl = t.loadTemplate("warning");
        const engine::Vec3 anchor = parent->position();
        for (const auto& row : t.stageConfig[m.roomEntry.stageId].enemy) {
            if (row.size() < 2) throw DataFault("a stage's enemy row needs {enemy id, x offset}");
            const enemyMeta& e = t.enemyConfig[static_cast<int>(row[0])];
            // The row's second value is an offset from the warning parent: an anchor at x 4 and an
            // offset of 1.5 put the marker at 5.5.
            engine::Node& marker = t.setAObject(*tpl, *parent, anchor.x + row[1], anchor.y);
            // Marker size follows warningQuality: 0 gives 0.7 and 3 gives 1.6, while a value
            // outside 0 to 3 gives 1.
            static constexpr float byQuality[] = {0.7f, 1, 1.3f, 1.6f};
            const float s =
                e.warningQuality >= 0 && e.warningQuality <= 3 ? byQuality[e.warningQuality] : 1.0f;
            marker.setLocalScale({s, s, 1});
            if (engine::Node* icon = marker.find("icon"))
                if (auto* sprite = icon->getComponent<engine::SpriteRenderer>())
                    sprite->sprite = "icon/type" + std::to_string(e.type);
        }
    }
    if (roomType == roomType::elite || roomType == roomType::boss || roomType == roomType::finalBattle)
        if (engine::Node* tips = m.runScreen.enemyTips.get()) {
            // The final battle shares the boss text keys, so its name is looked up as
            // "bossName10000".
            const std::string kind = roomType == roomType::elite ? "elite" : "boss";
            const std::string stage = std::to_string(m.roomEntry.stageId);
            tips->setActive(true);
            // A stage without its texts still reads well: the header alone, no description.
            const std::string name = localTextOr(t, kind + "Name" + stage, "");
            setLabel(tips, "title", t.getLocalString("enemyTips") + (name.empty() ? "" : "-" + name));
            setLabel(tips, "des", localTextOr(t, kind + "Des" + stage, ""));
        }
    // The guide starts only in the tutorial's first room, once its button and markers are in
    // place.
    if (m.guideRunning() && m.battle().stepNum == 1) t.goGuide(300);
}

}  // namespace
