/*
 * Exercises the encrypted save store against real files: values are saved, the store is closed by
 * leaving a scope, and the file is opened again to see what reached the disk. Each fixture test
 * works in its own folder, and the helpers compare values by their bits and files by their bytes.
 * Opening returns a store together with an outcome that tells a new file, an existing one and an
 * unreadable one that was moved aside apart. The later tests cover failure: faults inside batches,
 * wrong passwords, a locked file and a writer process killed while it saves.
 */
#include "engine/save_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <thread>

#include "engine/log.h"
#include "engine/random.h"

namespace {
using engine::SaveKeyMissing;
using engine::SaveOpenOutcome;
using engine::SaveStore;
using engine::SaveTime;
using engine::SaveTypeError;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kPassword = "test-password";

// A fresh folder per test, removed afterwards.
class SaveStoreTest : public ::testing::Test {
protected:
    SaveStoreTest() {
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders. Clearing the folder first removes what an earlier process with the
        // same id may have left.
        dir_ = fs::temp_directory_path() /
               ("threefold-save-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~SaveStoreTest() override {
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file(const std::string& name = "profile.db") const { return dir_ / name; }
    fs::path dir_;
};

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Opening for output truncates, so the old content is gone even when the new bytes are fewer.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Values compared by their bits, so that -0.0f and 0.0f differ and nothing is "close enough".
template <class T>
T bitsOf(const T& v) {
    return v;
}
// A plain float argument prefers this overload to the template. As floats, -0.0f == 0.0f holds; as
// bits they are 0x80000000 and 0, so a lost sign shows up.
uint32_t bitsOf(float f) { return std::bit_cast<uint32_t>(f); }
template <class T>
auto bitsOf(const std::vector<T>& v) {
    // The element type comes from the matching overload, so a list of floats becomes a list of
    // uint32_t and nested lists are converted level by level.
    std::vector<decltype(bitsOf(std::declval<T>()))> out;
    for (const T& x : v) out.push_back(bitsOf(x));
    return out;
}
template <class K, class V>
auto bitsOf(const std::map<K, V>& m) {
    // A list of pairs in the map's key order, so float keys are compared by their bits as well as
    // float values.
    std::vector<std::pair<decltype(bitsOf(std::declval<K>())), decltype(bitsOf(std::declval<V>()))>> out;
    for (const auto& [k, v] : m) out.emplace_back(bitsOf(k), bitsOf(v));
    return out;
}

SaveTime utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// Hides the value's type behind two functions, so that cases of different types fit in one list
// and can be saved in one pass and checked in a later one, even against another store.
struct ValueCase {
    std::string key;
    std::function<void(SaveStore&)> save;
    std::function<void(const SaveStore&)> check;
};

template <class T>
void addCase(std::vector<ValueCase>& cases, T value) {
    // The current count makes each key unique, and the tag makes it readable: the first case, an
    // int, is stored under "int.0". Both functions capture by copy because they run long after
    // this call has returned.
    std::string key = std::string(engine::SaveType<T>::tag) + "." + std::to_string(cases.size());
    cases.push_back({key, [=](SaveStore& s) { s.save(key, value); },
                     [=](const SaveStore& s) {
                         EXPECT_EQ(bitsOf(s.load<T>(key)), bitsOf(value)) << key;
                         EXPECT_EQ(s.typeOf(key), std::string(engine::SaveType<T>::tag)) << key;
                     }});
}

// A text that would be easy to find in the file if values were stored unencrypted. It is saved as
// one of the string cases and searched for in the raw bytes.
const std::string kMarker = "PLAINTEXT-MARKER-5d1e";

std::vector<ValueCase> everyType() {
    std::vector<ValueCase> c;
    for (int v : {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) addCase(c, v);
    for (float v : {0.7f, 1e-7f, -0.0f, 1.0f / 3.0f, std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::denorm_min(), -123456.789f})
        addCase(c, v);
    addCase(c, true);
    addCase(c, false);
    // Each literal is wrapped in a std::string below, so that the case is registered for that type
    // and not for a character pointer.
    for (const char* v : {"", "其他", "quote \" backslash \\ newline \n tab \t", kMarker.c_str()})
        addCase(c, std::string(v));
    // The epoch itself, a leap day, and one second before the epoch, which is a negative time.
    for (SaveTime v : {utc(1970, 1, 1, 0, 0, 0), utc(2024, 2, 29, 23, 59, 59), utc(1969, 12, 31, 23, 59, 59)})
        addCase(c, v);
    addCase(c, std::vector<int>{});
    addCase(c, std::vector<int>{3, -2, 0, std::numeric_limits<int>::max()});
    addCase(c, std::vector<float>{});
    addCase(c, std::vector<float>{0.7f, -0.0f, 1e-7f, 0.0f});
    addCase(c, std::vector<std::string>{"其他", "", "a,b"});
    addCase(c, std::vector<std::vector<int>>{});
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
        // The inner scope closes the store before the file is opened again, so the second round of
        // checks reads from disk and not from this store's memory.
        auto opened = SaveStore::open(file(), kPassword);
        EXPECT_EQ(opened.outcome.kind, SaveOpenOutcome::Kind::CreatedFresh);
        for (auto& c : cases) c.save(opened.store);
        for (auto& c : cases) c.check(opened.store);
    }
    auto reopened = SaveStore::open(file(), kPassword);
    EXPECT_EQ(reopened.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    // An equal count shows that no two cases shared a key and that the store lists no keys of its
    // own.
    EXPECT_EQ(reopened.store.keys().size(), cases.size());
    for (auto& c : cases) c.check(reopened.store);

    // Encrypted on disk: neither the file header of plain SQLite nor any stored text shows.
    std::string bytes = bytesOf(file());
    // Must hold for the searches below to mean anything, since an empty string would pass them
    // all.
    EXPECT_GT(bytes.size(), 0u);
    EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
    EXPECT_EQ(bytes.find(kMarker), std::string::npos);
    EXPECT_EQ(bytes.find(cases.front().key), std::string::npos);
}

TEST_F(SaveStoreTest, KeysKeepTheirTypeAndMissingKeysAreNamed) {
    auto opened = SaveStore::open(file(), kPassword);
    SaveStore& store = opened.store;
    store.save("gold", 5);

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
    // Catches by hand and not with EXPECT_THROW, because the key, both type names and the text of
    // the error are checked too.
    for (const auto& m : mismatches) {
        try {
            m.act();
            ADD_FAILURE() << m.what << " did not throw";
        } catch (const SaveTypeError& e) {
            EXPECT_EQ(e.key(), "gold") << m.what;
            EXPECT_EQ(e.storedType(), "int") << m.what;
            EXPECT_EQ(e.requestedType(), m.requested) << m.what;
            std::string text = e.what();
            for (const std::string& part : {std::string("gold"), std::string("int"), std::string(m.requested)})
                EXPECT_NE(text.find(part), std::string::npos) << text;
        }
    }
    // None of the refused saves above has touched the stored value.
    EXPECT_EQ(store.load<int>("gold"), 5);

    try {
        (void)store.load<int>("silver");
        ADD_FAILURE() << "missing key did not throw";
    } catch (const SaveKeyMissing& e) {
        EXPECT_EQ(e.key(), "silver");
        EXPECT_NE(std::string(e.what()).find("'silver'"), std::string::npos);
    }
    EXPECT_EQ(store.loadOr("silver", 7), 7);
    // The fallback is for missing keys only; a key stored under another type still throws.
    EXPECT_THROW((void)store.loadOr("gold", 1.0f), SaveTypeError);

    // Nothing that JSON cannot hold gets in, and the old value stays.
    EXPECT_THROW(store.save("ratio", std::nanf("")), std::invalid_argument);
    EXPECT_THROW(store.save("ratio", std::vector<float>{1, INFINITY}), std::invalid_argument);
    // These two bytes are not valid UTF-8, which JSON text has to be.
    EXPECT_THROW(store.save("name", std::string("\xff\xfe")), std::invalid_argument);
    EXPECT_FALSE(store.exists("ratio"));

    // Removing a key frees its type.
    EXPECT_TRUE(store.remove("gold"));
    // The same save was refused above while "gold" was an int. With the row gone, the key takes
    // the type of its next value.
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
    // The steps share one store and build on each other, so their order matters. The batch writes
    // nothing because "hp" is already 11 and "speed" already 0.7 by then. Removing a stored key
    // counts as one write, removing a missing one as none.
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
        // The counter runs on for the life of the store, so each step is measured as a difference.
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
            store.save("room", 2);
            store.save("coins", 20);
            // A key that did not exist before the batch: the rollback must remove it, not just
            // restore old values.
            store.save("fresh", true);
            throw std::runtime_error("fault mid-snapshot");
        }),
                     std::runtime_error);
        EXPECT_EQ(store.load<int>("room"), 1);
        EXPECT_EQ(store.load<int>("coins"), 10);
        EXPECT_FALSE(store.exists("fresh"));

        // An inner batch folds into the outer one; its own rollback undoes only its writes.
        store.batch([&] {
            // Traced through: room goes from 1 to 3, then to 99 in the failing batch and back to
            // 3. Coins go from 10 to 30, are removed, and return as 30. The rollback therefore
            // stops at the state before the inner batch, not at the start of the outer one.
            store.save("room", 3);
            store.batch([&] { store.save("coins", 30); });
            EXPECT_THROW(store.batch([&] {
                store.save("room", 99);
                store.remove("coins");
                throw std::runtime_error("inner fault");
            }),
                         std::runtime_error);
            EXPECT_EQ(store.load<int>("room"), 3);
            EXPECT_EQ(store.load<int>("coins"), 30);
            // The outer batch must still accept writes and commit after an inner one has failed.
            store.save("fresh", true);
        });
    }
    // Opened anew, so these values show what the outer batch committed to disk.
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
    engine::Random random(7);
    std::string noise;
    // The fixed seed gives the same noise on every run; each draw supplies its lowest byte.
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>(random.nextU32()));

    struct Damage {
        const char* what;
        std::function<void()> prepare;  // leaves an unreadable file at the profile path
    };
    // The first entry needs no preparation: the file was made with another password and cannot be
    // read with this one. The later entries overwrite the store that the round before left at the
    // same path, which was closed at the end of that round.
    const Damage damages[] = {
        {"another password", [] {}},
        {"random bytes", [&] { writeBytes(file(), noise); }},
        // Shorter than a page, the database library would take it for an empty file and write over it.
        {"one byte", [&] { writeBytes(file(), "x"); }},
    };
    std::vector<std::pair<fs::path, std::string>> kept;
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        d.prepare();
        std::string original = bytesOf(file());
        std::vector<std::string> warnings;
        // Captures log output only for this round, and is in place before the open, which is when
        // the warning is logged.
        engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { warnings.emplace_back(text); });

        auto opened = SaveStore::open(file(), kPassword);

        SaveStore& store = opened.store;

        const SaveOpenOutcome& outcome = opened.outcome;
        ASSERT_EQ(outcome.kind, SaveOpenOutcome::Kind::MovedAside);
        EXPECT_EQ(outcome.movedTo.parent_path(), file().parent_path());
        // A backward search from position 0 is a prefix check: the original name stays in front,
        // followed by a suffix that varies.
        EXPECT_EQ(outcome.movedTo.filename().string().rfind("profile.db.unreadable-", 0), 0u) << outcome.movedTo;
        EXPECT_EQ(bytesOf(outcome.movedTo), original);
        EXPECT_NE(outcome.message.find(outcome.movedTo.string()), std::string::npos) << outcome.message;
        EXPECT_NE(outcome.reason.find("not a database"), std::string::npos) << outcome.reason;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(outcome.movedTo.string()), std::string::npos) << warnings[0];
        // The warning may name the file but must not leak either password.
        EXPECT_EQ(warnings[0].find(kPassword), std::string::npos);
        EXPECT_EQ(warnings[0].find("first-password"), std::string::npos);

        EXPECT_TRUE(store.keys().empty());
        // The marker was a string in the old file. Saving it as an int works only because the new
        // store starts without any of the old keys or types.
        store.save("marker", 1);
        EXPECT_EQ(store.load<int>("marker"), 1);
        kept.emplace_back(outcome.movedTo, original);
    }
    // Every moved-aside file is still there, untouched, and the first one opens with its password.
    ASSERT_EQ(kept.size(), std::size(damages));
    // Each round moves a file with the same name, possibly within the same second, so the names
    // must still differ or a later move could replace an earlier file.
    EXPECT_NE(kept[0].first, kept[1].first);
    EXPECT_NE(kept[1].first, kept[2].first);
    for (const auto& [path, bytes] : kept) EXPECT_EQ(bytesOf(path), bytes) << path;
    auto old = SaveStore::open(kept[0].first, "first-password");
    EXPECT_EQ(old.outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
    EXPECT_EQ(old.store.load<std::string>("marker"), kMarker);
}

// A failure the database library reports reads as a plain reason, never as the store's SQL.
TEST_F(SaveStoreTest, FailuresSayWhatWasBeingDoneNotTheSql) {
    auto writer = SaveStore::open(file(), kPassword);
    // Stays open until the test ends, so nothing saved below is committed while the second open is
    // tried. It is declared after the writer and so ends before the store it refers to.
    SaveStore::Transaction tx(writer.store);
    // A batch larger than the page cache spills into the file and locks others out of reading it.
    const std::string big(4096, 'x');
    // 1500 values of 4096 bytes come to about 6 MB in one transaction.
    for (int i = 0; i < 1500; ++i) writer.store.save("filler." + std::to_string(i), big);
    std::string message;
    try {
        // A locked file is reported by an exception and not by the moved-aside outcome, since
        // another store is still using it. If the open succeeds, the message stays empty and the
        // assertion below reports it.
        SaveStore::open(file(), kPassword);
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << "the second open should have found the file locked";
    EXPECT_NE(message.find("locked"), std::string::npos) << message;
    for (const char* sql : {"SELECT", "PRAGMA", "CREATE", "sqlite_master"})
        EXPECT_EQ(message.find(sql), std::string::npos) << message;
}

TEST_F(SaveStoreTest, RefusesAnEmptyPassword) {
    EXPECT_THROW(SaveStore::open(file(), ""), std::runtime_error);
    // The refusal leaves no new file behind.
    EXPECT_FALSE(fs::exists(file()));
}

// Kills a process that writes batch after batch; every key must carry the number of one batch.
TEST_F(SaveStoreTest, KilledWriterLeavesOneWholeBatch) {
    constexpr int kKeys = 16;
    constexpr int kItems = 100;  // long enough values that a commit writes many pages
    // Different waits make the kill land at different points of the writer's loop; with 0 it comes
    // right after the first batch is reported.
    const int delaysMs[] = {0, 7, 23, 61};
    for (int delay : delaysMs) {
        SCOPED_TRACE(delay);
        fs::path path = file("crash-" + std::to_string(delay) + ".db");
        // The child sends one byte through this pipe after its first batch, so the parent knows
        // that there is a whole batch to find before it kills.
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
                    store.batch([&] {
                        for (int k = 0; k < kKeys; ++k) {
                            // Every item of every key holds the batch number, so keys from two
                            // batches, or a half-written list, cannot compare equal in the final
                            // check.
                            store.save("key" + std::to_string(k), std::vector<int>(kItems, batch));
                            // A pause of half a millisecond in the middle of the batch makes it
                            // likelier that the kill falls between two saves.
                            if (k == kKeys / 2) usleep(500);
                        }
                    });
                    // The byte goes out only after the batch call has returned, so it never
                    // announces uncommitted data.
                    if (batch == 1 && write(ready[1], "1", 1) != 1) break;
                }
            } catch (...) {
                code = 3;
            }
            _exit(code);
        }
        // The parent must drop its own write end. Otherwise, if the child died early, the read
        // below would wait forever instead of returning 0.
        close(ready[1]);
        // Kill the child on every way out of this round.
        struct Reaper {
            pid_t pid;
            int status = 0;
            bool reaped = false;
            void reap() {
                // Once the child has been waited for, its id may be given to another process, so a
                // second kill from the destructor has to be skipped.
                if (reaped) return;
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                reaped = true;
            }
            // A failed ASSERT returns from the test at once; this still stops the child and
            // collects it.
            ~Reaper() { reap(); }
        } child{pid};

        char byte = 0;
        ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        ASSERT_EQ(got, 1) << "the writer failed before its first batch";
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        child.reap();
        // Shows that the writer was still running when it was killed. A child that had failed
        // would have exited with code 3 instead of ending by the signal.
        EXPECT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL) << "status " << child.status;

        auto opened = SaveStore::open(path, kPassword);

        SaveStore& store = opened.store;

        const SaveOpenOutcome& outcome = opened.outcome;
        // The interrupted file must open as an ordinary store: being moved aside would mean that
        // the kill had made it unreadable.
        ASSERT_EQ(outcome.kind, SaveOpenOutcome::Kind::OpenedExisting);
        ASSERT_EQ(store.keys().size(), static_cast<size_t>(kKeys));
        // Which batch survived depends on timing, so the first key supplies the number and all the
        // others must match it.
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
    // Falls back to an empty string because building a std::string from a null pointer is
    // undefined. Without a home folder two of the expected paths cannot be formed, so the test is
    // skipped.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (home.empty()) GTEST_SKIP() << "no HOME";
    const Case cases[] = {
        {"/srv/data", "/srv/data/threefold/profile.db"},
        {"relative/data", fs::path(home) / ".local/share/threefold/profile.db"},  // relative ones are ignored
        {nullptr, fs::path(home) / ".local/share/threefold/profile.db"},
    };
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copies the text, since the pointer from getenv may no longer be valid after the setenv calls
    // below.
    std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(engine::defaultSavePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the last
    // case's setting. A variable that was unset is unset again, not left empty.
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
