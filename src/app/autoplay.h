#pragma once
// The autoplay bot: plays a run from its start through the real interface, as a player with a
// mouse would (see autoplay_policy.h for what it chooses), and prints one line per room and each
// chapter's map. The same options print the same bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {
class World;
}
struct ConfigTables;
struct SpriteArt;

// What a bot's run came to, for benchmarks and tests.
struct AutoplayStats {
    long frames = 0;
    double gameSeconds = 0;
    int rooms = 0;     // rooms entered
    int chapter = 0;   // the chapter reached
};

struct AutoplayOptions {
    uint64_t seed = 1;
    int hard = 0;
    std::array<int, 3> team{1000, 1001, 1002};
    bool log = false;  // the battle log of every battle, before the room lines
    std::string data = "assets";
    std::ostream* out = nullptr;  // nullptr: standard output
    int stopAfterRooms = 0;       // quit after entering that many rooms, as a player closing the game would (0: play on)
    // The profile the bot plays with; empty: a fresh one in a folder of its own, removed after.
    std::string profile;
    bool resume = false;  // continue the stored run of the profile (its resume offer: yes)
    // The bot's new profile is a new player's, still in the tutorial ("guideStep" 0); without it a
    // player past the tutorial, whose battles are the stages the pools pick.
    bool tutorial = false;
    // Several runs in a row on the one profile (0: one run, as above), the home screen's panels
    // used between them: one line per run and the profile's summary at the end. Run k draws from
    // a seed of its own, made from the seed and k.
    int runs = 0;
    long frameCap = 60L * 60 * 60 * 4;  // four hours of game time, per run
    // Runs one frame in place of a plain 1/60 s step (the window); false stops the bot.
    std::function<bool(engine::World&)> frame;
    AutoplayStats* stats = nullptr;  // filled in at the end when given
    // The tables and atlases of `data` already parsed (tests that play many runs), used instead of
    // reading them again; and a call on the bot's world before anything is built in it.
    const ConfigTables* tables = nullptr;
    const SpriteArt* art = nullptr;
    std::function<void(engine::World&)> prepareWorld;
};

// The bot starts on the home screen: it takes the consent dialog, answers the resume offer
// (`resume`), presses start, plays the run to its end screen and back home, where the gems are
// paid. With a fresh profile, the team and difficulty are written into it first, as a player who
// chose them before.
// 0: the run ended or stopped where it was asked to; 1: the frame cap; 2: bad options (also
// --resume with no stored run); 3: a fault was caught; 4: the bot met a screen it has no action
// for (the message names it).
int runAutoplay(const AutoplayOptions& options);
