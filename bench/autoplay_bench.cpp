// The autoplay bot through one chapter headless (fourteen rooms: thirteen levels and the boss):
// frames per second of the whole game (battles, rooms, transitions, the bot's own reading of the
// screen) and how many times faster than real time.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/autoplay.h"

namespace {

void BM_AutoplayChapter(benchmark::State& state) {
    AutoplayStats stats;
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        std::ostringstream out;
        AutoplayOptions o;
        o.seed = static_cast<uint64_t>(state.range(0));
        o.data = THREEFOLD_SOURCE_DIR "/assets";
        o.out = &out;
        o.stopAfterRooms = 15;  // the first room of chapter 2 ends chapter 1's last
        o.stats = &stats;
        benchmark::DoNotOptimize(runAutoplay(o));
        seconds += stats.gameSeconds;
        frames += stats.frames;
    }
    state.counters["rooms"] = stats.rooms;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayChapter)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
