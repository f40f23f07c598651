// Start-up cost: a world with the service object, then every table, atlas and sound loaded; and
// what the profile adds to it: opening an existing store and writing a room entry's batch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "data/config_loader.h"
#include "engine/save_store.h"
#include "engine/world.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {
namespace fs = std::filesystem;

// A folder on the temporary disk, removed afterwards.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("threefold-startup-bench-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(root); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path file() const { return root / "profile.db"; }
};

const std::string kPassword = "benchpw";

// About what a room entry writes: forty keys of lists, pairs and counters.
void writeRoomEntry(engine::SaveStore& store, int round) {
    store.batch([&] {
        for (int k = 0; k < 40; ++k) {
            std::string key = "run." + std::to_string(k);
            if (k % 4 == 0)
                store.save(key, std::vector<std::vector<int>>{{k, round}, {round, k}, {-1, -1}, {k, k}});
            else if (k % 4 == 1)
                store.save(key, std::vector<int>(12, round + k));
            else
                store.save(key, round * 40 + k);
        }
    });
}

// A profile as a few launches leave it: the run keys plus some larger tables.
void makeProfile(const fs::path& file) {
    auto opened = engine::SaveStore::open(file, kPassword);
    for (int round = 0; round < 3; ++round) writeRoomEntry(opened.store, round);
    opened.store.batch([&] {
        for (int k = 0; k < 40; ++k) {
            std::map<int, std::vector<int>> table;
            for (int i = 0; i < 30; ++i) table[1000 + i] = {i, k, 0};
            opened.store.save("profile." + std::to_string(k), table);
        }
    });
}

}  // namespace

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

// The same with an existing profile opened first, as `--profile FILE` does.
static void BM_InitDataWithProfile(benchmark::State& state) {
    Folder f;
    makeProfile(f.file());
    for (auto _ : state) {
        auto opened = engine::SaveStore::open(f.file(), kPassword);
        engine::World world(THREEFOLD_SOURCE_DIR "/assets", 1);
        Tools& tools = createTools(world, registerGameTypes);
        tools.store = &opened.store;
        tools.initData();
        benchmark::DoNotOptimize(tools.equipConfig.size());
        tools.store = nullptr;
    }
}
BENCHMARK(BM_InitDataWithProfile)->Unit(benchmark::kMillisecond);

static void BM_OpenExistingProfile(benchmark::State& state) {
    Folder f;
    makeProfile(f.file());
    for (auto _ : state) benchmark::DoNotOptimize(engine::SaveStore::open(f.file(), kPassword).store.keys().size());
}
BENCHMARK(BM_OpenExistingProfile)->Unit(benchmark::kMillisecond);

// One room entry's batch committed to a file on disk.
static void BM_RoomEntryBatch(benchmark::State& state) {
    Folder f;
    makeProfile(f.file());
    auto opened = engine::SaveStore::open(f.file(), kPassword);
    int round = 10;
    for (auto _ : state) writeRoomEntry(opened.store, ++round);
}
BENCHMARK(BM_RoomEntryBatch)->Unit(benchmark::kMicrosecond);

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
