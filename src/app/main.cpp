// The command line of Threefold. This is the only file that includes CLI11.
#include <CLI/CLI.hpp>
#include <charconv>
#include <algorithm>
#include <chrono>
#include <cmath>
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
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/save_store.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "app/autoplay.h"
#include "app/back_key.h"
#include "app/game_types.h"
#include "app/render_assets.h"
#include "engine/scenes.h"
#include "home/home_scenes.h"
#include "home/profile.h"
#include "home/profile_keys.h"
#include "app/run_window.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

using Clock = std::chrono::steady_clock;

namespace fs = std::filesystem;

struct Options {
    std::string data;  // empty: the assets beside the executable
    uint64_t seed = 1;
    bool headless = false;
    int frames = 0;
    std::string profile;  // profile file; empty: the player's own for play, none for --headless
    bool seedGiven = false;
    // The window
    std::string screenshot;
    float after = 1;
    bool stats = false;
    bool fullscreen = false;
};

#ifndef THREEFOLD_VERSION
#define THREEFOLD_VERSION "1.0"
#endif
#ifndef THREEFOLD_INSTALLED_ASSETS
#define THREEFOLD_INSTALLED_ASSETS "share/threefold/assets"
#endif

// A folder that holds the game's tables; a stray "assets" folder of something else does not count.
bool isAssetsFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p / "config", ec);
}

// Where the assets are when --data does not say: beside the executable, so the game starts from
// any folder. Walking up from its folder finds a build tree's (build/release/src/threefold →
// <repo>/assets) and an installed prefix's (<prefix>/bin/threefold → <prefix>/share/threefold/assets);
// the current folder's "assets" is the last resort. Fills `looked` with every place tried.
std::optional<fs::path> findAssets(std::vector<fs::path>& looked) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) {
        for (fs::path d = exe.parent_path(); !d.empty(); d = d.parent_path()) {
            for (const fs::path& p : {d / "assets", d / THREEFOLD_INSTALLED_ASSETS}) {
                looked.push_back(p);
                if (isAssetsFolder(p)) return p;
            }
            if (d == d.root_path()) break;
        }
    }
    fs::path here = fs::current_path(ec) / "assets";
    if (std::find(looked.begin(), looked.end(), here) == looked.end()) looked.push_back(here);
    if (!ec && isAssetsFolder(here)) return here;
    return std::nullopt;
}

// A usage error: one line on stderr, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A seed is a whole number 0 to 2^64 - 1. The parser's own conversion wraps "-1" round to the top
// of the range and clamps anything larger, so the text is read here.
uint64_t parseSeed(const std::string& text) {
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw UsageError(fmt::format("--seed {}: a seed is a whole number from 0 to 18446744073709551615", text));
    return v;
}

// Opens the profile named on the command line under the build's store password. A file that
// will not open is moved aside by the store; the player reads why here.
std::optional<engine::SaveStore> openProfile(const std::string& path, const engine::Settings& settings) {
    auto opened = engine::SaveStore::open(path, settings.storePassword());
    if (opened.outcome.kind == engine::SaveOpenOutcome::Kind::MovedAside)
        std::fprintf(stderr, "%s\n", opened.outcome.message.c_str());
    // Its values are mended where the tables are loaded: the home screen's start-up, or below.
    return std::move(opened.store);
}

// Builds a world, loads everything, and steps it at fixed 1/60 s frames.
int runHeadless(const Options& o, Clock::time_point processStart) {
    engine::Settings settings = engine::Settings::load(std::filesystem::path(o.data) / "settings.json");
    settings.applyEnvironment();
    std::optional<engine::SaveStore> profile;
    if (!o.profile.empty()) profile = openProfile(o.profile, settings);
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world, registerGameTypes);
    tools.settings = &settings;
    if (profile) tools.store = &*profile;
    tools.initData();
    if (profile)
        for (const std::string& line : repairProfile(*profile, tools, appVersionNumber(settings.appVersion()), world.clock().now()))
            std::fprintf(stderr, "%s\n", line.c_str());
    auto ready = Clock::now();
    double startupMs = std::chrono::duration<double, std::milli>(ready - processStart).count();
    for (int i = 0; i < o.frames; ++i) world.step(1.0f / 60.0f);
    std::printf("start-up %.1f ms; %d frames (%.2f s of game time) in %.1f ms\n", startupMs, o.frames,
                world.time.time, std::chrono::duration<double, std::milli>(Clock::now() - ready).count());
    return 0;
}

// The window of every command that opens one: the screenshot, fullscreen, the game's assets and
// Esc as the back action.
client::RunOptions windowOptions(const Options& o) {
    client::RunOptions ro;
    ro.screenshot = o.screenshot;
    ro.after = o.after;
    ro.fullscreen = o.fullscreen;
    ro.assets = currentRenderAssets;
    ro.onBack = backOnEsc;
    return ro;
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
        std::fprintf(stderr, "note: no display found: %s. Running the battle headless instead%s.\n", why.c_str(),
                    logWhenHeadless ? " (threefold battle --log)" : "");
        battle.frame = nullptr;
        battle.log = battle.log || logWhenHeadless;
        return runBattleCommand(battle);
    };
    if (!problem.empty()) return headlessInstead(problem);
    client::RunOptions ro = windowOptions(o);
    client::FixedStepWindow window(ro);
    battle.frame = [&window](engine::World& world) { return window.frame(world); };
    try {
        int result = runBattleCommand(battle);
        window.finishScreenshot();
        if (o.stats) std::printf("%s\n", window.times().summary().c_str());
        return window.status() != 0 ? window.status() : result;
    } catch (const client::NoDisplay& e) {
        return headlessInstead(e.what());
    }
}

// Play: the home screen in the window, with the player's profile (or the one named), from which
// runs start, resume and come back. Without a display it says so: the game needs one (the
// autoplay bot plays headless).
int runWindow(Options& o) {
    engine::Settings settings = engine::Settings::load(std::filesystem::path(o.data) / "settings.json");
    settings.applyEnvironment();
    std::string problem = client::displayProblem();
    if (!problem.empty() && !o.screenshot.empty()) {
        // A screenshot needs no display: the dummy driver draws it in memory.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        problem = client::displayProblem();
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "No display found: %s. The game needs a window (threefold autoplay plays headless).\n",
                     problem.c_str());
        return 1;
    }
    const std::filesystem::path path = o.profile.empty() ? engine::defaultSavePath() : std::filesystem::path(o.profile);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::optional<engine::SaveStore> store = openProfile(path.string(), settings);
    // Screenshots stay reproducible; play draws its randomness from the clock unless a seed is named.
    const uint64_t seed = o.seedGiven || !o.screenshot.empty()
                              ? o.seed
                              : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    engine::World world(o.data, seed);
    Tools& tools = createTools(world, registerGameTypes);
    tools.settings = &settings;
    tools.store = &*store;
    client::RunOptions ro = windowOptions(o);
    int status = 0;
    {
        client::FixedStepWindow window(ro);
        engine::SceneSwitcher scenes;
        addHomeScenes(scenes);
        try {
            scenes.run(world, homeSceneName, [&window](engine::World& w) { return window.frame(w); });
        } catch (const client::NoDisplay& e) {
            std::fprintf(stderr, "No display found: %s.\n", e.what());
            status = 1;
        }
        if (o.stats) std::printf("%s\n", window.times().summary().c_str());
        if (status == 0) status = window.status();
    }
    tools.store = nullptr;
    return status;
}

// "1000,1001,1002" → three ids; anything else → nothing.
std::optional<std::array<int, 3>> parseTeam(const std::string& text);

// "3,15,27" (with `separator` ','), or "0:570:2" (with ':'): whole numbers, or a refusal naming
// the option and what it wants.
std::vector<int> readInts(const std::string& option, const std::string& text, char separator, size_t count = 0) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t used = 0;
        int v = 0;
        try {
            v = std::stoi(part, &used);
        } catch (const std::exception&) {
            used = std::string::npos;
        }
        if (part.empty() || used != part.size())
            throw UsageError(fmt::format("{} {}: \"{}\" is not a whole number", option, text, part));
        out.push_back(v);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (count != 0 && out.size() != count)
        throw UsageError(fmt::format("{} {}: {} values separated by '{}' are wanted", option, text, count, separator));
    return out;
}

// The --team of a command: three different ids, or a refusal naming what is wrong.
std::array<int, 3> readTeam(const std::string& team) {
    auto ids = parseTeam(team);
    if (!ids) throw UsageError("--team needs three hero ids separated by commas, e.g. 1000,1001,1002");
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = 0; j < i; ++j)
            if ((*ids)[i] == (*ids)[j])
                throw UsageError(
                    fmt::format("--team {}: hero {} is named twice; a team is three different heroes", team, (*ids)[i]));
    return *ids;
}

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
    auto problems = validateAssets(o.data, registerGameTypes);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    int status = 0;
    if (problems.empty()) {
        std::printf("%s: all tables, templates, atlases, sounds and settings are valid\n", o.data.c_str());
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
    // One line, like every other refusal; the exit status of a usage error is 2 (set below).
    app.failure_message([](const CLI::App*, const CLI::Error& e) {
        return fmt::format("error: {} (threefold --help lists the options)\n", e.what());
    });
    // Window options (--screenshot, --after, …) may follow a subcommand: "battle … --watch --screenshot F".
    app.fallthrough();
    app.set_version_flag("--version", "threefold " THREEFOLD_VERSION);
    // Both --seed options (before and after "battle") land here, and are read by parseSeed.
    std::string seedText;
    auto finiteNonNegative = [](const std::string& text) -> std::string {
        float v = 0;
        try {
            v = std::stof(text);
        } catch (const std::exception&) {
            return "a number of seconds is wanted";
        }
        return std::isfinite(v) && v >= 0 ? "" : "a finite number of seconds, 0 or more, is wanted";
    };
    app.add_option("--data", o.data, "assets folder to load (tables, templates, art, sounds); default: the game's own")->type_name("DIR");
    auto* seed = app.add_option("--seed", seedText, "seed of the engine's random source, 0 to 2^64-1 (default for play: the clock)")->type_name("N");
    auto* headless = app.add_flag("--headless", o.headless, "run without a window at fixed 1/60 s frames");
    auto* profileOption = app.add_option("--profile", o.profile, "the profile to play with (default: the player's own, " + engine::defaultSavePath().string() + "; --headless opens none unless named)")->type_name("FILE");
    auto* frames = app.add_option("--frames", o.frames, "frames to run with --headless")->check([](const std::string& text) -> std::string {
        return !text.empty() && text[0] != '-' ? "" : "a whole number of frames, 0 or more, is wanted";
    });
    auto* screenshot = app.add_option("--screenshot", o.screenshot, "write a PNG of the 1280x720 screen after --after seconds of game time, then exit")->type_name("FILE");
    auto* after = app.add_option("--after", o.after, "seconds of game time before the screenshot")->capture_default_str()->check(finiteNonNegative);
    app.add_flag("--stats", o.stats, "print the median and 99th percentile of update and render CPU time per frame at exit");
    app.add_flag("--fullscreen", o.fullscreen, "open the window fullscreen (F11 toggles)");

    auto* validate = app.add_subcommand("validate-data", "check everything start-up reads from the assets folder and report every problem");
    validate->add_option("--data", o.data, "assets folder to check")->type_name("DIR");
    BattleCommandOptions battle;
    std::string team = "1000,1001,1002";
    int stage = 0;
    auto* battleCmd = app.add_subcommand("battle", "fight one battle of a new run headless and print its summary");
    battleCmd->add_option("--team", team, "three different hero ids in display order")->capture_default_str();
    battleCmd->add_option("--hard", battle.hard, "difficulty step 0-30")->check(CLI::Range(0, 30))->capture_default_str();
    auto* battleSeed = battleCmd->add_option("--seed", seedText, "seed of the engine's random source, 0 to 2^64-1 (default 1)")->type_name("N");
    auto* stageOption = battleCmd->add_option("--stage", stage, "stage id (default: the first common stage of the run)");
    battleCmd->add_flag("--log", battle.log, "print the battle log, one line per event, before the summary");
    battleCmd->add_option("--data", o.data, "assets folder to load")->type_name("DIR");
    std::string blessText, curseText, potionText;
    std::vector<std::string> equipTexts, professionTexts, modifierTexts;
    battleCmd->add_option("--chapter", battle.chapter, "chapter 1-3: its background and mission count")->capture_default_str();
    battleCmd->add_option("--step", battle.step, "the room count of the run, 1-42 (enemies grow with it; default the first room)");
    battleCmd->add_option("--bless", blessText, "blessings held, ids separated by commas")->type_name("ID[,ID...]");
    battleCmd->add_option("--curse", curseText, "curses held, ids separated by commas")->type_name("ID[,ID...]");
    battleCmd->add_option("--potion", potionText, "potions on the bar at full energy (at most 3)")->type_name("ID[,ID...]");
    battleCmd->add_option("--equip", equipTexts, "equipment worn: hero 0-2, equipment id, level 0-2 (repeatable)")->type_name("HERO:ID:LEVEL");
    battleCmd->add_option("--profession", professionTexts, "a hero's profession (repeatable)")->type_name("HERO:P");
    battleCmd->add_option("--modifier", modifierTexts, "a run modifier of the talent tree (repeatable)")->type_name("KEY:VALUE");
    bool watch = false;
    battleCmd->add_flag("--watch", watch, "show the battle in the window (with --screenshot FILE --after S: write a PNG and exit)");
    AutoplayOptions autoplay;
    std::string autoplayTeam = "1000,1001,1002";
    auto* autoplayCmd = app.add_subcommand("autoplay", "play a run from its start through the interface, headless, and print one line per room");
    auto* autoplaySeed = autoplayCmd->add_option("--seed", seedText, "seed of the engine's random source, 0 to 2^64-1 (default 1)")->type_name("N");
    auto* autoplayHard = autoplayCmd->add_option("--hard", autoplay.hard, "difficulty step 0-30")->check(CLI::Range(0, 30))->capture_default_str();
    auto* autoplayTeamOption = autoplayCmd->add_option("--team", autoplayTeam, "three different hero ids in display order")->capture_default_str();
    autoplayCmd->add_flag("--log", autoplay.log, "print the battle log of every battle too");
    autoplayCmd->add_option("--stop-after", autoplay.stopAfterRooms, "quit after entering room K (1-42), as a player closing the game would")->type_name("K")->check(CLI::Range(1, 42));
    auto* autoplayProfile = autoplayCmd->add_option("--profile", autoplay.profile, "the profile to play with (default: a fresh one of the bot's own, removed after)")->type_name("FILE");
    autoplayCmd->add_flag("--resume", autoplay.resume, "continue the run stored in --profile (its own seed, team and difficulty)");
    auto* autoplayTutorial = autoplayCmd->add_flag("--tutorial", autoplay.tutorial, "play a new player's first run through the tutorial guide, pressing only what each step highlights (default: a player past the tutorial)");
    autoplayCmd->add_option("--data", o.data, "assets folder to load")->type_name("DIR");
    bool autoplayWatch = false;
    autoplayCmd->add_flag("--watch", autoplayWatch, "show the run in the window while the bot plays");
    auto* autoplayRuns = autoplayCmd->add_option("--runs", autoplay.runs, "play N runs in a row on one profile, using the home screen's panels between them, one line per run")->type_name("N")->check(CLI::Range(1, 1000));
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version go to stdout with status 0; the parser's own codes (104, 105, …) would
        // tell a script nothing, so every refusal is 2.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    try {
        // "--profile --resume" would make a profile file named "--resume": a value that looks like
        // an option is a missing value.
        std::vector<const CLI::App*> commands{&app};
        for (const CLI::App* sub : app.get_subcommands({})) commands.push_back(sub);
        for (const CLI::App* command : commands)
            for (const CLI::Option* option : command->get_options())
                if (option->get_type_size_max() > 0)
                    for (const std::string& value : option->results())
                        if (value.rfind("--", 0) == 0)
                            throw UsageError(fmt::format("{} {}: a value is wanted after {}, not an option",
                                                         option->get_name(), value, option->get_name()));
        o.seedGiven = seed->count() + battleSeed->count() + autoplaySeed->count() > 0;
        if (o.seedGiven) o.seed = parseSeed(seedText);
        // Options that would be ignored are refused, so a typo in a script does not pass unseen.
        const bool window = !*validate && (!*battleCmd || watch) && (!*autoplayCmd || autoplayWatch);
        if (frames->count() && !o.headless) throw UsageError("--frames needs --headless");
        if (profileOption->count() && (*validate || *battleCmd))
            throw UsageError(fmt::format("--profile is not an option of {}", *validate ? "validate-data" : "battle"));
        if (headless->count() && (*validate || *battleCmd || *autoplayCmd))
            throw UsageError(fmt::format("--headless is not an option of {} (it is headless unless --watch)",
                                         *validate ? "validate-data" : *battleCmd ? "battle" : "autoplay"));
        if (o.headless && (screenshot->count() || o.stats || o.fullscreen))
            throw UsageError("--screenshot, --stats and --fullscreen need the window, not --headless");
        if (!window && (screenshot->count() || o.stats || o.fullscreen))
            throw UsageError(*battleCmd ? "--screenshot, --stats and --fullscreen need battle --watch"
                             : *autoplayCmd ? "--screenshot, --stats and --fullscreen need autoplay --watch"
                                        : "--screenshot, --stats and --fullscreen are not options of validate-data");
        if (after->count() && !screenshot->count()) throw UsageError("--after needs --screenshot");
        if (*validate && o.seedGiven) throw UsageError("--seed is not an option of validate-data");

        if (o.data.empty()) {
            std::vector<fs::path> looked;
            auto found = findAssets(looked);
            if (!found) {
                std::string places;
                for (const fs::path& p : looked) places += (places.empty() ? "" : ", ") + p.string();
                std::fprintf(stderr, "error: the game's assets folder was not found (looked in %s); name it with --data DIR\n",
                             places.c_str());
                return 1;
            }
            o.data = found->string();
        } else if (!fs::is_directory(o.data)) {
            throw UsageError(fmt::format("the assets folder \"{}\" does not exist (--data DIR)", o.data));
        }
        if (*validate) return runValidate(o, coverage, art);
        if (*battleCmd) {
            battle.team = readTeam(team);
            if (!blessText.empty()) battle.bless = readInts("--bless", blessText, ',');
            if (!curseText.empty()) battle.curse = readInts("--curse", curseText, ',');
            if (!potionText.empty()) battle.potion = readInts("--potion", potionText, ',');
            for (const std::string& e : equipTexts) {
                const auto v = readInts("--equip", e, ':', 3);
                battle.equips.push_back({v[0], v[1], v[2]});
            }
            for (const std::string& p : professionTexts) {
                const auto v = readInts("--profession", p, ':', 2);
                battle.professions.push_back({v[0], v[1]});
            }
            for (const std::string& m : modifierTexts) {
                const size_t colon = m.find(':');
                float value = 0;
                size_t used = 0;
                try {
                    value = std::stof(m.substr(colon == std::string::npos ? m.size() : colon + 1), &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                if (colon == std::string::npos || used != m.size() - colon - 1 || !std::isfinite(value))
                    throw UsageError(fmt::format("--modifier {}: KEY:VALUE is wanted, e.g. 14:0.5", m));
                battle.modifiers.push_back({readInts("--modifier", m.substr(0, colon), ':', 1)[0], value});
            }
            // 0 is not a stage: leaving --stage out is how to ask for the default one.
            battle.stageNamed = stageOption->count() > 0;
            battle.stage = stage;
            battle.seed = o.seed;
            battle.data = o.data;
            battle.registerTypes = registerGameTypes;
            if (watch) return watchBattle(battle, o, false);
            return runBattleCommand(battle);
        }
        if (*autoplayCmd) {
            if (autoplayProfile->count() && autoplay.profile.empty())
                throw UsageError("--profile needs a file name");
            if (autoplay.resume) {
                // The stored run keeps its own seed, team and difficulty; another would silently
                // change the run resumed.
                for (auto [given, name] : {std::pair{o.seedGiven, "--seed"}, {autoplayTeamOption->count() > 0, "--team"},
                                           {autoplayHard->count() > 0, "--hard"}, {autoplayTutorial->count() > 0, "--tutorial"}})
                    if (given)
                        throw UsageError(fmt::format("{} cannot be given with --resume: the stored run keeps its own", name));
            }
            if (autoplayRuns->count())
                for (auto [given, name] : {std::pair{autoplay.resume, "--resume"}, {autoplay.stopAfterRooms > 0, "--stop-after"},
                                           {autoplay.log, "--log"}})
                    if (given) throw UsageError(fmt::format("{} cannot be given with --runs", name));
            autoplay.team = readTeam(autoplayTeam);
            autoplay.seed = o.seed;
            autoplay.data = o.data;
            if (!autoplayWatch) return runAutoplay(autoplay);
            client::RunOptions ro = windowOptions(o);
            client::FixedStepWindow window(ro);
            autoplay.frame = [&window](engine::World& world) { return window.frame(world); };
            const int result = runAutoplay(autoplay);
            return window.status() != 0 ? window.status() : result;
        }
        if (*runCmd) {
            RunWindowOptions r;
            r.data = o.data;
            r.team = readTeam(runTeam);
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
    } catch (const UsageError& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
