// The home screen's start-up: the profile written on a first launch (one transaction, against the
// same keys written one commit each), the loads of a later launch, and the whole home scene up to
// its first frame on an existing profile.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_types.h"
#include "data/config_loader.h"
#include "engine/clock.h"
#include "engine/resources.h"
#include "engine/scenes.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "home/gift_codes.h"
#include "home/home_scenes.h"
#include "home/home_types.h"
#include "home/profile.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder for one benchmark's profile. Each benchmark declares it before its store, so
// the store is destroyed, and its file closed, before the folder is removed.
struct Folder {
    // The process id keeps two runs at the same time apart. Benchmarks within one process share
    // the path and follow one another, each removing it at its end.
    fs::path root = fs::temp_directory_path() / ("threefold-home-bench-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(root); }
    ~Folder() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the program.
        fs::remove_all(root, ec);
    }
    fs::path file() const { return root / "profile.db"; }
};

// Loaded on the first call and shared from then on, so callers that need a change must work on a
// copy.
const engine::Settings& settings() {
    static const engine::Settings s = engine::Settings::load(THREEFOLD_SOURCE_DIR "/assets/settings.json");
    return s;
}

const ConfigTables& tables() {
    static const ConfigTables t = [] {
        ConfigTables loaded;
        loadAllTablesOrThrow(engine::Resources(THREEFOLD_SOURCE_DIR "/assets"), loaded);
        return loaded;
    }();
    return t;
}

engine::SaveStore open(const fs::path& file) {
    // Only the store is moved out of the temporary result; the outcome of the open is dropped.
    return std::move(engine::SaveStore::open(file, settings().storePassword()).store);
}

// The block before the loop creates the file and closes it again, so every timed open finds an
// existing one.
void BM_OpenProfile(benchmark::State& state) {
    Folder f;
    { engine::SaveStore s = open(f.file()); }
    // The temporary store dies at the end of the statement, so each iteration times the open, the
    // key listing and the close.
    for (auto _ : state) benchmark::DoNotOptimize(open(f.file()).keys().size());
}
BENCHMARK(BM_OpenProfile)->Unit(benchmark::kMillisecond);

void BM_CreateProfile(benchmark::State& state) {
    Folder f;
    engine::SaveStore store = open(f.file());
    const engine::SaveTime now = engine::utcTime(2026, 1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the timer stopped, so that each creation starts without the keys of the one
        // before.
        for (const std::string& k : store.keys()) store.remove(k);
        state.ResumeTiming();
        createProfile(store, tables(), 1.0f, now, {});
    }
}
BENCHMARK(BM_CreateProfile)->Unit(benchmark::kMillisecond);

// What creation would cost without its transaction: the same number of keys, one commit each.
void BM_CreateProfileKeyByKey(benchmark::State& state) {
    Folder f;
    engine::SaveStore store = open(f.file());
    for (auto _ : state) {
        state.PauseTiming();
        for (const std::string& k : store.keys()) store.remove(k);
        state.ResumeTiming();
        for (int k = 0; k < 36; ++k) store.save("key" + std::to_string(k), k);
    }
}
BENCHMARK(BM_CreateProfileKeyByKey)->Unit(benchmark::kMillisecond);

void BM_LaterLaunchProfile(benchmark::State& state) {
    Folder f;
    engine::SaveStore store = open(f.file());
    engine::SetClock clock(engine::utcTime(2026, 1, 1));
    // This untimed call leaves a profile in the store; the calls in the loop then take the path of
    // a later launch.
    startProfile(store, tables(), 1.0f, clock);
    for (auto _ : state) benchmark::DoNotOptimize(startProfile(store, tables(), 1.0f, clock).guideStep);
}
BENCHMARK(BM_LaterLaunchProfile)->Unit(benchmark::kMicrosecond);

// World, service object, tables copied, profile loads, figures, music: the home scene's first frame.
void BM_HomeSceneFirstFrame(benchmark::State& state) {
    Folder f;
    engine::SaveStore store = open(f.file());
    // A copy, because the shared settings are const. It is declared outside the loop, like the
    // store, because each world's tools hold plain pointers to both.
    engine::Settings flavour = settings();
    flavour.setPackageType(4);
    for (auto _ : state) {
        engine::World world(THREEFOLD_SOURCE_DIR "/assets", 1);
        Tools& tools = createTools(world, [](engine::Templates& t) {
            registerGameTypes(t);
            registerHomeTypes(t);
        });
        tools.settings = &flavour;
        tools.store = &store;
        engine::SceneSwitcher scenes;
        HomeSceneOptions o;
        o.tables = &tables();
        addHomeScenes(scenes, o);
        // The callback steps one frame and returns true, so it never ends the run itself; that is
        // left to the last argument. The world's destruction also falls within the timed
        // iteration.
        scenes.run(world, homeSceneName, [](engine::World& w) {
            w.step(1.0f / 60.0f);
            return true;
        }, 1);
        benchmark::DoNotOptimize(homeControllerOf(world));
    }
}
BENCHMARK(BM_HomeSceneFirstFrame)->Unit(benchmark::kMillisecond);

// One press of the gift code's redeem button against the shipped digests: the PBKDF2 of the text
// (a frame's worth of work at most, once per press).
void BM_GiftCodeCheck(benchmark::State& state) {
    const engine::GiftCodeHashes& codes = settings().giftCodes();
    for (auto _ : state) benchmark::DoNotOptimize(giftCodeMatches(codes, "NOTACODE"));
}
BENCHMARK(BM_GiftCodeCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
