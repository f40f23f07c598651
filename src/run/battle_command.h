#pragma once
// The headless battle command: one battle of a new run, from the room entry to the reward, at fixed
// 1/60 s frames, with a summary (and optionally the battle's event log) written to a stream.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
class Templates;
}
class mainGame;

struct BattleCommandOptions {
    std::array<int, 3> team{1000, 1001, 1002};  // hero ids in display order
    int hard = 0;                               // difficulty step 0..30
    uint64_t seed = 1;                          // seed of the engine's random source
    int stage = 0;                              // 0: the first common stage of the run's list
    bool stageNamed = false;                    // the stage was named (then 0 is refused too)
    bool log = false;                           // print the event log before the summary
    // A designer's set-up of the battle, applied to the new run before the room is entered.
    int chapter = 1;  // 1..3: the chapter's background and the run's mission count
    int step = 0;     // 1..42: the room count of the run (enemies scale with it); 0: the first room
    std::vector<int> bless, curse, potion;  // owned blessings, curses, potions (full energy)
    struct Equip {
        int hero, id, level;
    };
    std::vector<Equip> equips;                     // worn in the first slot that takes the item
    std::vector<std::array<int, 2>> professions;   // {hero, profession}
    std::vector<std::pair<int, float>> modifiers;  // run modifiers {key, value}
    std::string data = "assets";
    std::ostream* out = nullptr;  // nullptr: standard output
    std::ostream* err = nullptr;  // refusals; nullptr: standard error
    int frameCap = 60 * 60 * 30;  // frames of the whole command before it gives up (30 min of frames)
    // Runs once the world has its service object and tables, before the run is made (tests put
    // stand-in unit types in here).
    std::function<void(engine::World&)> prepare;
    // Runs once the run exists, before the room is entered (tests dress the heroes here).
    std::function<void(mainGame&)> setUp;
    // The behaviour types of the world beyond the service ones (the application hands in all of
    // them); empty: those of the battle, the items and the run.
    std::function<void(engine::Templates&)> registerTypes;
    // Runs one frame in place of a plain 1/60 s step (the window: events, the step, drawing);
    // answering false stops the command (the window was closed).
    std::function<bool(engine::World&)> frame;
    // With `frame`: once the summary is written, keep running frames until `frame` answers false
    // (the window stays on the battle's aftermath until the player closes it).
    bool lingerAfterEnd = false;
};

// 0: the battle ended (won or lost); 1: it ran into the frame cap; 2: the options name a hero or a
// stage the tables lack, or the battle did not start; 3: it ended, but a fault was caught on the
// way (logged, and counted on the summary's last line).
int runBattleCommand(const BattleCommandOptions& options);
