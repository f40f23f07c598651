// The shipped content against the full validation and the coverage report, and damaged copies of
// it: each fault is one line naming the table, the record and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/config_loader.h"
#include "data/coverage.h"
#include "data/validate.h"

namespace {

// Loaded once: every test takes its own copy to damage.
const ConfigTables& shipped() {
    // The lambda runs on the first call only, and later calls return the same tables. If loading
    // throws, the static stays uninitialised, so the test that asked fails and the next call tries
    // to load again.
    static const ConfigTables tables = [] {
        ConfigTables t;
        loadAllTablesOrThrow(engine::Resources(std::string(THREEFOLD_SOURCE_DIR) + "/assets"), t);
        return t;
    }();
    // The reference is const, so a test that wants to change a row has to copy the tables first;
    // one test's damage cannot reach another.
    return tables;
}

TEST(Content, ShippedDataPassesTheFullValidation) {
    // Comparing the joined text with an empty string, rather than counting problems, makes a
    // failure print the problem lines themselves.
    EXPECT_EQ(joinProblems(validateTables(shipped())), "");
}

TEST(Content, CoverageShowsNothingMissing) {
    const ConfigTables& t = shipped();
    const CoverageReport report = contentCoverage(t);
    // Collects the name of each incomplete line only to explain a failure; the verdict comes from
    // complete().
    std::string missing;
    for (const CoverageLine& line : report.lines)
        if (!line.missing.empty()) missing += line.what + "\n";
    EXPECT_TRUE(report.complete()) << missing;
    const auto lines = coverageReport(t);
    // The text report has one line per entry of the structured report. This stops the test before
    // lines[0] is read if the two disagree.
    ASSERT_EQ(lines.size(), report.lines.size());
    // The exact text pins both numbers: a new effect kind, or content that drops the last use of
    // one, changes this line.
    EXPECT_EQ(lines[0], "effect kinds: 31 of 31 used");
}

TEST(Content, CoverageNamesWhatIsMissing) {
    ConfigTables t = shipped();
    // Rewrites each effect row that has 1 at index 3 and 17 at index 4, so type 17 loses its users
    // and the used count falls to 35 of 36. Rows of four entries or fewer are passed over, because
    // index 4 would be outside them.
    for (int id : t.skillConfig.keys())
        for (auto& row : t.skillConfig.at(id).effectData)
            if (row.size() > 4 && row[3] == 1 && row[4] == 17) row[4] = 16;  // no waiting rebirth left
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that picks out the status line.
    for (const std::string& line : coverageReport(t))
        if (line.rfind("status types", 0) == 0) EXPECT_EQ(line, "status types: 35 of 36 used; missing 17");
}

// One row of the damage table: a label for the failure trace, a change made in place to a copy,
// and the validator's whole answer.
struct Damage {
    const char* what;
    std::function<void(ConfigTables&)> damage;
    // Empty when the change is legal and must raise no problem, as with the "|" outside braces.
    std::string expected;  // the one problem line
};

TEST(Content, MissingAssetsNameTheResourceAndItsUser) {
    ConfigTables t = shipped();
    // The prefab is given relative to the units folder; the expected line shows the full resource
    // path, followed by the enemy that uses it.
    t.enemyConfig.at(0).prefab = "enemy/noSuchRig";
    const auto lines = missingAssets(t, engine::Resources(std::string(THREEFOLD_SOURCE_DIR) + "/assets"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "KORU/KORU_Units/enemy/noSuchRig (enemy 0)"), lines.end());
}

TEST(Content, DamagedCopiesReportOneLineEach) {
    const ConfigTables& base = shipped();
    // Messages count list entries from 0: in {2030, 99999} the second id is the bad one, hence
    // skill[1]. In the last case hardStepData[25] is step 26: 0.7 - 0.7 leaves nothing, and the
    // talents' share takes it to -0.1.
    const std::vector<Damage> cases = {
        {"a dangling skill id", [](ConfigTables& t) { t.enemyConfig.at(3).skill = {2030, 99999}; },
         "config/enemy.json: record \"3\", field \"skill[1]\": no skill 99999 in config/skill.json"},
        {"a missing Japanese text", [](ConfigTables& t) { t.localConfig.at("heroName1000").jp = ""; },
         "config/local.json: record \"heroName1000\", field \"jp\": the text is empty"},
        {"a too-short stepEnemyAttrRatio", [](ConfigTables& t) { t.constConfig.at(0).stepEnemyAttrRatio.pop_back(); },
         "config/const.json: record \"0\", field \"stepEnemyAttrRatio\": expected at least 43 entries, found 42"},
        {"a passive read as an active skill", [](ConfigTables& t) { t.enemyConfig.at(0).attack = 2031; },
         "config/enemy.json: record \"0\", field \"attack\": skill 2031 is cast from a skill list, so its triggerType must be 0, found 1"},
        {"a placeholder no rule fills", [](ConfigTables& t) { t.localConfig.at("noCoin").en = "Not enough {0}"; },
         "config/local.json: record \"noCoin\", field \"en\": {0} is not filled in by the rule that shows this text"},
        {"a guide step that cannot be left", [](ConfigTables& t) { t.guideConfig.at(102).attachUI = ""; },
         "config/guide.json: record \"102\", field \"attachUI\": the step has neither a continue button nor an element to click: it cannot be left"},
        {"an event answer field out of range",
         [](ConfigTables& t) { t.localConfig.at("eventAnswer10").en = "Share ({0|3|0} coins)"; },
         "config/local.json: record \"eventAnswer10\", field \"en\": {0|3|0} is not a number the answer fills ({cost or reward|row|percent})"},
        {"an event whose target type names nobody", [](ConfigTables& t) { t.eventConfig.at(1).chooseTargetType = 2; },
         "config/event.json: record \"1\", field \"chooseTargetType\": 0 (no target) or 1 (a living hero)"},
        {"a target's health asked of an event without one", [](ConfigTables& t) { t.eventConfig.at(1).cost[0] = {2, 5}; },
         "config/event.json: record \"1\", field \"cost[0][0]\": cost kind 2 hurts the target: the event needs a target"},
        {"a target's profession given by an event without one", [](ConfigTables& t) { t.eventConfig.at(1).reward[0] = {17, 1}; },
         "config/event.json: record \"1\", field \"reward[0][0]\": reward kind 17 goes to the target: the event needs a target"},
        {"a \"|\" outside braces is text", [](ConfigTables& t) { t.localConfig.at("eventAnswer10").en = "Share | give ({0|0|0} coins)"; }, ""},
        {"the tutorial stage without the elite header it shows",
         [](ConfigTables& t) {
             // Builds a table without one row and swaps it in after the loop, so the table is not
             // changed while it is being walked. Blanking the text instead would test a different
             // problem, "the text is empty".
             Table<std::string, localMeta> kept{t.localConfig.name()};
             for (const auto& [key, row] : t.localConfig)
                 if (key != "eliteName15") kept.insert(key, row);
             t.localConfig = kept;
         },
         "config/stage.json: record \"15\", field \"id\": no text \"eliteName15\" in config/local.json"},
        {"the event pool's share at or below zero", [](ConfigTables& t) { t.constConfig.at(0).hardStepData[25] = 0.7f; },
         "config/const.json: record \"0\", field \"hardStepData[25]\": the event pool needs 0.7 - step 26 - 0.2 x tree key 12 above 0, found -0.1 with every key-12 talent owned"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps damage from adding up, so the order of the cases does
        // not matter.
        ConfigTables t = base;
        c.damage(t);
        // The whole output is compared, so a second problem caused by the same damage fails the
        // case too.
        EXPECT_EQ(joinProblems(validateTables(t)), c.expected);
    }
}

}  // namespace
