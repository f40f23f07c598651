#include "run/battle_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/battle_log.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

bool contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

const char* categoryName(int roomType) {
    switch (roomType) {
        case 3:
            return "elite";
        case 4:
            return "boss";
        case 8:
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

// "906-907, 909, 1000-1005": sorted ids with runs folded, for a refusal to list what exists.
template <class TableT>
std::string idList(const TableT& table) {
    std::vector<int> ids;
    for (const auto& [id, row] : table) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        text += fmt::format("{}{}", text.empty() ? "" : ", ", ids[i]);
        if (j > i) text += fmt::format("-{}", ids[j]);
        i = j + 1;
    }
    return text;
}

}  // namespace

int runBattleCommand(const BattleCommandOptions& o) {
    std::ostream& out = o.out ? *o.out : std::cout;
    // Made before the world, so it outlives every status that ends while the world goes.
    std::unique_ptr<BattleLog> log;
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world);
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

    engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
    mainGame& mg = *run.find("Canvas")->getComponent<mainGame>();
    if (o.log) {
        log = std::make_unique<BattleLog>(out);
        mg.battleLog = log.get();
    }
    mg.initGame(nullptr, {o.team[0], o.team[1], o.team[2]}, o.hard, false);

    // The stage named goes to the front of its pool, where the room entry takes it from.
    int roomType = 0;
    if (o.stage != 0) {
        const constMeta& c = tools.constConfig[0];
        std::vector<int>* pool = &mg.commonList;
        if (o.stage == 10000) {
            roomType = 8;
            pool = nullptr;
        } else if (contains(c.eliteStagePool, o.stage)) {
            roomType = 3;
            pool = &mg.eliteList;
        } else if (contains(c.bossStagePool, o.stage)) {
            roomType = 4;
            pool = &mg.bossList;
        }
        if (pool) pool->insert(pool->begin(), o.stage);
    }
    mg.setANewBattle(roomType, nullptr, false);

    int frame = 0;
    bool stopped = false;
    auto step = [&] {
        if (o.frame) {
            stopped = !o.frame(world);
        } else {
            world.step(frameSeconds);
        }
        ++frame;
    };
    engine::Node* next = mg.nextButtonNode.get();
    while (frame < o.frameCap && !stopped && !(next && next->activeSelf())) step();
    if (stopped) return 0;
    if (auto* button = next ? next->getComponent<engine::Button>() : nullptr)
        button->onClick.invoke("next button");
    if (!mg.inBattle) {
        err << "error: the battle did not start\n";
        return 2;
    }
    const double start = world.time.time;
    const int endsBefore = mg.endStageCalls;
    while (frame < o.frameCap && !stopped && mg.endStageCalls == endsBefore) {
        step();
        declineRevive(mg);
    }
    // The window was closed (or its screenshot taken) before the battle ended: nothing to sum up.
    if (stopped) return 0;
    const bool ended = mg.endStageCalls != endsBefore;

    out << fmt::format("stage {} ({}) at step {}, difficulty {}, seed {}, team {},{},{}\n",
                       mg.roomEntry.stageId, categoryName(roomType), mg.stepNum, o.hard, o.seed, o.team[0],
                       o.team[1], o.team[2]);
    out << fmt::format("winner: {}\n", !ended ? "none (timeout)" : mg.endStageWin ? "heroes" : "enemies");
    out << fmt::format("battle seconds: {:.3f}\n", world.time.time - start);
    out << fmt::format("coins: {}\ntalent points: {}\n", mg.coinNum, mg.talentNum);
    for (size_t i = 0; i < 3; ++i) {
        const auto& d = mg.battleData[i];
        const solider* s = i < mg.soliderGroup.size() ? mg.soliderGroup[i].get() : nullptr;
        out << fmt::format("hero {} ({}): dealt {} (attack {}, skill {}), healed {}, taken {}, hp {}/{}\n", i,
                           s ? s->id : 0, d[0] + d[1], d[0], d[1], d[2], d[3], s ? s->bloodNow : 0,
                           s ? s->bloodMax : 0);
    }
    if (!ended) out << fmt::format("timeout: the battle was still running after {} frames\n", frame);
    out.flush();
    if (o.frame && o.lingerAfterEnd)
        while (o.frame(world)) {
        }
    return ended ? 0 : 1;
}
