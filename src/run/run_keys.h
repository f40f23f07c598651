#pragma once
// The one list of the run snapshot's keys, in the order a resume reads them back. The room entry
// writes through it, resumeRunKeys reads through it and the snapshot check clears mistyped keys
// by it, so a key added to the run is added to the list once (run/run_snapshot.cpp holds each
// key's write and read next to each other).
#include <span>
#include <string_view>

// Where a run key is written: every one of them by the time a room entry's batch commits.
enum class RunKeyWriter {
    snapshot,  // saveRunData, at every room entry
    newRun,    // the run's start only (it does not change in a run)
    seeds,     // the room entry, after the snapshot: the seeds the entry draws
    roadMap,   // the chapter's map, through snapshotWriters in the snapshot's batch
    record,    // the run record, after the snapshot (only in the flavours that send it)
};

// How a resume uses a run key.
enum class RunKeyResume {
    read,         // read by resumeRunKeys, in list order
    readIfThere,  // the same; a snapshot of an older build lacks it
    runStart,     // read by every run's start, new or resumed, before the snapshot
    roadMap,      // read back by the road map when it rebuilds the chapter
    homeScreen,   // read by the home screen to offer the resume
    nextEntry,    // not read back: the next room entry extends it (the run record)
    flushed,      // not read back: the same entry adds it into the profile's totals
};

struct RunKey {
    std::string_view key;
    std::string_view tag;  // the store's type tag (engine::SaveType<T>::tag)
    RunKeyWriter writer;
    RunKeyResume resume;
    // A profile key the profile's own mend looks after (a new run leaves its type alone).
    bool profileKey = false;
};

// Every key of the run snapshot, in the resume's read order.
std::span<const RunKey> runKeys();
