#include "app/autoplay.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/autoplay_guide.h"
#include "app/autoplay_policy.h"
#include "app/home_policy.h"
#include "app/game_types.h"
#include "app/pointer_bot.h"
#include "battle/battle_log.h"
#include "data/codes.h"
#include "data/config_loader.h"
#include "engine/clock.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/save_store.h"
#include "engine/scenes.h"
#include "engine/settings.h"
#include "home/rewarded_video.h"
#include "engine/world.h"
#include "home/home_scenes.h"
#include "home/profile.h"
#include "home/profile_keys.h"
#include "home/system_control.h"
#include "items/solider.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "run/snapshot_check.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

// Types outside the table give "none", so an unexpected number never indexes past the names.
const char* roomName(int type) {
    return type >= 0 && type < roomType::count ? roomTypeNames[static_cast<size_t>(type)] : "none";
}

// FNV-1a over what a room leaves behind (coins, talent points, each hero's HP, slots and permanent
// additions, the bag, the blessings, curses and potions), so that two runs that differ anywhere
// there print different room lines.
uint32_t stateDigest(const mainGame& mg) {
    uint32_t h = 2166136261u;
    auto mix = [&h](int v) {
        for (int b = 0; b < 4; ++b) {
            h ^= static_cast<uint32_t>(v >> (8 * b)) & 0xffu;
            h *= 16777619u;
        }
    };
    mix(mg.purse().coinNum);
    mix(mg.purse().talentNum);
    for (size_t i = 0; i < 3; ++i) {
        const solider* s = mg.heroAt(i);
        if (!s) {
            mix(-1);
            continue;
        }
        mix(s->id);
        mix(s->bloodNow);
        mix(s->bloodMax);
        for (const auto& e : s->equips) {
            mix(e[0]);
            mix(e[1]);
        }
        for (int a : s->stats.attributeAddEternal) mix(a);
    }
    for (const auto& p : mg.inventory().equipBag) {
        mix(p[0]);
        mix(p[1]);
    }
    for (const auto& p : mg.potions().magicBag) {
        mix(p[0]);
        mix(p[1]);
    }
    for (int id : mg.blessings().blessBag) mix(id);
    mix(-2);
    for (int id : mg.curses().evilEnergy) mix(id);
    return h;
}

// A profile of the bot's own, in a folder removed with it: bots never touch the player's.
struct OwnProfileFolder {
    std::filesystem::path dir;
    OwnProfileFolder() {
        // The process id separates processes and the counter separates runs within one: the third
        // run of process 4242 gets the suffix 4242-2. It is atomic so that concurrent runs get
        // different numbers.
        static std::atomic<int> made{0};
        dir = std::filesystem::temp_directory_path() /
              fmt::format("threefold-autoplay-{}-{}", getpid(), made++);
        std::filesystem::create_directories(dir);
    }
    ~OwnProfileFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The bot: after every frame it reads the screen and, when nothing is under way, presses or drags
// one thing through the pointer. It prints what it sees of the run.
class Bot {
  public:
    // The options and the stream are kept by reference and the log as a plain pointer, so all
    // three must outlive the bot.
    Bot(const AutoplayOptions& o, std::ostream& out, BattleLog* log) : o_(o), out_(out), log_(log) {}

    // False once the bot is done (the run ended and was paid, it stopped, or it is stuck).
    bool afterFrame(engine::World& world) {
        ++frames_;
        if (frames_ >= o_.frameCap) {
            finishRoom();
            out_ << fmt::format("frame cap: still playing after {} frames\n", frames_);
            status_ = 1;
            return false;
        }
        if (bot_.busy()) {
            bot_.tick(world);
            return true;
        }
        // A rewarded video on screen: watched to its end, then closed, as a player after the reward would.
        if (engine::Node* video = world.find("tools/toolsCanvas/rewardVideo"); video && video->activeInHierarchy()) {
            if (auto* play = video->getComponent<rewardVideoOverlay>(); play && play->completed) click(world, video->find("close"));
            return true;
        }
        systemControl* home = homeControllerOf(world);
        mainGame* mg = runOf(world);
        if (mg) return inRun(world, *mg);
        if (played_) {
            // Back home after the end screen: the gems are paid.
            out_ << fmt::format("home: {} gems in the profile\n", Tools::current().store->loadOr<int>("Cny", 0));
            return false;
        }
        if (home) return onHome(world, *home);
        return true;
    }

    int status() const { return status_ != 0 ? status_ : faults_ > 0 ? 3 : 0; }
    // A run of a series (autoplay --runs): its seed, and what it came to.
    void seedRunWith(uint64_t seed) { runSeed_ = seed; }
    bool ended() const { return ended_; }
    bool won() const { return won_; }
    int gemsEarned() const { return gemsEarned_; }
    int internalStatus() const { return status_; }
    void finish(engine::World& world, AutoplayStats* stats) {
        finishRoom();
        faults_ = world.faultCount();
        if (faults_ > 0) out_ << fmt::format("faults: {} caught (see the log above)\n", faults_);
        if (stats) *stats = {frames_, world.time.time, roomsEntered_, chapter_};
        out_.flush();
    }

  private:
    // Looked up anew each time, not cached, because the run's nodes come and go while the bot
    // lives.
    static mainGame* runOf(engine::World& world) {
        engine::Node* canvas = world.find("mainGame/Canvas");
        return canvas ? canvas->getComponent<mainGame>() : nullptr;
    }

    // False means nothing was pressed: the node is missing or the pointer cannot reach it.
    // Otherwise the gesture starts in this same frame, and afterFrame ticks it on while it is
    // busy.
    bool click(engine::World& world, const engine::Node* n) {
        if (!n || !PointerBot::reachable(world, *n)) return false;
        bot_.click(*n);
        bot_.tick(world);
        return true;
    }

    // While a tutorial step is shown, only what it highlights (or its continue button) is
    // pressed; each step is named once, as it appears. True while a step is shown.
    bool followGuide(engine::World& world) {
        const GuideOnScreen g = guideOnScreen(world);
        if (g.shown && g.step != guideStep_) out_ << fmt::format("guide: step {}\n", g.step);
        guideStep_ = g.shown ? g.step : -1;
        if (!g.shown) return false;
        if (g.press) click(world, g.press);
        return true;
    }

    // The home screen: the consent dialog, the resume offer, the start button.
    bool onHome(engine::World& world, systemControl& home) {
        engine::Node& root = home.node();
        if (!root.activeInHierarchy()) return true;
        if (followGuide(world)) return true;
        if (engine::Node* consent = root.find("Canvas/yinsi"); consent && consent->activeInHierarchy()) {
            click(world, consent->find("back/yes"));
            return true;
        }
        if (engine::Node* ask = root.find("Canvas/askNode"); ask && ask->activeInHierarchy()) {
            click(world, ask->find(o_.resume ? "yes" : "no"));
            return true;
        }
        if (!started_ && click(world, root.find("Canvas/startButton"))) {
            started_ = true;
            // A run of a series draws from its own seed, whatever the runs before it did.
            if (runSeed_) world.random().reseed(*runSeed_);
        }
        return true;
    }

    bool inRun(engine::World& world, mainGame& mg) {
        if (!played_) {
            played_ = true;
            mg.battle().battleLog = log_;
            // A resumed run counts the rooms it had entered before; the one it enters again is new.
            lastStep_ = o_.resume ? mg.battle().stepNum - 1 : 0;
            roomsEntered_ = lastStep_;
        }
        observe(mg);
        if (o_.stopAfterRooms > 0 && roomsEntered_ >= o_.stopAfterRooms) {
            finishRoom();
            out_ << fmt::format("quit after entering {} rooms\n", roomsEntered_);
            return false;
        }
        if (followGuide(world)) return true;
        const BotAction a = policy_.decide(world, mg);
        if (std::getenv("THREEFOLD_BOT_TRACE") && a.kind != BotAction::wait)
            std::cerr << fmt::format("{:8} {} {}\n", frames_, a.why, a.node ? PointerBot::pathOf(*a.node) : "");
        switch (a.kind) {
            case BotAction::wait:
                return true;
            case BotAction::click:
                bot_.click(*a.node);
                bot_.tick(world);
                return true;
            case BotAction::drag:
                bot_.drag(*a.node, *a.target);
                bot_.tick(world);
                return true;
            case BotAction::stop:
                finishRoom();
                out_ << "stopped: " << a.why << "\n";
                status_ = 4;
                return false;
        }
        return true;
    }

    // What changed since the last frame: a new chapter's map, a room entered, the end screen.
    void observe(mainGame& mg) {
        chapter_ = mg.missionNum;
        if (roadMap* map = roadMapOf(mg); map && map != lastMap_) {
            finishRoom();  // the boss room's line before the next chapter's map
            lastMap_ = map;
            out_ << fmt::format("chapter {} map:\n{}", mg.missionNum, roadMapText(*map));
        }
        if (mg.battle().stepNum != lastStep_) {
            finishRoom();
            lastStep_ = mg.battle().stepNum;
            ++roomsEntered_;
            room_ = Room{mg.missionNum, mg.route.empty() ? -1 : mg.route.back()[0], mg.roomEntry.roomType,
                         mg.battleEnds.endStageCalls};
            // An event room opens the head of the event pool a second after its entry.
            if (room_->type == roomType::event) room_->event = mg.eventPool.empty() ? refilledPool : mg.eventPool.front();
        }
        if (room_ && room_->event == refilledPool) room_->event = refilledHead(mg);
        if (room_) {
            // The stage fought: the tutorial replaces the pool's pick when the room is entered.
            room_->stage = mg.roomEntry.stageId;
            room_->fought = mg.battleEnds.endStageCalls != room_->endsBefore;
            room_->won = mg.battleEnds.endStageWin;
            room_->coins = mg.purse().coinNum;
            room_->talent = mg.purse().talentNum;
            room_->blessings = static_cast<int>(mg.blessings().blessBag.size());
            room_->curses = static_cast<int>(mg.curses().evilEnergy.size());
            room_->potions = 0;
            for (const auto& p : mg.potions().magicBag) room_->potions += p[0] != -1 ? 1 : 0;
            // Kept as numbers every frame; the text is made once, when the line is printed.
            for (size_t i = 0; i < 3; ++i) {
                const solider* s = mg.heroAt(i);
                room_->hp[i] = {s ? s->bloodNow : 0, s ? s->bloodMax : 0};
            }
            room_->digest = stateDigest(mg);
        }
        if (mg.runScreen.endNode && !ended_) {
            ended_ = true;
            won_ = mg.battleEnds.endStageWin;
            gemsEarned_ = mg.runEnd.lastGemTotal;
            finishRoom();
            out_ << fmt::format("end: {}, {} gems\n", mg.battleEnds.endStageWin ? "victory" : "defeat", mg.runEnd.lastGemTotal);
            out_.flush();
        }
    }

    // An event room entered with the event pool used up opens the head of a pool filled anew,
    // which it takes out at once: the one event (ids 1..999 are in every pool once) the pool now
    // lacks, else a game of the room's own panel (-1 the slot machine, -2 the prize wheel), else
    // event 1000. refilledPool while the room has not opened yet.
    static int refilledHead(const mainGame& mg) {
        if (mg.eventPool.empty()) return refilledPool;
        for (const auto& [id, e] : Tools::current().eventConfig)
            if (e.id <= 999 && std::find(mg.eventPool.begin(), mg.eventPool.end(), id) == mg.eventPool.end()) return id;
        const engine::Node* panel = mg.roomEventNode.get();
        if (panel && panel->name == "slots") return -1;
        if (panel && panel->name == "wheel") return -2;
        return 1000;
    }
    static constexpr int refilledPool = -1000;

    // The line of the room being left: chapter, level, type, stage, result, coins and HP.
    void finishRoom() {
        if (!room_) return;
        std::string hp;
        for (const auto& [now, max] : room_->hp) hp += fmt::format(" {}/{}", now, max);
        out_ << fmt::format(
            "room {:2}: chapter {} level {:2} {:12} stage {:5} {:5} coins {:3} hp{} talent {} bless {} curse {} potion {} "
            "state {:08x}",
            roomsEntered_, room_->chapter, room_->level, roomName(room_->type), room_->stage,
            room_->fought ? (room_->won ? "won" : "lost") : "-", room_->coins, hp, room_->talent, room_->blessings,
            room_->curses, room_->potions, room_->digest);
        // Which event an event room opened (its pool entry: -1 a slot machine, -2 a prize wheel).
        if (room_->type == roomType::event) out_ << fmt::format(" event {}", room_->event);
        out_ << "\n";
        // Line by line: whoever watches the bot (or kills it after a line) sees the room it left.
        out_.flush();
        room_.reset();
    }

    struct Room {
        int chapter, level, type, endsBefore;
        int event = 0;
        int stage = 0;
        bool fought = false, won = false;
        int coins = 0, talent = 0, blessings = 0, curses = 0, potions = 0;
        std::array<std::array<int, 2>, 3> hp{};
        uint32_t digest = 0;
    };
    const AutoplayOptions& o_;
    std::ostream& out_;
    BattleLog* log_;
    PointerBot bot_;
    AutoplayPolicy policy_;
    std::optional<Room> room_;
    const roadMap* lastMap_ = nullptr;
    int lastStep_ = 0, roomsEntered_ = 0, chapter_ = 0, faults_ = 0, status_ = 0, guideStep_ = -1;
    long frames_ = 0;
    bool started_ = false, played_ = false, ended_ = false, won_ = false;
    int gemsEarned_ = 0;
    std::optional<uint64_t> runSeed_;
};

// The seed of run k of a series: its own, drawn from the series' seed and k, so that two series
// of neighbouring seeds share no run.
uint64_t runSeed(uint64_t seed, int k) {
    uint64_t state = seed ^ (0x9E3779B97F4A7C15ull * static_cast<uint64_t>(k));
    return engine::splitMix64(state);
}

// Several runs in a row on one profile (autoplay --runs N): between two runs the home policy
// claims, buys and unlocks through the home screen's panels; each run is played by a bot of its
// own, seeded with the run's own seed, and summed up in one line.
class Series {
  public:
    Series(const AutoplayOptions& o, std::ostream& out) : o_(o), out_(out) {}

    bool afterFrame(engine::World& world) {
        if (pointer_.busy()) {
            pointer_.tick(world);
            return true;
        }
        if (bot_) return playing(world);
        systemControl* home = homeControllerOf(world);
        if (!home || !home->startedUp) {
            if (engine::Node* consent = world.find("home/Canvas/yinsi"); consent && consent->activeInHierarchy())
                if (engine::Node* yes = consent->find("back/yes"); yes && PointerBot::reachable(world, *yes)) {
                    pointer_.click(*yes);
                    pointer_.tick(world);
                }
            return true;
        }
        // A tutorial step on the home screen: the run's bot follows the guide from here.
        if (guideOnScreen(world).shown) return nextRun(*home);
        const BotAction a = covered_ > 0 ? pending_ : home_.decide(world, *home);
        pending_ = a;
        if (std::getenv("THREEFOLD_BOT_TRACE") && a.kind != BotAction::wait)
            std::cerr << fmt::format("home {} {}\n", a.why, a.node ? PointerBot::pathOf(*a.node) : "");
        switch (a.kind) {
            case BotAction::wait:
                return true;
            case BotAction::click:
            case BotAction::drag:
                if (!a.node || !PointerBot::reachable(world, *a.node)) {
                    // A fade or a tip may lie over it for a moment.
                    if (++covered_ < coveredFrames) return true;
                    out_ << "stopped: the home screen: " << a.why << " cannot be pressed\n";
                    status_ = 4;
                    return false;
                }
                covered_ = 0;
                pointer_.click(*a.node);
                pointer_.tick(world);
                return true;
            case BotAction::stop:
                if (!a.why.empty()) {
                    out_ << "stopped: " << a.why << "\n";
                    status_ = 4;
                    return false;
                }
                break;
        }
        return nextRun(*home);
    }

    int status() const { return status_ != 0 ? status_ : faults_ > 0 ? 3 : 0; }

    void finish(engine::World& world, AutoplayStats* stats) {
        faults_ = world.faultCount();
        if (faults_ > 0) out_ << fmt::format("faults: {} caught (see the log above)\n", faults_);
        if (stats) *stats = {0, world.time.time, 0, 0};
        out_.flush();
    }

  private:
    // The break is over: the next run, or the summary.
    bool nextRun(systemControl& home) {
        if (played_ == o_.runs) {
            summary();
            return false;
        }
        ++played_;
        step_ = home.hardChoose;
        team_ = {home.team.rbegin(), home.team.rend()};  // the run's order
        talentsAtStart_ = talentsOwned();
        runLog_.str("");
        bot_ = std::make_unique<Bot>(o_, runLog_, nullptr);
        bot_->seedRunWith(runSeed(o_.seed, played_));
        covered_ = 0;
        return true;
    }

    bool playing(engine::World& world) {
        if (bot_->afterFrame(world)) return true;
        bot_->finish(world, nullptr);
        if (bot_->internalStatus() != 0 || !bot_->ended()) {
            // What the run's bot saw last says where it stopped.
            std::istringstream lines(runLog_.str());
            std::deque<std::string> tail;
            for (std::string line; std::getline(lines, line);) {
                tail.push_back(line);
                if (tail.size() > 8) tail.pop_front();
            }
            for (const std::string& line : tail) out_ << line << "\n";
            status_ = bot_->internalStatus() != 0 ? bot_->internalStatus() : 4;
            return false;
        }
        Tools& t = Tools::current();
        out_ << fmt::format("run {:2}: step {:2} team {},{},{} {:7} gems {:4} (held {:5}) talents {:2} achievements {:2}\n",
                            played_, step_, team_.size() > 0 ? team_[0] : 0, team_.size() > 1 ? team_[1] : 0,
                            team_.size() > 2 ? team_[2] : 0, bot_->won() ? "victory" : "defeat", bot_->gemsEarned(),
                            t.store->loadOr<int>("Cny", 0), talentsAtStart_, claimed());
        out_.flush();
        bot_.reset();
        home_.newBreak();
        return true;
    }

    int talentsOwned() const {
        int n = 0;
        for (const auto& [id, owned] : Tools::current().store->load<std::map<int, bool>>("acc")) n += id != -1 && owned;
        return n;
    }
    // Claims made: a staged (fetter) achievement counts each stage claimed, since its state opens
    // again for the next stage; any other counts once claimed.
    int claimed() const {
        const Tools& t = Tools::current();
        int n = 0;
        for (const auto& [id, row] : t.store->load<std::map<int, std::vector<int>>>("achieveState")) {
            const achieveMeta* m = t.achieveConfig.find(id);
            if (row.size() < 2 || !m) continue;
            n += m->type >= 0 && m->type < 100 ? row[1] : row[0] == 2;
        }
        return n;
    }
    int claimable() const {
        int n = 0;
        for (const auto& [id, m] : Tools::current().achieveConfig) n += static_cast<int>(m.target.size());
        return n;
    }

    void summary() {
        Tools& t = Tools::current();
        engine::SaveStore& s = *t.store;
        int heroes = 0;
        const auto locks = s.load<std::map<int, bool>>("heroLock");
        for (const auto& [id, open] : locks) heroes += open;
        out_ << fmt::format(
            "profile: {} gems, {}/{} talents, {} keys, {}/{} heroes open, {}/{} achievement stages claimed, best step {}, "
            "{} blessing unlocks, curses unlocked {}\n",
            s.loadOr<int>("Cny", 0), talentsOwned(), t.treeConfig.size(), s.loadOr<int>("key", 0), heroes, locks.size(),
            claimed(), claimable(), s.loadOr<int>("hardHigh", 0),
            s.loadOr<std::vector<std::vector<int>>>("unlockBless", {}).size(),
            s.loadOr<bool>("unlockEvilEnergy", false) ? "yes" : "no");
        out_.flush();
    }

    const AutoplayOptions& o_;
    std::ostream& out_;
    PointerBot pointer_;
    HomePolicy home_;
    std::unique_ptr<Bot> bot_;
    std::ostringstream runLog_;
    std::vector<int> team_;
    int played_ = 0, step_ = 0, talentsAtStart_ = 0, status_ = 0, faults_ = 0;
    // Frames the press asked for has been covered; it is asked again until it can be made.
    static constexpr int coveredFrames = 600;
    int covered_ = 0;
    BotAction pending_;
};

}  // namespace

int runAutoplay(const AutoplayOptions& o) {
    std::ostream& out = o.out ? *o.out : std::cout;
    ConfigTables ownTables;
    if (!o.tables) loadAllTablesOrThrow(engine::Resources(o.data), ownTables);
    const ConfigTables& tables = o.tables ? *o.tables : ownTables;
    for (int id : o.team)
        if (!tables.heroConfig.find(id)) {
            std::cerr << fmt::format("error: there is no hero {}; the heroes are {}\n", id, idList(tables.heroConfig));
            return 2;
        }

    engine::Settings settings = engine::Settings::load(std::filesystem::path(o.data) / "settings.json");
    settings.applyEnvironment();
    // A run to resume is in a profile the caller names, and opening a missing one would create it.
    if (o.resume && o.profile.empty()) {
        std::cerr << "error: --resume needs --profile FILE, the profile that holds the run\n";
        return 2;
    }
    if (std::error_code ec; o.resume && !std::filesystem::exists(o.profile, ec)) {
        std::cerr << fmt::format("error: --resume: there is no profile {}\n", o.profile);
        return 2;
    }
    std::optional<OwnProfileFolder> own;
    std::filesystem::path path = o.profile;
    if (path.empty()) {
        own.emplace();
        path = own->dir / "profile.db";
    }
    auto opened = engine::SaveStore::open(path, settings.storePassword());
    if (opened.outcome.kind == engine::SaveOpenOutcome::Kind::MovedAside)
        std::cerr << opened.outcome.message << "\n";
    engine::SaveStore& store = opened.store;
    for (const std::string& line : repairProfile(store, tables, appVersionNumber(settings.appVersion()),
                                                 engine::SystemClock().now()))
        std::cerr << line << "\n";
    if (o.resume && !store.loadOr<bool>("haveSaveData", false)) {
        std::cerr << fmt::format("error: --resume: the profile {} holds no run to resume\n", path.string());
        return 2;
    }
    // A snapshot the game cannot trust is no run to resume either; the profile stays as it is.
    if (o.resume)
        if (const RunSnapshotCheck check = validateRunSnapshot(store, tables); !check.ok()) {
            std::cerr << fmt::format("error: --resume: the run saved in {} cannot be resumed: {}\n", path.string(),
                                     check.problem);
            return 2;
        }

    std::unique_ptr<BattleLog> log;  // outlives the world, as the battle command's does
    if (o.log) log = std::make_unique<BattleLog>(out);
    engine::World world(o.data, o.seed);
    if (o.prepareWorld) o.prepareWorld(world);
    Tools& tools = createTools(world, registerGameTypes);
    tools.settings = &settings;
    tools.store = &store;
    if (!profileExists(store)) {
        // A new player who chose this team and reached this step before: written, not clicked.
        store.batch([&] {
            createProfile(store, tables, appVersionNumber(settings.appVersion()), world.clock().now(), {});
            store.save("team", std::vector<int>{o.team[2], o.team[1], o.team[0]});
            store.save("hardHigh", o.hard);
            if (!o.tutorial) store.save("guideStep", 1);
        });
    }

    Bot bot(o, out, log.get());
    Series series(o, out);
    engine::SceneSwitcher scenes;
    HomeSceneOptions home;
    home.tables = &tables;
    home.art = o.art;
    addHomeScenes(scenes, home);
    bool closed = false;
    scenes.run(world, homeSceneName, [&](engine::World& w) {
        if (o.frame) {
            if (!o.frame(w)) {
                closed = true;
                return false;
            }
        } else {
            w.step(frameSeconds);
        }
        return o.runs > 0 ? series.afterFrame(w) : bot.afterFrame(w);
    });
    if (o.runs > 0) series.finish(world, o.stats);
    else bot.finish(world, o.stats);
    tools.store = nullptr;
    return closed ? 0 : o.runs > 0 ? series.status() : bot.status();
}
