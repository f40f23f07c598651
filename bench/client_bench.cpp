// Frame cost of the SDL front end: a whole watched battle (update + render per frame, the
// client's target: a median of at most 4 ms), drawing the preview scene and a busy battle-sized
// scene (300 world sprites, 12 unit rigs, 30 labels) onto the logical screen. Runs on the dummy
// video driver (the software renderer) unless SDL_VIDEODRIVER names another, e.g. offscreen for GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fmt/format.h>
#include <memory>
#include <sstream>

#include "client/client.h"
#include "app/preview_scene.h"
#include "client/renderer.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "run/battle_command.h"
#include "app/game_types.h"
#include "app/render_assets.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

struct Scene {
    engine::World world{THREEFOLD_SOURCE_DIR "/assets", 1};
    Tools& tools = createTools(world, registerGameTypes);
    std::unique_ptr<client::ClientWindow> window;

    Scene() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        tools.initData();
        client::buildPreviewScene(world, tools);
        client::WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        window = std::make_unique<client::ClientWindow>(world, renderAssetsOf(tools), o);
    }

    void addCrowd() {
        const char* icons[] = {"icon/coin", "icon/gem", "icon/talent", "equip/sword", "equip/shield"};
        for (int i = 0; i < 300; ++i) {
            engine::Node& n = world.createNode("sprite");
            n.addComponent<engine::SpriteRenderer>().sprite = icons[i % 5];
            n.setPosition({-9.0f + 0.06f * static_cast<float>(i), -4.0f + 0.025f * static_cast<float>(i), 0});
        }
        const char* bodies[][2] = {{"goblin_body", "goblin_head"}, {"skeleton_body", "skeleton_head"}, {"orc_body", "orc_head"}};
        for (int i = 0; i < 12; ++i) {
            engine::Node& n = world.createNode("rig");
            auto& rig = n.addComponent<engine::SpriteRig>();
            rig.parts["body"] = {bodies[i % 3][0], bodies[i % 3][1]};
            rig.play(i % 2 ? "run" : "idle");
            n.setPosition({-7.5f + 1.3f * static_cast<float>(i), 1.0f, 0});
            n.setLocalScale({1.6f, 1.6f, 1});
        }
        engine::Node& canvas = world.createNode("benchCanvas");
        canvas.addComponent<engine::Canvas>().sortingOrder = 20;
        canvas.rect().sizeDelta = {1280, 720};
        canvas.rect().anchoredPosition = {640, 360};
        for (int i = 0; i < 30; ++i) {
            engine::Node& n = world.createNode("label", &canvas);
            n.rect().sizeDelta = {200, 32};
            n.rect().anchoredPosition = {-500.0f + 200.0f * static_cast<float>(i % 6), -250.0f + 80.0f * static_cast<float>(i / 6)};
            auto& l = n.addComponent<engine::Label>();
            l.text = fmt::format("<color=#f7c948>{}</color> 伤害", 100 + i);
            l.fontSize = 32;
            l.outlineWidth = i % 2 ? 0.12f : 0;
        }
    }
};

void frames(benchmark::State& state, Scene& s) {
    for (auto _ : state) {
        s.world.step(1.0f / 60.0f);
        s.window->render();
    }
    state.SetLabel(s.window->rendererName());
    const auto& c = s.window->renderer().counts();
    state.counters["sprites"] = c.sprites;
    state.counters["rigParts"] = c.rigParts;
    state.counters["images"] = c.images;
    state.counters["labels"] = c.labels;
}

void BM_RenderPreview(benchmark::State& state) {
    Scene s;
    frames(state, s);
}
BENCHMARK(BM_RenderPreview)->Unit(benchmark::kMillisecond);

void BM_RenderBusyScene(benchmark::State& state) {
    Scene s;
    s.addCrowd();
    frames(state, s);
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond);

// The battle of `threefold battle --seed 7 --watch`, every frame stepped and drawn without
// waiting; the counters are per-frame medians and 99th percentiles over all its frames.
void BM_WatchBattle(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    client::FrameTimes last;
    for (auto _ : state) {
        client::RunOptions run;
        run.paced = false;
        run.assets = currentRenderAssets;
        client::WindowOptions shown;
        shown.hidden = true;
        shown.vsync = false;
        client::FixedStepWindow window(run, shown);
        std::ostringstream out;
        BattleCommandOptions battle;
        battle.seed = 7;
        battle.stage = static_cast<int>(state.range(0));
        battle.data = THREEFOLD_SOURCE_DIR "/assets";
        battle.out = &out;
        battle.frame = [&window](engine::World& w) { return window.frame(w); };
        if (runBattleCommand(battle) != 0) state.SkipWithError("the battle did not end");
        last = window.times();
    }
    state.SetLabel(last.renderer);
    state.counters["frames"] = static_cast<double>(last.totalMs.size());
    state.counters["medianMs"] = client::percentile(last.totalMs, 0.5);
    state.counters["p99Ms"] = client::percentile(last.totalMs, 0.99);
    state.counters["renderMedianMs"] = client::percentile(last.renderMs, 0.5);
}
// Stage 0: the run's first common stage; 303: a boss (the stone golem).
BENCHMARK(BM_WatchBattle)->Arg(0)->Arg(303)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
