/*
 * Exercises an encrypted key-value save file from opening to recovery: typed values, batches,
 * refused paths, full disks, killed writers and profiles under an older key. A typical test opens
 * a store in its own folder, writes through it, lets a scope close it and opens the file again to
 * see what reached the disk. Those scopes matter, because a file held by one store is refused to
 * the next. Situations that need a second process, a private mount or a limit run in forked
 * children, which answer through a pipe or their exit status, as gtest results recorded in a child
 * would not reach the parent.
 */
#include "engine/save_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/sha256.h"

// The SQLCipher header declares sqlite3_key, which the old-profile helpers below call, only when
// this is defined before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace {
using engine::SaveKeyMissing;
using engine::SaveOpenOutcome;
using engine::SaveOpenRefused;
using engine::SaveStore;
using engine::SaveTime;
using engine::SaveTypeError;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Besides opening the stores, this text is searched for in log lines, where it must not turn up.
const std::string kPassword = "test-password";

// A fresh folder per test, removed afterwards.
class SaveStoreTest : public ::testing::Test {
protected:
    // The process id and the test name together keep parallel runs and neighbouring tests apart.
    // The folder is removed before it is made, since a process id can come round again after a run
    // that never reached its teardown.
    SaveStoreTest() {
        dir_ = fs::temp_directory_path() /
               ("threefold-save-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SaveStoreTest() override {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // process if it left a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file(const std::string& name = "profile.db") const { return dir_ / name; }
    fs::path dir_;
};

// A file that cannot be opened reads as an empty string, so a search that expects to find nothing
// should check the size first.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opening the stream truncates the file, so the bytes replace what was there. The stream's
// destructor flushes them before the caller goes on.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Values compared by their bits, so that -0.0f and 0.0f differ and nothing is "close enough".
template <class T>
T bitsOf(const T& v) {
    // Types whose equality is already exact pass through unchanged. Floats, vectors and maps have
    // better matching overloads below.
    return v;
}
// For a float this plain function wins over the template that fits equally well. -0.0f becomes
// 0x80000000 and 0.0f becomes 0, although the two compare equal as floats.
uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }
// More specialised than the general template, so vectors land here. It takes nested lists apart
// level by level, until the elements are plain values or float bits.
template <class T>
auto bitsOf(const std::vector<T>& v) {
    std::vector<decltype(bitsOf(std::declval<T>()))> out;
    for (const T& x : v) out.push_back(bitsOf(x));
    return out;
}
// Flattens a map into a list of pairs, so that float keys are compared by their bits as well. Both
// maps iterate in key order, so the pairs can be compared place by place.
template <class K, class V>
auto bitsOf(const std::map<K, V>& m) {
    std::vector<std::pair<decltype(bitsOf(std::declval<K>())), decltype(bitsOf(std::declval<V>()))>> out;
    for (const auto& [k, v] : m) out.emplace_back(bitsOf(k), bitsOf(v));
    return out;
}

SaveTime utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    // Counts from the epoch in UTC, and dates before it come out negative: utc(1969, 12, 31, 23,
    // 59, 59) is -1 second.
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// One value with its type hidden inside the two closures. That lets a single list mix numbers,
// texts and containers, and lets the same checks run on the store that wrote the values and on the
// one that reopened the file.
struct ValueCase {
    std::string key;
    std::function<void(SaveStore&)> save;
    std::function<void(const SaveStore&)> check;
};

template <class T>
void addCase(std::vector<ValueCase>& cases, T value) {
    // The position in the list makes the key unique when a type occurs several times: the second
    // case gets the type's tag followed by .1.
    std::string key = std::string(engine::SaveType<T>::tag) + "." + std::to_string(cases.size());
    // The closures copy the key and the value, because both locals are gone by the time the list
    // is run.
    cases.push_back({key, [=](SaveStore& s) { s.save(key, value); },
                     [=](const SaveStore& s) {
                         EXPECT_EQ(bitsOf(s.load<T>(key)), bitsOf(value)) << key;
                         EXPECT_EQ(s.typeOf(key), std::string(engine::SaveType<T>::tag)) << key;
                     }});
}

// A text easy to recognise in raw bytes: it is saved like other values and must then not be found
// in the file.
const std::string kMarker = "PLAINTEXT-MARKER-5d1e";

std::vector<ValueCase> everyType() {
    std::vector<ValueCase> c;
    for (int v : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) addCase(c, v);
    // Values that a decimal text with too few digits, or a comparison with a tolerance, would
    // lose: a third, the smallest subnormal, the largest float and negative zero.
    for (float v : {0.7f, 1e-7f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), -123456.789f})
        addCase(c, v);
    addCase(c, true);
    addCase(c, false);
    for (const char* v : {"", "其他", "quote \" backslash \\ newline \n tab \t", kMarker.c_str()})
        addCase(c, std::string(v));
    // The epoch itself, the last second of a leap day, and a time before the epoch, which needs a
    // negative count.
    for (SaveTime v : {utc(1970, 1, 1, 0, 0, 0), utc(2024, 2, 29, 23, 59, 59), utc(1969, 12, 31, 23, 59, 59)})
        addCase(c, v);
    addCase(c, std::vector<int>{});
    addCase(c, std::vector<int>{3, -2, 0, std::numeric_limits<int>::max()});
    addCase(c, std::vector<float>{});
    addCase(c, std::vector<float>{0.7f, -0.0f, 1e-7f, 0.0f});
    // The empty entry and the comma inside an entry would be lost or split if the list were stored
    // by joining its texts with commas.
    addCase(c, std::vector<std::string>{"其他", "", "a,b"});
    addCase(c, std::vector<std::vector<int>>{});
    // An empty inner list must stay distinct from no inner list at all, which is the case before
    // this one.
    addCase(c, std::vector<std::vector<int>>{{}, {1, 2}, {-3}});
    addCase(c, std::map<int, bool>{});
    addCase(c, std::map<int, bool>{{-5, false}, {1, true}});
    addCase(c, std::map<int, int>{{0, 0}, {7, -7}, {std::numeric_limits<int>::min(), 1}});
    addCase(c, std::map<int, std::vector<int>>{{1, {}}, {2, {4, 5}}});
    addCase(c, std::map<float, float>{});
    addCase(c, std::map<float, float>{{0.7f, 1e-7f}, {-1.5f, -0.0f}, {1e-7f, 0.7f}, {1.0f / 3.0f, 2.0f / 3.0f}});
    return c;
}

TEST_F(SaveStoreTest, EveryTypeRoundTripsBitExactlyAndSurvivesReopen) {
    auto cases = everyType();
    {
        auto opened = SaveStore::open(file(), kPassword);
        EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::CreatedFresh);
        // The whole list is saved before the checks start, so a save that disturbed another key's
        // value would be noticed.
        for (auto& c : cases) c.save(opened.store);
        for (auto& c : cases) c.check(opened.store);
    }
    auto reopened = SaveStore::open(file(), kPassword);
    EXPECT_EQ(reopened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    // One key for each case; a smaller number would mean that two cases had shared a key.
    EXPECT_EQ(reopened.store.keys().size(), cases.size());
    for (auto& c : cases) c.check(reopened.store);

    // Encrypted on disk: neither the file header of plain SQLite nor any stored text shows.
    std::string bytes = bytesOf(file());
    // Without this, a failed read would let the searches below pass on an empty string.
    EXPECT_GT(bytes.size(), 0u);
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes.find(kMarker), std::string::npos);
    // Key names have to be hidden as well, not just the values.
    EXPECT_EQ(bytes.find(cases.front().key), std::string::npos);
}

TEST_F(SaveStoreTest, KeysKeepTheirTypeAndMissingKeysAreNamed) {
    auto opened = SaveStore::open(file(), kPassword);
    SaveStore& store = opened.store;
    store.save("gold", 5);

    // One call that must be refused, with the type name the error has to report as requested.
    struct Mismatch {
        const char* what;
        std::function<void()> act;
        const char* requested;
    };
    const Mismatch mismatches[] = {
        {"save float", [&] { store.save("gold", 1.5f); }, "float"},
        {"save text", [&] { store.save("gold", "five"); }, "string"},
        {"load bool", [&] { (void)store.load<bool>("gold"); }, "bool"},
        {"load list", [&] { (void)store.load<std::vector<int>>("gold"); }, "intList"},
    };
    for (const auto& m : mismatches) {
        try {
            m.act();
            ADD_FAILURE() << m.what << " did not throw";
        } catch (const SaveTypeError& e) {
            EXPECT_EQ(e.key(), "gold") << m.what;
            EXPECT_EQ(e.storedType(), "int") << m.what;
            EXPECT_EQ(e.requestedType(), m.requested) << m.what;
            // The message has to name the key, the stored type and the requested type, just as the
            // accessors do.
            std::string text = e.what();
            for (const std::string& part : {std::string("gold"), std::string("int"), std::string(m.requested)})
                EXPECT_NE(text.find(part), std::string::npos) << text;
        }
    }
    // None of the four refused calls changed the stored value, the two saves included.
    EXPECT_EQ(store.load<int>("gold"), 5);

    try {
        (void)store.load<int>("silver");
        ADD_FAILURE() << "missing key did not throw";
    } catch (const SaveKeyMissing& e) {
        EXPECT_EQ(e.key(), "silver");
        EXPECT_NE(std::string(e.what()).find("'silver'"), std::string::npos);
    }
    // The fallback answers for a missing key alone. A key that holds another type still throws, so
    // a wrong type cannot pass as a default.
    EXPECT_EQ(store.loadOr("silver", 7), 7);
    EXPECT_THROW((void)store.loadOr("gold", 1.0f), SaveTypeError);

    // Nothing that JSON cannot hold gets in, and the old value stays.
    EXPECT_THROW(store.save("ratio", std::nanf("")), std::invalid_argument);
    EXPECT_THROW(store.save("ratio", std::vector<float>{1, INFINITY}), std::invalid_argument);
    EXPECT_THROW(store.save("name", std::string("\xff\xfe")), std::invalid_argument);
    EXPECT_FALSE(store.exists("ratio"));

    // Removing a key frees its type.
    EXPECT_TRUE(store.remove("gold"));
    store.save("gold", 1.5f);
    EXPECT_EQ(store.load<float>("gold"), 1.5f);
}

TEST_F(SaveStoreTest, UnchangedValuesAreNotWritten) {
    auto opened = SaveStore::open(file(), kPassword);
    SaveStore& store = opened.store;
    struct Step {
        std::function<void()> act;
        uint64_t writes;  // rows written by this step
    };
    // The steps share one store and build on each other: saving hp as 10 a second time writes
    // nothing because the first step stored it. A batch of equal values also writes nothing, and a
    // removal counts as one write when the key was there.
    const Step steps[] = {
        {[&] { store.save("hp", 10); }, 1},
        {[&] { store.save("hp", 10); }, 0},
        {[&] { store.save("hp", 11); }, 1},
        {[&] { store.save("speed", 0.7f); }, 1},
        {[&] { store.save("speed", 0.7f); }, 0},
        {[&] { store.save("team", std::vector<int>{1, 2}); }, 1},
        {[&] { store.save("team", std::vector<int>{1, 2}); }, 0},
        {[&] { store.batch([&] { store.save("hp", 11); store.save("speed", 0.7f); }); }, 0},
        {[&] { EXPECT_TRUE(store.remove("hp")); }, 1},
        {[&] { EXPECT_FALSE(store.remove("hp")); }, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // The counter runs on through the store's life, so a step is judged by the difference it
        // makes.
        uint64_t before = store.writeCount();
        steps[i].act();
        EXPECT_EQ(store.writeCount() - before, steps[i].writes) << "step " << i;
    }
}

TEST_F(SaveStoreTest, BatchesCommitWholeOrRollBack) {
    {
        auto opened = SaveStore::open(file(), kPassword);
        SaveStore& store = opened.store;
        store.batch([&] {
            store.save("room", 1);
            store.save("coins", 10);
        });
        // A fault inside the batch undoes all of it, in memory and on disk.
        EXPECT_THROW(store.batch([&] {
            // Two overwrites and one new key, so undoing them takes both kinds of work: bringing
            // back 1 and 10, and forgetting fresh altogether.
            store.save("room", 2);
            store.save("coins", 20);
            store.save("fresh", true);
            throw std::runtime_error("fault mid-snapshot");
        }),
                     std::runtime_error);
        EXPECT_EQ(store.load<int>("room"), 1);
        EXPECT_EQ(store.load<int>("coins"), 10);
        EXPECT_FALSE(store.exists("fresh"));

        // An inner batch folds into the outer one; its own rollback undoes only its writes.
        store.batch([&] {
            store.save("room", 3);
            store.batch([&] { store.save("coins", 30); });
            // Overwrites room and removes coins before it throws. The rollback must stop where
            // this batch began: room returns to 3, not to 1, and coins to 30, which the finished
            // inner batch left. The exception is caught within the outer batch, which therefore
            // goes on and commits.
            EXPECT_THROW(store.batch([&] {
                store.save("room", 99);
                store.remove("coins");
                throw std::runtime_error("inner fault");
            }),
                         std::runtime_error);
            EXPECT_EQ(store.load<int>("room"), 3);
            EXPECT_EQ(store.load<int>("coins"), 30);
            store.save("fresh", true);
        });
    }
    // Opened anew, so the values come from the file: the outer batch arrived with the finished
    // inner one and without the failed one.
    auto opened = SaveStore::open(file(), kPassword);
    SaveStore& store = opened.store;
    EXPECT_EQ(store.load<int>("room"), 3);
    EXPECT_EQ(store.load<int>("coins"), 30);
    EXPECT_TRUE(store.load<bool>("fresh"));
}

TEST_F(SaveStoreTest, UnreadableFilesAreMovedAsideNeverOverwritten) {
    {
        auto opened = SaveStore::open(file(), "first-password");
        SaveStore& store = opened.store;
        store.save("marker", kMarker);
    }
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    engine::Random random(7);
    std::string noise;
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>(random.nextU32()));

    struct Damage {
        const char* what;
        std::function<void()> prepare;  // leaves an unreadable file at the profile path
    };
    // The first entry has nothing to prepare, because the file written above under the first
    // password is already unreadable with kPassword. The other two overwrite the new database that
    // the round before them left at the path.
    const Damage damages[] = {
        {"another password", [] {}},
        // With a write-ahead log beside it: the log goes aside with the file.
        {"random bytes", [&] {
             writeBytes(file(), noise);
             writeBytes(file().string() + "-wal", noise.substr(0, 1000));
         }},
        // Shorter than a page, the database library would take it for an empty file and write over it.
        {"one byte", [&] { writeBytes(file(), "x"); }},
    };
    std::vector<std::pair<fs::path, std::string>> kept;
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        d.prepare();
        // Read before the open, so that the moved file can be compared with it byte for byte.
        std::string original = bytesOf(file());
        std::vector<std::string> warnings;
        // Declared ahead of the store and so destroyed after it, which keeps the sink in place
        // while the store closes.
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { warnings.emplace_back(text); });

        auto opened = SaveStore::open(file(), kPassword);

        SaveStore& store = opened.store;

        const SaveOpenOutcome& outcome = opened.outcome;
        ASSERT_EQ(outcome.kind, SaveOpenOutcome::Kind::MovedAside);
        EXPECT_EQ(outcome.movedTo.parent_path(), file().parent_path());
        // rfind with a start of 0 can match at the very beginning only, which makes this a test
        // for the prefix.
        EXPECT_EQ(outcome.movedTo.filename().string().rfind("profile.db.unreadable-", 0), 0u) << outcome.movedTo;
        EXPECT_EQ(bytesOf(outcome.movedTo), original);
        EXPECT_NE(outcome.message.find(outcome.movedTo.string()), std::string::npos) << outcome.message;
        // The same reason is expected in all three rounds, even for the file of a single byte.
        EXPECT_NE(outcome.reason.find("not a database"), std::string::npos) << outcome.reason;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(outcome.movedTo.string()), std::string::npos) << warnings[0];
        // Neither the password that was tried nor the one the file was written with may appear in
        // the log.
        EXPECT_EQ(warnings[0].find(kPassword), std::string::npos);
        EXPECT_EQ(warnings[0].find("first-password"), std::string::npos);

        EXPECT_TRUE(store.keys().empty());
        // In the first file marker was a text. Saving a number under it works because the new
        // store starts with no keys and so with no types to respect.
        store.save("marker", 1);
        EXPECT_EQ(store.load<int>("marker"), 1);
        kept.emplace_back(outcome.movedTo, original);
    }
    // Every moved-aside file is still there, untouched, and the first one opens with its password.
    ASSERT_EQ(kept.size(), std::size(damages));
    // The rounds follow one another at once, and a repeated name would put one kept file in
    // another's place.
    EXPECT_NE(kept[0].first, kept[1].first);
    EXPECT_NE(kept[1].first, kept[2].first);
    for (const auto& [path, bytes] : kept) EXPECT_EQ(bytesOf(path), bytes) << path;
    // The log keeps its place beside the moved file, under the new name with -wal added, which is
    // where SQLite looks for it.
    EXPECT_EQ(bytesOf(kept[1].first.string() + "-wal"), noise.substr(0, 1000));
    auto old = SaveStore::open(kept[0].first, "first-password");
    EXPECT_EQ(old.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    EXPECT_EQ(old.store.load<std::string>("marker"), kMarker);
}

// Runs `body` in a child process (its own mounts and limits) and reports each problem it finds
// here. Nothing of gtest runs in the child; _exit skips every teardown.
using Problems = std::vector<std::string>;
// The body runs on a copy of the caller's memory, so whatever it changes there is lost to the
// parent. The problem list, sent through the pipe as text, is the way back.
void inChild(const std::function<void(Problems&)>& body) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(out[0]);
        Problems problems;
        try {
            body(problems);
        } catch (const std::exception& e) {
            problems.push_back(std::string("threw: ") + e.what());
        }
        std::string text;
        for (const std::string& p : problems) text += p + "\n";
        // write may accept only part of the text, so the loop carries on from the byte where the
        // last call stopped.
        for (size_t at = 0; at < text.size();) {
            ssize_t n = write(out[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        // The status is 0 even when there are problems, as those travel as text. A different
        // status, or a signal, tells the parent that the child itself broke down.
        _exit(0);
    }
    // As long as the parent held this end open, its read loop would never meet the end of the file
    // and would hang.
    close(out[1]);
    std::string text;
    char buf[512];
    // The pipe is emptied before the wait. With more text than a pipe can hold, the child would
    // block in write while the parent waited for it to exit.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Each line becomes a failure of its own, so a problem text that contains line breaks is
    // reported in pieces.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) ADD_FAILURE() << line;
}

// Takes the place of EXPECT_TRUE in a child: it records the file, the line and the condition's
// text, then carries on. A condition with a comma inside braces needs parentheses around it, or
// the preprocessor takes it for several arguments.
#define CHILD_CHECK(problems, cond) \
    if (!(cond)) (problems).push_back(std::string(__FILE__ ":") + std::to_string(__LINE__) + ": " #cond)

// In a child process: a filesystem of its own, `kb` kilobytes, mounted on dir. False where this
// process may not mount one (not root, no namespaces).
bool mountTiny(const fs::path& dir, int kb) {
    // A mount namespace of its own makes the mount invisible to other processes, and it disappears
    // when the child ends.
    if (unshare(CLONE_NEWNS) != 0) return false;
    // Where the system shares its mounts between namespaces, the new mount would spread back to
    // the parent's. Making the whole tree private prevents that.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, ("size=" + std::to_string(kb) + "k").c_str()) == 0;
}

// A failure the database library reports reads as a plain reason, never as the store's SQL.
TEST_F(SaveStoreTest, FailuresSayWhatWasBeingDoneNotTheSql) {
    { auto created = SaveStore::open(file(), kPassword); created.store.save("marker", 1); }
    // Another process holds the database's own lock (not the store's lock file): the library
    // cannot read it and says so.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The lock needs another process, because fcntl locks belong to a process and do not conflict
    // with others taken by the same one.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        int fd = open(file().c_str(), O_RDWR);
        // Start and length stay zero, which for fcntl means from the first byte to the end of the
        // file, however far it grows.
        struct flock all {};
        all.l_type = F_WRLCK;
        all.l_whence = SEEK_SET;
        // The byte is sent once the lock is held. If a step fails, the child exits, the pipe
        // closes, and the parent's read returns 0 and fails the assertion instead of waiting on.
        if (fd < 0 || fcntl(fd, F_SETLK, &all) != 0 || write(ready[1], "1", 1) != 1) _exit(3);
        // Keeps the process, and with it the lock, alive until the parent kills it.
        pause();
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::string message;
    try {
        SaveStore::open(file(), kPassword);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    // The child is ended before the next assertion, since a failed one leaves the test at once and
    // would leave the child waiting.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_FALSE(message.empty()) << "the open should have found the file locked";
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    for (const char* sql : {"SELECT", "PRAGMA", "CREATE", "sqlite_master"})
        EXPECT_EQ(message.find(sql), std::string::npos) << message;
    // Nothing was moved aside or lost.
    auto opened = SaveStore::open(file(), kPassword);
    EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    EXPECT_EQ(opened.store.load<int>("marker"), 1);
}

// One copy of the game per profile: a second store on the file, here or in another process, is
// refused at open with one line, and the first carries on with nothing lost.
TEST_F(SaveStoreTest, ASecondCopyOnTheProfileIsRefused) {
    // Serves both uses: called directly for this process and passed to inChild as a body. It
    // therefore records problems in the list and calls nothing of gtest.
    auto expectInUse = [&](Problems& problems) {
        try {
            SaveStore::open(file(), kPassword);
            problems.push_back("the second open was not refused");
        } catch (const SaveOpenRefused& e) {
            const std::string text = e.what();
            CHILD_CHECK(problems, e.why() == SaveOpenRefused::Why::InUse);
            CHILD_CHECK(problems, text == "the profile " + file().string() + " is in use by another copy of the game");
        }
    };
    {
        auto first = SaveStore::open(file(), kPassword);
        first.store.save("before", 1);
        Problems problems;
        // Within one process a plain fcntl lock would be granted a second time, so this checks
        // that two stores in the same process are told apart.
        expectInUse(problems);
        // Another process: its own lock file description, the same answer.
        inChild(expectInUse);
        for (const std::string& p : problems) ADD_FAILURE() << p;
        // The first store still commits a batch after both refusals, and the value is read back
        // from the file further down.
        first.store.batch([&] { first.store.save("after", 2); });
        EXPECT_EQ(first.store.load<int>("before"), 1);
    }
    auto reopened = SaveStore::open(file(), kPassword);
    EXPECT_EQ(reopened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    EXPECT_EQ(reopened.store.load<int>("before"), 1);
    EXPECT_EQ(reopened.store.load<int>("after"), 2);
    // No write-ahead index file: the log's index lives in the store's own memory.
    EXPECT_FALSE(fs::exists(file().string() + "-shm"));
}

// Sorted because directory iteration has no fixed order, so that two listings can be compared as
// they are.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A device, a pipe, a folder or a link to one is refused before the database library touches
// it, with one line, and nothing appears beside it.
TEST_F(SaveStoreTest, APathThatIsNoPlainFileIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // The link to nothing belongs here too: it is refused, although a plain file could have been
    // created through it.
    const Case cases[] = {
        {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a link to a folder", [&](const fs::path& p) { fs::create_symlink(dir_, p); }},
        {"a link to nothing", [&](const fs::path& p) { fs::create_symlink(dir_ / "nowhere.db", p); }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an emptied folder, so the listing taken before the open holds just
        // the one entry the case made.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.make(file());
        const auto before = namesIn(dir_);
        try {
            SaveStore::open(file(), kPassword);
            ADD_FAILURE() << "opened";
        } catch (const SaveOpenRefused& e) {
            EXPECT_EQ(e.why(), SaveOpenRefused::Why::NotAFile);
            const std::string text = e.what();
            EXPECT_NE(text.find(file().string()), std::string::npos) << text;
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
        // This rules out a lock file, a write-ahead log and a moved-aside copy, since each would
        // add or change a name.
        EXPECT_EQ(namesIn(dir_), before);
    }
    // A link to a plain file is the profile it names: the file behind it is the one written.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    { SaveStore::open(file("real.db"), kPassword).store.save("marker", 7); }
    // The store on real.db was a temporary and closed at the end of its statement, so the open
    // through the link finds the file free.
    fs::create_symlink(file("real.db"), file());
    EXPECT_EQ(SaveStore::open(file(), kPassword).store.load<int>("marker"), 7);
    // symlink_status looks at the link and does not follow it, which shows that the store wrote
    // through the link instead of putting a file in its place.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
}

// A profile whose file or folder cannot be written is refused once, at open.
TEST_F(SaveStoreTest, AProfileThatCannotBeWrittenIsRefusedAtOpen) {
    const fs::path dir = dir_ / "locked";
    fs::create_directories(dir);
    { SaveStore::open(dir / "profile.db", kPassword).store.save("marker", 1); }
    inChild([&](Problems& problems) {
        // Root writes past permission bits: a read-only mount stands in for the folder then.
        if (geteuid() == 0) {
            if (!mountTiny(dir, 256)) {
                problems.push_back("skip");
                return;
            }
            // The new mount hides the profile saved before the fork, so the child needs another
            // one on it while it can still be written.
            SaveStore::open(dir / "profile.db", kPassword).store.save("marker", 1);
            if (mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                problems.push_back(std::string("remounting read-only: ") + std::strerror(errno));
                return;
            }
        } else {
            // Without the write bit the folder can still be listed and its files opened, but no
            // name in it can be created, renamed or removed.
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        }
        const auto before = namesIn(dir);
        // The first file exists and the second would have to be created. Both are refused for the
        // same reason.
        for (const char* name : {"profile.db", "fresh.db"}) {
            try {
                SaveStore::open(dir / name, kPassword);
                problems.push_back(std::string(name) + " opened");
            } catch (const SaveOpenRefused& e) {
                CHILD_CHECK(problems, e.why() == SaveOpenRefused::Why::NotWritable);
                CHILD_CHECK(problems, std::string(e.what()).find("cannot be written") != std::string::npos);
            }
        }
        CHILD_CHECK(problems, namesIn(dir) == before);
        // These bits sit on the real folder and outlast the child. Left as they were, they would
        // keep the fixture from emptying the folder. A mount made by root needs no such step, as
        // it ends with the child.
        if (geteuid() != 0) fs::permissions(dir, fs::perms::owner_all);
    });
}

// A full disk: the game goes on with what it wrote, the file keeps its last whole commit, the
// owner hears of it once each way, and the held-back values land once there is room again.
TEST_F(SaveStoreTest, AFullDiskHoldsValuesBackAndSavesThemLater) {
    const fs::path dir = dir_ / "tiny";
    fs::create_directories(dir);
    inChild([&](Problems& problems) {
        const fs::path profile = dir / "profile.db";
        // The disk fills up and frees again: a real small filesystem where this process may mount
        // one, else a file size limit stands in for it.
        std::function<void()> fill, free;
        if (mountTiny(dir, 384)) {
            fill = [&] {
                // Appends blocks of 4096 bytes until one fails. Each block is flushed, because the
                // stream could otherwise take it into its buffer without asking the disk for room.
                std::ofstream filler(dir / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                while (filler.write(block.data(), block.size()) && filler.flush()) {
                }
            };
            free = [&] { fs::remove(dir / "filler"); };
        } else {
            // A write past the size limit raises SIGXFSZ, which by default kills the process.
            // Ignored, the signal leaves the write to fail with an error that the store can
            // handle.
            signal(SIGXFSZ, SIG_IGN);
            fill = [&] {
                std::uintmax_t largest = 0;
                for (const auto& e : fs::directory_iterator(dir)) largest = std::max(largest, fs::file_size(e.path()));
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                // The limit becomes the present size of the largest file: with files of 4096 and
                // 40960 bytes it is 40960. That file cannot grow, while bytes within it can still
                // be rewritten.
                limit.rlim_cur = largest;
                setrlimit(RLIMIT_FSIZE, &limit);
            };
            free = [&] {
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                // Only the soft limit was lowered, so it can be raised to the hard one again
                // without special rights.
                limit.rlim_cur = limit.rlim_max;
                setrlimit(RLIMIT_FSIZE, &limit);
            };
        }
        std::vector<std::string> logged;
        // Covers the three opens that follow, so the line count at the end takes in their closings
        // up to then as well.
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
        std::vector<bool> told;
        std::vector<std::string> reasons;
        // The callback is registered on a store, so the second one must be watched anew. Both add
        // to the same two lists, which then show the order of events across them.
        auto watch = [&](SaveStore& store) {
            store.onWriteProblem([&](bool failing, const std::string& reason) {
                told.push_back(failing);
                reasons.push_back(reason);
            });
        };
        auto writeLate = [](SaveStore& store) {
            store.batch([&] {
                // Text k repeats the letter k % 26 places after a, 2000 times: late.3 is all d,
                // and late.39 is all n because 39 - 26 = 13. Together the texts come to 80000
                // bytes, too much for the filled disk.
                for (int k = 0; k < 40; ++k) store.save("late." + std::to_string(k), std::string(2000, char('a' + k % 26)));
            });
        };
        {
            auto opened = SaveStore::open(profile, kPassword);
            SaveStore& store = opened.store;
            watch(store);
            // Committed while there is still room, so this is the state the file must show after
            // the failures.
            store.batch([&] {
                for (int k = 0; k < 40; ++k) store.save("good." + std::to_string(k), k);
            });
            fill();
            writeLate(store);  // does not throw
            CHILD_CHECK(problems, store.writesFailing());
            // The batch did not reach the disk, yet the running game reads its values back as if
            // it had.
            CHILD_CHECK(problems, store.load<std::string>("late.3") == std::string(2000, 'd'));
            // An overwrite, a removal and another batch follow while writes are failing. They take
            // effect in the store, and the callback is not called again for them.
            store.save("good.0", 100);
            store.remove("good.1");
            store.batch([&] { store.save("late.extra", true); });
            CHILD_CHECK(problems, store.load<int>("good.0") == 100);
            CHILD_CHECK(problems, !store.exists("good.1"));
            CHILD_CHECK(problems, told == std::vector<bool>{true});
        }
        // Closed on the full disk: the file opens with its last whole commit.
        {
            auto opened = SaveStore::open(profile, kPassword);
            SaveStore& store = opened.store;
            CHILD_CHECK(problems, opened.outcome.kind == SaveOpenOutcome::Kind::OpenedExisting);
            CHILD_CHECK(problems, store.keys().size() == 40u);
            // good.0 reads 0 and not 100, and good.1 is back: changes held in memory ended with
            // the first store. A missing key would read as -1 and fail the comparison.
            for (int k = 0; k < 40; ++k) CHILD_CHECK(problems, store.loadOr("good." + std::to_string(k), -1) == k);
            CHILD_CHECK(problems, !store.exists("late.0") && !store.exists("late.extra"));
            watch(store);
            writeLate(store);
            // Held back like the texts, so the last open can check that removals are carried over
            // along with new values.
            store.remove("good.1");
            CHILD_CHECK(problems, store.writesFailing());
            free();
            store.save("after", 1);  // the next write carries everything held back
            CHILD_CHECK(problems, !store.writesFailing());
            // The first true comes from the first store. The second store adds a true when its
            // batch fails and a false when writing works again.
            CHILD_CHECK(problems, (told == std::vector<bool>{true, true, false}));
        }
        // A third open reads the file alone, to show that what was held back truly landed.
        auto opened = SaveStore::open(profile, kPassword);
        SaveStore& store = opened.store;
        CHILD_CHECK(problems, store.load<int>("after") == 1);
        CHILD_CHECK(problems, store.load<std::string>("late.39") == std::string(2000, 'n'));
        CHILD_CHECK(problems, !store.exists("good.1"));
        CHILD_CHECK(problems, store.load<int>("good.2") == 2);
        // Told once each way, in plain words: one log line per change, never one per write, and
        // one for the values the first store closed without.
        CHILD_CHECK(problems, logged.size() == 4u);
        // The size is tested again because a failed check above does not stop the child, and
        // logged[1] must not be read from a shorter list.
        CHILD_CHECK(problems, logged.size() > 1 && logged[1].find("closing") != std::string::npos);
        for (const std::string& text : logged)
            for (const char* sql : {"INSERT", "BEGIN", "COMMIT", "entries", "late."})
                if (text.find(sql) != std::string::npos) problems.push_back("log line names " + std::string(sql) + ": " + text);
        for (const std::string& reason : reasons)
            if (reason.find("INSERT") != std::string::npos || reason.find("COMMIT") != std::string::npos)
                problems.push_back("reason names the SQL: " + reason);
    });
}

// A profile an earlier build wrote under the password itself (the cipher's slow derivation).
void writeOldProfile(const fs::path& path, const std::string& password, const std::map<std::string, int>& values) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    // The key must be set before a statement touches the file. Given as plain text, the password
    // goes through SQLCipher's own derivation.
    ASSERT_EQ(sqlite3_key(db, password.data(), static_cast<int>(password.size())), SQLITE_OK);
    std::string sql =
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version=1;";
    // Numbers are stored as text beside their type, so Cny with 42 becomes the row Cny, int, 42.
    for (const auto& [key, value] : values)
        sql += "INSERT INTO entries VALUES('" + key + "', 'int', '" + std::to_string(value) + "');";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Whether the file still reads under the password itself.
bool opensTheOldWay(const fs::path& path, const std::string& password) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    // sqlite3_key does not test the password. A wrong one shows when the first page is read, so
    // the outcome of this query is the answer.
    bool ok = sqlite3_exec(db, "SELECT count(*) FROM entries", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST_F(SaveStoreTest, AnOldProfileIsRekeyedOnceAndNeverLost) {
    const std::map<std::string, int> values = {{"Cny", 42}, {"hardHigh", 7}};

    auto expectValues = [&](const SaveStore& store) {
        // The fallback of -1 turns a lost key into a failed comparison that names it, where load
        // would throw and end the test.
        for (const auto& [key, value] : values) EXPECT_EQ(store.loadOr(key, -1), value) << key;
    };
    // A failure just before the new copy replaces the old file: this launch reads the old file as
    // it is, and the next one moves it.
    writeOldProfile(file(), kPassword, values);
    {
        std::vector<std::string> logged;
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
        // The store calls this hook with the name of the point it has reached. Throwing there
        // makes the move fail after the copy is written and before it takes the old file's place.
        engine::setSaveStoreFaultHook([](std::string_view point) {
            if (point == "rekeyed copy written") throw std::runtime_error("no room for the copy");
        });
        auto opened = SaveStore::open(file(), kPassword);
        // Cleared straight after the open, because the hook is not tied to one store and would
        // interrupt later opens too.
        engine::setSaveStoreFaultHook(nullptr);
        EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
        expectValues(opened.store);
        // Goes into the file while it is still under its old key. It is read back after the move,
        // to show that nothing saved in between is dropped.
        opened.store.save("written", 1);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].find(kPassword), std::string::npos) << logged[0];
    }
    EXPECT_TRUE(opensTheOldWay(file(), kPassword));
    // A kill at the same moment: the old file stays whole and in place.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Set after the fork, so it exists in the child alone and the parent's later opens run
        // without it.
        engine::setSaveStoreFaultHook([](std::string_view point) {
            if (point == "rekeyed copy written") _exit(9);
        });
        try {
            SaveStore::open(file(), kPassword);
        } catch (...) {
        }
        // An open that finishes or throws ends here with 0, so a status of 9 proves that the
        // process stopped at the hook's point.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "status " << status;
    EXPECT_TRUE(opensTheOldWay(file(), kPassword));
    // The copy left behind shows that the process ended between writing it and putting it in
    // place.
    EXPECT_TRUE(fs::exists(file().string() + ".rekey"));
    // The next launch moves it, once, and removes what the killed one left.
    {
        auto opened = SaveStore::open(file(), kPassword);
        EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
        expectValues(opened.store);
        EXPECT_EQ(opened.store.load<int>("written"), 1);
    }
    // The password itself no longer reads the file, which shows that the move took place in this
    // open.
    EXPECT_FALSE(opensTheOldWay(file(), kPassword));
    EXPECT_FALSE(fs::exists(file().string() + ".rekey"));
    std::vector<std::string> logged;
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { logged.emplace_back(text); });
    auto opened = SaveStore::open(file(), kPassword);
    EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    expectValues(opened.store);
    EXPECT_TRUE(logged.empty());
}

TEST(Sha256, MatchesTheStandardExamples) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The third text has 56 bytes. With the end marker and the eight length bytes it needs 65, so
    // the padding runs into a second block of 64. The million letters cover input of many blocks.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        std::string hex;
        // Two digits with a leading zero for each byte: 7 must give 07, or the text would be too
        // short.
        for (uint8_t b : engine::sha256(c.text)) hex += fmt::format("{:02x}", b);
        EXPECT_EQ(hex, c.digest) << c.text.size() << " bytes";
    }
}

TEST_F(SaveStoreTest, RefusesAnEmptyPassword) {
    EXPECT_THROW(SaveStore::open(file(), ""), std::runtime_error);
    // The refusal comes before a file is created at the path.
    EXPECT_FALSE(fs::exists(file()));
}

// Kills a process that writes batch after batch; every key must carry the number of one batch.
TEST_F(SaveStoreTest, KilledWriterLeavesOneWholeBatch) {
    constexpr int kKeys = 16;
    constexpr int kItems = 100;  // long enough values that a commit writes many pages
    // Waiting times counted from the first committed batch, so that the kills fall at different
    // points of the writing.
    const int delaysMs[] = {0, 7, 23, 61};
    for (int delay : delaysMs) {
        SCOPED_TRACE(delay);
        // Each round has a file of its own, so what one killed writer left cannot help or harm the
        // next.
        fs::path path = file("crash-" + std::to_string(delay) + ".db");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child: no gtest, no threads, no return; _exit skips every teardown.
            close(ready[0]);
            int code = 0;
            try {
                auto opened = SaveStore::open(path, kPassword);
                SaveStore& store = opened.store;
                auto stop = std::chrono::steady_clock::now() + 30s;  // never outlive a stuck parent
                for (int batch = 1; std::chrono::steady_clock::now() < stop; ++batch) {
                    // Each key gets a list filled with the batch's number, so the number found in
                    // a key later tells which batch wrote it.
                    store.batch([&] {
                        for (int k = 0; k < kKeys; ++k) {
                            store.save("key" + std::to_string(k), std::vector<int>(kItems, batch));
                            // A pause at key 8 of 16 stretches the batch in its middle, which
                            // makes it more likely that the kill finds it half done.
                            if (k == kKeys / 2) usleep(500);
                        }
                    });
                    // Sent when the first batch has returned, so the parent can count on one whole
                    // commit in the file. A parent that is gone ends the writer.
                    if (batch == 1 && write(ready[1], "1", 1) != 1) break;
                }
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        // With this end still open here, the read below would wait forever if the child ended
        // before sending its byte.
        close(ready[1]);
        // Kill the child on every way out of this round.
        struct Reaper {
            // A failed assertion returns from the test, and the destructor then still kills and
            // collects the child. The flag makes a second call do nothing, since after waitpid the
            // number may belong to another process.
            pid_t pid;
            int status = 0;
            bool reaped = false;
            void reap() {
                if (reaped) return;
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                reaped = true;
            }
            ~Reaper() { reap(); }
        } child{pid};

        char byte = 0;
        ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        ASSERT_EQ(got, 1) << "the writer failed before its first batch";
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        child.reap();
        // Ending by the signal, and not by an exit of its own, shows that the writer was still at
        // work when it was stopped.
        EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL) << "status " << child.status;

        auto opened = SaveStore::open(path, kPassword);

        SaveStore& store = opened.store;

        const SaveOpenOutcome& outcome = opened.outcome;
        ASSERT_EQ(outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
        ASSERT_EQ(store.keys().size(), static_cast<size_t>(kKeys));
        // The first item of key0 names the batch, and the other keys must match it in full. Had a
        // kill during batch 5 let key0 through alone, key0 would hold 5 and key15 still 4.
        int batch = store.load<std::vector<int>>("key0").at(0);
        EXPECT_GE(batch, 1);
        for (int k = 0; k < kKeys; ++k)
            EXPECT_EQ(store.load<std::vector<int>>("key" + std::to_string(k)), std::vector<int>(kItems, batch)) << k;
    }
}

TEST(SaveStorePath, FollowsXdgDataHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        fs::path expected;
    };
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (home.empty()) GTEST_SKIP() << "no HOME";
    const Case cases[] = {
        {"/srv/data", "/srv/data/threefold/profile.db"},
        {"relative/data", fs::path(home) / ".local/share/threefold/profile.db"},  // relative ones are ignored
        {nullptr, fs::path(home) / ".local/share/threefold/profile.db"},
    };
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied into a string, because setenv and unsetenv below may invalidate the pointer that
    // getenv returned.
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // A null pointer must not be streamed as text, so the unset case prints a label instead.
        EXPECT_EQ(engine::defaultSavePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so it is put back for the tests that run
    // later, including the case where the variable was not set.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
