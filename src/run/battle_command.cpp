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

void registerRunFolderTypes(engine::Templates& t) {
    registerBattleTypes(t);
    registerItemTypes(t);
    registerRunTypes(t);
    t.registerType("roomDispatch", [](engine::Node& n, const engine::Json&) -> engine::Component& {
        return n.addComponent<inertRoomDispatch>();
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
    engine::Node* canvas = m.canvas.get();
    engine::Node* ask = canvas ? canvas->find("askNode") : nullptr;
    engine::Node* no = ask ? ask->find("no") : nullptr;
    if (auto* button = no ? no->getComponent<engine::Button>() : nullptr)
        button->onClick.invoke("revive offer");
}

// The battle-only scene: a new run of the team, one battle room of the stage, fought to its end,
// and the summary. It presses the next button itself once the room shows it.
class BattleScene : public engine::Scene {
  public:
    BattleScene(const BattleCommandOptions& o, std::ostream& out, std::unique_ptr<BattleLog>& log)
        : o_(o), out_(out), log_(log) {}

    void enter(engine::World& world) override {
        Tools& tools = Tools::current();
        engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
        mg_ = run.find("Canvas")->getComponent<mainGame>();
        mainGame& mg = *mg_;
        // One room and no road map: the map's and the rooms' hooks stay out of this run.
        mg.hooks = {};
        if (o_.log) {
            log_ = std::make_unique<BattleLog>(out_);
            mg.battleLog = log_.get();
        }
        mg.initGame(nullptr, {o_.team[0], o_.team[1], o_.team[2]}, o_.hard, false);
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
                out_ << "error: the battle did not start\n";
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
                if (!mg.inBattle) {
                    out_ << "error: the battle did not start\n";
                    status_ = 2;
                    phase_ = Phase::done;
                    return quit;
                }
                start_ = world.time.time;
                endsBefore_ = mg.endStageCalls;
                phase_ = Phase::fighting;
                return "";
            }
            case Phase::fighting:
                declineRevive(mg);
                if (mg.endStageCalls == endsBefore_) return "";
                summary(world, true);
                // The window stays on the battle's aftermath until the player closes it.
                return o_.frame && o_.lingerAfterEnd ? "" : quit;
            case Phase::done:
                return "";
        }
        return "";
    }

    int status() const override { return status_; }
    bool summed() const { return phase_ == Phase::done; }

    void summary(engine::World& world, bool ended) {
        mainGame& mg = *mg_;
        out_ << fmt::format("stage {} ({}) at step {}, difficulty {}, seed {}, team {},{},{}\n",
                            mg.roomEntry.stageId, categoryName(roomType_), mg.stepNum, o_.hard, o_.seed, o_.team[0],
                            o_.team[1], o_.team[2]);
        out_ << fmt::format("winner: {}\n", !ended ? "none (timeout)" : mg.endStageWin ? "heroes" : "enemies");
        out_ << fmt::format("battle seconds: {:.3f}\n", world.time.time - start_);
        out_ << fmt::format("coins: {}\ntalent points: {}\n", mg.coinNum, mg.talentNum);
        for (size_t i = 0; i < 3; ++i) {
            const auto& d = mg.battleData[i];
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
    enum class Phase { entering, fighting, done };
    const BattleCommandOptions& o_;
    std::ostream& out_;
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

    for (int id : o.team)
        if (!tools.heroConfig.find(id)) {
            out << fmt::format("error: there is no hero {}\n", id);
            return 2;
        }
    if (o.stage != 0 && !tools.stageConfig.find(o.stage)) {
        out << fmt::format("error: there is no stage {}\n", o.stage);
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
        auto made = std::make_unique<BattleScene>(o, out, log);
        battle = made.get();
        return made;
    });
    const int status = scenes.run(world, "battle", frame);
    // The window was closed (or its screenshot taken) before the battle ended: nothing to sum up.
    if (stopped && !battle->summed()) return 0;
    return status;
}
