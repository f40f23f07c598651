#pragma once
// The keys of the player's profile the store holds between launches, with the type each keeps
// and its first-run value.
#include <string>
#include <vector>

namespace engine {
class SaveStore;
}

// Mends every known key whose value has another type or does not read back (a file written by
// a damaged or foreign build): that value goes back to its first-run value, a copy of the file
// as it was is kept beside it, and the lines to tell the player are returned (none when all is
// well). Keys whose first-run value comes from the tables are left to profile creation.
std::vector<std::string> repairProfile(engine::SaveStore& store);
