#include "engine/save_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "engine/json.h"
#include "engine/log.h"
#include "engine/sha256.h"

// sqlite3_key is only declared when the codec is announced.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace engine {
namespace fs = std::filesystem;

static_assert(sizeof(int) == 4, "saved integers are 32-bit");

SaveTypeError::SaveTypeError(std::string key, std::string stored, std::string requested)
    : std::runtime_error("save key '" + key + "' holds " + stored + ", not " + requested),
      key_(std::move(key)),
      stored_(std::move(stored)),
      requested_(std::move(requested)) {}

SaveKeyMissing::SaveKeyMissing(std::string key)
    : std::runtime_error("save key '" + key + "' is missing"), key_(std::move(key)) {}

namespace {

// A failure reported by the database library, with its primary result code.
struct SqlError : std::runtime_error {
    SqlError(int code, std::string_view doing, std::string said)
        : std::runtime_error(fmt::format("{}: {}", doing, said)), code(code), said(std::move(said)) {}
    int code;
    std::string said;
};

[[noreturn]] void throwSql(sqlite3* db, int rc, std::string_view doing) {
    throw SqlError(rc & 0xff, doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
}

// `doing` says in plain words what the statement is for: messages never show the SQL itself.
void exec(sqlite3* db, const char* sql, std::string_view doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throwSql(db, rc, doing);
}

// A file whose content is not a profile we can read: moved aside, never overwritten.
bool unreadable(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement() = default;
    Statement(sqlite3* db, const char* sql, std::string_view doing) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc != SQLITE_OK) throwSql(db, rc, doing);
    }
    Statement(Statement&& o) noexcept : s(std::exchange(o.s, nullptr)) {}
    Statement& operator=(Statement&& o) noexcept {
        std::swap(s, o.s);
        return *this;
    }
    ~Statement() { sqlite3_finalize(s); }
};

std::string columnText(sqlite3_stmt* s, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

// The store's own layout version; a newer file is refused rather than misread.
constexpr int kLayoutVersion = 1;
// The cipher's page: every file it writes is whole pages, at least one.
constexpr std::uintmax_t kCipherPageSize = 1024;

// ---- values as JSON -------------------------------------------------------------------------

// A stored text that does not have the shape of its type; the caller adds the key.
struct BadValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nine significant digits name every float uniquely, and the nearest double to that decimal
// still rounds back to the same float, so the bits survive the trip through JSON.
Json floatJson(float f) {
    if (!std::isfinite(f)) throw std::invalid_argument(fmt::format("cannot save the non-finite float {}", f));
    char buf[32];
    auto out = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
    double d = 0;
    std::from_chars(buf, out.ptr, d);
    return Json(d);
}

float floatOf(const Json& j) {
    if (!j.is_number()) throw BadValue("expected a number");
    double d = j.get<double>();
    // The nine-digit text of the largest float lies just above it and still rounds back to it;
    // from half a step beyond, it would round to infinity.
    constexpr double limit = 0x1.ffffffp+127;
    if (!(std::fabs(d) < limit)) throw BadValue("number out of float range");
    return static_cast<float>(d);
}

int intOf(const Json& j) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
        } else {
            auto v = j.get<int64_t>();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
        }
    }
    throw BadValue("expected a 32-bit integer");
}

const Json& arrayOf(const Json& j, size_t size = 0) {
    if (!j.is_array() || (size && j.size() != size)) throw BadValue(size ? "expected a pair" : "expected a list");
    return j;
}

std::string timeText(SaveTime t) {
    using namespace std::chrono;
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{t - day};
    int y = static_cast<int>(ymd.year());
    if (y < 0 || y > 9999) throw std::invalid_argument(fmt::format("cannot save a date in year {}", y));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", y, static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()), hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
}

SaveTime timeOf(const Json& j) {
    using namespace std::chrono;
    if (!j.is_string()) throw BadValue("expected a date-time text");
    const std::string& s = j.get_ref<const std::string&>();
    // YYYY-MM-DDTHH:MM:SSZ, nothing else.
    static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    bool ok = s.size() == shape.size();
    for (size_t i = 0; ok && i < shape.size(); ++i)
        ok = shape[i] == 'd' ? (s[i] >= '0' && s[i] <= '9') : s[i] == shape[i];
    if (!ok) throw BadValue("expected YYYY-MM-DDTHH:MM:SSZ");
    auto num = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    year_month_day ymd{year{num(0, 4)}, month{static_cast<unsigned>(num(5, 2))}, day{static_cast<unsigned>(num(8, 2))}};
    int h = num(11, 2), m = num(14, 2), sec = num(17, 2);
    if (!ymd.ok() || h > 23 || m > 59 || sec > 59) throw BadValue("not a valid date-time");
    return sys_days{ymd} + hours{h} + minutes{m} + seconds{sec};
}

using IntList = std::vector<int>;
using FloatList = std::vector<float>;
using TextList = std::vector<std::string>;
using IntListList = std::vector<std::vector<int>>;
using IntBoolMap = std::map<int, bool>;
using IntIntMap = std::map<int, int>;
using IntIntListMap = std::map<int, std::vector<int>>;
using FloatFloatMap = std::map<float, float>;
using TextTextMap = std::map<std::string, std::string>;

Json toJson(int v) { return Json(v); }
Json toJson(float v) { return floatJson(v); }
Json toJson(bool v) { return Json(v); }
Json toJson(const std::string& v) { return Json(v); }
Json toJson(SaveTime v) { return Json(timeText(v)); }
template <class T>
Json toJson(const std::vector<T>& v) {
    Json j = Json::array();
    for (const T& x : v) j.push_back(toJson(x));
    return j;
}
// Maps are lists of [key, value] pairs: keys stay numbers, in key order.
template <class K, class V>
Json toJson(const std::map<K, V>& m) {
    Json j = Json::array();
    for (const auto& [k, v] : m) j.push_back(Json::array({toJson(k), toJson(v)}));
    return j;
}

template <class T>
struct Decode;
template <> struct Decode<int> { static int of(const Json& j) { return intOf(j); } };
template <> struct Decode<float> { static float of(const Json& j) { return floatOf(j); } };
template <> struct Decode<bool> {
    static bool of(const Json& j) {
        if (!j.is_boolean()) throw BadValue("expected true or false");
        return j.get<bool>();
    }
};
template <> struct Decode<std::string> {
    static std::string of(const Json& j) {
        if (!j.is_string()) throw BadValue("expected a text");
        return j.get<std::string>();
    }
};
template <> struct Decode<SaveTime> { static SaveTime of(const Json& j) { return timeOf(j); } };
template <class T>
struct Decode<std::vector<T>> {
    static std::vector<T> of(const Json& j) {
        std::vector<T> out;
        for (const Json& x : arrayOf(j)) out.push_back(Decode<T>::of(x));
        return out;
    }
};
template <class K, class V>
struct Decode<std::map<K, V>> {
    static std::map<K, V> of(const Json& j) {
        std::map<K, V> out;
        for (const Json& pair : arrayOf(j)) {
            arrayOf(pair, 2);
            if (!out.emplace(Decode<K>::of(pair[0]), Decode<V>::of(pair[1])).second) throw BadValue("repeated map key");
        }
        return out;
    }
};

void checkKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("save keys must not be empty");
}

// ---- opening --------------------------------------------------------------------------------

// Now as 20240501T123456Z: the saved date-time form without the separators a file name dislikes.
std::string utcStamp() {
    std::string text = timeText(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::erase_if(text, [](char c) { return c == '-' || c == ':'; });
    return text;
}

// The files the database library keeps next to the main file; they travel with it.
constexpr const char* kSideSuffixes[] = {"-journal", "-wal", "-shm"};

bool taken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

std::uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    std::uintmax_t size = fs::is_regular_file(fs::symlink_status(p, ec)) ? fs::file_size(p, ec) : 0;
    return ec ? 0 : size;
}

// <name>.<label>-<UTC stamp>[-n] beside the file: a name nothing occupies, so that no profile
// kept earlier is ever replaced.
fs::path freeNameBeside(const fs::path& path, std::string_view label) {
    std::string base = fmt::format("{}.{}-{}", path.filename().string(), label, utcStamp());
    for (int n = 1;; ++n) {
        fs::path target = path.parent_path() / (n == 1 ? base : fmt::format("{}-{}", base, n));
        bool free = !taken(target);
        for (const char* suffix : kSideSuffixes) free = free && !taken(withSuffix(target, suffix));
        if (free) return target;
    }
}

// Renames the file (and its journal or write-ahead log, if any) to <name>.unreadable-<UTC stamp>[-n].
fs::path moveAside(const fs::path& path) {
    fs::path target = freeNameBeside(path, "unreadable");
    fs::rename(path, target);
    for (const char* suffix : kSideSuffixes) {
        fs::path side = withSuffix(path, suffix);
        if (taken(side)) fs::rename(side, withSuffix(target, suffix));
    }
    return target;
}

void removeWithSides(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (const char* suffix : kSideSuffixes) fs::remove(withSuffix(path, suffix), ec);
}

std::string errnoText(int e) { return std::strerror(e); }

[[noreturn]] void refuse(SaveOpenRefused::Why why, std::string message) { throw SaveOpenRefused(why, std::move(message)); }

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// The file the store works on: the path itself, or the regular file a link there points to (so
// that renames and the lock act on the profile, not on the link). Anything else is refused before
// the database library can open it, and so before it makes a journal beside a device.
fs::path usableFile(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return path;  // a profile to create
        throw std::runtime_error(fmt::format("save store {}: cannot look at the file: {}", path.string(), errnoText(errno)));
    }
    if (S_ISREG(st.st_mode)) return path;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0)
            refuse(SaveOpenRefused::Why::NotAFile,
                   fmt::format("the profile {} is a link to nothing ({}); the game keeps its profile in a plain file",
                               path.string(), errnoText(errno)));
        if (!S_ISREG(target.st_mode))
            refuse(SaveOpenRefused::Why::NotAFile,
                   fmt::format("the profile {} is a link to {}, not to a plain file; the game keeps its profile in a "
                               "plain file",
                               path.string(), kindOf(target.st_mode)));
        return fs::canonical(path);
    }
    refuse(SaveOpenRefused::Why::NotAFile,
           fmt::format("the profile {} is {}, not a plain file; the game keeps its profile in a plain file",
                       path.string(), kindOf(st.st_mode)));
}

// The store writes the file and, beside it, its lock and write-ahead log: both must be possible,
// or every save would fail. Said once, here, rather than at every write.
void requireWritable(const fs::path& path, const fs::path& file) {
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        refuse(SaveOpenRefused::Why::NotWritable,
               fmt::format("the profile folder {} cannot be written ({}); the game needs a folder it can save in",
                           dir.string(), errnoText(errno)));
    if (taken(file) && ::access(file.c_str(), R_OK | W_OK) != 0)
        refuse(SaveOpenRefused::Why::NotWritable,
               fmt::format("the profile {} cannot be written ({}); the game needs a profile it can save to",
                           path.string(), errnoText(errno)));
}

// An advisory lock on <file>.lock, held for the life of the store: one copy of the game per
// profile. A lock file of its own, not the database, because the database file is replaced by a
// rename when it is rekeyed or moved aside, and a lock on the old file would not cover the new one.
struct FileLock {
    int fd = -1;
    FileLock() = default;
    FileLock(FileLock&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
    FileLock& operator=(FileLock&& o) noexcept {
        std::swap(fd, o.fd);
        return *this;
    }
    ~FileLock() {
        if (fd >= 0) ::close(fd);
    }
};

FileLock lockProfile(const fs::path& path, const fs::path& file) {
    fs::path lockPath = withSuffix(file, ".lock");
    FileLock lock;
    lock.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (lock.fd < 0)
        throw std::runtime_error(
            fmt::format("save store {}: cannot make its lock file {}: {}", path.string(), lockPath.string(), errnoText(errno)));
    struct stat st {};
    if (::fstat(lock.fd, &st) != 0 || !S_ISREG(st.st_mode))
        refuse(SaveOpenRefused::Why::NotAFile,
               fmt::format("the profile's lock file {} is not a plain file", lockPath.string()));
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            refuse(SaveOpenRefused::Why::InUse,
                   fmt::format("the profile {} is in use by another copy of the game", path.string()));
        throw std::runtime_error(fmt::format("save store {}: cannot lock the profile: {}", path.string(), errnoText(errno)));
    }
    return lock;
}

// The cipher's own key derivation (64,000 rounds of PBKDF2) would cost tens of milliseconds at
// every launch and guards nothing here, since the password ships with the build. The file is keyed
// by the SHA-256 of the password instead, handed over as a raw key: x'<64 hex digits>'.
std::string rawKeyOf(const std::string& password) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string key = "x'";
    for (uint8_t b : sha256(password)) {
        key.push_back(digits[b >> 4]);
        key.push_back(digits[b & 15]);
    }
    key.push_back('\'');
    return key;
}

std::function<void(std::string_view)>& faultHook() {
    static std::function<void(std::string_view)> hook;
    return hook;
}

void faultPoint(std::string_view point) {
    if (faultHook()) faultHook()(point);
}

// A connection that closes itself.
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(Connection&& o) noexcept : db(std::exchange(o.db, nullptr)) {}
    Connection& operator=(Connection&& o) noexcept {
        std::swap(db, o.db);
        return *this;
    }
    ~Connection() { sqlite3_close_v2(db); }
};

// Opens the file under `key` (the bytes handed to the cipher: a password, or a raw key) and reads
// its schema, where a wrong key or a damaged file shows.
Connection openKeyed(const fs::path& file, const std::string& key) {
    Connection c;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throwSql(c.db, rc, "opening the file");
    // The key is handed over as bytes: no SQL text is built from it.
    rc = sqlite3_key(c.db, key.data(), static_cast<int>(key.size()));
    if (rc != SQLITE_OK) throwSql(c.db, rc, "setting the password");
    {
        // Plain SQLite accepts the key call and ignores it; only the cipher answers this pragma.
        Statement version(c.db, "PRAGMA cipher_version", "checking the encryption");
        if (sqlite3_step(version.s) != SQLITE_ROW)
            throw std::runtime_error("save store: the database library has no encryption; refusing to write an "
                                     "unencrypted profile");
    }
    // Set before the first read: the write-ahead log then keeps its index in this process's
    // memory and no -shm file is made. The lock file already keeps other copies out.
    exec(c.db, "PRAGMA locking_mode=EXCLUSIVE", "setting up the lock");
    exec(c.db, "SELECT count(*) FROM sqlite_master", "reading the file");
    return c;
}

int layoutOf(sqlite3* db) {
    Statement version(db, "PRAGMA user_version", "reading the layout version");
    return sqlite3_step(version.s) == SQLITE_ROW ? sqlite3_column_int(version.s, 0) : 0;
}

void syncPath(const fs::path& p, int flags) {
    int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error(fmt::format("opening {}: {}", p.string(), errnoText(errno)));
    int rc = ::fsync(fd);
    int e = errno;
    ::close(fd);
    if (rc != 0) throw std::runtime_error(fmt::format("syncing {}: {}", p.string(), errnoText(e)));
}

// A profile written under the old key (the password through the cipher's slow derivation) is
// copied under the raw key into <name>.rekey, made durable, and only then renamed over the old
// file: until that rename the old file is whole and in place, so a crash in between loses nothing
// (the next launch copies again).
void rekey(Connection old, const fs::path& file, const std::string& rawKey) {
    fs::path fresh = withSuffix(file, ".rekey");
    removeWithSides(fresh);
    const int layout = layoutOf(old.db);
    {
        Statement attach(old.db, "ATTACH DATABASE ?1 AS fresh KEY ?2", "preparing the copy under the new key");
        const std::string name = fresh.string();
        sqlite3_bind_text(attach.s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(attach.s, 2, rawKey.data(), static_cast<int>(rawKey.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(attach.s);
        if (rc != SQLITE_DONE) throwSql(old.db, rc, "preparing the copy under the new key");
    }
    exec(old.db, "SELECT sqlcipher_export('fresh')", "copying the profile under the new key");
    exec(old.db, fmt::format("PRAGMA fresh.user_version={}", layout).c_str(), "copying the layout version");
    exec(old.db, "DETACH DATABASE fresh", "closing the copy under the new key");
    old = Connection();
    // Closing folds the old file's log into it; one left behind would be replayed into the copy.
    for (const char* suffix : {"-wal", "-journal"})
        if (sizeOf(withSuffix(file, suffix)) > 0)
            throw std::runtime_error("the old file's journal could not be folded into it");
    syncPath(fresh, O_RDONLY);
    faultPoint("rekeyed copy written");
    fs::rename(fresh, file);
    syncPath(file.has_parent_path() ? file.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
}

// What a failed write says, for the log and the observer.
std::string problemOf(sqlite3* db, int rc, std::string_view doing) {
    const char* said = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return fmt::format("{}: {}", doing, said);
}

}  // namespace

// ---- the store ------------------------------------------------------------------------------

struct SaveStore::Impl {
    struct Entry {
        std::string type;
        std::string text;
    };
    // What a write replaced (nothing: the key was absent), to undo a rolled-back batch in the cache.
    struct Undo {
        std::string key;
        std::optional<Entry> previous;
    };

    FileLock lock;  // released after the connection closes (members go in reverse order)
    sqlite3* db = nullptr;
    Statement put;
    Statement del;
    std::string name;  // the profile path, for the log
    std::map<std::string, Entry, std::less<>> cache;
    std::vector<std::vector<Undo>> undo;  // one list per open transaction, outermost first

    // Writing: while `failing`, the cache holds what the file does not, and `dirty` names those
    // keys (a key absent from the cache is one to delete). The file keeps its last whole commit.
    bool fileTx = false;  // the outermost batch has a transaction open in the file
    bool failing = false;
    bool reported = false;  // what the observer and the log were last told
    std::string reason;
    std::set<std::string, std::less<>> dirty;
    SaveWriteObserver observer;

    ~Impl() {
        // A last try for what was held back, in case room was freed since the last save.
        if (failing && undo.empty() && db) {
            flush();
            if (failing)
                logWarning(fmt::format("save store: closing {} with {} value{} not saved ({})", name, dirty.size(),
                                       dirty.size() == 1 ? "" : "s", reason));
            else
                logInfo(fmt::format("save store: saving to {} works again; everything held back is saved", name));
        }
        put = Statement();
        del = Statement();
        // Closing checkpoints the write-ahead log into the file and removes it.
        sqlite3_close_v2(db);
    }

    void remember(std::string_view key) {
        if (undo.empty()) return;
        auto it = cache.find(key);
        undo.back().push_back({std::string(key), it == cache.end() ? std::nullopt : std::optional<Entry>(it->second)});
    }

    void restore(std::vector<Undo>& level) {
        for (auto it = level.rbegin(); it != level.rend(); ++it) {
            if (it->previous)
                cache.insert_or_assign(it->key, std::move(*it->previous));
            else
                cache.erase(it->key);
        }
        level.clear();
    }

    // Writes the key's cached value to the file, or removes its row when the cache has none.
    int putRow(std::string_view key) {
        auto it = cache.find(key);
        sqlite3_stmt* s = it != cache.end() ? put.s : del.s;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (it != cache.end()) {
            const Entry& e = it->second;
            sqlite3_bind_text(s, 2, e.type.data(), static_cast<int>(e.type.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 3, e.text.data(), static_cast<int>(e.text.size()), SQLITE_TRANSIENT);
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc;
    }

    // The file would not take a write: it goes back to its last commit, and whatever the open
    // batch had written waits in the cache with the rest.
    void fail(int rc, std::string_view doing) {
        if (!failing) reason = problemOf(db, rc, doing);
        failing = true;
        if (fileTx) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            fileTx = false;
            for (const auto& level : undo)
                for (const Undo& u : level) dirty.insert(u.key);
        }
    }

    // The cache has just taken a change of `key`; the file takes it now, or later.
    void changed(std::string_view key) {
        if (!failing) {
            int rc = putRow(key);
            if (rc == SQLITE_DONE) return;
            dirty.insert(std::string(key));
            fail(rc, fmt::format("writing '{}'", key));
        } else {
            dirty.insert(std::string(key));
        }
        if (undo.empty()) settle();
    }

    // At the end of an outermost write or batch: everything held back goes in as one
    // transaction, and a change of state is told once.
    void settle() {
        if (failing) flush();
        if (failing == reported) return;
        reported = failing;
        if (failing)
            logWarning(fmt::format("save store: cannot save to {} ({}); the game goes on with what it holds and saves "
                                   "it as soon as writing works again",
                                   name, reason));
        else
            logInfo(fmt::format("save store: saving to {} works again; everything held back is saved", name));
        tell();
    }

    void tell() {
        if (!observer) return;
        try {
            observer(failing, reason);
        } catch (const std::exception& e) {
            logError(fmt::format("save store: telling of a write problem failed: {}", e.what()));
        }
    }

    void flush() {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string_view doing = "starting to save what was held back";
        for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) {
            rc = putRow(*it);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            doing = "saving what was held back";
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            doing = "committing what was held back";
        }
        if (rc != SQLITE_OK) {
            // The first failure says best what went wrong; a retry failing the same way adds nothing.
            if (reason.empty()) reason = problemOf(db, rc, doing);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
        dirty.clear();
        failing = false;
        reason.clear();
    }

    static std::unique_ptr<Impl> connect(const fs::path& path, const fs::path& file, const std::string& key);
};

std::unique_ptr<SaveStore::Impl> SaveStore::Impl::connect(const fs::path& path, const fs::path& file,
                                                          const std::string& key) {
    Connection c = openKeyed(file, key);
    auto impl = std::make_unique<Impl>();
    impl->db = std::exchange(c.db, nullptr);
    impl->name = path.string();
    sqlite3* db = impl->db;
    // Commits append to the log; one that a kill interrupts is ignored whole at the next open.
    // NORMAL syncs at checkpoints, not at every commit: a power cut may lose the last commits,
    // never mix two.
    std::string mode;
    {
        Statement journal(db, "PRAGMA journal_mode=WAL", "setting up the journal");
        if (sqlite3_step(journal.s) == SQLITE_ROW) mode = columnText(journal.s, 0);
    }
    exec(db, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", "setting up the journal");
    int layout = layoutOf(db);
    if (layout > kLayoutVersion)
        throw std::runtime_error(fmt::format("save store {}: written by a newer build (layout {}, this build reads {})",
                                             path.string(), layout, kLayoutVersion));
    exec(db,
         "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
         "value TEXT NOT NULL) WITHOUT ROWID",
         "making the table of saved values");
    if (layout < kLayoutVersion)
        exec(db, fmt::format("PRAGMA user_version={}", kLayoutVersion).c_str(), "writing the layout version");
    {
        // Reading every row also checks every table page against its HMAC.
        Statement all(db, "SELECT key, type, value FROM entries", "reading the saved values");
        int rc;
        while ((rc = sqlite3_step(all.s)) == SQLITE_ROW)
            impl->cache.insert_or_assign(columnText(all.s, 0), Entry{columnText(all.s, 1), columnText(all.s, 2)});
        if (rc != SQLITE_DONE) throwSql(db, rc, "reading the saved values");
    }
    impl->put = Statement(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", "preparing to write");
    impl->del = Statement(db, "DELETE FROM entries WHERE key = ?1", "preparing to remove");
    return impl;
}

void setSaveStoreFaultHook(std::function<void(std::string_view point)> hook) { faultHook() = std::move(hook); }

fs::path defaultSavePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "threefold" / "profile.db";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !*home) throw std::runtime_error("save store: no home folder to keep the profile in");
    return fs::path(home) / ".local" / "share" / "threefold" / "profile.db";
}

SaveStore::SaveStore(fs::path path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}
SaveStore::SaveStore(SaveStore&&) noexcept = default;
SaveStore& SaveStore::operator=(SaveStore&&) noexcept = default;
SaveStore::~SaveStore() = default;

SaveStore::OpenResult SaveStore::open(const fs::path& path, const std::string& password) {
    // An empty key would make the cipher write plain pages.
    if (password.empty())
        throw std::runtime_error(
            fmt::format("save store {}: the store password is empty; refusing to write an unencrypted profile",
                        path.string()));
    const fs::path file = usableFile(path);
    if (!taken(file) && file.has_parent_path()) fs::create_directories(file.parent_path());
    requireWritable(path, file);
    FileLock lock = lockProfile(path, file);
    const std::string key = rawKeyOf(password);
    const std::uintmax_t size = sizeOf(file);
    const bool existed = size > 0;
    // A connection that fails to read the file still checkpoints and deletes its write-ahead
    // log as it closes. A second name for the log keeps it until the file has opened, so that
    // an unreadable profile goes aside with its log as it was.
    const fs::path wal = withSuffix(file, "-wal");
    const fs::path keptWal = withSuffix(file, ".wal-kept");
    struct KeptWal {
        fs::path path;
        bool kept = false;
        ~KeptWal() {
            std::error_code ec;
            if (kept) fs::remove(path, ec);
        }
    } walCopy{keptWal};
    {
        std::error_code ec;
        fs::remove(keptWal, ec);
    }
    walCopy.kept = existed && sizeOf(wal) > 0 && ::link(wal.c_str(), keptWal.c_str()) == 0;
    auto finish = [&](std::unique_ptr<Impl> impl, SaveOpenOutcome outcome) {
        impl->lock = std::move(lock);
        return OpenResult{SaveStore(path, std::move(impl)), std::move(outcome)};
    };
    std::string why;
    // The database library takes a file shorter than one page for an empty database and would
    // write over it: such a file is no profile this store wrote, so it goes aside like any other.
    if (size > 0 && size < kCipherPageSize)
        why = fmt::format("not a database: {} byte{}, less than one page", size, size == 1 ? "" : "s");
    if (why.empty()) {
        try {
            SaveOpenOutcome outcome;
            outcome.kind = existed ? SaveOpenOutcome::Kind::OpenedExisting : SaveOpenOutcome::Kind::CreatedFresh;
            return finish(Impl::connect(path, file, key), std::move(outcome));
        } catch (const SqlError& e) {
            if (!existed || !unreadable(e.code))
                throw std::runtime_error(fmt::format("save store {}: {}", path.string(), e.what()));
            // The connection is closed by now (it lived inside the try block), so the file can move.
            why = e.said;
        }
        // Perhaps a profile of an earlier build, under the password itself: rekeyed once.
        std::optional<Connection> old;
        try {
            old = openKeyed(file, password);
        } catch (const SqlError&) {
        }
        if (old) {
            SaveOpenOutcome outcome;
            outcome.kind = SaveOpenOutcome::Kind::OpenedExisting;
            try {
                rekey(std::move(*old), file, key);
            } catch (const std::exception& e) {
                // The old file is still whole and in place: used as it is, and rekeyed next time.
                logWarning(fmt::format("save store: could not move {} to its new key ({}); it opens the slow way "
                                       "for now",
                                       path.string(), e.what()));
                try {
                    return finish(Impl::connect(path, file, password), std::move(outcome));
                } catch (const SqlError& again) {
                    throw std::runtime_error(fmt::format("save store {}: {}", path.string(), again.what()));
                }
            }
            try {
                return finish(Impl::connect(path, file, key), std::move(outcome));
            } catch (const SqlError& fresh) {
                throw std::runtime_error(fmt::format("save store {}: {}", path.string(), fresh.what()));
            }
        }
    }
    {
        SaveOpenOutcome outcome;
        outcome.kind = SaveOpenOutcome::Kind::MovedAside;
        outcome.reason = why;
        outcome.movedTo = moveAside(file);
        if (walCopy.kept) {
            fs::rename(keptWal, withSuffix(outcome.movedTo, "-wal"));
            walCopy.kept = false;
        }
        outcome.message = fmt::format(
            "Your saved profile could not be opened (wrong password or damaged file). It was kept as {}; a new "
            "profile has been started.",
            outcome.movedTo.string());
        logWarning(fmt::format("save store: {} could not be opened ({}); moved it to {} and started a new profile",
                               path.string(), outcome.reason, outcome.movedTo.string()));
        try {
            return finish(Impl::connect(path, file, key), std::move(outcome));
        } catch (const SqlError& fresh) {
            throw std::runtime_error(fmt::format("save store {}: {}", path.string(), fresh.what()));
        }
    }
}

bool SaveStore::writesFailing() const { return impl_->failing; }

void SaveStore::onWriteProblem(SaveWriteObserver observer) {
    impl_->observer = std::move(observer);
    if (impl_->reported) impl_->tell();
}

bool SaveStore::exists(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

std::optional<std::string> SaveStore::typeOf(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::nullopt;
    return it->second.type;
}

std::vector<std::string> SaveStore::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->cache.size());
    for (const auto& [key, entry] : impl_->cache) out.push_back(key);
    return out;
}

const std::string& SaveStore::storedText(std::string_view key, std::string_view type) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) throw SaveKeyMissing(std::string(key));
    if (it->second.type != type) throw SaveTypeError(std::string(key), it->second.type, std::string(type));
    return it->second.text;
}

void SaveStore::write(std::string_view key, std::string_view type, std::string text) {
    Impl& im = *impl_;
    auto it = im.cache.find(key);
    if (it != im.cache.end()) {
        if (it->second.type != type) throw SaveTypeError(std::string(key), it->second.type, std::string(type));
        if (it->second.text == text) return;
    }
    im.remember(key);
    im.cache.insert_or_assign(std::string(key), Impl::Entry{std::string(type), std::move(text)});
    ++writes_;
    im.changed(key);
}

bool SaveStore::remove(std::string_view key) {
    Impl& im = *impl_;
    if (!exists(key)) return false;
    im.remember(key);
    im.cache.erase(im.cache.find(key));
    ++writes_;
    im.changed(key);
    return true;
}

template <SaveValue T>
void SaveStore::save(std::string_view key, const T& value) {
    checkKey(key);
    std::string text;
    try {
        text = toJson(value).dump();
    } catch (const Json::exception& e) {
        // A text that is not UTF-8 cannot go into JSON.
        throw std::invalid_argument(fmt::format("save key '{}': {}", key, e.what()));
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(fmt::format("save key '{}': {}", key, e.what()));
    }
    write(key, SaveType<T>::tag, std::move(text));
}

template <SaveValue T>
T SaveStore::load(std::string_view key) const {
    const std::string& text = storedText(key, SaveType<T>::tag);
    try {
        return Decode<T>::of(Json::parse(text));
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("save key '{}': stored {} value does not read back: {}", key,
                                             SaveType<T>::tag, e.what()));
    }
}

namespace {
// A stored type in the player's words.
std::string plainType(std::string_view tag) {
    static const std::map<std::string_view, const char*> names = {
        {"int", "a whole number"},        {"float", "a number"},
        {"bool", "a yes-or-no value"},    {"string", "a text"},
        {"datetime", "a date"},           {"intList", "a list of whole numbers"},
        {"floatList", "a list of numbers"}, {"stringList", "a list of texts"},
        {"intListList", "a list of lists"}, {"intBoolMap", "a table"},
        {"intIntMap", "a table"},         {"intIntListMap", "a table"},
        {"floatFloatMap", "a table"},      {"textTextMap", "a table of texts"},
    };
    auto it = names.find(tag);
    return it == names.end() ? fmt::format("a value of the unknown type \"{}\"", tag) : it->second;
}
}  // namespace

template <SaveValue T>
std::optional<std::string> SaveStore::repair(std::string_view key, const std::optional<T>& firstRun) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::nullopt;
    std::string what;  // what the player reads the value was
    if (it->second.type == SaveType<T>::tag) {
        try {
            (void)load<T>(key);
            return std::nullopt;
        } catch (const std::runtime_error&) {
            what = "was damaged";
        }
    } else {
        what = fmt::format("was {}, not {}", plainType(it->second.type), plainType(SaveType<T>::tag));
    }
    return mend(key, firstRun, what);
}

template <SaveValue T>
std::string SaveStore::mend(std::string_view key, const std::optional<T>& firstRun, std::string_view what) {
    if (repairCopy_.empty()) {
        // Commits may still sit in the write-ahead log: moved into the file first, or copied with it.
        sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        fs::path copy = freeNameBeside(path_, "before-repair");
        fs::copy_file(path_, copy);
        if (fs::path wal = withSuffix(path_, "-wal"); sizeOf(wal) > 0) fs::copy_file(wal, withSuffix(copy, "-wal"));
        repairCopy_ = copy;
    }
    remove(key);
    if (firstRun) save(key, *firstRun);
    return fmt::format("Your saved \"{}\" {}: it is back to its first-run value. The profile as it was is kept as {}.",
                       key, what, repairCopy_.string());
}

#define THREEFOLD_SAVE_VALUE(T)                                        \
    template void SaveStore::save<T>(std::string_view, const T&); \
    template T SaveStore::load<T>(std::string_view) const;        \
    template std::optional<std::string> SaveStore::repair<T>(std::string_view, const std::optional<T>&); \
    template std::string SaveStore::mend<T>(std::string_view, const std::optional<T>&, std::string_view);
THREEFOLD_SAVE_VALUE(int)
THREEFOLD_SAVE_VALUE(float)
THREEFOLD_SAVE_VALUE(bool)
THREEFOLD_SAVE_VALUE(std::string)
THREEFOLD_SAVE_VALUE(SaveTime)
THREEFOLD_SAVE_VALUE(IntList)
THREEFOLD_SAVE_VALUE(FloatList)
THREEFOLD_SAVE_VALUE(TextList)
THREEFOLD_SAVE_VALUE(IntListList)
THREEFOLD_SAVE_VALUE(IntBoolMap)
THREEFOLD_SAVE_VALUE(IntIntMap)
THREEFOLD_SAVE_VALUE(IntIntListMap)
THREEFOLD_SAVE_VALUE(FloatFloatMap)
THREEFOLD_SAVE_VALUE(TextTextMap)
#undef THREEFOLD_SAVE_VALUE

// ---- batches --------------------------------------------------------------------------------

SaveStore::Transaction::Transaction(SaveStore& store) : store_(&store), depth_(store.impl_->undo.size()) {
    Impl& im = *store_->impl_;
    // The outer batch takes the write lock up front; inner ones are savepoints inside it. While
    // writes fail, a batch lives in the cache alone until its outermost commit tries the file.
    if (!im.failing && (depth_ == 0 || im.fileTx)) {
        int rc = sqlite3_exec(im.db, depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT batch", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            inFile_ = true;
            if (depth_ == 0) im.fileTx = true;
        } else {
            im.fail(rc, "starting a batch");
        }
    }
    im.undo.emplace_back();
}

void SaveStore::Transaction::commit() {
    Impl& im = *store_->impl_;
    if (done_ || im.undo.size() != depth_ + 1)
        throw std::logic_error("save store: a batch was committed twice or out of nesting order");
    done_ = true;
    if (depth_ > 0) {
        if (inFile_ && im.fileTx) {
            int rc = sqlite3_exec(im.db, "RELEASE batch", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) im.fail(rc, "ending an inner batch");
        }
        auto& mine = im.undo.back();
        auto& outer = im.undo[depth_ - 1];
        outer.insert(outer.end(), std::make_move_iterator(mine.begin()), std::make_move_iterator(mine.end()));
        im.undo.pop_back();
        return;
    }
    if (inFile_ && im.fileTx) {
        int rc = sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            im.fileTx = false;
        else
            im.fail(rc, "committing a batch");  // the batch stays in the cache and is tried again below
    }
    im.undo.pop_back();
    im.settle();
}

SaveStore::Transaction::~Transaction() {
    if (done_) return;
    Impl& im = *store_->impl_;
    if (im.undo.size() != depth_ + 1) {
        logError("save store: batches ended out of nesting order");
        return;
    }
    if (inFile_ && im.fileTx) {
        const char* sql = depth_ == 0 ? "ROLLBACK" : "ROLLBACK TO batch; RELEASE batch";
        // A failed write may already have ended the transaction; then there is nothing left to
        // undo in the file, but the cache still has to forget the batch.
        if (!sqlite3_get_autocommit(im.db) && sqlite3_exec(im.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            logError(fmt::format("save store: rolling back a batch: {}", sqlite3_errmsg(im.db)));
        if (depth_ == 0) im.fileTx = false;
    }
    // Keys the batch held back stay marked: written again, they carry whatever the cache now holds.
    im.restore(im.undo.back());
    im.undo.pop_back();
}

}  // namespace engine
