#pragma once
// The profile: everything the player keeps between runs and launches, as keys of the save store.
// The home controller creates it on the first launch and loads it at every start-up; every other
// rule reads and writes single keys when their value changes.
#include <string>
#include <vector>

#include "engine/save_store.h"

namespace engine {
class Clock;
}
struct ConfigTables;

// The profile values the home controller keeps a copy of after start-up.
struct ProfileCopies {
    int guideStep = 0;
    float bgmVolume = 1;
    float sfxVolume = 1;
    float versionSave = 0;
    engine::SaveTime lastDate{};
    std::vector<std::string> codeDoneList;
};

// A profile exists once "saveState" does.
bool profileExists(const engine::SaveStore& store);

// Writes every profile key with its first-run value, in one transaction: a crash half-way must not
// leave a "saveState" that says the rest is there.
void createProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion, engine::SaveTime now,
                   const std::vector<std::string>& codeDoneList);

// The copies, as the profile holds them now.
ProfileCopies loadProfileCopies(const engine::SaveStore& store);

// Refills the daily allowances ("rankAdvTimes", "advDiamondTimes") when the local calendar date of
// `lastDate` is before today's, and moves "lastDate" to now. True when it did. A clock that went
// back never resets.
bool dailyReset(engine::SaveStore& store, const engine::Clock& clock, engine::SaveTime& lastDate);

// Brings a profile written by an older version up to date; `versionSave` is its copy and follows
// the saved value. True when anything changed.
bool migrateProfile(engine::SaveStore& store, float appVersion, float& versionSave);

// The build's version text ("1.0") as a number; anything but digits with at most one point is a
// packaging fault (DataFault).
float appVersionNumber(const std::string& text);

// The start-up of the profile in its order: creation when there is none, the copies, the daily
// reset, the migration.
ProfileCopies startProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion,
                           const engine::Clock& clock);
