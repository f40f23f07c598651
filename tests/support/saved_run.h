#pragma once
// A profile file holding a run saved as a player leaves it: the bot plays a fresh profile into
// its first room and quits there. Made once per test binary and copied for each use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "support/parsed_assets.h"

// The bot reads its assets folder's tables, atlases and templates from the process's parsed copies.
inline AutoplayOptions& withParsedAssets(AutoplayOptions& o) {
    o.tables = &ParsedAssets::tables(o.data);
    o.art = &ParsedAssets::art(o.data);
    o.prepareWorld = [data = o.data](engine::World& w) { ParsedAssets::shareTemplates(w, data); };
    return o;
}

inline AutoplayOptions botOn(const std::filesystem::path& profile, std::ostream& out) {
    AutoplayOptions o;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    o.profile = profile.string();
    o.out = &out;
    o.seed = 5;
    o.stopAfterRooms = 1;
    return o;
}

// Copies the saved run's profile to `to` (replacing what is there).
inline void copySavedRun(const std::filesystem::path& to) {
    struct Made {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("threefold-saved-run-" + std::to_string(::getpid()));
        std::filesystem::path file = dir / "profile.db";
        Made() {
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            std::ostringstream out;
            const int status = runAutoplay(botOn(file, out));
            EXPECT_EQ(status, 0) << out.str();
        }
        ~Made() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static const Made made;
    std::filesystem::copy_file(made.file, to, std::filesystem::copy_options::overwrite_existing);
}
