// The command line of Threefold. This is the only file that includes CLI11.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <array>
#include <memory>
#include <optional>
#include <thread>
#include <fmt/format.h>

#include "client/client.h"
#include "data/config_loader.h"
#include "data/coverage.h"
#include "run/battle_command.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "app/game_types.h"
#include "app/render_assets.h"
#include "app/run_window.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string data = "assets";
    uint64_t seed = 1;
    bool headless = false;
    int frames = 0;
    std::string save;  // profile file; empty: no profile for headless runs
    bool seedGiven = false;
    // The window
    std::string screenshot;
    float after = 1;
    bool stats = false;
    bool fullscreen = false;
};

// Opens the profile named on the command line under the build's store password. A file that
// will not open is moved aside by the store; the player reads why here.
std::optional<engine::SaveStore> openProfile(const std::string& path, const engine::Settings& settings) {
    auto opened = engine::SaveStore::open(path, settings.storePassword());
    if (opened.outcome.kind == engine::SaveOpenOutcome::Kind::MovedAside)
        std::fprintf(stderr, "%s\n", opened.outcome.message.c_str());
    return std::move(opened.store);
}

// Builds a world, loads everything, and steps it at fixed 1/60 s frames.
int runHeadless(const Options& o, Clock::time_point processStart) {
    engine::Settings settings = engine::Settings::load(std::filesystem::path(o.data) / "settings.json");
    settings.applyEnvironment();
    std::optional<engine::SaveStore> profile;
    if (!o.save.empty()) profile = openProfile(o.save, settings);
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world, registerGameTypes);
    tools.settings = &settings;
    if (profile) tools.store = &*profile;
    tools.initData();
    auto ready = Clock::now();
    double startupMs = std::chrono::duration<double, std::milli>(ready - processStart).count();
    for (int i = 0; i < o.frames; ++i) world.step(1.0f / 60.0f);
    std::printf("start-up %.1f ms; %d frames (%.2f s of game time) in %.1f ms\n", startupMs, o.frames,
                world.time.time, std::chrono::duration<double, std::milli>(Clock::now() - ready).count());
    return 0;
}

// The battle of the battle command, in the window: the same fixed 1/60 s steps as headless, so
// the same seed gives the same battle with and without a window. Without a display it says so
// and fights the battle headless (with its log when asked).
int watchBattle(BattleCommandOptions battle, Options& o, bool logWhenHeadless) {
    std::string problem = client::displayProblem();
    if (!problem.empty() && !o.screenshot.empty()) {
        // A screenshot needs no display: the dummy driver draws it in memory.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        problem = client::displayProblem();
    }
    auto headlessInstead = [&](const std::string& why) {
        std::printf("No display found: %s. Running the battle headless instead%s.\n", why.c_str(),
                    logWhenHeadless ? " (threefold battle --log)" : "");
        battle.frame = nullptr;
        battle.log = battle.log || logWhenHeadless;
        return runBattleCommand(battle);
    };
    if (!problem.empty()) return headlessInstead(problem);
    client::RunOptions ro;
    ro.screenshot = o.screenshot;
    ro.after = o.after;
    ro.fullscreen = o.fullscreen;
    ro.assets = currentRenderAssets;
    client::FixedStepWindow window(ro);
    battle.frame = [&window](engine::World& world) { return window.frame(world); };
    try {
        int result = runBattleCommand(battle);
        if (o.stats) std::printf("%s\n", window.times().summary().c_str());
        return window.status() != 0 ? window.status() : result;
    } catch (const client::NoDisplay& e) {
        return headlessInstead(e.what());
    }
}

// Play: until the home screen and the road map exist, a battle of a new run in the window (a new
// one each time, unless a seed is named), staying on its aftermath until the window is closed.
// Nothing is saved: the player's profile is not opened.
int runWindow(Options& o) {
    BattleCommandOptions battle;
    battle.data = o.data;
    // Screenshots stay reproducible; play draws its battle from the clock unless a seed is named.
    battle.seed = o.seedGiven || !o.screenshot.empty()
                      ? o.seed
                      : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    battle.lingerAfterEnd = o.screenshot.empty();
    battle.registerTypes = registerGameTypes;
    return watchBattle(battle, o, true);
}

// "1000,1001,1002" → three ids; anything else → nothing.
std::optional<std::array<int, 3>> parseTeam(const std::string& text) {
    std::array<int, 3> ids{};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t end = text.find(',', start);
        if ((i < 2) != (end != std::string::npos)) return std::nullopt;
        std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        try {
            size_t used = 0;
            ids[static_cast<size_t>(i)] = std::stoi(part, &used);
            if (used != part.size()) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        start = end + 1;
    }
    return ids;
}

int runValidate(const Options& o, bool coverage, bool art) {
    auto problems = validateAssets(o.data);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    int status = 0;
    if (problems.empty()) {
        std::printf("%s: all tables, atlases and sounds are valid\n", o.data.c_str());
    } else {
        std::printf("%zu problem(s) found\n", problems.size());
        status = 1;
    }
    if (coverage) {
        // Which mechanics the content uses; a code no record uses is a mechanic players never meet.
        ConfigTables tables;
        std::vector<DataProblem> ignored;  // already reported above
        loadAllTables(engine::Resources(o.data), tables, ignored);
        for (auto& line : coverageReport(tables)) std::printf("%s\n", line.c_str());
        if (!contentCoverage(tables).complete()) status = 1;
    }
    if (art) {
        // Art the tables name that is not drawn yet: the artists' list. The game shows a marked
        // empty frame in its place, so this does not fail the check.
        ConfigTables tables;
        std::vector<DataProblem> ignored;
        const engine::Resources res(o.data);
        loadAllTables(res, tables, ignored);
        const auto missing = missingAssets(tables, res);
        for (auto& line : missing) std::printf("art to draw: %s\n", line.c_str());
        std::printf("%zu piece(s) of art named by the tables are not drawn yet\n", missing.size());
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    auto processStart = Clock::now();
    Options o;
    CLI::App app{"Threefold: a roguelike auto-battler of three heroes"};
    // Window options (--screenshot, --after, …) may follow a subcommand: "battle … --watch --screenshot F".
    app.fallthrough();
    app.set_version_flag("--version", "threefold 1.0");
    app.add_option("--data", o.data, "assets folder to load (tables, templates, art, sounds)")->capture_default_str();
    auto* seed = app.add_option("--seed", o.seed, "seed of the engine's random source (default for play: the clock)")->capture_default_str();
    app.add_flag("--headless", o.headless, "run without a window at fixed 1/60 s frames");
    app.add_option("--save", o.save, "profile file to open with --headless (the player's own is " + engine::defaultSavePath().string() + ")");
    app.add_option("--frames", o.frames, "frames to run with --headless")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshot, "write a PNG of the 1280x720 screen after --after seconds of game time, then exit");
    app.add_option("--after", o.after, "seconds of game time before the screenshot")->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_flag("--stats", o.stats, "print the median and 99th percentile of update and render CPU time per frame at exit");
    app.add_flag("--fullscreen", o.fullscreen, "open the window fullscreen (F11 toggles)");

    auto* validate = app.add_subcommand("validate-data", "check every table of the assets folder and report every problem");
    validate->add_option("--data", o.data, "assets folder to check");
    BattleCommandOptions battle;
    std::string team = "1000,1001,1002";
    auto* battleCmd = app.add_subcommand("battle", "fight one battle of a new run headless and print its summary");
    battleCmd->add_option("--team", team, "three hero ids in display order")->capture_default_str();
    battleCmd->add_option("--hard", battle.hard, "difficulty step 0-30")->check(CLI::Range(0, 30))->capture_default_str();
    battleCmd->add_option("--seed", battle.seed, "seed of the engine's random source")->capture_default_str();
    battleCmd->add_option("--stage", battle.stage, "stage id (default: the first common stage of the run)");
    battleCmd->add_flag("--log", battle.log, "print the battle log, one line per event, before the summary");
    battleCmd->add_option("--data", o.data, "assets folder to load");
    bool watch = false;
    battleCmd->add_flag("--watch", watch, "show the battle in the window (with --screenshot FILE --after S: write a PNG and exit)");
    std::string runTeam = "1000,1001,1002";
    int runHard = 0;
    auto* runCmd = app.add_subcommand("run", "walk a new run in the window: the road map, its rooms and chapters (nothing is saved)");
    runCmd->add_option("--team", runTeam, "three hero ids in display order")->capture_default_str();
    runCmd->add_option("--hard", runHard, "difficulty step 0-30")->check(CLI::Range(0, 30))->capture_default_str();
    runCmd->add_option("--data", o.data, "assets folder to load");
    bool coverage = false;
    validate->add_flag("--coverage", coverage, "also list which effect kinds, statuses, target modes, triggers, costs, rewards and item types the content uses");
    bool art = false;
    validate->add_flag("--art", art, "also list the art the tables name that is not drawn yet (icons, sprites, rigs); informative, never fails");

    CLI11_PARSE(app, argc, argv);
    o.seedGiven = seed->count() > 0;

    try {
        if (!std::filesystem::is_directory(o.data)) {
            std::fprintf(stderr, "error: the assets folder \"%s\" does not exist (use --data DIR)\n", o.data.c_str());
            return 2;
        }
        if (*validate) return runValidate(o, coverage, art);
        if (*battleCmd) {
            auto ids = parseTeam(team);
            if (!ids) {
                std::fprintf(stderr, "error: --team needs three hero ids separated by commas, e.g. 1000,1001,1002\n");
                return 2;
            }
            battle.team = *ids;
            battle.data = o.data;
            battle.registerTypes = registerGameTypes;
            if (watch) return watchBattle(battle, o, false);
            return runBattleCommand(battle);
        }
        if (*runCmd) {
            auto ids = parseTeam(runTeam);
            if (!ids) {
                std::fprintf(stderr, "error: --team needs three hero ids separated by commas, e.g. 1000,1001,1002\n");
                return 2;
            }
            RunWindowOptions r;
            r.data = o.data;
            r.team = *ids;
            r.hard = runHard;
            // Screenshots stay reproducible; a run played is drawn from the clock unless a seed is named.
            r.seed = o.seedGiven || !o.screenshot.empty()
                         ? o.seed
                         : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
            r.window.screenshot = o.screenshot;
            r.window.after = o.after;
            r.window.stats = o.stats;
            r.window.fullscreen = o.fullscreen;
            return runRunWindow(r);
        }
        if (o.headless) return runHeadless(o, processStart);
        return runWindow(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
