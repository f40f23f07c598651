#pragma once
// Strict loading of the configuration tables. Every field of every record must be present, known
// and of its type, so a typo in the data is reported at load time instead of turning into a zero
// that some rule reads much later.
#include <string>
#include <string_view>
#include <vector>

#include "data/config.h"
#include "engine/resources.h"

// One fault found in the data. key is the record's member name and field the field's path
// ("attrAdd[1][0]"); either is empty when the fault is above that level.
struct DataProblem {
    std::string file;
    std::string key;
    std::string field;
    std::string message;

    // config/equip.json: record "100", field "price": expected an integer, found text "abc"
    std::string text() const;
};

// All problem lines, one per line.
std::string joinProblems(const std::vector<DataProblem>& problems);

// Parses one table from its JSON text. resource is the table's name ("config/equip"); problems
// name the file resource + ".json" and are appended to problems. Records with field problems are
// kept with the fields that did load (so later checks still see them); records whose key is not
// usable are dropped. Instantiated for the sixteen holder types of ConfigTables.
template <class K, class V>
Table<K, V> loadTable(std::string_view text, const std::string& resource, std::vector<DataProblem>& problems);

// Loads the sixteen tables of ConfigTables in load order, each from the resource named after its
// holder. Every problem of every file is collected; a missing file is one problem and leaves its
// holder empty.
void loadAllTables(const engine::Resources& res, ConfigTables& out, std::vector<DataProblem>& problems);

// Start-up form: throws DataFault listing every problem when any table did not load cleanly.
void loadAllTablesOrThrow(const engine::Resources& res, ConfigTables& out);
