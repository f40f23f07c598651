// Building a chapter's road map on one placed map object: the fresh map (types from the run's
// generator, shape, layout, links; no store) and the restore from a stored map. The world, the
// run and the store are set up once, untimed; the link images a build replaces go each round.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/world.h"
#include "app/game_types.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

struct MapWorld {
    engine::World world;
    Tools& tools;
    mainGame* mg = nullptr;
    roadMap* map = nullptr;

    MapWorld() : world(THREEFOLD_SOURCE_DIR "/assets", 1), tools(createTools(world, registerGameTypes)) {
        tools.initData();
        mg = &placeRunController(world);
        mg->initGame(nullptr, {1000, 1001, 1002}, 0, false);
        map = &placeRoadMap(*mg, false);
    }
};

void BM_GenerateRoadMap(benchmark::State& state) {
    MapWorld w;
    for (auto _ : state) {
        w.map->initRoadMap(*w.mg, 1, false);
        w.world.flushDestroyed();
    }
}
BENCHMARK(BM_GenerateRoadMap)->Unit(benchmark::kMicrosecond);

void BM_RestoreRoadMap(benchmark::State& state) {
    MapWorld w;
    const auto dir = std::filesystem::temp_directory_path() / ("threefold-map-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        auto opened = engine::SaveStore::open(dir / "profile.db", "bench-password");
        w.tools.store = &opened.store;
        // A fresh map, stored as the room dispatcher stores it on room entry ("mapSet", "connectSet").
        w.map->initRoadMap(*w.mg, 1, false);
        w.map->saveMap(opened.store);
        w.world.flushDestroyed();
        for (auto _ : state) {
            w.map->initRoadMap(*w.mg, 1, true);
            w.world.flushDestroyed();
        }
        w.tools.store = nullptr;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RestoreRoadMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
