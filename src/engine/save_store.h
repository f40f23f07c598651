#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Saved date-times are whole seconds, UTC, stored as ISO-8601 text ("2024-05-01T12:34:56Z"). A
// coarser type than system_clock::time_point so that what is saved is exactly what loads back.
using SaveTime = std::chrono::sys_seconds;

// The value types a save key can hold, each with the tag stored next to its value. A key keeps
// the type it was first saved with until it is removed.
template <class T>
struct SaveType;
template <> struct SaveType<int> { static constexpr std::string_view tag = "int"; };
template <> struct SaveType<float> { static constexpr std::string_view tag = "float"; };
template <> struct SaveType<bool> { static constexpr std::string_view tag = "bool"; };
template <> struct SaveType<std::string> { static constexpr std::string_view tag = "string"; };
template <> struct SaveType<SaveTime> { static constexpr std::string_view tag = "datetime"; };
template <> struct SaveType<std::vector<int>> { static constexpr std::string_view tag = "intList"; };
template <> struct SaveType<std::vector<float>> { static constexpr std::string_view tag = "floatList"; };
template <> struct SaveType<std::vector<std::string>> { static constexpr std::string_view tag = "stringList"; };
template <> struct SaveType<std::vector<std::vector<int>>> { static constexpr std::string_view tag = "intListList"; };
template <> struct SaveType<std::map<int, bool>> { static constexpr std::string_view tag = "intBoolMap"; };
template <> struct SaveType<std::map<int, int>> { static constexpr std::string_view tag = "intIntMap"; };
template <> struct SaveType<std::map<int, std::vector<int>>> { static constexpr std::string_view tag = "intIntListMap"; };
template <> struct SaveType<std::map<float, float>> { static constexpr std::string_view tag = "floatFloatMap"; };
template <> struct SaveType<std::map<std::string, std::string>> { static constexpr std::string_view tag = "textTextMap"; };

template <class T>
concept SaveValue = requires { SaveType<T>::tag; };

// Saving another type under a key, or loading it as another type.
class SaveTypeError : public std::runtime_error {
public:
    SaveTypeError(std::string key, std::string stored, std::string requested);
    const std::string& key() const { return key_; }
    const std::string& storedType() const { return stored_; }
    const std::string& requestedType() const { return requested_; }

private:
    std::string key_, stored_, requested_;
};

class SaveKeyMissing : public std::runtime_error {
public:
    explicit SaveKeyMissing(std::string key);
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

// Opening refused for a reason the player can act on; what() is the one line to show them.
class SaveOpenRefused : public std::runtime_error {
public:
    enum class Why {
        InUse,        // another running copy of the game holds the profile
        NotAFile,     // the path is a device, a pipe, a folder or a link to one (or to nothing)
        NotWritable,  // the file or its folder cannot be written
    };
    SaveOpenRefused(Why why, const std::string& message) : std::runtime_error(message), why_(why) {}
    Why why() const { return why_; }

private:
    Why why_;
};

// What opening found. An unreadable file (wrong password, damage) is never overwritten: it is
// renamed aside and a fresh profile starts in its place; message is the text to show the player.
struct SaveOpenOutcome {
    enum class Kind { OpenedExisting, CreatedFresh, MovedAside };
    Kind kind = Kind::CreatedFresh;
    std::filesystem::path movedTo;  // MovedAside only
    std::string reason;             // MovedAside only: what the database library said
    std::string message;            // MovedAside only
};

// $XDG_DATA_HOME/threefold/profile.db, else ~/.local/share/threefold/profile.db.
std::filesystem::path defaultSavePath();

// Told when saving starts failing (failing = true, with what went wrong) and when it works again.
using SaveWriteObserver = std::function<void(bool failing, const std::string& reason)>;

// One encrypted database file holding key -> (type, JSON text). Every value is cached at open;
// a save writes through at once unless the stored text is unchanged. Single-threaded.
//
// The store holds its profile for its whole life: a second store on the same file, in this
// process or another, is refused at open. When the file stops taking writes (a full disk, an I/O
// error) the store does not throw: the game goes on with the cached values, the file keeps its
// last whole commit, and everything not yet written goes in as one transaction at the next
// outermost commit or single save that succeeds.
class SaveStore {
public:
    struct OpenResult;

    // Throws SaveOpenRefused when the profile is in use by another copy, is no regular file, or
    // cannot be written; std::runtime_error when the file cannot be used for another reason (no
    // cipher linked, an empty password, a database error). The password and the key derived from
    // it never appear in a message or a log.
    static OpenResult open(const std::filesystem::path& path, const std::string& password);

    SaveStore(SaveStore&&) noexcept;
    SaveStore& operator=(SaveStore&&) noexcept;
    ~SaveStore();

    const std::filesystem::path& path() const { return path_; }

    // Floats must be finite (JSON has no NaN); a non-finite float throws std::invalid_argument.
    template <SaveValue T>
    void save(std::string_view key, const T& value);
    void save(std::string_view key, const char* text) { save(key, std::string(text)); }

    // Throws SaveKeyMissing or SaveTypeError; a stored text that does not decode throws
    // std::runtime_error naming the key.
    template <SaveValue T>
    T load(std::string_view key) const;
    // The fallback when the key is missing; a type mismatch still throws.
    template <SaveValue T>
    T loadOr(std::string_view key, T fallback) const {
        if (!exists(key)) return fallback;
        return load<T>(key);
    }

    // A key the game reads that holds another type, or a value that does not read back, would
    // stop the game at every start. This mends that one value: the file is first copied aside
    // (<name>.before-repair-<time>, once per open), then the value is replaced by `firstRun`, or
    // removed when the key has none (then it reads as on a first run). Answers the line to show
    // the player, or nothing when the value is fine or absent.
    template <SaveValue T>
    std::optional<std::string> repair(std::string_view key, const std::optional<T>& firstRun);
    // The same for a value of the right type that the game cannot use (out of its range): `what`
    // says how it was ("was -5"). Always mends; answers the line to show the player.
    template <SaveValue T>
    std::string mend(std::string_view key, const std::optional<T>& firstRun, std::string_view what);

    bool exists(std::string_view key) const;
    // The stored type tag, or nothing for a missing key.
    std::optional<std::string> typeOf(std::string_view key) const;
    // Forgets the key and its type; false when it was not there.
    bool remove(std::string_view key);
    std::vector<std::string> keys() const;

    // Rows written (inserted, replaced or deleted) since open; unchanged saves do not count.
    uint64_t writeCount() const { return writes_; }

    // True while the file is not taking writes (values then live in memory until it does).
    bool writesFailing() const;
    // Called once when writes start failing and once when they work again, never once per write.
    // Installed while writes already fail, it is told so at once. Replaces any earlier observer.
    void onWriteProblem(SaveWriteObserver observer);

    // All writes between construction and commit() land in one database transaction: a crash
    // keeps the previous state or the new one, never a mix. Leaving the scope without commit()
    // (an exception) rolls back, in the file and in the cache. An inner transaction folds into
    // the outer one: its commit only keeps its writes in the outer batch, its rollback undoes
    // only its own writes. The store must outlive the transaction and must not be moved meanwhile.
    class Transaction {
    public:
        explicit Transaction(SaveStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        SaveStore* store_;
        size_t depth_;
        bool done_ = false;
        bool inFile_ = false;  // this level opened a transaction or savepoint in the file
    };

    // Runs fn inside one Transaction and commits when it returns.
    template <class F>
    void batch(F&& fn) {
        Transaction tx(*this);
        std::forward<F>(fn)();
        tx.commit();
    }

private:
    struct Impl;
    SaveStore(std::filesystem::path path, std::unique_ptr<Impl> impl);

    void write(std::string_view key, std::string_view type, std::string text);
    const std::string& storedText(std::string_view key, std::string_view type) const;

    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    uint64_t writes_ = 0;
    std::filesystem::path repairCopy_;  // the copy kept before the first repair, if any
};

struct SaveStore::OpenResult {
    SaveStore store;
    SaveOpenOutcome outcome;
};

// For tests: called at named moments of opening ("rekeyed copy written": a profile under the old
// key has been copied under the new one, and the copy is about to replace it). A hook that throws
// there, or ends the process, stands for a failure or a crash at that moment.
void setSaveStoreFaultHook(std::function<void(std::string_view point)> hook);

}  // namespace engine
