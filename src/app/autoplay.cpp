#include "app/autoplay.h"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <optional>

#include "app/autoplay_policy.h"
#include "app/game_types.h"
#include "app/pointer_bot.h"
#include "battle/battle_log.h"
#include "engine/node.h"
#include "engine/scenes.h"
#include "engine/world.h"
#include "items/solider.h"
#include "map/road_map.h"
#include "run/main_game.h"
#include "services/bootstrap.h"
#include "services/tools.h"

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

const char* roomName(int type) {
    static constexpr const char* names[] = {"autoChess", "potionStore", "randomRoom", "eliteRoom", "bossRoom",
                                            "treasureRoom", "healRoom", "BANK", "hadesRoom"};
    return type >= 0 && type < 9 ? names[type] : "none";
}

// The run scene of the bot: a new run of the team, played room by room through the pointer.
class AutoplayScene : public engine::Scene {
  public:
    AutoplayScene(const AutoplayOptions& o, std::ostream& out, std::unique_ptr<BattleLog>& log)
        : o_(o), out_(out), log_(log) {}

    void enter(engine::World& world) override {
        if (o_.log) log_ = std::make_unique<BattleLog>(out_);
        mg_ = &placeRunController(world, log_.get());
        mg_.get()->initGame(nullptr, {o_.team[0], o_.team[1], o_.team[2]}, o_.hard, false);
    }

    std::string next(engine::World& world) override {
        ++frames_;
        if (!mg_) {
            // The end screen led home: the run is over.
            out_ << "the run ended\n";
            return quit;
        }
        mainGame& mg = *mg_;
        observe(mg);
        if (status_ != 0 || stopped_) return quit;
        if (o_.stopAfterRooms > 0 && roomsEntered_ >= o_.stopAfterRooms) {
            finishRoom(mg);
            out_ << fmt::format("stopped after entering {} rooms\n", roomsEntered_);
            stopped_ = true;
            return quit;
        }
        if (frames_ >= o_.frameCap) {
            finishRoom(mg);
            out_ << fmt::format("frame cap: still playing after {} frames\n", frames_);
            status_ = 1;
            return quit;
        }
        if (bot_.busy()) {
            bot_.tick(world);
            return "";
        }
        const BotAction a = policy_.decide(world, mg);
        switch (a.kind) {
            case BotAction::wait:
                return "";
            case BotAction::click:
                bot_.click(*a.node);
                bot_.tick(world);
                return "";
            case BotAction::drag:
                bot_.drag(*a.node, *a.target);
                bot_.tick(world);
                return "";
            case BotAction::stop:
                finishRoom(mg);
                out_ << "stopped: " << a.why << "\n";
                status_ = 4;
                return quit;
        }
        return "";
    }

    int status() const override {
        if (status_ == 0 && faults_ > 0) return 3;
        return status_;
    }

    void summary(engine::World& world) {
        if (!mg_) {
            if (o_.stats) *o_.stats = {frames_, world.time.time, roomsEntered_, chapter_};
            out_.flush();
            return;
        }
        finishRoom(*mg_);
        if (o_.stats) *o_.stats = {frames_, world.time.time, roomsEntered_, mg_->missionNum};
        const int faults = world.faultCount();
        if (faults > 0) out_ << fmt::format("faults: {} caught (see the log above)\n", faults);
        out_.flush();
    }

  private:
    // What changed since the last frame: a new chapter's map, a room entered.
    void observe(mainGame& mg) {
        if (roadMap* map = roadMapOf(mg); map && map != lastMap_) {
            lastMap_ = map;
            out_ << fmt::format("chapter {} map:\n{}", mg.missionNum, roadMapText(*map));
        }
        chapter_ = mg.missionNum;
        faults_ = mg.world().faultCount();
        // The end screen: the last room's line before the run goes.
        if (mg.endNode && room_) {
            finishRoom(mg);
            out_ << fmt::format("end: {}, {} gems\n", mg.endStageWin ? "victory" : "defeat", mg.lastGemTotal);
        }
        if (mg.stepNum != lastStep_) {
            finishRoom(mg);
            lastStep_ = mg.stepNum;
            ++roomsEntered_;
            room_ = Room{mg.missionNum, mg.route.empty() ? -1 : mg.route.back()[0], mg.roomEntry.roomType,
                         mg.endStageCalls};
        }
        if (room_ && room_->stage == 0) room_->stage = mg.roomEntry.stageId;
    }

    // The line of the room being left: chapter, level, type, stage, result, coins and HP.
    void finishRoom(mainGame& mg) {
        if (!room_) return;
        const bool fought = mg.endStageCalls != room_->endsBefore;
        std::string hp;
        for (size_t i = 0; i < 3; ++i) {
            const solider* s = mg.heroAt(i);
            hp += fmt::format(" {}/{}", s ? s->bloodNow : 0, s ? s->bloodMax : 0);
        }
        out_ << fmt::format("room {:2}: chapter {} level {:2} {:12} stage {:5} {:5} coins {:3} hp{}\n", roomsEntered_,
                            room_->chapter, room_->level, roomName(room_->type), room_->stage,
                            fought ? (mg.endStageWin ? "won" : "lost") : "-", mg.coinNum, hp);
        room_.reset();
    }

    struct Room {
        int chapter, level, type, endsBefore;
        int stage = 0;
    };
    const AutoplayOptions& o_;
    std::ostream& out_;
    std::unique_ptr<BattleLog>& log_;
    engine::Weak<mainGame> mg_;
    PointerBot bot_;
    AutoplayPolicy policy_;
    std::optional<Room> room_;
    const roadMap* lastMap_ = nullptr;
    int lastStep_ = 0;
    int chapter_ = 0;
    int faults_ = 0;
    int roomsEntered_ = 0;
    long frames_ = 0;
    int status_ = 0;
    bool stopped_ = false;
};

}  // namespace

int runAutoplay(const AutoplayOptions& o) {
    std::ostream& out = o.out ? *o.out : std::cout;
    std::unique_ptr<BattleLog> log;  // outlives the world, as the battle command's does
    engine::World world(o.data, o.seed);
    Tools& tools = createTools(world, registerGameTypes);
    tools.initData();
    for (int id : o.team)
        if (!tools.heroConfig.find(id)) {
            std::cerr << fmt::format("error: there is no hero {}; the heroes are {}\n", id, idList(tools.heroConfig));
            return 2;
        }

    bool closed = false;
    engine::SceneSwitcher scenes;
    AutoplayScene* scene = nullptr;
    scenes.add("run", [&] {
        auto made = std::make_unique<AutoplayScene>(o, out, log);
        scene = made.get();
        return made;
    });
    const int status = scenes.run(world, "run", [&](engine::World& w) {
        if (!o.frame) {
            w.step(frameSeconds);
            return true;
        }
        closed = !o.frame(w);
        return !closed;
    });
    scene->summary(world);
    return closed ? 0 : status;
}
