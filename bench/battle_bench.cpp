// A boss battle of three geared heroes at fixed 1/60 s frames, from the begin-battle action to the
// battle's end. The set-up (world, tables, run, room entry) is not timed. Heap allocations are
// counted by replacing the global operator new, to show the unit step's steady state allocates
// nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/bullet_control.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "app/game_types.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {
long allocations = 0;  // single-threaded benchmark: a plain counter
}  // namespace

// Out of line, so that the compiler does not pair this malloc with the free below as a mismatch.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr int frameCap = 60 * 60 * 10;

// The world up to the moment the player presses next in the boss room.
struct BossBattle {
    engine::World world;
    Tools& tools;
    mainGame* mg = nullptr;

    BossBattle(int hard, bool geared) : world(THREEFOLD_SOURCE_DIR "/assets", 1), tools(createTools(world, registerGameTypes)) {
        tools.initData();
        engine::Node& run = world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root());
        mg = run.find("Canvas")->getComponent<mainGame>();
        // Heroes of a run well under way: the talent tree's extra max HP, and their gear.
        mg->battle().curEffect[16] = 1400;
        mg->initGame(nullptr, {1000, 1001, 1002}, hard, false);
        if (geared) gear();
        // The boss of the first chapter: the fourteenth room.
        mg->battle().stepNum = 13;
        mg->bossList.insert(mg->bossList.begin(), tools.constConfig[0].bossStagePool.at(0));
        mg->setANewBattle(4, nullptr, false);
        engine::Node* next = mg->nextButtonNode.get();
        for (int i = 0; i < frameCap && !next->activeSelf(); ++i) world.step(frameSeconds);
    }

    // Every slot of every hero holds a shop item of that slot's position, at its top level.
    void gear() {
        for (int slot = 0; slot < 4; ++slot) {
            std::vector<int> fits;
            for (auto& [id, e] : tools.equipConfig)
                if (e.price > 0 && e.position == slot && tools.equipConfig.find(id + 2))
                    fits.push_back(id + 2);
            if (fits.empty()) continue;
            for (size_t i = 0; i < 3; ++i)
                mg->heroAt(i)->changeSoliderEquip(
                    slot, fits[(i * 3 + static_cast<size_t>(slot)) % fits.size()], 2);
        }
    }

    void begin() { mg->nextButtonNode->getComponent<engine::Button>()->onClick.invoke("bench"); }
    bool over(int ends) const { return mg->battleEnds.endStageCalls != ends || !mg->battle().inBattle; }
};

struct Tally {
    int frames = 0, projectiles = 0, summons = 0;
    long allocations = 0;
    bool won = false;
    double gameSeconds = 0;
};

[[gnu::noinline]] Tally fight(BossBattle& b) {  // out of line: a profiler can collect just the fight
    Tally t;
    const double start = b.world.time.time;
    const int ends = b.mg->battleEnds.endStageCalls;
    const size_t enemies = b.mg->battle().enemyGroup.size();
    size_t allies = 3;
    std::vector<bulletControl*> seen, now;
    b.begin();
    const long allocationsBefore = allocations;
    while (!b.over(ends) && t.frames < frameCap) {
        b.world.step(frameSeconds);
        ++t.frames;
        now.clear();
        engine::getComponentsInChildren(*b.mg->battle().bulletParent, now);
        for (bulletControl* p : now)
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p), ++t.projectiles;
        allies = std::max(allies, b.mg->battle().soliderGroup.size());
    }
    t.allocations = allocations - allocationsBefore;
    t.won = b.mg->battleEnds.endStageCalls != ends && b.mg->battleEnds.endStageWin;
    t.summons = static_cast<int>(allies - 3 + (b.mg->battle().enemyGroup.size() - enemies));
    t.gameSeconds = b.world.time.time - start;
    return t;
}

void BM_BossBattle(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    const int hard = static_cast<int>(state.range(0));
    const bool geared = state.range(1) != 0;
    Tally last;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BossBattle>(hard, geared);
        state.ResumeTiming();
        last = fight(*b);
        frames += last.frames;
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    if (last.frames >= frameCap) state.SkipWithError("the battle did not end within the frame cap");
    state.counters["game_s"] = last.gameSeconds;
    state.counters["frames"] = last.frames;
    state.counters["projectiles"] = last.projectiles;
    state.counters["summons"] = last.summons;
    state.counters["heroes_won"] = last.won;
    state.counters["allocs_per_frame"] = static_cast<double>(last.allocations) / std::max(1, last.frames);
    // Real-time seconds of 1/60 s frames per wall second: how many times faster than real time.
    // (Past 30 s the battle's own overtime makes a frame more than 1/60 s of game time.)
    state.counters["x_realtime"] = benchmark::Counter(frames / 60, benchmark::Counter::kIsRate);
    state.counters["us_per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
// {difficulty, heroes geared}: with the shipped tables at the time of writing, a won battle of
// about half a minute, a lost one of 40 s and a lost one past a minute of game time.
BENCHMARK(BM_BossBattle)->Args({10, 1})->Args({20, 1})->Args({0, 0})->Unit(benchmark::kMillisecond);

// The boss battle held in its steady state: reach and cooldowns made long, so that nothing but
// walking and counting happens, and the enemies moved to the right edge of the field, some seconds
// of walking before they meet; half a second played. Answers every unit of it.
std::vector<PlayerObj*> holdSteady(BossBattle& b) {
    b.begin();
    std::vector<PlayerObj*> units;
    for (auto& e : b.mg->battle().enemyGroup) units.push_back(e.get());
    for (auto& h : b.mg->battle().soliderGroup) units.push_back(h.get());
    units.push_back(b.mg->battle().noname.get());
    for (PlayerObj* u : units) {
        u->stats.attackDistance = 1;
        for (float& cd : u->skill.skillCDNow) cd = 1000;
    }
    for (auto& e : b.mg->battle().enemyGroup) {
        const engine::Vec3 at = e->node().position();
        e->node().setPosition({at.x + 8, at.y, at.z});
    }
    for (int i = 0; i < 30; ++i) b.world.step(frameSeconds);
    return units;
}

// The unit step in its steady state: every unit of the boss battle (heroes, party unit, enemies)
// runs its frame step (timers, target rule, walking, the hero's physics step) with reach and
// cooldowns made long, so that nothing but walking and counting happens. The engine's own frame
// work (waits, tweens, trigger contacts) is left out. Reports heap allocations per unit step.
void BM_UnitStep(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    constexpr int steps = 40;  // 0.5 s to 1.2 s into the battle: the sides have not met
    long counted = 0, unitSteps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BossBattle>(0, true);
        const std::vector<PlayerObj*> units = holdSteady(*b);
        b->world.time.deltaTime = frameSeconds;
        state.ResumeTiming();
        const long before = allocations;
        for (int i = 0; i < steps; ++i)
            for (PlayerObj* u : units) {
                u->update();
                u->fixedUpdate();
            }
        counted += allocations - before;
        unitSteps += steps * static_cast<long>(units.size());
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_unit_step"] = static_cast<double>(counted) / static_cast<double>(unitSteps);
    state.counters["ns_per_unit_step"] = benchmark::Counter(
        static_cast<double>(unitSteps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnitStep)->Unit(benchmark::kMillisecond);

// The whole battle frame (World::step: input, fixed steps with trigger contacts, every behaviour,
// waits, tweens) in the same steady state as above: the sides walk towards each other and nothing
// spawns. Reports heap allocations per frame, which must stay at 0.
// Out of line, as fight() is.
[[gnu::noinline]] void steadyFrames(BossBattle& b, int frames) {
    for (int i = 0; i < frames; ++i) b.world.step(frameSeconds);
}

// `frames` frames of a boss room after `setUp`, measured with the allocations they make and what
// the last one visited; the room is made and destroyed outside the timing.
template <class SetUp>
void measureFrames(benchmark::State& state, int frames, SetUp setUp) {
    long counted = 0, stepped = 0;
    engine::FrameVisits visits;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BossBattle>(0, true);
        setUp(*b);
        state.ResumeTiming();
        const long before = allocations;
        steadyFrames(*b, frames);
        counted += allocations - before;
        stepped += frames;
        state.PauseTiming();
        visits = b->world.lastVisits();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(visits.listed);
    state.counters["updated"] = static_cast<double>(visits.updated);
    state.counters["allocs_per_frame"] = static_cast<double>(counted) / static_cast<double>(stepped);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(stepped), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The room entry's end: the fade back from black (and the enemies' warning marks with it).
void waitForTheFade(BossBattle& b) {
    for (int i = 0; i < frameCap && b.tools.black && b.tools.black->node().activeSelf(); ++i) b.world.step(frameSeconds);
}

void BM_SteadyBattleFrame(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    // The next button shows before the room's entry is over: its end is a one-off, not the steady
    // step.
    measureFrames(state, 40, [](BossBattle& b) {
        holdSteady(b);
        waitForTheFade(b);
    });
}
BENCHMARK(BM_SteadyBattleFrame)->Unit(benchmark::kMillisecond);

// The run screen while the player looks at it: the boss room entered, its fade over, the next
// button showing and nothing pressed. Every frame here is idle work (what still visits the frame
// with nothing to do); reports the time and the heap allocations per frame.
void BM_IdleRunScreenFrame(benchmark::State& state) {
    engine::ScopedLogSink quiet([](engine::LogLevel, std::string_view) {});
    // 100 s of looking: the set-up stays small beside it.
    measureFrames(state, 6000, [](BossBattle& b) {
        waitForTheFade(b);
        for (int i = 0; i < 60; ++i) b.world.step(frameSeconds);
    });
}
BENCHMARK(BM_IdleRunScreenFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
