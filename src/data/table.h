#pragma once
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// A fault of the packaged data: a table lacks a record a rule asked for, or a table did not load.
// The game has no fallback data, so the operation that needed the record stops here.
class DataFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One configuration table. Records stay in file order because pools are built by iterating tables
// and a run must draw the same pools from the same data; a hash index serves the lookups.
template <class K, class V>
class Table {
public:
    using key_type = K;
    using mapped_type = V;
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    Table() = default;
    // The name is the resource name ("config/equip"); faults and problems are reported under it.
    explicit Table(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const K& key) const { return index_.count(key) != 0; }

    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // A missing key is a data fault, never a default record.
    const V& at(const K& key) const {
        if (const V* v = find(key)) return *v;
        missing(key);
    }
    V& at(const K& key) {
        if (V* v = find(key)) return *v;
        missing(key);
    }
    // Read-only on purpose: readers index tables like maps, and indexing must never insert.
    const V& operator[](const K& key) const { return at(key); }

    // Keys in file order.
    std::vector<K> keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }

    // Range-for over (key, record) pairs in file order.
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Appends a record. A key already present keeps its place and takes the new record, the way a
    // JSON object keeps the position of a repeated member and the value written last.
    V& insert(K key, V record) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second = std::move(record);
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(record));
        return entries_.back().second;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }

private:
    [[noreturn]] void missing(const K& key) const {
        std::string shown;
        if constexpr (std::is_arithmetic_v<K>) {
            shown = std::to_string(key);
        } else {
            shown = "\"" + std::string(key) + "\"";
        }
        throw DataFault((name_.empty() ? std::string("table") : name_) + ": no record " + shown);
    }

    std::string name_;
    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;
};

// "906-907, 909, 1000-1005": a table's integer ids, sorted, with runs folded, for a refusal that
// lists what exists.
template <class V>
std::string idList(const Table<int, V>& table) {
    std::vector<int> ids;
    for (const auto& [id, row] : table) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    std::string text;
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(ids[i]);
        if (j > i) text += "-" + std::to_string(ids[j]);
        i = j + 1;
    }
    return text;
}
