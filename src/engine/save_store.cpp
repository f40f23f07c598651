#include "engine/save_store.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/json.h"
#include "engine/log.h"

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

// Renames the file (and its journal, if any) to <name>.unreadable-<UTC stamp>[-n].
fs::path moveAside(const fs::path& path) {
    fs::path target = freeNameBeside(path, "unreadable");
    fs::rename(path, target);
    for (const char* suffix : kSideSuffixes) {
        fs::path side = withSuffix(path, suffix);
        if (taken(side)) fs::rename(side, withSuffix(target, suffix));
    }
    return target;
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

    sqlite3* db = nullptr;
    Statement put;
    Statement del;
    std::map<std::string, Entry, std::less<>> cache;
    std::vector<std::vector<Undo>> undo;  // one list per open transaction, outermost first

    ~Impl() {
        put = Statement();
        del = Statement();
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

    static std::unique_ptr<Impl> connect(const fs::path& path, const std::string& password);
};

std::unique_ptr<SaveStore::Impl> SaveStore::Impl::connect(const fs::path& path, const std::string& password) {
    auto impl = std::make_unique<Impl>();
    int rc = sqlite3_open_v2(path.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) throwSql(impl->db, rc, "opening the file");
    sqlite3* db = impl->db;
    // The key is handed over as bytes: no SQL text is built from the password.
    rc = sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    if (rc != SQLITE_OK) throwSql(db, rc, "setting the password");
    {
        // Plain SQLite accepts the key call and ignores it; only the cipher answers this pragma.
        Statement version(db, "PRAGMA cipher_version", "checking the encryption");
        rc = sqlite3_step(version.s);
        if (rc != SQLITE_ROW)
            throw std::runtime_error("save store: the database library has no encryption; refusing to write an "
                                     "unencrypted profile");
    }
    // The first page read derives the key; a wrong key or a damaged file fails here.
    exec(db, "SELECT count(*) FROM sqlite_master", "reading the file");
    exec(db, "PRAGMA journal_mode=DELETE", "setting up the journal");
    exec(db, "PRAGMA synchronous=FULL", "setting up the journal");
    int layout = 0;
    {
        Statement version(db, "PRAGMA user_version", "reading the layout version");
        if (sqlite3_step(version.s) == SQLITE_ROW) layout = sqlite3_column_int(version.s, 0);
    }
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
        while ((rc = sqlite3_step(all.s)) == SQLITE_ROW)
            impl->cache.insert_or_assign(columnText(all.s, 0), Entry{columnText(all.s, 1), columnText(all.s, 2)});
        if (rc != SQLITE_DONE) throwSql(db, rc, "reading the saved values");
    }
    impl->put = Statement(db, "INSERT OR REPLACE INTO entries(key, type, value) VALUES(?1, ?2, ?3)", "preparing to write");
    impl->del = Statement(db, "DELETE FROM entries WHERE key = ?1", "preparing to remove");
    return impl;
}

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
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::error_code ec;
    const std::uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    const bool existed = !ec && size > 0;
    std::string why;
    // The database library takes a file shorter than one page for an empty database and would
    // write over it: such a file is no profile this store wrote, so it goes aside like any other.
    if (existed && size < kCipherPageSize)
        why = fmt::format("not a database: {} byte{}, less than one page", size, size == 1 ? "" : "s");
    if (why.empty()) {
        try {
            auto impl = Impl::connect(path, password);
            SaveOpenOutcome outcome;
            outcome.kind = existed ? SaveOpenOutcome::Kind::OpenedExisting : SaveOpenOutcome::Kind::CreatedFresh;
            return {SaveStore(path, std::move(impl)), std::move(outcome)};
        } catch (const SqlError& e) {
            if (!existed || !unreadable(e.code))
                throw std::runtime_error(fmt::format("save store {}: {}", path.string(), e.what()));
            // The connection is closed by now (it lived inside the try block), so the file can move.
            why = e.said;
        }
    }
    {
        SaveOpenOutcome outcome;
        outcome.kind = SaveOpenOutcome::Kind::MovedAside;
        outcome.reason = why;
        outcome.movedTo = moveAside(path);
        outcome.message = fmt::format(
            "Your saved profile could not be opened (wrong password or damaged file). It was kept as {}; a new "
            "profile has been started.",
            outcome.movedTo.string());
        logWarning(fmt::format("save store: {} could not be opened ({}); moved it to {} and started a new profile",
                               path.string(), outcome.reason, outcome.movedTo.string()));
        try {
            return {SaveStore(path, Impl::connect(path, password)), std::move(outcome)};
        } catch (const SqlError& fresh) {
            throw std::runtime_error(fmt::format("save store {}: {}", path.string(), fresh.what()));
        }
    }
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
    sqlite3_stmt* s = im.put.s;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) throwSql(im.db, rc, fmt::format("save store: writing '{}'", key));
    im.remember(key);
    im.cache.insert_or_assign(std::string(key), Impl::Entry{std::string(type), std::move(text)});
    ++writes_;
}

bool SaveStore::remove(std::string_view key) {
    Impl& im = *impl_;
    if (!exists(key)) return false;
    sqlite3_stmt* s = im.del.s;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) throwSql(im.db, rc, fmt::format("save store: removing '{}'", key));
    im.remember(key);
    im.cache.erase(im.cache.find(key));
    ++writes_;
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
        fs::path copy = freeNameBeside(path_, "before-repair");
        fs::copy_file(path_, copy);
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
    // The outer batch takes the write lock up front; inner ones are savepoints inside it.
    exec(im.db, depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT batch", "save store: starting a batch");
    im.undo.emplace_back();
}

void SaveStore::Transaction::commit() {
    Impl& im = *store_->impl_;
    if (done_ || im.undo.size() != depth_ + 1)
        throw std::logic_error("save store: a batch was committed twice or out of nesting order");
    if (depth_ > 0) {
        exec(im.db, "RELEASE batch", "save store: ending an inner batch");
        done_ = true;
        auto& mine = im.undo.back();
        auto& outer = im.undo[depth_ - 1];
        outer.insert(outer.end(), std::make_move_iterator(mine.begin()), std::make_move_iterator(mine.end()));
        im.undo.pop_back();
        return;
    }
    // From here this object no longer rolls back: a failed commit is undone right here.
    done_ = true;
    int rc = sqlite3_exec(im.db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string what = fmt::format("save store: committing a batch: {}", sqlite3_errmsg(im.db));
        if (!sqlite3_get_autocommit(im.db)) sqlite3_exec(im.db, "ROLLBACK", nullptr, nullptr, nullptr);
        im.restore(im.undo.back());
        im.undo.pop_back();
        throw std::runtime_error(what);
    }
    im.undo.pop_back();
}

SaveStore::Transaction::~Transaction() {
    if (done_) return;
    Impl& im = *store_->impl_;
    if (im.undo.size() != depth_ + 1) {
        logError("save store: batches ended out of nesting order");
        return;
    }
    const char* sql = depth_ == 0 ? "ROLLBACK" : "ROLLBACK TO batch; RELEASE batch";
    // A failed write may already have ended the transaction; then there is nothing left to undo in
    // the file, but the cache still has to forget the batch.
    if (!sqlite3_get_autocommit(im.db) && sqlite3_exec(im.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        logError(fmt::format("save store: rolling back a batch: {}", sqlite3_errmsg(im.db)));
    im.restore(im.undo.back());
    im.undo.pop_back();
}

}  // namespace engine
