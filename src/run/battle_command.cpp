#include "run/battle_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/json.h"
#include "engine/scenes.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "battle/battle_types.h"
#include "data/codes.h"
#include "items/equipment_inventory.h"
#include "items/item_types.h"
#include "items/solider.h"
#include "run/run_types.h"
#include "battle/battle_log.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

// The run template's tie to the road map and the rooms, which a run of one battle does without.
class inertRoomDispatch : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "roomDispatch"; }
};

// The run screen's item views, which a run of one battle does without: the rules show nothing.
class noItemViews : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "itemViews"; }
};

void registerRunFolderTypes(engine::Templates& t) {
    registerBattleTypes(t);
    registerItemTypes(t);
    registerRunTypes(t);
    t.registerType("roomDispatch", [](engine::Node& n, const engine::Json&) -> engine::Component& {
        return n.addComponent<inertRoomDispatch>();
    });
    t.registerType("itemViews", [](engine::Node& n, const engine::Json&) -> engine::Component& {
        return n.addComponent<noItemViews>();
    });
}

constexpr float frameSeconds = 1.0f / 60.0f;

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

const char* categoryName(int roomType) {
    switch (roomType) {
        case roomType::elite:
            return "elite";
        case roomType::boss:
            return "boss";
        case roomType::finalBattle:
            return "final";
        default:
            return "common";
    }
}

// Nobody watches a headless battle: the revive offer is answered "no".
void declineRevive(mainGame& m) {
    engine::Node* canvas = m.battle().canvas.get();
    engine::Node* ask = canvas ? canvas->find("askNode") : nullptr;
    engine::Node* no = ask ? ask->find("no") : nullptr;
    if (auto* button = no ? no->getComponent<engine::Button>() : nullptr)
        button->onClick.invoke("revive offer");
}

// What is wrong with the designer's set-up, or "" when nothing is.
std::string refusal(const BattleCommandOptions& o, const Tools& t) {
    if (o.chapter < 1 || o.chapter > 3) return fmt::format("--chapter {}: a chapter is 1, 2 or 3", o.chapter);
    if (o.step < 0 || o.step > 42) return fmt::format("--step {}: a run has rooms 1 to 42", o.step);
    for (int id : o.bless)
        if (!t.blessConfig.find(id)) return fmt::format("there is no blessing {}; the blessings are {}", id, idList(t.blessConfig));
    for (int id : o.curse)
        if (!t.evilEnergyConfig.find(id))
            return fmt::format("there is no curse {}; the curses are {}", id, idList(t.evilEnergyConfig));
    if (o.potion.size() > 3) return fmt::format("--potion: the potion bar holds 3 potions, not {}", o.potion.size());
    for (int id : o.potion)
        if (!t.potionConfig.find(id)) return fmt::format("there is no potion {}; the potions are {}", id, idList(t.potionConfig));
    for (const auto& e : o.equips) {
        if (e.hero < 0 || e.hero > 2) return fmt::format("--equip {}:{}:{}: the hero is 0, 1 or 2", e.hero, e.id, e.level);
        const equipMeta* m = t.equipConfig.find(e.id);
        if (!m) return fmt::format("there is no equipment {}; the equipment is {}", e.id, idList(t.equipConfig));
        if (e.level < 0 || e.level > 2) return fmt::format("--equip {}:{}:{}: a level is 0, 1 or 2", e.hero, e.id, e.level);
        if (m->position < 0 || m->position > 2)
            return fmt::format("--equip {}:{}:{}: equipment {} fits no slot", e.hero, e.id, e.level, e.id);
    }
    for (const auto& [h, p] : o.professions) {
        if (h < 0 || h > 2) return fmt::format("--profession {}:{}: the hero is 0, 1 or 2", h, p);
        if (p < -1 || p > 5) return fmt::format("--profession {}:{}: a profession is 0 to 5, or -1 for all of them", h, p);
    }
    for (const auto& [key, value] : o.modifiers)
        if (key < 0 || key > 22) return fmt::format("--modifier {}:{}: the run modifiers are 0 to 22", key, value);
    return "";
}

// The battle-only scene: a new run of the team, one battle room of the stage, fought to its end,
// and the summary. It presses the next button itself once the room shows it.
class BattleScene : public engine::Scene {
  public:
    BattleScene(const BattleCommandOptions& o, std::ostream& out, std::ostream& err, std::unique_ptr<BattleLog>& log)
        : o_(o), out_(out), err_(err), log_(log) {}

    void enter(engine::World& world) override {
        Tools& tools = Tools::current();
        if (o_.log) log_ = std::make_unique<BattleLog>(out_);
        mg_ = &placeRunController(world, log_.get());
        mainGame& mg = *mg_;
        // One room and no road map: the run's rooms are the ones that show nothing.
        mg.rooms.provide(mg, noRooms_);
        // The run modifiers before the run is made: the heroes read theirs (16) when they are made.
        for (const auto& [key, value] : o_.modifiers) mg.battle().curEffect[static_cast<float>(key)] = value;
        mg.initGame(nullptr, {o_.team[0], o_.team[1], o_.team[2]}, o_.hard, false);
        dress(mg);
        if (o_.setUp) o_.setUp(mg);

        // The stage named goes to the front of its pool, where the room entry takes it from.
        if (o_.stage != 0) {
            const constMeta& c = tools.constConfig[0];
            std::vector<int>* pool = &mg.commonList;
            if (o_.stage == 10000) {
                roomType_ = roomType::finalBattle;
                pool = nullptr;
            } else if (contains(c.eliteStagePool, o_.stage)) {
                roomType_ = roomType::elite;
                pool = &mg.eliteList;
            } else if (contains(c.bossStagePool, o_.stage)) {
                roomType_ = roomType::boss;
                pool = &mg.bossList;
            }
            if (pool) pool->insert(pool->begin(), o_.stage);
        }
        mg.setANewBattle(roomType_, nullptr, false);
    }

    std::string next(engine::World& world) override {
        mainGame& mg = *mg_;
        ++frames_;
        if (phase_ != Phase::done && frames_ >= o_.frameCap) {
            // The frame cap came first: a battle still running is summed up as a timeout.
            if (phase_ == Phase::fighting) {
                summary(world, false);
            } else {
                err_ << "error: the battle did not start\n";
                status_ = 2;
                phase_ = Phase::done;
            }
            return quit;
        }
        switch (phase_) {
            case Phase::entering: {
                engine::Node* next = mg.nextButtonNode.get();
                if (!next || !next->activeSelf()) return "";
                if (auto* button = next->getComponent<engine::Button>()) button->onClick.invoke("next button");
                if (!mg.battle().inBattle) {
                    err_ << "error: the battle did not start\n";
                    status_ = 2;
                    phase_ = Phase::done;
                    return quit;
                }
                start_ = world.time.time;
                endsBefore_ = mg.battleEnds.endStageCalls;
                phase_ = Phase::fighting;
                return "";
            }
            case Phase::fighting:
                declineRevive(mg);
                if (mg.battleEnds.endStageCalls == endsBefore_) return "";
                summary(world, true);
                // The window stays on the battle's aftermath until the player closes it.
                return o_.frame && o_.lingerAfterEnd ? "" : quit;
            case Phase::done:
                return "";
        }
        return "";
    }

    int status() const override { return status_; }

    // The designer's set-up: chapter, step, items, professions and run modifiers (checked before).
    void dress(mainGame& mg) const {
        const Tools& t = Tools::current();
        if (o_.chapter != mg.missionNum) {
            mg.missionNum = o_.chapter;
            mg.setANewMission(true);  // the chapter's background, without a chapter opening
        }
        if (o_.step > 0) mg.battle().stepNum = o_.step - 1;  // the room entry counts this room
        for (int id : o_.bless) mg.blessings().blessBag.push_back(id);
        for (int id : o_.curse) mg.curses().evilEnergy.push_back(id);
        size_t slot = 0;
        for (int id : o_.potion) mg.potions().magicBag[slot++] = {id, 100};
        for (const auto& e : o_.equips) {
            solider* hero = mg.heroAt(static_cast<size_t>(e.hero));
            const int position = t.equipConfig[e.id].position;
            int into = -1;
            for (int j = 0; j < 4 && into < 0; ++j)
                if (slotAcceptsPosition(j, position) && hero->equips[static_cast<size_t>(j)][0] == -1) into = j;
            for (int j = 0; j < 4 && into < 0; ++j)
                if (slotAcceptsPosition(j, position)) into = j;
            hero->changeSoliderEquip(into, e.id, e.level);
            hero->recheckFetter();
        }
        for (const auto& [h, p] : o_.professions) {
            solider* hero = mg.heroAt(static_cast<size_t>(h));
            hero->profession = p;
            hero->showProfession();
        }
    }
    bool summed() const { return phase_ == Phase::done; }

    void summary(engine::World& world, bool ended) {
        mainGame& mg = *mg_;
        out_ << fmt::format("stage {} ({}) at step {}, difficulty {}, seed {}, team {},{},{}\n",
                            mg.roomEntry.stageId, categoryName(roomType_), mg.battle().stepNum, o_.hard, o_.seed, o_.team[0],
                            o_.team[1], o_.team[2]);
        out_ << fmt::format("winner: {}\n", !ended ? "none (timeout)" : mg.battleEnds.endStageWin ? "heroes" : "enemies");
        out_ << fmt::format("battle seconds: {:.3f}\n", world.time.time - start_);
        out_ << fmt::format("coins: {}\ntalent points: {}\n", mg.purse().coinNum, mg.purse().talentNum);
        for (size_t i = 0; i < 3; ++i) {
            const auto& d = mg.battle().battleData[i];
            const solider* s = mg.heroAt(i);
            out_ << fmt::format("hero {} ({}): dealt {} (attack {}, skill {}), healed {}, taken {}, hp {}/{}\n", i,
                                s ? s->id : 0, d[0] + d[1], d[0], d[1], d[2], d[3], s ? s->bloodNow : 0,
                                s ? s->bloodMax : 0);
        }
        if (!ended) out_ << fmt::format("timeout: the battle was still running after {} frames\n", frames_);
        // A rule that threw was logged and the battle went on, but its outcome is not to be trusted.
        const int faults = world.faultCount();
        if (faults > 0) out_ << fmt::format("faults: {} caught during the battle (see the log above)\n", faults);
        out_.flush();
        status_ = !ended ? 1 : faults > 0 ? 3 : 0;
        phase_ = Phase::done;
    }

  private:
    // Each step of the map and the rooms has nothing to show in a one-room run.
    struct NoRooms : runRooms {
        void placeRoadMap(RunContext&, bool) override {}
        void openRoadMap(RunContext&) override {}
        void closeRoadMap(RunContext&) override {}
        void chooseTreasure(RunContext&, bool, int) override {}
        void startWheel(RunContext&) override {}
        void resumeRoom(RunContext&) override {}
    } noRooms_;
    enum class Phase { entering, fighting, done };
    const BattleCommandOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<BattleLog>& log_;
    mainGame* mg_ = nullptr;  // lives as long as the world: the scene never takes it out
    int roomType_ = roomType::equipmentShop;  // a common battle room
    Phase phase_ = Phase::entering;
    double start_ = 0;
    int endsBefore_ = 0;
    int status_ = 0;
    int frames_ = 0;
};

}  // namespace

int runBattleCommand(const BattleCommandOptions& o) {
    std::ostream& out = o.out ? *o.out : std::cout;
    // Made before the world, so it outlives every status that ends while the world goes.
    std::unique_ptr<BattleLog> log;
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world, o.registerTypes ? o.registerTypes : registerRunFolderTypes);
    tools.initData();
    if (o.prepare) o.prepare(world);

    std::ostream& err = o.err ? *o.err : std::cerr;
    for (int id : o.team)
        if (!tools.heroConfig.find(id)) {
            err << fmt::format("error: there is no hero {}; the heroes are {}\n", id, idList(tools.heroConfig));
            return 2;
        }
    if ((o.stage != 0 || o.stageNamed) && !tools.stageConfig.find(o.stage)) {
        err << fmt::format("error: there is no stage {}; the stages are {}\n", o.stage, idList(tools.stageConfig));
        return 2;
    }

    if (std::string why = refusal(o, tools); !why.empty()) {
        err << "error: " << why << "\n";
        return 2;
    }

    bool stopped = false;
    engine::SceneSwitcher::Frame frame = [&](engine::World& w) {
        if (!o.frame) {
            w.step(frameSeconds);
            return true;
        }
        stopped = !o.frame(w);
        return !stopped;
    };
    engine::SceneSwitcher scenes;
    BattleScene* battle = nullptr;
    scenes.add("battle", [&] {
        auto made = std::make_unique<BattleScene>(o, out, err, log);
        battle = made.get();
        return made;
    });
    const int status = scenes.run(world, "battle", frame);
    // The window was closed (or its screenshot taken) before the battle ended: nothing to sum up.
    if (stopped && !battle->summed()) return 0;
    return status;
}
