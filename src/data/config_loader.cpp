/*
 * Turns the JSON text of each configuration table into typed records, gathering problems in a list
 * instead of stopping at the first. loadAllTables fetches the text for each holder and passes it
 * to loadTable, which goes through it twice: KeyWatcher notes the order of record names and any
 * repeats, then an ordinary parse builds the document. Each record is filled by a FieldReader
 * driven by visitFields and inserted in file order. Reports travel through a Reporter into the
 * caller's list, and loadAllTablesOrThrow turns a non-empty list into an exception.
 */
#include "data/config_loader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>

#include "data/config_fields.h"
#include "engine/json.h"

namespace {

// Records are read from a sorted-map document: the insertion-ordered one compares every new
// member with all earlier ones, which is quadratic on the large text table. File order is kept
// separately, from the parser's events (the order of the table's own members is all that matters).
using Json = nlohmann::json;

// What a JSON value is, for "found ..." in a message.
std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return std::string("the flag ") + (j.get<bool>() ? "true" : "false");
        case Json::value_t::number_integer:
        // The library types non-negative integers as unsigned and negative ones as signed; a
        // message treats both alike.
        case Json::value_t::number_unsigned:
            return "the integer " + j.dump();
        case Json::value_t::number_float:
            return "the number " + j.dump();
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::string: {
            std::string s = j.get<std::string>();
            constexpr size_t kShown = 40;
            // The limit counts bytes, not characters. If a three-byte character starts at byte 39,
            // byte 40 is a continuation byte, so the cut moves back to 39 and the whole character
            // is dropped.
            if (s.size() > kShown) {
                size_t cut = kShown;
                // Do not split a UTF-8 sequence: back up to the start of the character.
                while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
                s = s.substr(0, cut) + "...";
            }
            // Dumping through the library adds quotes and escapes line breaks, which keeps the
            // message on one line. It throws on broken UTF-8, which is why the cut above must fall
            // on a character boundary.
            return "text " + Json(s).dump();
        }
        default:
            return "an unreadable value";
    }
}

// Ties one table's file name to the caller's problem list. The list is held by reference and must
// outlive the reporter.
class Reporter {
public:
    Reporter(std::string file, std::vector<DataProblem>& problems)
        : file_(std::move(file)), problems_(problems) {}

    // An empty key marks a problem of the whole file, and an empty field one of the whole record;
    // DataProblem::text leaves the empty parts out.
    void report(const std::string& key, const std::string& field, std::string message) {
        problems_.push_back({file_, key, field, std::move(message)});
    }

private:
    std::string file_;
    std::vector<DataProblem>& problems_;
};

// Reads the fields of one record object, visited through visitFields, then reports the members
// that no field claimed.
class FieldReader {
public:
    // The record and key are kept as references, so both must outlive the reader. Use a new reader
    // for each record, since the claimed names are never cleared.
    FieldReader(const Json& record, const std::string& key, Reporter& reporter)
        : record_(record), key_(key), reporter_(reporter) {}

    // Called by visitFields once per field; the type of the member selects the read overload. A
    // missing or mismatched field is reported and the remaining fields are still read, so one pass
    // finds all the problems of a record.
    template <class T>
    void operator()(const char* name, T& field) {
        // Claimed before the value is judged, so a field of the wrong type is not reported a
        // second time as unknown.
        claimed_.insert(name);
        auto it = record_.find(name);
        if (it == record_.end()) {
            reporter_.report(key_, name, "missing field");
            return;
        }
        read(*it, field, name);
    }

    // Must run after visitFields, since before it no name is claimed and every member would count
    // as unknown.
    void reportUnknownFields() {
        for (const auto& [name, value] : record_.items()) {
            if (!claimed_.count(name)) reporter_.report(key_, name, "unknown field");
        }
    }

private:
    // Only reports; the scalar readers return without writing, so the member keeps the default
    // from its declaration.
    void mismatch(const std::string& path, const char* expected, const Json& j) {
        reporter_.report(key_, path, std::string("expected ") + expected + ", found " + describe(j));
    }

    void read(const Json& j, int& out, const std::string& path) {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min();
        constexpr int64_t hi = std::numeric_limits<int32_t>::max();
        static const char* kRange = "an integer from -2147483648 to 2147483647";
        // The unsigned test comes first because is_number_integer is also true for unsigned
        // values. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
        // check.
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(hi)) return mismatch(path, kRange, j);
            out = static_cast<int>(v);
        } else if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < lo || v > hi) return mismatch(path, kRange, j);
            out = static_cast<int>(v);
        } else if (j.is_number_float()) {
            // Exporters sometimes write 3 as 3.0; that is still an integer. 2.5 is not.
            double d = j.get<double>();
            if (!std::isfinite(d) || std::trunc(d) != d) return mismatch(path, "an integer", j);
            // The range is tested before the cast because converting an out-of-range double to int
            // is undefined. Both limits are exact as doubles; 3e9 passes the whole-number test and
            // is rejected here.
            if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return mismatch(path, kRange, j);
            out = static_cast<int>(d);
        } else {
            mismatch(path, "an integer", j);
        }
    }

    void read(const Json& j, float& out, const std::string& path) {
        if (!j.is_number()) return mismatch(path, "a number", j);
        double d = j.get<double>();
        // Checked while still a double: 1e39 is a valid double but lies above the largest float,
        // about 3.4e38, and narrowing it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            return mismatch(path, "a number in single-precision range", j);
        }
        out = static_cast<float>(d);
    }

    void read(const Json& j, bool& out, const std::string& path) {
        if (!j.is_boolean()) return mismatch(path, "a flag (true or false)", j);
        out = j.get<bool>();
    }

    void read(const Json& j, std::string& out, const std::string& path) {
        if (!j.is_string()) return mismatch(path, "text", j);
        out = j.get<std::string>();
    }

    // Calls itself for nested lists, extending the path at each level. T cannot be bool, because
    // elements of std::vector<bool> do not bind to bool&.
    template <class T>
    void read(const Json& j, std::vector<T>& out, const std::string& path) {
        if (!j.is_array()) return mismatch(path, "a list", j);
        // Sized before reading so that a bad element keeps its place with a default value: [1,
        // "x", 3] read as integers gives 1, 0, 3 and one report for position [1].
        out.assign(j.size(), T{});
        for (size_t i = 0; i < j.size(); ++i) read(j[i], out[i], path + "[" + std::to_string(i) + "]");
    }

    const Json& record_;
    const std::string& key_;
    Reporter& reporter_;
    std::set<std::string, std::less<>> claimed_;
};

// Only the canonical decimal form is a key: "7" and "-1", not "07", "+7", "-0" or " 7", so two
// member names can never name the same record.
std::optional<int> parseIntKey(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // Each test catches something different: the error code an empty name, a leading space or
    // plus, or an overflow; the end pointer trailing text as in "7a"; the round trip "07" and
    // "-0", which print back as "7" and "0".
    if (ec != std::errc() || ptr != end || std::to_string(value) != name) return std::nullopt;
    return value;
}

// Watches the member names while the text is read: nlohmann keeps the last of two equal member
// names without a word, and the table's own member order is the file order the pools rely on.
// A plain SAX pass, because the library's callback parser rescans the table object at the end
// of every record, which is quadratic on the large text table.
class KeyWatcher : public nlohmann::json_sax<Json> {
public:
    KeyWatcher(Reporter& reporter, std::vector<std::string>& order) : reporter_(reporter), order_(order) {}
    // Plain values carry no names, so these events only let the parse go on; returning false would
    // stop it.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        open_.emplace_back(std::set<std::string>{});
        return true;
    }
    bool end_object() override { return pop(); }
    bool start_array(std::size_t) override {
        // A list still takes an entry, so that the size of the stack remains the true nesting
        // depth.
        open_.emplace_back(std::nullopt);
        return true;
    }
    bool end_array() override { return pop(); }
    bool key(string_t& name) override {
        if (open_.empty() || !open_.back()) return true;
        bool repeated = !open_.back()->insert(name).second;
        // At depth one the name is a record key. A repeated key is not added to the order again,
        // so keys 5, 3, 5 give the order 5, 3, and record 5 is read once, in its first position
        // but with its later contents.
        if (open_.size() == 1) {
            recordKey_ = name;
            if (repeated)
                reporter_.report(name, "", "the record appears twice; the later one is kept");
            else
                order_.push_back(name);
        } else if (open_.size() == 2 && open_.front() && repeated) {
            reporter_.report(recordKey_, name, "the field appears twice; the later value is kept");
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep its line and column.
        std::string what = e.what();
        if (!what.empty() && what.front() == '[') {
            auto close = what.find("] ");
            if (close != std::string::npos) what = what.substr(close + 2);
        }
        // Reported without a key because the fault concerns the whole file. Returning false makes
        // sax_parse fail, which parseDocument passes on as an empty result.
        reporter_.report("", "", "malformed JSON: " + what);
        return false;
    }

private:
    // Shared by the end of objects and lists, since each start event pushed exactly one entry.
    bool pop() {
        if (!open_.empty()) open_.pop_back();
        return true;
    }
    Reporter& reporter_;
    std::vector<std::string>& order_;
    // One entry per open object or list; lists carry no names.
    std::vector<std::optional<std::set<std::string>>> open_;
    // The latest name seen at depth one, needed to say which record a repeated field belongs to.
    std::string recordKey_;
};

// Fills order as a side effect. The watching pass must come first: it reports malformed text
// through the reporter, so the second parse, which would throw on such text, is not reached. After
// a failure order may hold only some of the names.
std::optional<Json> parseDocument(std::string_view text, Reporter& reporter, std::vector<std::string>& order) {
    KeyWatcher watcher(reporter, order);
    if (!Json::sax_parse(text.begin(), text.end(), &watcher)) return std::nullopt;
    return Json::parse(text.begin(), text.end());
}

}  // namespace

// Builds for example: config/equip.json: record "7", field "price": missing field. Without a key,
// the field follows the file name directly.
std::string DataProblem::text() const {
    std::string out = file;
    if (!key.empty()) out += ": record \"" + key + "\"";
    if (!field.empty()) out += (key.empty() ? ": field \"" : ", field \"") + field + "\"";
    return out + ": " + message;
}

// Puts line breaks only between problems, so there is none at the end, and an empty list gives an
// empty string.
std::string joinProblems(const std::vector<DataProblem>& problems) {
    std::string out;
    for (const auto& p : problems) {
        if (!out.empty()) out += '\n';
        out += p.text();
    }
    return out;
}

// Adds to problems without clearing it and returns whatever could be read. Malformed text or a top
// level that is not an object gives an empty table that still carries its name.
template <class K, class V>
Table<K, V> loadTable(std::string_view text, const std::string& resource,
                      std::vector<DataProblem>& problems) {
    Table<K, V> table(resource);
    Reporter reporter(resource + ".json", problems);
    std::vector<std::string> order;
    std::optional<Json> doc = parseDocument(text, reporter, order);
    if (!doc) return table;
    if (!doc->is_object()) {
        reporter.report("", "", "expected an object of records, found " + describe(*doc));
        return table;
    }
    for (const std::string& name : order) {
        auto found = doc->find(name);
        if (found == doc->end()) continue;
        const Json& value = *found;
        K key{};
        // Decided at compile time, because assigning the parsed integer would not suit a string
        // key. A bad key skips only its own record.
        if constexpr (std::is_same_v<K, int>) {
            auto parsed = parseIntKey(name);
            if (!parsed) {
                reporter.report(name, "", "the key is not a decimal integer");
                continue;
            }
            key = *parsed;
        } else {
            key = name;
        }
        if (!value.is_object()) {
            reporter.report(name, "",
                            "expected an object holding the record's fields, found " + describe(value));
            continue;
        }
        V record;
        FieldReader reader(value, name, reporter);
        // The record is inserted even if some fields were reported, with defaults in their place,
        // so a non-empty table does not prove a faultless load.
        visitFields(reader, record);
        reader.reportUnknownFields();
        // Stored under the member name even when the record's own id says otherwise.
        table.insert(std::move(key), std::move(record));
    }
    return table;
}

// The template's body is in this source file, so other source files can link only against the key
// and record pairs instantiated here. A new record type needs its own line in this list.
#define THREEFOLD_LOAD_TABLE(K, V) \
    template Table<K, V> loadTable<K, V>(std::string_view, const std::string&, std::vector<DataProblem>&);
THREEFOLD_LOAD_TABLE(int, constMeta)
THREEFOLD_LOAD_TABLE(std::string, localMeta)
THREEFOLD_LOAD_TABLE(int, equipMeta)
THREEFOLD_LOAD_TABLE(int, fetterMeta)
THREEFOLD_LOAD_TABLE(int, stageMeta)
THREEFOLD_LOAD_TABLE(int, enemyMeta)
THREEFOLD_LOAD_TABLE(int, skillMeta)
THREEFOLD_LOAD_TABLE(int, blessMeta)
THREEFOLD_LOAD_TABLE(int, evilEnergyMeta)
THREEFOLD_LOAD_TABLE(int, potionMeta)
THREEFOLD_LOAD_TABLE(int, eventMeta)
THREEFOLD_LOAD_TABLE(int, heroMeta)
THREEFOLD_LOAD_TABLE(int, treeMeta)
THREEFOLD_LOAD_TABLE(int, achieveMeta)
THREEFOLD_LOAD_TABLE(std::string, lightMeta)
THREEFOLD_LOAD_TABLE(int, guideMeta)
#undef THREEFOLD_LOAD_TABLE

void loadAllTables(const engine::Resources& res, ConfigTables& out, std::vector<DataProblem>& problems) {
    // The lambda is generic because each holder has its own type; the key and record types for
    // loadTable are taken from the holder itself.
    out.forEachTable([&](auto& holder) {
        using Holder = std::decay_t<decltype(holder)>;
        using K = typename Holder::key_type;
        using V = typename Holder::mapped_type;
        // Copied, since the holder is overwritten below while the name is still needed.
        const std::string resource = holder.name();
        std::optional<std::string> text;
        try {
            text = res.text(resource);
        } catch (const engine::FileReadError& e) {
            problems.push_back({resource + ".json", "", "", "the table file " + e.reason()});
            // An unreadable table becomes an empty one with the same name, so records from an
            // earlier load do not linger. The return leaves only this lambda call, and the
            // remaining tables still load.
            holder = Holder(resource);
            return;
        }
        // An empty optional means there is no such file, which is reported differently from a file
        // that exists but fails to read.
        if (!text) {
            problems.push_back({resource + ".json", "", "", "the table file is missing"});
            holder = Holder(resource);
            return;
        }
        holder = loadTable<K, V>(*text, resource, problems);
    });
}

// Throws only after all the tables have been tried, so the message lists every problem at once. By
// then out has already been overwritten and may hold partial tables.
void loadAllTablesOrThrow(const engine::Resources& res, ConfigTables& out) {
    std::vector<DataProblem> problems;
    loadAllTables(res, out, problems);
    if (!problems.empty()) {
        throw DataFault("the game data did not load (" + std::to_string(problems.size()) + " problems):\n" +
                        joinProblems(problems));
    }
}
