#pragma once
// The keys of the player's profile the store holds between launches, with the type each keeps,
// its first-run value and, for the values the game counts with, the range they stay in.
#include <string>
#include <vector>

#include "engine/save_store.h"

struct ConfigTables;

// Mends every profile key whose value has another type, does not read back, or lies outside the
// range the game's arithmetic relies on (a file written by a damaged or foreign build, or edited):
// that value goes back to its first-run value (a key without one goes, and reads as on a first
// run), a copy of the file as it was is kept beside it, and the lines to tell the player are
// returned (none when all is well). In a profile that exists ("saveState"), a missing key gets its
// first-run value too. Run every time a profile is opened, before anything reads it. The run's
// own keys are not touched: a damaged run is refused at its resume instead.
std::vector<std::string> repairProfile(engine::SaveStore& store, const ConfigTables& tables, float appVersion,
                                       engine::SaveTime now);
