/*
 * Feeds JSON text to the table loader and checks what comes back: the stored records, their keys
 * and order, and the problems collected in a vector that the caller passes in. Short strings go
 * through loadTable one table at a time, while the real assets folder and a folder without tables
 * go through loadAllTables and its throwing variant. The last test skips bad JSON: it loads the
 * shipped tables once, damages a copy in memory for each case and compares the problem text of
 * checkStructure in full.
 */
#include "data/config_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/validate.h"

namespace {

// The root is built from a macro naming the source folder, so the tests read the shipped tables
// themselves and fail when an edit to those breaks a rule.
engine::Resources shippedAssets() {
    return engine::Resources(std::string(THREEFOLD_SOURCE_DIR) + "/assets");
}

// A complete fetter record; the damaged inputs below change one thing at a time.
const char* kFetter = R"({"id": 1, "fetterNum": [2, 4], "fetterColor": [255, 0, 0], "skillId": 10})";

// Key and record are pasted in without escaping, so the record must be JSON text already. Key "7"
// and kFetter give {"7": {"id": 1, ...}}, a table of one record.
std::string fetterTable(const std::string& key, const std::string& record) {
    return "{\"" + key + "\": " + record + "}";
}

// An empty list joins to an empty string. Comparing with "" therefore proves that there are no
// problems and prints them when there are some.
std::string problemLines(const std::vector<DataProblem>& problems) {
    return joinProblems(problems);
}

TEST(ConfigLoader, ShippedDataLoadsWithoutProblems) {
    ConfigTables t;
    std::vector<DataProblem> problems;
    loadAllTables(shippedAssets(), t, problems);
    // Adds to the same vector as the loading step, so the one comparison below covers both.
    checkStructure(t, problems);
    EXPECT_EQ(problemLines(problems), "");

    // Stops the test here if the count is wrong, since the lines below read record 0.
    ASSERT_EQ(t.constConfig.size(), 1u);
    EXPECT_TRUE(t.constConfig.contains(0));
    // The structure check insists on this same length: taking one entry away is the first broken
    // case of FindsShapesTheRulesRelyOn.
    EXPECT_EQ(t.constConfig[0].hardStepData.size(), 30u);
    // An empty object loads without a problem, as the next test shows, so the loader alone would
    // not notice a shipped table that had lost its records.
    t.forEachTable([](const auto& table) { EXPECT_FALSE(table.empty()) << table.name(); });
    // The tables are already filled here, so this also shows that loading into used tables does
    // not fail.
    EXPECT_NO_THROW(loadAllTablesOrThrow(shippedAssets(), t));
}

TEST(ConfigLoader, EmptyObjectIsAnEmptyTable) {
    std::vector<DataProblem> problems;
    auto table = loadTable<int, equipMeta>("{}", "config/equip", problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(table.empty());
    EXPECT_TRUE(table.keys().empty());
    EXPECT_EQ(table.begin(), table.end());
}

// The member name is 7 and the id inside is 1. They differ so that a loader storing by id would
// fail: the record would turn up under 1 instead of 7.
TEST(ConfigLoader, RecordIsStoredUnderItsMemberName) {
    std::vector<DataProblem> problems;
    auto table = loadTable<int, fetterMeta>(fetterTable("7", kFetter), "config/fetter", problems);
    EXPECT_EQ(problemLines(problems), "");
    ASSERT_TRUE(table.contains(7));
    EXPECT_FALSE(table.contains(1));
    EXPECT_EQ(table[7].id, 1);
    EXPECT_EQ(table[7].skillId, 10);
}

TEST(ConfigLoader, KeepsFileOrderAndNegativeKeys) {
    std::vector<DataProblem> problems;
    std::string text =
        std::string("{\"30\": ") + kFetter + ", \"-1\": " + kFetter + ", \"7\": " + kFetter + "}";
    auto table = loadTable<int, fetterMeta>(text, "config/fetter", problems);
    EXPECT_EQ(problemLines(problems), "");
    // A sorted container would give -1, 7, 30. The order 30, -1, 7 can only come from the file.
    EXPECT_EQ(table.keys(), (std::vector<int>{30, -1, 7}));
    std::vector<int> walked;
    for (const auto& [key, record] : table) walked.push_back(key);
    EXPECT_EQ(walked, table.keys());
    ASSERT_NE(table.find(-1), nullptr);
    EXPECT_EQ(table.find(-1)->fetterNum, (std::vector<int>{2, 4}));
}

TEST(ConfigLoader, AcceptsWholeNumbersWrittenAsFloatsAndIntegersForFloats) {
    std::vector<DataProblem> problems;
    auto table = loadTable<int, fetterMeta>(
        fetterTable("1",
                    R"({"id": 1.0, "fetterNum": [], "fetterColor": [255, 0.5, 3], "skillId": -2147483648})"),
        "config/fetter", problems);
    EXPECT_EQ(problemLines(problems), "");
    EXPECT_EQ(table[1].id, 1);
    // Exact comparison works because 255, 0.5 and 3 have exact float forms.
    EXPECT_EQ(table[1].fetterColor, (std::vector<float>{255.0f, 0.5f, 3.0f}));
    // This is the lowest 32-bit value. The first one past the upper end, 2147483648, is among the
    // damaged inputs.
    EXPECT_EQ(table[1].skillId, -2147483648);
}

// One bad input and the problem it must cause. Key and field stay empty when the fault lies above
// them: malformed JSON has neither, and a bad key has no field. For a fault inside a list the
// field carries the index, as in "fetterNum[1]".
struct Damaged {
    const char* what;
    std::string text;
    std::string key;
    std::string field;
    std::string message;  // a part of the message
};

TEST(ConfigLoader, DamagedInputsNameFileKeyAndField) {
    const std::vector<Damaged> cases = {
        {"missing field", fetterTable("1", R"({"id": 1, "fetterNum": [2], "fetterColor": [1, 2, 3]})"), "1",
         "skillId", "missing field"},
        {"unknown field",
         fetterTable("1",
                     R"({"id": 1, "fetterNum": [2], "fetterColor": [1, 2, 3], "skillId": 1, "skilId": 1})"),
         "1", "skilId", "unknown field"},
        {"text for an integer",
         fetterTable("1", R"({"id": 1, "fetterNum": [], "fetterColor": [], "skillId": "ten"})"), "1",
         "skillId", "expected an integer, found text \"ten\""},
        {"fraction for an integer",
         fetterTable("1", R"({"id": 1, "fetterNum": [], "fetterColor": [], "skillId": 2.5})"), "1", "skillId",
         "expected an integer, found the number 2.5"},
        {"integer beyond 32 bits",
         fetterTable("1", R"({"id": 1, "fetterNum": [], "fetterColor": [], "skillId": 2147483648})"), "1",
         "skillId", "expected an integer from -2147483648 to 2147483647"},
        {"text for a list",
         fetterTable("1", R"({"id": 1, "fetterNum": "2,4", "fetterColor": [], "skillId": 1})"), "1",
         "fetterNum", "expected a list, found text \"2,4\""},
        {"flag inside an integer list",
         fetterTable("1", R"({"id": 1, "fetterNum": [2, true], "fetterColor": [], "skillId": 1})"), "1",
         "fetterNum[1]", "expected an integer, found the flag true"},
        {"text inside a float list",
         fetterTable("1", R"({"id": 1, "fetterNum": [], "fetterColor": [1, "x"], "skillId": 1})"), "1",
         "fetterColor[1]", "expected a number, found text \"x\""},
        {"key that is not a number", fetterTable("one", kFetter), "one", "",
         "the key is not a decimal integer"},
        {"key with a leading zero", fetterTable("01", kFetter), "01", "", "the key is not a decimal integer"},
        {"record that is not an object", R"({"1": [1, 2]})", "1", "",
         "expected an object holding the record's fields, found a list"},
        {"malformed JSON", "{\n  \"1\": {\"id\": 1,}\n}", "", "",
         "malformed JSON: parse error at line 2, column 17"},
        {"table that is not an object", "[1, 2]", "", "", "expected an object of records, found a list"},
        {"record written twice", std::string("{\"1\": ") + kFetter + ", \"1\": " + kFetter + "}", "1", "",
         "the record appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DataProblem> problems;
        // The name is passed without its ending, but the problem must report "config/fetter.json".
        // The returned table is ignored, as only the problems matter here.
        loadTable<int, fetterMeta>(c.text, "config/fetter", problems);
        ASSERT_FALSE(problems.empty());
        bool found = false;
        for (const auto& p : problems) {
            // File, key, field and message must match within one problem; parts spread over
            // several do not count. Further problems beside it are allowed.
            found = found || (p.file == "config/fetter.json" && p.key == c.key && p.field == c.field &&
                              p.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << problemLines(problems);
    }
}

// The order of problems comes from the field list of the type, not from the JSON text: id is
// absent from the text and is still reported before price.
TEST(ConfigLoader, ProblemTextReadsAsOneLine) {
    std::vector<DataProblem> problems;
    loadTable<int, equipMeta>(R"({"100": {"price": "abc"}})", "config/equip", problems);
    ASSERT_FALSE(problems.empty());
    // The first problem is the first field of the list that is wrong.
    EXPECT_EQ(problems[0].text(), "config/equip.json: record \"100\", field \"id\": missing field");
    EXPECT_EQ(problems[1].text(),
              "config/equip.json: record \"100\", field \"price\": expected an integer, found text \"abc\"");
}

// Four records hold three faults: a fraction in "1", the key "x" and an extra field in "3". A
// fault must not end the loading, or the later ones would stay hidden, and a record with a bad
// field is still stored.
TEST(ConfigLoader, ReportsEveryFaultOfAFile) {
    std::vector<DataProblem> problems;
    const std::string text = R"({
        "1": {"id": 1, "fetterNum": [], "fetterColor": [], "skillId": 1.5},
        "x": {"id": 2, "fetterNum": [], "fetterColor": [], "skillId": 1},
        "2": {"id": 2, "fetterNum": [], "fetterColor": [], "skillId": 1},
        "3": {"id": 3, "fetterNum": [], "fetterColor": [], "skillId": 1, "extra": 0}
    })";
    auto table = loadTable<int, fetterMeta>(text, "config/fetter", problems);
    ASSERT_EQ(problems.size(), 3u) << problemLines(problems);
    EXPECT_EQ(problems[0].key, "1");
    EXPECT_EQ(problems[1].key, "x");
    EXPECT_EQ(problems[2].key, "3");
    // Only the record without a usable key is left out.
    EXPECT_EQ(table.keys(), (std::vector<int>{1, 2, 3}));
}

TEST(ConfigLoader, MissingFilesAreReportedInLoadOrder) {
    ConfigTables t;
    std::vector<DataProblem> problems;
    loadAllTables(engine::Resources(std::string(THREEFOLD_BINARY_DIR) + "/no-such-assets"), t, problems);
    // Problem number i must name table number i, so this list is the load order itself. A table
    // added to the loader needs its name at the same place here.
    const std::vector<std::string> order = {"const", "local",   "equip",      "fetter", "stage", "enemy",
                                            "skill", "bless",   "evilEnergy", "potion", "event", "hero",
                                            "tree",  "achieve", "light",      "guide"};
    // Asserted so that the loop below cannot read past the end of the problems.
    ASSERT_EQ(problems.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(problems[i].text(), "config/" + order[i] + ".json: the table file is missing");
    }
    // The throwing variant turns the same missing files into one exception instead of a list.
    EXPECT_THROW(
        loadAllTablesOrThrow(engine::Resources(std::string(THREEFOLD_BINARY_DIR) + "/no-such-assets"), t),
        DataFault);
}

TEST(ConfigLoader, MissingIdIsADataFault) {
    ConfigTables t;
    // A default record is enough, since only its presence under key 100 matters.
    t.equipConfig.insert(100, equipMeta{});
    EXPECT_NO_THROW(t.equipConfig[100]);
    // Caught by hand rather than with EXPECT_THROW, so that the message can be compared too. The
    // table knows its name although nothing was loaded from a file.
    try {
        (void)t.equipConfig[123];
        FAIL() << "no fault";
    } catch (const DataFault& e) {
        EXPECT_STREQ(e.what(), "config/equip: no record 123");
    }
    try {
        (void)t.localConfig["nope"];
        FAIL() << "no fault";
    } catch (const DataFault& e) {
        // A text key is quoted in the message, while the number 123 above is not.
        EXPECT_STREQ(e.what(), "config/local: no record \"nope\"");
    }
    // For an id that may be absent, find gives null where the index operator throws.
    EXPECT_EQ(t.equipConfig.find(123), nullptr);
}

// One change to otherwise good tables. The expected text is the whole output, so the damage must
// break one rule and leave the others intact.
struct Broken {
    const char* what;
    std::function<void(ConfigTables&)> damage;
    std::string expected;  // the problem line
};

TEST(CheckStructure, FindsShapesTheRulesRelyOn) {
    ConfigTables shipped;
    loadAllTablesOrThrow(shippedAssets(), shipped);
    const std::vector<Broken> cases = {
        {"29 difficulty steps", [](ConfigTables& t) { t.constConfig.at(0).hardStepData.pop_back(); },
         "config/const.json: record \"0\", field \"hardStepData\": expected 30 entries, found 29"},
        {"a second constants record", [](ConfigTables& t) { t.constConfig.insert(1, t.constConfig[0]); },
         "config/const.json: record \"1\": only key 0 is read"},
        {"attribute index out of range",
         [](ConfigTables& t) {
             // A row is {attribute index, amount}. Index 8 is the first value above the range 0 to
             // 7, and the path attrAdd[0][0] points at row 0, entry 0.
             t.equipConfig.at(100).attrAdd = {{8, 5}};
         },
         "config/equip.json: record \"100\", field \"attrAdd[0][0]\": expected a value from 0 to 7, found 8"},
        {"attribute row of one number", [](ConfigTables& t) { t.enemyConfig.at(0).attr = {{0}}; },
         "config/enemy.json: record \"0\", field \"attr[0]\": expected a row {attribute index, amount}, "
         "found 1 entries"},
        {"colour of two components",
         [](ConfigTables& t) {
             t.fetterConfig.at(0).fetterColor = {1, 2};
         },
         "config/fetter.json: record \"0\", field \"fetterColor\": expected 3 entries, found 2"},
        {"stage row without a position", [](ConfigTables& t) { t.stageConfig.at(1).enemy = {{0}}; },
         "config/stage.json: record \"1\", field \"enemy[0]\": expected at least 2 entries, found 1"},
        {"text key differing from its name", [](ConfigTables& t) { t.localConfig.at("next").key = "nxt"; },
         "config/local.json: record \"next\", field \"key\": expected the member name \"next\", found "
         "\"nxt\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one damage from showing up in the next case.
        ConfigTables t = shipped;
        c.damage(t);
        std::vector<DataProblem> problems;
        checkStructure(t, problems);
        EXPECT_EQ(problemLines(problems), c.expected);
    }
}

}  // namespace
