#include "engine/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "data/config_loader.h"
#include "engine/resources.h"
#include "temp_assets.h"

namespace {
namespace fs = std::filesystem;

// A reader that waits would hang the suite: an alarm turns that into a failure instead.
struct HangGuard {
    HangGuard() { alarm(10); }
    ~HangGuard() { alarm(0); }
};

}  // namespace

// Only regular files are read, and only up to the limit; anything else is refused at once with
// the reason (and the limit) named.
TEST(FileRead, OnlyRegularFilesUpToTheLimit) {
    TempAssets assets;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::uintmax_t limit;
        const char* refusal;  // nullptr: read
    };
    const Case cases[] = {
        {"a file", [&](const fs::path& p) { assets.write(p.filename(), "{\"a\": 1}"); }, 8, nullptr},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, engine::kGameFileLimit, "is a FIFO, not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, engine::kGameFileLimit,
         "is a character device, not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, engine::kGameFileLimit, "is a folder, not a regular file"},
        {"a file above the limit", [&](const fs::path& p) { assets.write(p.filename(), "{\"a\": 1}"); }, 7,
         "is 8 bytes, above the 7 bytes limit of a game file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path p = assets.root / ("f" + std::to_string(n++) + ".json");
        c.make(p);
        HangGuard guard;
        if (!c.refusal) {
            EXPECT_EQ(engine::readGameFile(p, c.limit), std::optional<std::string>("{\"a\": 1}"));
            continue;
        }
        try {
            engine::readGameFile(p, c.limit);
            ADD_FAILURE() << "read";
        } catch (const engine::FileReadError& e) {
            EXPECT_EQ(e.reason(), c.refusal);
            EXPECT_EQ(std::string(e.what()), p.string() + ": " + c.refusal);
        }
    }
    EXPECT_EQ(engine::readGameFile(assets.root / "none.json"), std::nullopt);
}

// The loaders read through it: a table that is a FIFO or a link to /dev/zero is one problem
// naming the table, and loading ends.
TEST(FileRead, TheTableLoaderReportsWhatItCouldNotRead) {
    TempAssets assets;
    fs::create_directories(assets.root / "config");
    ASSERT_EQ(mkfifo((assets.root / "config/const.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", assets.root / "config/equip.json");
    HangGuard guard;
    ConfigTables tables;
    std::vector<DataProblem> problems;
    loadAllTables(engine::Resources(assets.root), tables, problems);
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.text());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "config/const.json: the table file is a FIFO, not a regular file"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "config/equip.json: the table file is a character device, not a regular file"),
              lines.end());
}
