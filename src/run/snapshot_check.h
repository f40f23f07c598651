#pragma once
// The run snapshot read before anything of it is trusted: a file written by a damaged or foreign
// build, or edited by hand, must make the run not resumable, never crash it, hang it or pay it
// wrong. The read back in resumeRunKeys keeps its own checks as a second line.
#include <string>

namespace engine {
class SaveStore;
}
struct ConfigTables;

struct RunSnapshotCheck {
    std::string problem;  // empty: the run can be resumed; else one line naming the key
    bool ok() const { return problem.empty(); }
};

// Reads every run key with its type and checks sizes, ranges and ids against the tables and
// against each other (counts, chapter, route and the stored road map), in time linear in what
// the file holds. Does not look at "haveSaveData": the callers decide whether to ask.
RunSnapshotCheck validateRunSnapshot(const engine::SaveStore& store, const ConfigTables& tables);

// A new run overwrites the snapshot, but a key holding another type cannot be written over:
// those run keys go (the rest stay until the run writes them). Answers how many went.
int clearMistypedRunKeys(engine::SaveStore& store);
