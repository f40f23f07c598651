// Start-up cost: a world with the service object, then every table, atlas and sound loaded.
#include <benchmark/benchmark.h>

#include "data/config_loader.h"
#include "engine/world.h"
#include "app/game_types.h"
#include "services/bootstrap.h"
#include "services/tools.h"

// World and tools are new in each iteration, so nothing loaded is reused between them, and the
// world's destruction is timed too.
static void BM_InitData(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world(THREEFOLD_SOURCE_DIR "/assets", 1);
        Tools& tools = createTools(world, registerGameTypes);
        tools.initData();
        benchmark::DoNotOptimize(tools.equipConfig.size());
    }
}
BENCHMARK(BM_InitData)->Unit(benchmark::kMillisecond);

// The resources object is built once outside the timing, while the tables and the problem list
// start empty each time, so that every iteration does the full load.
static void BM_LoadTables(benchmark::State& state) {
    engine::Resources res(THREEFOLD_SOURCE_DIR "/assets");
    for (auto _ : state) {
        ConfigTables t;
        std::vector<DataProblem> problems;
        loadAllTables(res, t, problems);
        benchmark::DoNotOptimize(t.skillConfig.size());
    }
}
BENCHMARK(BM_LoadTables)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
