// The inventory's work per player action, on a run of the shipped tables: one exchange between a
// bag place and a hero slot (two refreshes, each re-applying three heroes' equipment attributes and
// redrawing the hero's panel copy, plus the fetter recount), and a refresh of one bag place.
#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

struct Run {
    engine::World world{THREEFOLD_SOURCE_DIR "/assets", 1};
    Tools& tools = createTools(world, registerGameTypes);
    mainGame* mg = nullptr;
    Run() {
        tools.initData();
        engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
        mg = run.find("Canvas")->getComponent<mainGame>();
        mg->initGame(nullptr, {1000, 1001, 1002}, 0, false);
        world.step(1.0f / 60.0f);
    }
};

void BM_ExchangeBagAndSlot(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    Run r;
    r.mg->inventory().getAEquip(910, 0);  // a bow of another family than hero 0's sword: never a merge question
    for (auto _ : state) {
        r.mg->inventory().dropEquip(-1, 0, {0, 0});
        r.world.step(1.0f / 60.0f);  // the destroyed panel copies go at the frame's end
    }
}
BENCHMARK(BM_ExchangeBagAndSlot)->Unit(benchmark::kMicrosecond);

void BM_RefreshBagPlace(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    Run r;
    r.mg->inventory().getAEquip(110, 0);
    for (auto _ : state) r.mg->inventory().renewEquip(-1, 0);
}
BENCHMARK(BM_RefreshBagPlace)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
