// The item panels' costs on a press: filling and placing the item tooltip, rebuilding the curse
// list; and the blessings' battle-start step with a full bag. The run is set up once, untimed.
#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "battle/player_obj.h"
#include "engine/node.h"
#include "engine/world.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

// The world is declared before tools because members are built in declaration order and
// createTools needs a finished world. mg points at a component in that world's node tree, so it is
// valid only while this object lives.
struct ItemWorld {
    engine::World world;
    Tools& tools;
    mainGame* mg = nullptr;

    ItemWorld() : world(THREEFOLD_SOURCE_DIR "/assets", 1), tools(createTools(world, registerGameTypes)) {
        tools.initData();
        engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
        mg = run.find("Canvas")->getComponent<mainGame>();
        mg->initGame(nullptr, {1000, 1001, 1002}, 0, false);
        // Ids from 1 to 30 that the table lacks are skipped, so the bag may get fewer than 30
        // blessings from this loop.
        for (int id = 1; id <= 30; ++id)
            if (tools.blessConfig.contains(id)) mg->blessings().getABless(id, false);
        // Emptied first, so that the list ends up with each configured curse exactly once,
        // whatever initGame left in it.
        mg->curses().evilEnergy.clear();
        for (auto& [id, e] : tools.evilEnergyConfig) mg->curses().evilEnergy.push_back(id);
        world.step(1.0f / 60.0f);
    }
};

void BM_EquipTooltip(benchmark::State& state) {
    ItemWorld w;
    // Looked up once before the loop, which keeps the path search out of the measured time.
    engine::Node* icon = w.world.find("mainGame/Canvas/itemBar/blessIconParent/blessIcon0");
    for (auto _ : state) {
        w.mg->itemView().showItemTips(912, "equip", 1, icon);
        w.mg->itemView().hideItemTips();
    }
}
BENCHMARK(BM_EquipTooltip)->Unit(benchmark::kMicrosecond);

void BM_OpenCurseList(benchmark::State& state) {
    ItemWorld w;
    state.counters["curses"] = static_cast<double>(w.mg->curses().evilEnergy.size());
    for (auto _ : state) {
        // Two calls make one iteration, so the reported time covers both.
        w.mg->itemView().openEvilEnergyList();
        w.mg->itemView().openEvilEnergyList();
        // No frame is stepped in this loop, so destroyed nodes are flushed here instead of piling
        // up over the iterations; the flush is timed too.
        w.world.flushDestroyed();
    }
}
BENCHMARK(BM_OpenCurseList)->Unit(benchmark::kMicrosecond);

void BM_BlessBattleStart(benchmark::State& state) {
    ItemWorld w;
    state.counters["blessings"] = static_cast<double>(w.mg->blessings().blessBag.size());
    for (auto _ : state) {
        w.mg->blessings().blessBattleStart();
        // The same units serve every iteration: emptying their passive skills keeps one round's
        // entries from carrying into the next. The clearing counts in the measured time.
        for (auto& h : w.mg->battle().soliderGroup)
            if (PlayerObj* p = h.get()) p->skill.passiveSkills.clear();
        if (PlayerObj* p = w.mg->battle().noname.get()) p->skill.passiveSkills.clear();
    }
}
BENCHMARK(BM_BlessBattleStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
