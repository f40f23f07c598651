/*
 * Checks the loaded configuration tables in two passes and appends each fault to one list, so a
 * single run reports as many faults as it can find. validateTables runs checkStructure first,
 * which tests row lengths and value ranges record by record, then checkContent, which follows ids
 * between tables and looks for the records and texts the rules name. The second pass runs whatever
 * the first one found, so it guards against rows too short to read. Inside ContentChecks the order
 * of run() matters, because early checks gather lists that later ones read. The tables are never
 * changed.
 */
#include "data/validate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "data/catalogue.h"
#include "data/codes.h"

namespace {

// Attributes are eight: attack, defence, skill power, attack speed, cooldown speed, critical
// chance, dodge chance, critical damage.
constexpr int kAttributeCount = 8;
// Steps are numbered from 1 and stored from 0: step n is read at index n - 1, so step 26 is
// hardStepData[25].
constexpr size_t kDifficultySteps = 30;
// 42 rooms and the final battle each have a stage step.
constexpr size_t kStageSteps = 43;
// Health factor, eight attribute factors, coin and talent-point rewards.
constexpr size_t kStepRatioLength = 11;

// The two overloads let eachRecord serve tables with integer keys and tables with text keys
// through the same call.
std::string keyText(int key) {
    return std::to_string(key);
}
std::string keyText(const std::string& key) {
    return key;
}

// The problems of one record (or of a whole table, with an empty key).
class Scope {
public:
    // Keeps a reference to the caller's list, so a Scope must not outlive it. The file and key are
    // owned copies, which lets a Scope be built from temporaries.
    Scope(std::vector<DataProblem>& problems, std::string file, std::string key)
        : problems_(problems), file_(std::move(file)), key_(std::move(key)) {}

    // Records the fault and returns normally. A check that must not go on after a fault has to
    // leave by itself.
    void fail(const std::string& field, std::string message) {
        problems_.push_back({file_, key_, field, std::move(message)});
    }
    void count(const std::string& field, size_t have, size_t want) {
        if (have != want) fail(field, "expected " + entries(want) + ", found " + std::to_string(have));
    }
    void atLeast(const std::string& field, size_t have, size_t want) {
        if (have < want)
            fail(field, "expected at least " + entries(want) + ", found " + std::to_string(have));
    }
    // Both bounds are allowed values: with 0 to 3, a 3 passes and a 4 is reported.
    void range(const std::string& field, int value, int lo, int hi) {
        if (value < lo || value > hi) {
            fail(field, "expected a value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                            ", found " + std::to_string(value));
        }
    }
    // Tests the inner rows alone, so an empty outer list passes; pair it with atLeast() when a row
    // is required. If the third row of effectData has 3 entries and 4 are wanted, the fault is
    // filed under "effectData[2]".
    template <class T>
    void rowsAtLeast(const std::string& field, const std::vector<std::vector<T>>& rows, size_t want) {
        for (size_t i = 0; i < rows.size(); ++i) atLeast(indexed(field, i), rows[i].size(), want);
    }
    // Attribute change rows {attribute index, amount}.
    void attributeRows(const std::string& field, const std::vector<std::vector<int>>& rows) {
        // The length is tested before the index is read, because a row of another size may have no
        // entry 0. The amount has no limits here, so a negative change passes.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() != 2) {
                fail(indexed(field, i), "expected a row {attribute index, amount}, found " +
                                            std::to_string(rows[i].size()) + " entries");
            } else {
                range(indexed(field, i) + "[0]", rows[i][0], 0, kAttributeCount - 1);
            }
        }
    }

    // Public and static because the checks outside the class build their field paths with it too,
    // which keeps one notation in all messages.
    static std::string indexed(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    static std::string entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

    std::vector<DataProblem>& problems_;
    std::string file_;
    std::string key_;
};

// Gives every record its own Scope, so faults carry the right key without the check passing it
// along. Records come in file order, which makes the order of the faults the same on each load.
// The key is also handed to the check for rules that depend on it.
template <class Tab, class F>
void eachRecord(std::vector<DataProblem>& problems, const Tab& table, F&& check) {
    for (const auto& [key, record] : table) {
        Scope scope(problems, table.name() + ".json", keyText(key));
        check(scope, key, record);
    }
}

// Splits its faults in two: those of the table as a whole carry an empty key, those of the record
// carry "0". If record 0 is absent, that one fault is reported and the field checks are skipped.
void checkConst(std::vector<DataProblem>& problems, const Table<int, constMeta>& table) {
    // Every reader asks for key 0; a second record would be silently ignored.
    Scope whole(problems, table.name() + ".json", "");
    if (!table.contains(0)) whole.fail("", "the constants table must hold its record under key 0");
    for (const auto& [key, record] : table) {
        if (key != 0) Scope(problems, table.name() + ".json", keyText(key)).fail("", "only key 0 is read");
    }
    // find() is used because at() would throw DataFault and end the collection of problems at the
    // first one.
    const constMeta* c = table.find(0);
    if (!c) return;
    Scope s(problems, table.name() + ".json", "0");

    s.count("hardStepData", c->hardStepData.size(), kDifficultySteps);
    s.atLeast("soliderBasePositionX", c->soliderBasePositionX.size(), 2);
    s.atLeast("heroList", c->heroList.size(), 3);
    s.atLeast("commonStagePool", c->commonStagePool.size(), 1);
    s.atLeast("eliteStagePool", c->eliteStagePool.size(), 1);
    s.atLeast("bossStagePool", c->bossStagePool.size(), 1);

    // The shop's top level is the length of upgradeShopCost; each level needs odds and a shelf size.
    const size_t levels = c->upgradeShopCost.size();
    // With an empty cost list levels is 0 and the two checks after this one pass for any size, so
    // this line is what catches it. With four costs, at least four rows of odds and four shelf
    // sizes are needed; extra ones are accepted.
    s.atLeast("upgradeShopCost", levels, 1);
    s.atLeast("autoChessRatio", c->autoChessRatio.size(), levels);
    s.atLeast("shelfNum", c->shelfNum.size(), levels);
    // Decimal fractions such as 0.1 have no exact binary form, so the sum is compared with a
    // tolerance of 0.001: 0.7 + 0.2 + 0.1 passes and 0.7 + 0.2 + 0.05 does not. Negative chances
    // need their own flag because -0.2 and 1.2 also add up to 1. An empty row sums to 0 and is
    // reported.
    for (size_t i = 0; i < c->autoChessRatio.size(); ++i) {
        double sum = 0;
        bool negative = false;
        for (float p : c->autoChessRatio[i]) {
            sum += p;
            negative = negative || p < 0;
        }
        if (negative || std::fabs(sum - 1.0) > 1e-3) {
            s.fail(Scope::indexed("autoChessRatio", i),
                   "the chances of a shop level must be non-negative and add up to 1, found a sum of " +
                       std::to_string(sum));
        }
    }

    // More steps than needed are fine, but each row must have exactly 11 entries because they are
    // read by position: [0] health, [1] to [8] the attributes, [9] and [10] the rewards.
    s.atLeast("stepEnemyAttrRatio", c->stepEnemyAttrRatio.size(), kStageSteps);
    for (size_t i = 0; i < c->stepEnemyAttrRatio.size(); ++i) {
        s.count(Scope::indexed("stepEnemyAttrRatio", i), c->stepEnemyAttrRatio[i].size(), kStepRatioLength);
    }
}

}  // namespace

// Each check here compares a record with fixed limits or with its own other fields. Whether an id
// leads to a record of another table is left to ContentChecks, so these checks give the same
// result however the other tables look.
void checkStructure(const ConfigTables& t, std::vector<DataProblem>& problems) {
    checkConst(problems, t.constConfig);

    // The record repeats its own key as a field. The two must agree, or a text would answer to one
    // name and carry another.
    eachRecord(problems, t.localConfig, [](Scope& s, const std::string& key, const localMeta& r) {
        if (r.key != key) s.fail("key", "expected the member name \"" + key + "\", found \"" + r.key + "\"");
    });
    // The limits are wider than what the game accepts in play: position 3 and a quality above 4
    // pass here and are refused in checkEquipment, where the message can give the reason.
    eachRecord(problems, t.equipConfig, [](Scope& s, int, const equipMeta& r) {
        s.range("position", r.position, 0, 3);
        s.range("weaponType", r.weaponType, 0, 4);
        if (r.quality < 0) s.fail("quality", "quality grades start at 0, found " + std::to_string(r.quality));
        s.attributeRows("attrAdd", r.attrAdd);
    });
    eachRecord(problems, t.fetterConfig, [](Scope& s, int key, const fetterMeta& r) {
        s.count("fetterColor", r.fetterColor.size(), 3);
        for (size_t i = 0; i < r.fetterColor.size(); ++i) {
            float c = r.fetterColor[i];
            if (c < 0 || c > 255) {
                s.fail(Scope::indexed("fetterColor", i), "a colour component runs from 0 to 255");
            }
        }
        // Levels are found by walking the piece counts upwards; the no-fetter entry is never counted.
        if (key >= 0) s.atLeast("fetterNum", r.fetterNum.size(), 1);
        // Starts at 1 to compare each count with the one before, so lists with no entry or a
        // single one pass. Equal counts are refused too: {2, 4, 4} fails at index 2, since two
        // levels would be reached by the same number of pieces.
        for (size_t i = 1; i < r.fetterNum.size(); ++i) {
            if (r.fetterNum[i] <= r.fetterNum[i - 1]) {
                s.fail(Scope::indexed("fetterNum", i), "piece counts must rise from level to level");
            }
        }
    });
    eachRecord(problems, t.stageConfig, [](Scope& s, int, const stageMeta& r) {
        s.atLeast("enemy", r.enemy.size(), 1);
        s.rowsAtLeast("enemy", r.enemy, 2);  // {enemy id, x offset}
    });
    eachRecord(problems, t.enemyConfig, [](Scope& s, int, const enemyMeta& r) {
        s.range("type", r.type, 0, 5);
        s.attributeRows("attr", r.attr);
    });
    // Four entries are the part common to all effect kinds. How many more a row needs depends on
    // its kind and is tested in checkRow.
    eachRecord(problems, t.skillConfig, [](Scope& s, int, const skillMeta& r) {
        s.count("bulletOffsetPos", r.bulletOffsetPos.size(), 2);
        s.rowsAtLeast("effectData", r.effectData, 4);  // delay, target mode, range, effect kind
    });
    // checkBlessings reads effectFactor[0] for the skill or equipment it names, so one entry is
    // the minimum. The same holds for the curses below.
    eachRecord(problems, t.blessConfig, [](Scope& s, int, const blessMeta& r) {
        s.atLeast("effectFactor", r.effectFactor.size(), 1);
    });
    eachRecord(problems, t.evilEnergyConfig, [](Scope& s, int, const evilEnergyMeta& r) {
        s.atLeast("effectFactor", r.effectFactor.size(), 1);
    });
    eachRecord(problems, t.potionConfig, [](Scope& s, int, const potionMeta& r) {
        s.rowsAtLeast("effect", r.effect, 2);  // {kind, value}
    });
    eachRecord(problems, t.eventConfig, [](Scope& s, int, const eventMeta& r) {
        // One cost and one reward per answer, and the room has three answer buttons.
        if (r.cost.empty() || r.cost.size() > 3) {
            s.fail("cost", "expected 1 to 3 answers, found " + std::to_string(r.cost.size()));
        }
        // Costs and rewards are paired by index: answer j takes cost[j] and gives reward[j]. A
        // reward list of another length would leave an answer without its counterpart.
        s.count("reward", r.reward.size(), r.cost.size());
        s.rowsAtLeast("cost", r.cost, 2);
        s.rowsAtLeast("reward", r.reward, 2);
    });
    // Two entries are the least a row can have. The true length grows with the levels the talent
    // can reach, which checkHeroes works out from the number of rows.
    eachRecord(problems, t.heroConfig, [](Scope& s, int, const heroMeta& r) {
        s.rowsAtLeast("effect", r.effect, 2);  // {talent type, value at level 0, ...}
    });
    eachRecord(problems, t.treeConfig, [](Scope& s, int, const treeMeta& r) {
        s.count("effect", r.effect.size(), 2);  // {run modifier key, value}
    });
    // Stages are paired by index as well: reaching target[i] grants award[i], so the lists need
    // equal lengths. Each award row needs an entry because its first id is read later.
    eachRecord(problems, t.achieveConfig, [](Scope& s, int, const achieveMeta& r) {
        s.atLeast("target", r.target.size(), 1);
        s.count("award", r.award.size(), r.target.size());
        s.rowsAtLeast("award", r.award, 1);
    });
    eachRecord(problems, t.guideConfig, [](Scope& s, int, const guideMeta& r) {
        s.count("pos", r.pos.size(), 2);
        s.count("size", r.size.size(), 2);
        s.count("talkPos", r.talkPos.size(), 2);
    });
}

// ====================================================================== content checks
namespace {

constexpr int kRunModifierKeys = 23;   // curEffect keys 0..22
constexpr int kQualities = 5;          // equipment pools 0..4
// A run enters at most 33 common, 18 elite and 3 boss battles (road map levels 0-6 and 8-11 may
// all be common rooms, level 7 and levels 4, 5, 9-11 may all be elite rooms), and at most 30 event
// rooms (levels 1-6 and 8-11 of three chapters).
constexpr size_t kMaxCommonBattles = 33;
// Per chapter the ranges above give 7 + 4 = 11 common rooms and 1 + 2 + 3 = 6 elite rooms; three
// chapters make 33 and 18. If the road map changes, these limits must follow, because
// checkConstants measures the stage pools against them.
constexpr size_t kMaxEliteBattles = 18;
constexpr size_t kMaxBossBattles = 3;

// %g drops trailing zeros, so 0.5 appears as "0.5" where std::to_string would write "0.500000".
// snprintf never writes past the buffer.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// The second pass, built for a single run() call. It refers to the tables and the problem list and
// gathers its own working lists on the way. A second run() on the same object would add the fetter
// ids again and repeat the problems.
class ContentChecks {
public:
    // c_ stays null when the constants table has no record 0. checkConst has reported that
    // already, so the checks that need constants test c_ and skip that part.
    ContentChecks(const ConfigTables& t, std::vector<DataProblem>& p) : t_(t), p_(p) {
        if (const constMeta* c = t.constConfig.find(0)) c_ = c;
    }

    // collectFetters comes first because the fetter, skill and blessing checks walk counted_.
    // checkConstants must precede checkSkills, which looks sounds up in voices_. checkRuleTexts
    // comes last: it examines the texts in required_, and a key added after it would never be
    // examined for empty languages or stray placeholders.
    void run() {
        collectFetters();
        checkConstants();
        checkFetters();
        checkEquipment();
        checkStages();
        checkEnemies();
        checkSkills();
        checkBlessings();
        checkCurses();
        checkPotions();
        checkEvents();
        checkHeroes();
        checkTree();
        checkAchievements();
        checkGuide();
        checkRegions();
        checkRuleTexts();
    }

private:
    // ------------------------------------------------------------ helpers
    void fail(const std::string& table, const std::string& key, const std::string& field, const std::string& msg) {
        // Callers pass the bare table name: "equip" becomes "config/equip.json", the same form
        // that checkStructure gets from the table's own name.
        p_.push_back({"config/" + table + ".json", key, field, msg});
    }
    static std::string k(int v) { return std::to_string(v); }

    // Null for an unknown id, which is why callers can test for existence without the exception
    // that at() throws.
    const skillMeta* skill(int id) const { return t_.skillConfig.find(id); }
    // A skill id read as a passive (triggered) or as an entry of a skill list (active).
    void needSkill(const std::string& table, const std::string& key, const std::string& field, int id,
                   int want /* 0 active, 1 passive, -1 either */) {
        // An unknown id is reported once and ends the check, since there is no trigger type to
        // look at. Otherwise the use decides: a passive with triggerType 0 would never fire, while
        // a skill from a list must have 0. With want -1 existence is enough.
        const skillMeta* s = skill(id);
        if (!s) {
            fail(table, key, field, "no skill " + k(id) + " in config/skill.json");
            return;
        }
        if (want == 1 && s->triggerType == triggerCode::none)
            fail(table, key, field, "skill " + k(id) + " is read as a passive, but its triggerType 0 never fires");
        if (want == 0 && s->triggerType != triggerCode::none)
            fail(table, key, field, "skill " + k(id) + " is cast from a skill list, so its triggerType must be 0, found " +
                                        k(s->triggerType));
    }
    // The text behind a key, in every language; `named` tells who shows it.
    void needText(const std::string& key, const std::string& table, const std::string& rec, const std::string& field) {
        // The key is noted even when the text is absent. checkRuleTexts skips keys it cannot find,
        // so a missing text is reported here, under the record that needs it, and not again there.
        required_.push_back(key);
        if (!t_.localConfig.contains(key))
            fail(table, rec, field, "no text \"" + key + "\" in config/local.json");
    }
    // No record asks for these texts, the code does, so the missing key itself takes the place of
    // the record in the report.
    void needRuleText(const std::string& key) {
        required_.push_back(key);
        if (!t_.localConfig.contains(key)) fail("local", key, "", "missing: a rule shows this text");
    }
    // Allowed placeholders of a text looked up with substitution ({0}, {num}, ...).
    void placeholders(const std::string& key, const std::set<std::string>& allowed) { allowed_[key] = allowed; }

    // Counted fetters are 0 .. records - 2; a random fetter is a key drawn from the same range.
    void collectFetters() {
        // The entry with id -1 is one of the records but not a counted fetter, hence the minus
        // one: 12 records give the ids 0 to 10. Ids are listed without testing that they exist, so
        // that checkFetters can report a gap. An empty table gives -1 and no ids.
        const int n = static_cast<int>(t_.fetterConfig.size()) - 1;
        for (int f = 0; f < n; ++f) counted_.push_back(f);
    }
    // How many skill levels a fetter can reach. Normally that is the number of piece counts in
    // fetterNum; two fetters have rules of their own. An unknown fetter gives 0, so loops over its
    // levels do nothing.
    int fetterLevels(int f) const {
        const fetterMeta* m = t_.fetterConfig.find(f);
        if (!m) return 0;
        if (f == 7) return 4;  // one level per other fetter worn: 0 to 3
        // At least 2 even when fetterNum is shorter, so the skills of level index 0 and 1 are
        // required in any case.
        if (f == 8) return std::max<int>(2, static_cast<int>(m->fetterNum.size()));
        return static_cast<int>(m->fetterNum.size());
    }
    // Level `level` of the skill of every fetter a random draw can pick.
    void needRandomFetterLevel(const std::string& table, const std::string& key, const std::string& field, int level) {
        // A random draw can land on any counted fetter, so each must own a skill of this level.
        // Skill ids are skillId * 10 + level: skillId 110 at level 2 needs skill 1102. The first
        // gap ends the search to avoid one fault per fetter for the same cause, and absent fetters
        // are skipped because checkFetters names them.
        for (int f : counted_) {
            const fetterMeta* m = t_.fetterConfig.find(f);
            if (!m) continue;
            const int id = m->skillId * 10 + level;
            if (!skill(id)) {
                fail(table, key, field, "a random fetter skill of level " + k(level) + " needs skill " + k(id) +
                                            " (fetter " + k(f) + ")");
                return;
            }
        }
    }
    // Equipment the run's pools can draw of one quality, without the fetters gated by difficulty.
    std::vector<int> pool(int quality, bool lowest = true) const {
        // A price of 0 or less keeps a piece out of the pool. With lowest set, fetters 9 and 10
        // are left out too, so the result is what can be drawn at difficulty 0, the hardest case
        // for having enough pieces. Ids come in file order.
        std::vector<int> out;
        for (const auto& [id, e] : t_.equipConfig)
            if (e.price > 0 && e.quality == quality && !(lowest && (e.fetter == 9 || e.fetter == 10))) out.push_back(id);
        return out;
    }

    // ------------------------------------------------------------ constants
    void checkConstants() {
        if (!c_) return;
        const std::string T = "const", R = "0";
        // Checks that the stages exist and that the pool lasts a whole run. times is how often one
        // entry may be used: common stages count twice, so 17 entries give 34 and cover the 33
        // battles needed, while 16 give 32 and fail. Elite and boss stages count once.
        auto stages = [&](const char* field, const std::vector<int>& ids, size_t times, size_t need) {
            for (size_t i = 0; i < ids.size(); ++i)
                if (!t_.stageConfig.contains(ids[i]))
                    fail(T, R, Scope::indexed(field, i), "no stage " + k(ids[i]) + " in config/stage.json");
            if (ids.size() * times < need)
                fail(T, R, field, "a run can take " + std::to_string(need) + " stages from this pool, but it holds " +
                                      std::to_string(ids.size() * times));
        };
        stages("commonStagePool", c_->commonStagePool, 2, kMaxCommonBattles);
        stages("eliteStagePool", c_->eliteStagePool, 1, kMaxEliteBattles);
        stages("bossStagePool", c_->bossStagePool, 1, kMaxBossBattles);
        // These stages are named by the rules and belong to no pool test, so they are looked up by
        // id. The fault is filed under the stage table, where the record has to be added.
        for (int s : {1, 15, 10000})
            if (!t_.stageConfig.contains(s))
                fail("stage", k(s), "", "missing: " + std::string(s == 10000 ? "the final battle" : "a tutorial battle") +
                                            " uses this stage");

        // Hero grid: rows of four, the fourth column holds the heroes achievements unlock.
        const auto& list = c_->heroList;
        if (list.size() % 4 != 0) fail(T, R, "heroList", "the hero grid and its groups come in rows of four");
        // insert() returns false in second when the id is already there, which finds repeats in
        // one pass. The set is then reused to look for the first team.
        std::set<int> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!t_.heroConfig.contains(list[i])) fail(T, R, Scope::indexed("heroList", i), "no hero " + k(list[i]));
            if (!seen.insert(list[i]).second) fail(T, R, Scope::indexed("heroList", i), "hero " + k(list[i]) + " is listed twice");
        }
        for (int h : {1000, 1001, 1002})
            if (!seen.count(h)) fail(T, R, "heroList", "the first team 1000, 1001, 1002 must be in the list; " + k(h) + " is not");

        // Shop odds: one row per shop level, one chance per pool quality.
        for (size_t lv = 0; lv < c_->autoChessRatio.size(); ++lv) {
            // The index in a row is the equipment quality. The loop below stops at the row's end
            // or at the last pool, whichever comes first, so surplus chances are reported once and
            // not looked up as pools.
            const auto& row = c_->autoChessRatio[lv];
            if (row.size() > static_cast<size_t>(kQualities))
                fail(T, R, Scope::indexed("autoChessRatio", lv), "there are 5 equipment pools (qualities 0 to 4), found " +
                                                                     std::to_string(row.size()) + " chances");
            // A chance of 0 is never picked, so an empty pool matters only where the chance is
            // above 0.
            for (size_t q = 0; q < row.size() && q < static_cast<size_t>(kQualities); ++q)
                if (row[q] > 0 && pool(static_cast<int>(q)).empty())
                    fail(T, R, Scope::indexed("autoChessRatio", lv) + "[" + std::to_string(q) + "]",
                         "the odds can pick quality " + std::to_string(q) + ", but no priced equipment of it is in the pool at difficulty 0");
        }
        for (size_t i = 0; i < c_->shelfNum.size(); ++i)
            if (c_->shelfNum[i] < 1 || c_->shelfNum[i] > 8)
                fail(T, R, Scope::indexed("shelfNum", i), "a shelf holds 1 to 8 goods, found " + k(c_->shelfNum[i]));
        if (c_->equipSlotCost.size() < 4)
            fail(T, R, "equipSlotCost", "one price per number of open slots (0 to 3): expected 4 entries, found " +
                                            std::to_string(c_->equipSlotCost.size()));

        // The run gets harder step by step; rewards are never negative.
        const auto& steps = c_->stepEnemyAttrRatio;
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto& row = steps[i];
            // checkConst has reported rows of another length. Skipping short ones here keeps the
            // fixed indices up to 10 within the row.
            if (row.size() < kStepRatioLength) continue;
            const std::string f = Scope::indexed("stepEnemyAttrRatio", i);
            // The previous row may be short as well, so both are tested before comparing. Equal
            // values pass; health and attack alone must not fall, while the other factors may go
            // either way.
            if (i > 0 && steps[i - 1].size() >= kStepRatioLength) {
                if (row[0] < steps[i - 1][0]) fail(T, R, f + "[0]", "enemy health must not fall from one step to the next");
                if (row[1] < steps[i - 1][1]) fail(T, R, f + "[1]", "enemy attack must not fall from one step to the next");
            }
            // Indices 0 to 8 are the health factor and the eight attribute factors. They multiply,
            // so 0 is refused, whereas the rewards at 9 and 10 may be 0.
            for (size_t j = 0; j < 9; ++j)
                if (row[j] <= 0) fail(T, R, f + "[" + std::to_string(j) + "]", "a factor must be above 0, found " + num(row[j]));
            if (row[9] < 0 || row[10] < 0) fail(T, R, f, "coin and talent-point rewards must not be negative");
        }

        // Difficulty: steps 21, 22, 24, 25 name passives, step 23 an active skill.
        const auto& hard = c_->hardStepData;
        // The steps are read at fixed indices, the highest being 25, so this part runs only with
        // the full list. A list of another length is already reported by checkConst.
        if (hard.size() == kDifficultySteps) {
            for (int step : {21, 22, 23, 24, 25}) {
                const float v = hard[static_cast<size_t>(step - 1)];
                // 0 means the step names no skill. Any other value is a skill id, and step 23,
                // stored at index 22, is the one that must be castable; the rest must be passives.
                if (v != 0)
                    needSkill(T, R, Scope::indexed("hardStepData", static_cast<size_t>(step - 1)), static_cast<int>(v),
                              step == 23 ? 0 : 1);
            }
            // The event pool: G = n / (0.7 - h - 0.2 m) with the largest m the talent tree can give.
            float m = 0;
            // Adds up every node of key 12, as if the player owned the whole tree. That makes m as
            // large as it can be if the values are positive, and so gives the smallest
            // denominator.
            for (const auto& [id, node] : t_.treeConfig)
                if (node.effect.size() == 2 && static_cast<int>(node.effect[0]) == 12) m += node.effect[1];
            const float h = hard[25];
            const float denominator = 0.7f - h - 0.2f * m;
            // Written as a negated comparison so that a result that is not a number fails as well.
            // With h = 0.1 and m = 0.5 the value is 0.7 - 0.1 - 0.1 = 0.5 and passes.
            if (!(denominator > 0))
                fail(T, R, "hardStepData[25]", "the event pool needs 0.7 - step 26 - 0.2 x tree key 12 above 0, found " +
                                                   num(denominator) + " with every key-12 talent owned");
            if (h > 0 && !t_.eventConfig.contains(1000))
                fail(T, R, "hardStepData[25]", "step 26 puts event 1000 into the pool, but there is no event 1000");
            if (h > 0 && denominator > 0) {
                // Counts the ordinary events, those with an id up to 999; event 1000 is the one
                // that step 26 adds. With a denominator of 0.5, 15 events give a pool of about 30,
                // just enough for the 30 event rooms. The division is reached only once the
                // denominator is known to be above 0.
                size_t n = 0;
                for (const auto& [id, e] : t_.eventConfig) n += e.id <= 999;
                const float g = static_cast<float>(n) / denominator;
                if (g < 30) fail("event", "", "", "a run may enter 30 event rooms, but the event pool holds about " + num(g));
            }
        }
        for (size_t i = 0; i < c_->insureList.size(); ++i)
            if (!t_.blessConfig.contains(c_->insureList[i]))
                fail(T, R, Scope::indexed("insureList", i), "no blessing " + k(c_->insureList[i]));
        if (c_->insureList.empty()) fail(T, R, "insureList", "the bank needs at least one insurance");
        // Sounds: the rules play these by name.
        std::set<std::string> voices(c_->voicePool.begin(), c_->voicePool.end());
        for (const char* s : {"click", "heal", "damage", "bless", "curse", "gold", "book", "getArmor", "getPotion",
                              "usePotion", "chest", "roll", "win", "loss", "drawStartSkill", "mainBgm", "battleBgm",
                              "bossBgm"})
            if (!voices.count(s)) fail(T, R, "voicePool", "the rules play the sound \"" + std::string(s) + "\"; it is not loaded");
        // Handed to the member for checkSkills, which compares each skill's sounds with it. The
        // local set is not used after this.
        voices_ = std::move(voices);
        // The two series differ in their start: stepDes describes the steps 1 to 30, while hard
        // also needs an entry for 0, which makes 31 texts.
        for (int i = 1; i <= 30; ++i) needText("stepDes" + k(i), T, R, "hardStepData");
        for (int i = 0; i <= 30; ++i) needText("hard" + k(i), T, R, "hardStepData");
    }

    // ------------------------------------------------------------ fetters
    void checkFetters() {
        // Tests the ids one by one because a gap would make a random draw pick a fetter without a
        // record. counted_.back() is evaluated only inside the loop, so the list is not empty
        // there.
        for (int f : counted_)
            if (!t_.fetterConfig.contains(f))
                fail("fetter", k(f), "", "missing: fetters are counted by the ids 0 to " + k(counted_.back()));
        if (!t_.fetterConfig.contains(-1)) fail("fetter", "-1", "", "missing: the entry of equipment without a fetter");
        bool notMachine = false;
        for (const auto& [id, f] : t_.fetterConfig) {
            needText("fetter" + k(id), "fetter", k(id), "id");
            // The entry for equipment without a fetter needs a name but has no skill, so the rest
            // of the loop does not apply to it.
            if (id < 0) continue;
            // Becomes true as soon as one counted fetter has a skillId other than 110. If none
            // does, a draw that passes over 110 has nothing left to pick.
            notMachine = notMachine || f.skillId * 10 != 1100;
            // Each level needs its own castable skill: skillId 110 with three levels asks for
            // 1100, 1101 and 1102. The name and description below are keyed by the level-0 id, so
            // the levels share one pair of texts.
            for (int a = 0; a < fetterLevels(id); ++a) needSkill("fetter", k(id), "skillId", f.skillId * 10 + a, 0);
            needText("skillName" + k(f.skillId * 10), "fetter", k(id), "skillId");
            needText("skillDes" + k(f.skillId * 10), "fetter", k(id), "skillId");
        }
        if (!notMachine) fail("fetter", "", "", "a machine's random fetter skill skips skillId 110, so another fetter is needed");
    }

    // ------------------------------------------------------------ equipment
    void checkEquipment() {
        const std::string T = "equip";
        for (const auto& [id, e] : t_.equipConfig) {
            const std::string K = k(id);
            // The last digit is the level and the rest the family. Piece 121 has level 1: it needs
            // 120 as its base and 122 to merge into. Level 2 is the top, so no further piece is
            // asked for.
            const int level = id % 10;
            if (level > 2) fail(T, K, "id", "the last digit of an id is the level, 0 to 2");
            if (level > 0 && !t_.equipConfig.contains(id - level))
                fail(T, K, "id", "no level-0 piece " + k(id - level) + " of this family");
            if (level < 2 && !t_.equipConfig.contains(id + 1))
                fail(T, K, "id", "merging needs the next level " + k(id + 1) + " of this family");
            if (level > 0 && e.price > 0) fail(T, K, "price", "only level-0 pieces enter the pools; this one is level " + k(level));
            // Compares with the level-0 piece instead of the previous level, so one odd piece
            // gives one fault and not two. An absent base is reported above and skipped here.
            if (const equipMeta* base = t_.equipConfig.find(id - level); base && level > 0) {
                if (base->fetter != e.fetter || base->position != e.position || base->quality != e.quality ||
                    base->weaponType != e.weaponType || base->isDouble != e.isDouble)
                    fail(T, K, "id", "a family keeps its fetter, position, quality, weapon type and hands from level to level");
            }
            if (!t_.fetterConfig.contains(e.fetter)) fail(T, K, "fetter", "no fetter " + k(e.fetter));
            if (e.position == 3) fail(T, K, "position", "no hero slot takes position 3 (slots take 0 weapons, 1 helmets, 2 armour)");
            // checkStructure accepts weapon types 0 to 4 for any piece. Here the range splits:
            // weapons need 1 to 4, and other positions must have 0.
            if (e.position == 0 && (e.weaponType < 1 || e.weaponType > 4))
                fail(T, K, "weaponType", "a weapon sets its wearer's reach: expected a weapon type 1 to 4, found " + k(e.weaponType));
            if (e.position != 0 && e.weaponType != 0)
                fail(T, K, "weaponType", "only weapons (position 0) have a weapon type, found " + k(e.weaponType));
            // An attack skill is looked up for weapons only, so the field may hold any value on
            // other pieces.
            if (e.position == 0) needSkill(T, K, "commonAttackId", e.commonAttackId, 0);
            if (e.quality >= kQualities) fail(T, K, "quality", "qualities run from 0 to 4");
            if (e.image.empty()) fail(T, K, "image", "the piece has no picture");
            if (e.sellPrice < 0) fail(T, K, "sellPrice", "a sell price must not be negative");
            needText("equipName" + K, T, K, "id");
            needText("equipNameShort" + K, T, K, "id");
        }
        // Fixed ids: starter weapons, the tutorial shelf and the odds panel's prices.
        for (int id : {900, 902, 910, 912, 920, 922}) {
            // Looked up with find(), since these ids are written in the rules and nothing else
            // proves that they exist.
            const equipMeta* e = t_.equipConfig.find(id);
            if (!e) fail(T, k(id), "", "missing: a starter weapon");
            else if (e->position != 0) fail(T, k(id), "position", "a starter weapon goes into the main weapon slot");
        }
        for (int q = 0; q < kQualities; ++q) {
            // The panel reads one fixed piece per quality: 100, 110, 120, 130 and 140 for the
            // qualities 0 to 4.
            const int id = 100 + 10 * q;
            const equipMeta* e = t_.equipConfig.find(id);
            if (!e) {
                fail(T, k(id), "", "missing: the odds panel shows its price for quality " + k(q));
                // Without the record there is no quality or price to test, so the loop goes on
                // with the next quality.
                continue;
            }
            if (e->quality != q) fail(T, k(id), "quality", "the odds panel shows this price for quality " + k(q));
            if (e->price <= 0) fail(T, k(id), "price", "the odds panel shows this price; it must be above 0");
        }
        // Talents 15-17 and the start wheel take from these pools.
        for (int pos = 0; pos < 3; ++pos) {
            // none_of is also true for an empty pool, so a total lack of quality-2 pieces gives
            // one fault for each of the three positions. Indexing the table cannot throw here
            // because the ids were just taken from it.
            const auto p = pool(2);
            if (std::none_of(p.begin(), p.end(), [&](int id) { return t_.equipConfig[id].position == pos; }))
                fail(T, "", "", "the starting-item talents need a priced quality-2 piece of position " + k(pos));
        }
        if (pool(3).empty()) fail(T, "", "", "the start wheel gives a quality-3 piece; none is priced");
    }

    // ------------------------------------------------------------ stages and enemies
    void checkStages() {
        // Runs before the test of c_ because the enemies of a stage do not depend on the
        // constants. A wrong constants file therefore does not hide faults in the stages.
        for (const auto& [id, s] : t_.stageConfig)
            for (size_t i = 0; i < s.enemy.size(); ++i) {
                if (s.enemy[i].empty()) continue;
                const int e = static_cast<int>(s.enemy[i][0]);
                if (!t_.enemyConfig.contains(e))
                    fail("stage", k(id), Scope::indexed("enemy", i) + "[0]", "no enemy " + k(e) + " in config/enemy.json");
            }
        if (!c_) return;
        // While the tutorial runs, elite and boss rooms fight its later stage and show its texts.
        std::vector<int> elites = c_->eliteStagePool;
        // Added to a copy of the pool, so the tutorial's stage is checked for texts without
        // counting as a stage a run can draw. The boss list gets it as well, which means this
        // stage needs both elite and boss texts.
        elites.push_back(tutorialStageId::later);
        for (int id : elites) {
            needText("eliteName" + k(id), "stage", k(id), "id");
            needText("eliteDes" + k(id), "stage", k(id), "id");
        }
        std::vector<int> bosses = c_->bossStagePool;
        // The final battle is in no pool but is shown like a boss, so its name and description are
        // required too.
        bosses.push_back(10000);
        bosses.push_back(tutorialStageId::later);
        for (int id : bosses) {
            needText("bossName" + k(id), "stage", k(id), "id");
            needText("bossDes" + k(id), "stage", k(id), "id");
        }
    }

    void checkEnemies() {
        const std::string T = "enemy";
        // The draw uses a fixed range of ids, so a gap in it would ask for an enemy that does not
        // exist.
        for (int id = 0; id < 5; ++id)
            if (!t_.enemyConfig.contains(id))
                fail(T, k(id), "", "missing: the extra enemies of curse type 3 are drawn from the ids 0 to 4");
        if (!t_.enemyConfig.contains(10000)) fail(T, "10000", "", "missing: the final enemy");
        for (const auto& [id, e] : t_.enemyConfig) {
            const std::string K = k(id);
            // The basic attack and the skill list are cast by the enemy itself and need
            // triggerType 0. Passives wait for their trigger, so theirs must be a code other than
            // 0.
            needSkill(T, K, "attack", e.attack, 0);
            for (size_t i = 0; i < e.skill.size(); ++i) needSkill(T, K, Scope::indexed("skill", i), e.skill[i], 0);
            for (size_t i = 0; i < e.passiveSkill.size(); ++i)
                needSkill(T, K, Scope::indexed("passiveSkill", i), e.passiveSkill[i], 1);
            if (e.warningQuality < 0 || e.warningQuality > 3)
                fail(T, K, "warningQuality", "warning marks come in grades 0 to 3, found " + k(e.warningQuality));
            if (e.prefab.empty()) fail(T, K, "prefab", "the enemy has no visual");
            if (e.bloodMax <= 0) fail(T, K, "bloodMax", "health must be above 0");
        }
    }

    // ------------------------------------------------------------ skills
    void checkSkills() {
        const std::string T = "skill";
        for (const auto& [id, s] : t_.skillConfig) {
            const std::string K = k(id);
            if (s.triggerType < 0 || s.triggerType >= triggerCode::count)
                fail(T, K, "triggerType",
                     "trigger codes run from 0 to " + k(triggerCode::count - 1) + ", found " +
                         k(s.triggerType));
            if (s.bulletType < 0 || s.bulletType >= bulletType::count)
                fail(T, K, "bulletType", "projectile types run from 0 to " + k(bulletType::count - 1));
            if (s.bulletType != bulletType::none && s.bulletGfx.empty())
                fail(T, K, "bulletGfx", "a projectile needs a visual");
            // Looping over pointers keeps the identity of the field: comparing addresses tells
            // which of the two names the fault belongs to. Without constants voices_ is empty and
            // would make every sound look unknown, hence the test of c_.
            for (const std::string* snd : {&s.bulletSfx, &s.effectSfx})
                if (!snd->empty() && c_ && !voices_.count(*snd))
                    fail(T, K, snd == &s.bulletSfx ? "bulletSfx" : "effectSfx", "the sound \"" + *snd + "\" is not in voicePool");
            for (size_t r = 0; r < s.effectData.size(); ++r) checkRow(id, s, r);
        }
    }

    // Goes from the general to the particular: target mode, effect kind, row length, then the
    // entries of that kind. An unknown kind or a row too short for its kind ends the check,
    // because the entries after that have no known meaning or are not there.
    void checkRow(int id, const skillMeta& s, size_t r) {
        const std::string T = "skill", K = k(id), F = Scope::indexed("effectData", r);
        const auto& row = s.effectData[r];
        if (row.size() < 4) return;  // structural check
        const int mode = static_cast<int>(row[1]);
        const int kind = static_cast<int>(row[3]);
        if (mode < 0 || mode >= targetMode::count)
            fail(T, K, F + "[1]",
                 "target modes run from 0 to " + k(targetMode::count - 1) + ", found " + k(mode));
        if (kind < 0 || kind >= effectKind::count) {
            fail(T, K, F + "[3]",
                 "effect kinds run from 0 to " + k(effectKind::count - 1) + ", found " + k(kind));
            return;
        }
        // Needs a catalogue entry for every kind from 0 to count - 1, as the result is used
        // without a null test. Whoever adds an effect kind must add its catalogue row as well.
        const size_t length = effectInfoOf(kind)->rowLength;
        if (row.size() < length) {
            fail(T, K, F, "effect kind " + k(kind) + " reads " + std::to_string(length) + " entries, found " +
                              std::to_string(row.size()));
            return;
        }
        // An active cast without a projectile ends after 1 s; a later row is cut off.
        if (s.triggerType == triggerCode::none && s.bulletType == bulletType::none && row[0] >= 1 &&
            id >= 100)
            fail(T, K, F + "[0]", "an active cast ends after 1 s, so a row delayed by " + num(row[0]) + " s never applies");
        // Reads without a bounds check and relies on the length test above. The catalogue's
        // rowLength must cover each index used below: the status case reads e(6), so its rows need
        // at least 7 entries. All entries share one number type, which is why ids are cast to int.
        auto e = [&](size_t i) { return row[i]; };
        switch (kind) {
            case effectKind::damage:
                if (e(4) < 0 || e(4) > 5) fail(T, K, F + "[4]", "damage modes run from 0 to 5");
                break;
            case effectKind::status: {
                const int st = static_cast<int>(e(4));
                if (st < 0 || st >= statusType::count)
                    fail(T, K, F + "[4]",
                         "status types run from 0 to " + k(statusType::count - 1) + ", found " + k(st));
                // The catalogue says what the entry at index 6 stands for: a passive skill, any
                // skill, an attribute index or nothing to look up. A status type without an entry
                // falls back to none, so an unknown type is reported once and its factor is left
                // alone.
                const statusInfo* info = statusInfoOf(st);
                switch (info ? info->factor0 : statusFactor::none) {
                    case statusFactor::passiveSkill:
                        needSkill(T, K, F + "[6]", static_cast<int>(e(6)), 1);
                        break;
                    case statusFactor::anySkill:
                        needSkill(T, K, F + "[6]", static_cast<int>(e(6)), -1);
                        break;
                    case statusFactor::attribute:
                        if (e(6) < 0 || e(6) > 7) fail(T, K, F + "[6]", "attribute indices run from 0 to 7");
                        break;
                    case statusFactor::none:
                        break;
                }
                break;
            }
            case effectKind::chanceCast: {
                // The cast mode decides how index 5 is read: for mode 0 it is a skill id with any
                // trigger, for mode 2 the level of a random fetter skill. Mode 1 has no skill to
                // look up.
                const int cm = static_cast<int>(e(4));
                if (cm == 0) needSkill(T, K, F + "[5]", static_cast<int>(e(5)), -1);
                else if (cm == 2) needRandomFetterLevel(T, K, F + "[5]", static_cast<int>(e(5)));
                else if (cm != 1) fail(T, K, F + "[4]", "cast modes run from 0 to 2");
                break;
            }
            case effectKind::heal:
                if (e(4) < 0 || e(4) > 3) fail(T, K, F + "[4]", "heal modes run from 0 to 3");
                break;
            case effectKind::changeSkill: {
                // With family 0 the second number is itself the id of the new skill. Otherwise it
                // is added to the id of the skill the caster holds, where a family is all ids with
                // the same id / 10. Family 12 with step 1 turns 120 into 121.
                const int fam = static_cast<int>(e(4)), step = static_cast<int>(e(5));
                if (fam == 0) {
                    needSkill(T, K, F + "[5]", step, 0);
                } else {
                    // The caster holds one skill of the family; at least one must have a successor.
                    bool any = false, grows = false;
                    // Which member the caster holds is not known here, so the check asks for a
                    // single successor in the whole family. The top level has none by nature and
                    // must not count as a fault. If 120, 121 and 122 exist, step 1 passes thanks
                    // to 120, while step 7 needs one of 127, 128 and 129.
                    for (const auto& [sid, other] : t_.skillConfig)
                        if (sid / 10 == fam) {
                            any = true;
                            grows = grows || skill(sid + step) != nullptr;
                        }
                    if (!any) fail(T, K, F + "[4]", "no skill of family " + k(fam));
                    else if (!grows) fail(T, K, F + "[5]", "no skill of family " + k(fam) + " becomes an existing skill by adding " + k(step));
                }
                break;
            }
            case effectKind::refreshCooldown:
                // Index 5 names a family, not a skill: 12 matches any id from 120 to 129. At least
                // one such skill must exist, or there is no cooldown to refresh.
                if (!std::any_of(t_.skillConfig.begin(), t_.skillConfig.end(),
                                 [&](const auto& p) { return p.first / 10 == static_cast<int>(e(5)); }))
                    fail(T, K, F + "[5]", "no skill of family " + k(static_cast<int>(e(5))));
                break;
            case effectKind::summonEnemy: {
                const int en = static_cast<int>(e(4));
                // -1 is a valid value that names no particular enemy, so it is let through before
                // the lookup.
                if (en != -1 && !t_.enemyConfig.contains(en)) fail(T, K, F + "[4]", "no enemy " + k(en));
                break;
            }
            case effectKind::learnSkill:
                // Index 4 chooses the reading of index 5: with 0 it is the level of a random
                // fetter skill, with 1 the id of a skill that must be castable.
                if (static_cast<int>(e(4)) == 0) needRandomFetterLevel(T, K, F + "[5]", static_cast<int>(e(5)));
                else if (static_cast<int>(e(4)) == 1) needSkill(T, K, F + "[5]", static_cast<int>(e(5)), 0);
                break;
            case effectKind::summonMachine: {
                const int lm = static_cast<int>(e(4));
                if (lm == 0 || lm < -2) fail(T, K, F + "[4]", "a machine level is -1, -2 or 1 and more");
                break;
            }
            default:
                break;
        }
    }

    // ------------------------------------------------------------ blessings, curses, potions
    void checkBlessings() {
        const std::string T = "bless";
        size_t offerable = 0;
        // offerable counts the blessings a treasure choice can show at difficulty 0: priced at 1
        // or more and not tagged with fetter 9 or 10, the same two fetters that pool() leaves out
        // for equipment.
        for (const auto& [id, b] : t_.blessConfig) {
            const std::string K = k(id);
            needText("blessName" + K, T, K, "id");
            needText("blessDes" + K, T, K, "id");
            if (b.price >= 1 && b.fetterTag != 9 && b.fetterTag != 10) ++offerable;
            if (b.fetter != -1 && !t_.fetterConfig.contains(b.fetter)) fail(T, K, "fetter", "no fetter " + k(b.fetter));
            // An empty list is reported by checkStructure. Leaving here is needed because f0 below
            // reads the first factor.
            if (b.effectFactor.empty()) continue;
            const int typ = b.effectType;
            const int f0 = static_cast<int>(b.effectFactor[0]);
            // Types with an effect lie in two runs, with noEffect cut out of the second. The types
            // between the runs, and noEffect, are accepted only with a negative triggerLevel; with
            // 0 or more they would do nothing. Types outside all of these are refused.
            const bool known = (typ >= blessType::partySkill && typ <= blessType::fetterTeamPassive) ||
                               (typ >= blessType::nextRunCoins && typ <= blessType::machineFetterSkill &&
                                typ != blessType::noEffect);
            const bool quiet = (typ > blessType::fetterTeamPassive && typ < blessType::nextRunCoins) ||
                               typ == blessType::noEffect;
            if (!known && !(quiet && b.triggerLevel < 0))
                fail(T, K, "effectType", "effect type " + k(typ) + " does nothing" + (quiet ? " with a triggerLevel of 0 or more" : ""));
            // In this range the sign of triggerLevel changes its meaning. From 0 on it is a level
            // index of the fetter; -1 to -3 ask for one to three heroes who share the fetter, so a
            // fetter must be named. -100 is a value of its own and is exempt from the limit of
            // three.
            if (typ >= 0 && typ <= 99) {
                if (b.triggerLevel < 0 && b.fetter == -1)
                    fail(T, K, "fetter", "a negative triggerLevel counts the heroes of a fetter; name one");
                if (b.triggerLevel < -3 && b.triggerLevel != -100)
                    fail(T, K, "triggerLevel", "at most three heroes can share a fetter");
                // Level indices start at 0, so a fetter with three levels accepts a triggerLevel
                // of 0, 1 or 2. A 3 would wait for a level that never comes.
                if (typ == blessType::fetterPassive && b.fetter >= 0 && b.triggerLevel >= fetterLevels(b.fetter))
                    fail(T, K, "triggerLevel", "fetter " + k(b.fetter) + " never reaches level index " + k(b.triggerLevel));
            }
            // The order of this chain matters. A random fetter skill stores a level in its factor
            // and readyCooldowns names no skill, so both are taken out before the range test at
            // the end could read their factor as a skill id. The empty branch is there for that
            // purpose. A party skill must be castable; the remaining types name passives.
            if (typ == blessType::randomFetterSkill) needRandomFetterLevel(T, K, "effectFactor[0]", f0);
            else if (typ == blessType::readyCooldowns) {
            } else if (typ == blessType::partySkill) needSkill(T, K, "effectFactor[0]", f0, 0);
            else if ((typ >= 0 && typ <= blessType::fetterTeamPassive) || (typ <= -1 && typ >= blessType::machinePassive)) needSkill(T, K, "effectFactor[0]", f0, 1);
            if (typ == blessType::eliteEquipment && !t_.equipConfig.contains(f0)) fail(T, K, "effectFactor[0]", "no equipment " + k(f0));
        }
        if (offerable < 3) fail(T, "", "", "a treasure choice offers three blessings; the pool at difficulty 0 holds " +
                                                std::to_string(offerable));
    }

    void checkCurses() {
        const std::string T = "evilEnergy";
        bool negative = false, positive = false;
        for (const auto& [id, c] : t_.evilEnergyConfig) {
            const std::string K = k(id);
            // An id of 0 counts as positive. The two flags are evaluated after the loop: ordinary
            // curses must exist, and those with a negative id need an achievement that unlocks
            // them.
            negative = negative || c.id < 0;
            positive = positive || c.id >= 0;
            needText("evilEnergyName" + K, T, K, "id");
            needText("evilEnergyDes" + K, T, K, "id");
            if (c.effectType < 0 || c.effectType >= curseType::count) fail(T, K, "effectType", "curse types run from 0 to 7");
            // The checks below all read the first factor, so a curse without one is left to the
            // fault from checkStructure.
            if (c.effectFactor.empty()) continue;
            const float f = c.effectFactor[0];
            if (c.effectType == curseType::heroPassive || c.effectType == curseType::partyPassive ||
                c.effectType == curseType::enemyPassive)
                needSkill(T, K, "effectFactor[0]", static_cast<int>(f), 1);
            if (c.effectType == curseType::partySkill) needSkill(T, K, "effectFactor[0]", static_cast<int>(f), 0);
            if (c.effectType == curseType::extraEnemies && f <= 0) fail(T, K, "effectFactor[0]", "the number of extra enemies must be above 0");
            // The factor is a share strictly between the bounds: 0.5 passes, while 0 and 1 are
            // both refused, since they would leave nothing of the duration or all of it.
            if (c.effectType == curseType::shorterStatuses && (f <= 0 || f >= 1)) fail(T, K, "effectFactor[0]", "a share of the duration, above 0 and below 1");
        }
        if (!positive) fail(T, "", "", "the curse pool needs at least one curse with an id of 0 or more");
        // none_of is true for an empty table as well, so a missing achievement file also leads to
        // this fault when locked curses exist.
        if (negative && std::none_of(t_.achieveConfig.begin(), t_.achieveConfig.end(),
                                     [](const auto& a) { return a.second.type >= 100; }))
            fail(T, "", "", "curses with a negative id are unlocked by an achievement of type 100 or more; there is none");
    }

    void checkPotions() {
        const std::string T = "potion";
        size_t priced = 0;
        for (const auto& [id, p] : t_.potionConfig) {
            const std::string K = k(id);
            // The comparison yields 0 or 1, so this counts the potions with a price above 0.
            priced += p.price > 0;
            needText("potionName" + K, T, K, "id");
            needText("potionDes" + K, T, K, "id");
            if (p.useType < 0 || p.useType > 4) fail(T, K, "useType", "use types run from 0 to 4; others can never be drunk");
            for (size_t i = 0; i < p.effect.size(); ++i) {
                if (p.effect[i].size() < 2) continue;
                const int kind = static_cast<int>(p.effect[i][0]);
                if (kind < 0 || kind > 13) fail(T, K, Scope::indexed("effect", i) + "[0]", "potion effect kinds run from 0 to 13");
                // Kind 4 is the one kind whose second entry is a skill id; the trigger does not
                // matter. For the other kinds that entry is a plain value and is not looked up.
                if (kind == 4) needSkill(T, K, Scope::indexed("effect", i) + "[1]", static_cast<int>(p.effect[i][1]), -1);
            }
        }
        // With exactly three priced potions a full bag could hold them all, and a draw that
        // repeats until it finds a new one would never end. Four is therefore the minimum.
        if (priced <= 3)
            fail(T, "", "", "a new potion is drawn until it is not in the bag of three: the pool needs more than 3 priced potions, found " +
                                std::to_string(priced));
    }

    // ------------------------------------------------------------ events
    void checkEventText(const eventMeta& ev, const std::string& key, bool answer) {
        // Event texts have their own placeholder rules, and answers differ from the rest: they may
        // contain numbers taken from the event's cost or reward rows, whereas questions and
        // results accept the target alone. An absent text is already reported by needText.
        const localMeta* m = t_.localConfig.find(key);
        if (!m) return;
        // The loop keeps pointers into the record itself, because field() tells the language by
        // comparing addresses. A copy of the text would break that.
        for (const std::string* text : {&m->sch, &m->tch, &m->en, &m->jp}) {
            if (answer) {
                // Pieces between braces: "source|row|percent" or "target".
                size_t at = 0;
                // Walks from brace to brace and resumes after each closing one. For "{0|1|1}" the
                // piece is "0|1|1": source 0 is the cost, row 1 its second entry, and the last
                // number asks for a percentage. An opening brace that is never closed ends the
                // scan of this text.
                while ((at = text->find('{', at)) != std::string::npos) {
                    const size_t end = text->find('}', at);
                    if (end == std::string::npos) break;
                    const std::string piece = text->substr(at + 1, end - at - 1);
                    at = end + 1;
                    if (piece == "target") {
                        if (ev.chooseTargetType == 0) fail("local", key, field(*m, text), "{target} needs an event with a target");
                        continue;
                    }
                    int src = -1, row = -1, pct = -1;
                    char tail = 0;
                    // The extra %c catches trailing characters: "0|1|1" converts three items and
                    // passes, "0|1|1x" converts four and "0|1" two. The row is tested for being
                    // negative before the cast, because as an unsigned number -1 would be huge.
                    // The tests stop at the first failure, so the values left at -1 are never used
                    // as an index.
                    if (std::sscanf(piece.c_str(), "%d|%d|%d%c", &src, &row, &pct, &tail) != 3 || (src != 0 && src != 1) ||
                        (pct != 0 && pct != 1) || row < 0 ||
                        static_cast<size_t>(row) >= (src == 0 ? ev.cost.size() : ev.reward.size()))
                        fail("local", key, field(*m, text), "{" + piece + "} is not a number the answer fills ({cost or reward|row|percent})");
                }
            } else {
                // other is true when the first brace in the text is not the start of "{target}". A
                // text without any brace gives npos on both sides and passes, while "{name} meets
                // {target}" is reported.
                const size_t first = text->find("{target}");
                const bool other = text->find('{') != first;
                if (first != std::string::npos && ev.chooseTargetType == 0)
                    fail("local", key, field(*m, text), "{target} needs an event with a target");
                if (first != std::string::npos && text->find("{target}", first + 1) != std::string::npos)
                    fail("local", key, field(*m, text), "only the first {target} is filled in; the text after a second one is dropped");
                if (other) fail("local", key, field(*m, text), "only {target} is filled in here");
            }
        }
    }
    static std::string field(const localMeta& m, const std::string* text) {
        // Compares addresses, not contents, since two languages may hold equal text. The pointer
        // must lead into this very record; anything that is not one of the first three is taken as
        // jp.
        return text == &m.sch ? "sch" : text == &m.tch ? "tch" : text == &m.en ? "en" : "jp";
    }

    void checkEvents() {
        const std::string T = "event";
        size_t ordinary = 0;
        for (const auto& [id, ev] : t_.eventConfig) {
            const std::string K = k(id);
            ordinary += ev.id <= 999;
            if (ev.chooseTargetType != 0 && ev.chooseTargetType != 1) fail(T, K, "chooseTargetType", "0 (no target) or 1 (a living hero)");
            needText("eventQuestion" + K, T, K, "id");
            checkEventText(ev, "eventQuestion" + K, false);
            // Texts are keyed by event id followed by the answer's index: event 12 asks for
            // eventAnswer120, eventAnswer121 and so on. The limit of three answers keeps the index
            // to one digit. A reward is tested for its presence further down, because the two
            // lists may differ in length in faulty data.
            for (size_t j = 0; j < ev.cost.size(); ++j) {
                needText("eventAnswer" + K + std::to_string(j), T, K, Scope::indexed("cost", j));
                needText("eventResult" + K + std::to_string(j), T, K, Scope::indexed("reward", j));
                checkEventText(ev, "eventAnswer" + K + std::to_string(j), true);
                checkEventText(ev, "eventResult" + K + std::to_string(j), false);
                if (ev.cost[j].size() >= 2) {
                    const int kind = ev.cost[j][0];
                    const std::string f = Scope::indexed("cost", j);
                    if (kind < 0 || kind > 10) fail(T, K, f + "[0]", "cost kinds run from 0 to 10; any other is always refused");
                    if (kind == 2 && ev.chooseTargetType == 0) fail(T, K, f + "[0]", "cost kind 2 hurts the target: the event needs a target");
                    // For these kinds the second entry is an amount to pay, and 0 or less would
                    // make the answer free or turn the cost into a gain.
                    if ((kind == 1 || kind == 2 || kind == 3 || kind == 4) && ev.cost[j][1] <= 0)
                        fail(T, K, f + "[1]", "the amount must be above 0");
                }
                if (j < ev.reward.size() && ev.reward[j].size() >= 2) {
                    const auto& r = ev.reward[j];
                    const std::string f = Scope::indexed("reward", j);
                    const int kind = r[0];
                    if (kind < 0 || kind > 19) fail(T, K, f + "[0]", "reward kinds run from 0 to 19");
                    if ((kind == 8 || kind == 9) && r.size() < 3) fail(T, K, f, "reward kinds 8 and 9 read an equipment level in [2]");
                    // The range is tested before the pool so that a wrong number is not searched
                    // for. The pool is the one at difficulty 0, so a quality whose pieces all
                    // belong to fetters 9 and 10 is refused as well.
                    if (kind == 8 && (r[1] < 0 || r[1] >= kQualities || pool(r[1]).empty()))
                        fail(T, K, f + "[1]", "no priced equipment of quality " + k(r[1]) + " to draw");
                    if (kind == 9) {
                        // The level is stored twice, once as the last digit of the id and once in
                        // [2], and both must agree: piece 121 needs a 1 there.
                        if (!t_.equipConfig.contains(r[1])) fail(T, K, f + "[1]", "no equipment " + k(r[1]));
                        else if (r.size() >= 3 && r[1] % 10 != r[2]) fail(T, K, f + "[2]", "the level is the last digit of the id " + k(r[1]));
                    }
                    if (kind == 15 && !t_.blessConfig.contains(r[1])) fail(T, K, f + "[1]", "no blessing " + k(r[1]));
                    if ((kind == 17 || kind == 19) && (r[1] < professionId::every || r[1] >= professionId::count))
                        fail(T, K, f + "[1]", "professions run from -1 to 6");
                    if (kind == 17 && ev.chooseTargetType == 0) fail(T, K, f + "[0]", "reward kind 17 goes to the target: the event needs a target");
                }
            }
        }
        if (ordinary == 0) fail(T, "", "", "the event pool needs events with an id of 999 or less");
        // The event room's refusal of an item the bag has no place for, and what it shows for a
        // text or a target the data lacks.
        for (const char* key : {"eventBagFull", "eventSomeone", "eventQuestionMissing", "eventAnswerMissing", "eventResultMissing"})
            needRuleText(key);
    }

    // ------------------------------------------------------------ heroes, tree, achievements
    void checkHeroes() {
        const std::string T = "hero";
        std::set<int> listed;
        // Stays empty without constants; the test below looks at c_ first, so that case does not
        // report all heroes.
        if (c_) listed.insert(c_->heroList.begin(), c_->heroList.end());
        for (const auto& [id, h] : t_.heroConfig) {
            const std::string K = k(id);
            if (c_ && !listed.count(id)) fail(T, K, "id", "the hero is not in heroList, so it can never be picked");
            if (h.model.empty()) fail(T, K, "model", "the hero has no visual");
            for (const char* p : {"heroName", "heroSkillDes", "heroStory", "heroLines1", "heroLines2", "heroLines3"})
                needText(p + K, T, K, "id");
            // The ceiling comes from the number of talent rows: four rows allow level 2. Each row
            // must then hold its type and the values for the levels 0, 1 and 2, four entries in
            // all. The comparison first avoids an unsigned wrap for fewer than two rows.
            const size_t maxLevel = h.effect.size() >= 2 ? h.effect.size() - 2 : 0;  // the talent gamble's ceiling
            for (size_t i = 0; i < h.effect.size(); ++i) {
                if (h.effect[i].empty()) continue;
                const int type = static_cast<int>(h.effect[i][0]);
                const std::string f = Scope::indexed("effect", i);
                if (type < 0 || type >= talentType::count) fail(T, K, f + "[0]", "talent types run from 0 to 28");
                if (type == talentType::copyFirstHero && i != 0) fail(T, K, f + "[0]", "talent type 24 only works in the first row");
                if (h.effect[i].size() < maxLevel + 2)
                    fail(T, K, f, "the talent level can reach " + std::to_string(maxLevel) + ": expected " +
                                      std::to_string(maxLevel + 2) + " entries");
            }
        }
        // What follows compares heroList with achievements and the talent tree, and there is no
        // list without constants.
        if (!c_) return;
        // Locks: the fourth column is unlocked by hero-group achievements, the others by keys.
        size_t keyLocked = 0;
        std::set<int> awarded;
        // Collects the heroes that hero-group achievements give away, so that the loop over the
        // grid can look each one up.
        for (const auto& [id, a] : t_.achieveConfig)
            if (a.type < 0)
                for (const auto& row : a.award)
                    if (!row.empty()) awarded.insert(row[0]);
        // The list is read as a grid of four columns, so the indices 3, 7 and 11 are in the
        // fourth. A hero counts as locked with an id below 1000 or the id 1003. Locked heroes in
        // the fourth column need an achievement; those in the other columns are counted, since
        // each one waits for a key.
        for (size_t j = 0; j < c_->heroList.size(); ++j) {
            const int id = c_->heroList[j];
            const bool locked = id < 1000 || id == 1003;
            const bool hidden = (j + 1) % 4 == 0;
            if (hidden && !locked)
                fail("const", "0", Scope::indexed("heroList", j), "hero " + k(id) + " in the fourth column starts unlocked; hidden heroes have an id below 1000 or 1003");
            if (hidden && locked && !awarded.count(id))
                fail("const", "0", Scope::indexed("heroList", j), "hidden hero " + k(id) + " is unlocked by no hero-group achievement");
            if (!hidden && locked) ++keyLocked;
            if ((id == 1000 || id == 1001 || id == 1002) && locked) fail("const", "0", Scope::indexed("heroList", j), "the first team must start unlocked");
        }
        size_t keys = 0;
        // Every node with modifier key 0 counts as one key, whatever its value. There may be more
        // keys than locked heroes, but not fewer.
        for (const auto& [id, node] : t_.treeConfig) keys += node.effect.size() == 2 && static_cast<int>(node.effect[0]) == 0;
        if (keyLocked > keys)
            fail("tree", "", "", std::to_string(keyLocked) + " heroes wait for a key, but the tree grants only " + std::to_string(keys));
    }

    void checkTree() {
        const std::string T = "tree";
        std::set<int> keys;
        std::set<std::pair<int, int>> slots;
        float discount = 0, wheel = 0, deposit = 0;
        int lastRow1Column = -1, maxColumn = -1;
        // A pass of its own, because the price test in the next loop needs the complete discount.
        // Summing inside that loop would judge the first nodes by a part of it.
        for (const auto& [id, n] : t_.treeConfig) {
            if (n.effect.size() != 2) continue;
            const int key = static_cast<int>(n.effect[0]);
            if (key == 6) discount += n.effect[1];
            if (key == 15) wheel += n.effect[1];
            if (key == 7) deposit += n.effect[1];
        }
        for (const auto& [id, n] : t_.treeConfig) {
            const std::string K = k(id);
            if (id == -1) fail(T, K, "id", "id -1 stands for an empty slot of the tree");
            if (n.branch < 0 || n.branch > 2) fail(T, K, "branch", "the tree has the branches 0, 1 and 2");
            if (n.column < 0) fail(T, K, "column", "columns start at 0");
            // The pair of branch and column is the slot; insert() fails when another node already
            // holds it.
            if (!slots.insert({n.branch, n.column}).second) fail(T, K, "column", "two nodes in one slot of branch " + k(n.branch));
            // Takes the last node of branch 1 in file order, not the one farthest right. The
            // comparison after the loop therefore also fails when the nodes of that branch are
            // stored out of order.
            if (n.branch == 1) lastRow1Column = n.column;
            maxColumn = std::max(maxColumn, n.column);
            // The discount is taken off every price, and the result must still be at least 1: with
            // a discount of 2, a node priced 3 passes and one priced 2 does not.
            if (n.price - discount < 1) fail(T, K, "price", "with every key-6 talent owned the node would cost " + num(n.price - discount));
            if (n.effect.size() != 2) continue;
            const int key = static_cast<int>(n.effect[0]);
            if (key < 0 || key >= kRunModifierKeys) fail(T, K, "effect[0]", "run modifier keys run from 0 to 22");
            // The cast to int drops the fraction, so a value like 1.5 comes back as 1 and differs.
            if (key == 15 && n.effect[1] != static_cast<float>(static_cast<int>(n.effect[1])))
                fail(T, K, "effect[1]", "the prize wheel's look is chosen by a whole number");
            keys.insert(key);
            needText("desc1of" + k(key), T, K, "effect[0]");
        }
        // The opposite direction of the range test above: each key from 0 to 22 must be found on
        // at least one node, or the run would read a modifier that nothing can raise.
        for (int key = 0; key < kRunModifierKeys; ++key)
            if (!keys.count(key)) fail(T, "", "", "run modifier key " + k(key) + " is read by the run but no node adds to it");
        if (lastRow1Column != maxColumn)
            fail(T, "", "", "the tree is as wide as the column of the last node of branch 1 (" + k(lastRow1Column) +
                                "), but a node stands in column " + k(maxColumn));
        if (wheel > 4) fail(T, "", "", "the prize wheel has five looks (key 15 from 0 to 4), the tree adds up to " + num(wheel));
        // A sum of 3 is the limit, where the wait has shrunk to 0 rooms; more would make it
        // negative.
        if (deposit > 3) fail(T, "", "", "a deposit lasts 3 - key 7 rooms; the tree adds up to " + num(deposit));
    }

    void checkAchievements() {
        const std::string T = "achieve";
        // Four heroes form a group, so a list of 12 has three groups and accepts the types -1, -2
        // and -3.
        const int groups = c_ ? static_cast<int>(c_->heroList.size() / 4) : 0;
        std::map<int, int> unlocks;  // blessing id -> 1 unlocked, 2 exchanged in
        for (int id : {18, 19})
            if (!t_.achieveConfig.contains(id)) fail(T, k(id), "", "missing: the profile migration adds achievements 18 and 19");
        for (const auto& [id, a] : t_.achieveConfig) {
            const std::string K = k(id);
            needText("achieveDes" + K, T, K, "id");
            // Equal targets are refused too, since two stages would then be reached at the same
            // moment. The index reported is that of the later one.
            for (size_t i = 1; i < a.target.size(); ++i)
                if (a.target[i] <= a.target[i - 1]) fail(T, K, Scope::indexed("target", i), "targets must rise from stage to stage");
            // The type selects what the achievement counts and what its award ids mean: below 0 it
            // is a hero group and awards heroes, from 0 to 99 a fetter and awards blessings, from
            // 100 on it is about curses and awards curses.
            if (a.type < 0) {
                if (-a.type > groups) fail(T, K, "type", "there are " + std::to_string(groups) + " hero groups");
                if (a.target.size() != 1) fail(T, K, "target", "a hero-group achievement has one stage");
                for (size_t i = 0; i < a.award.size(); ++i)
                    if (!a.award[i].empty() && !t_.heroConfig.contains(a.award[i][0]))
                        fail(T, K, Scope::indexed("award", i), "no hero " + k(a.award[i][0]));
            } else if (a.type < 100) {
                if (!t_.fetterConfig.contains(a.type) || a.type < 0) fail(T, K, "type", "no fetter " + k(a.type));
                for (size_t i = 0; i < a.award.size(); ++i) {
                    const auto& row = a.award[i];
                    const std::string f = Scope::indexed("award", i);
                    // The length of the row decides its meaning, so a row of any other size is
                    // reported and left before its entries are read.
                    if (row.empty() || row.size() > 2) {
                        fail(T, K, f, "a blessing award is [new] or [old, new]");
                        continue;
                    }
                    for (int b : row)
                        if (!t_.blessConfig.contains(b)) fail(T, K, f, "no blessing " + k(b));
                    // A blessing with a price of 1 or more is in the pool from the start. An award
                    // therefore has to bring in one priced below 1, and an exchange has to take
                    // out one priced 1 or more. Ids without a record are reported just above and
                    // skipped in these tests.
                    if (row.size() == 1) {
                        if (const blessMeta* b = t_.blessConfig.find(row[0]); b && b->price >= 1)
                            fail(T, K, f, "blessing " + k(row[0]) + " is already in the pool (price 1 or more); the unlock adds it twice");
                    } else {
                        if (const blessMeta* b = t_.blessConfig.find(row[0]); b && b->price < 1)
                            fail(T, K, f, "blessing " + k(row[0]) + " is not in the pool (price below 1), so there is nothing to exchange");
                        if (const blessMeta* b = t_.blessConfig.find(row[1]); b && b->price >= 1)
                            fail(T, K, f, "blessing " + k(row[1]) + " is in the pool already; after the exchange it is there twice");
                    }
                }
            } else {
                if (a.target.size() != 1) fail(T, K, "target", "a curse achievement has one stage");
                for (size_t i = 0; i < a.award.size(); ++i)
                    if (!a.award[i].empty() && !t_.evilEnergyConfig.contains(a.award[i][0]))
                        fail(T, K, Scope::indexed("award", i), "no curse " + k(a.award[i][0]));
            }
        }
    }

    // ------------------------------------------------------------ guide and regions
    void checkGuide() {
        const std::string T = "guide";
        for (int id : {100, 200, 300, 400, 500, 600, 605})
            if (!t_.guideConfig.contains(id)) fail(T, k(id), "", "missing: a tutorial chain starts or ends here");
        for (const auto& [id, g] : t_.guideConfig) {
            const std::string K = k(id);
            // -1 ends a chain and is not looked up.
            if (g.next != -1 && !t_.guideConfig.contains(g.next)) fail(T, K, "next", "no guide step " + k(g.next));
            if (g.say < -1 || g.say > 2) fail(T, K, "say", "-1 (all three) or the portrait 0, 1 or 2");
            needText("guideTalkText" + K, T, K, "id");
            needText("guideTalkButtonText" + K, T, K, "id");
            if (const localMeta* b = t_.localConfig.find("guideTalkButtonText" + K)) {
                // Adds up four yes-or-no results, so it is the number of languages without a
                // label. A value between 1 and 3 would show the button in some languages and not
                // in others.
                const int empty = b->sch.empty() + b->tch.empty() + b->en.empty() + b->jp.empty();
                if (empty != 0 && empty != 4)
                    fail("local", "guideTalkButtonText" + K, "", "an empty text removes the button, so leave all four languages empty or none");
                if (empty == 4 && g.attachUI.empty())
                    fail(T, K, "attachUI", "the step has neither a continue button nor an element to click: it cannot be left");
            }
            // The chain must end.
            int at = id, hops = 0;
            // A chain without a loop visits each record at most once, so more hops than there are
            // records proves that it repeats. With three steps in a circle, hops reaches 4 and the
            // fault is reported. An unknown next step ends the walk, as it has its own fault
            // above.
            while (at != -1 && hops <= static_cast<int>(t_.guideConfig.size())) {
                const guideMeta* s = t_.guideConfig.find(at);
                if (!s) break;
                at = s->next;
                ++hops;
            }
            if (hops > static_cast<int>(t_.guideConfig.size())) fail(T, K, "next", "the chain from here never ends");
        }
        // Step 605 finishes the tutorial: it must be reached from the last chain.
        int at = 600, hops = 0;
        bool reached = false;
        // The same limit on the number of hops ends this walk when the chain loops, so a circular
        // chain cannot hang the check.
        while (at != -1 && hops++ <= static_cast<int>(t_.guideConfig.size())) {
            if (at == 605) reached = true;
            const guideMeta* s = t_.guideConfig.find(at);
            if (!s) break;
            at = s->next;
        }
        // Silent when step 600 itself is absent, because the list of required steps has already
        // reported that.
        if (t_.guideConfig.contains(600) && !reached) fail(T, "600", "next", "the chain from 600 must pass step 605, which ends the tutorial");
    }

    void checkRegions() {
        if (!t_.lightConfig.contains("其他")) fail("light", "其他", "", "missing: the region of a player never located");
        // Rows come in pairs that point at each other: if row A has the key B, row B must have the
        // key A. A name that leads nowhere or to a third row breaks the way back.
        for (const auto& [key, row] : t_.lightConfig) {
            const lightMeta* back = t_.lightConfig.find(row.key);
            if (!back) fail("light", key, "key", "no row \"" + row.key + "\" maps the name back");
            else if (back->key != key) fail("light", key, "key", "\"" + row.key + "\" maps back to \"" + back->key + "\"");
        }
    }

    // ------------------------------------------------------------ texts the rules name
    void checkRuleTexts() {
        // Keys that the rules ask for by literal name, so no record refers to them. When code
        // starts to show a new fixed text, its key belongs here, or a missing translation goes
        // unnoticed until it is shown.
        static const char* const fixed[] = {
            "????", "next", "yes", "no", "askLoadSaveData", "stepNum", "noCoin", "noGem", "noKey", "noTalent",
            "needChoose3", "chooseHeroFull", "cantEquip", "pick", "remove", "todayAdvFull", "noAdv", "rankAdv",
            "cantMatch", "haveMatched", "adsToReward", "adsToReborn", "unlockNewHero", "exchangeBless",
            "unlockNewEvilEnergy", "unlockNewBless", "times", "ge", "noRank", "purchaseCount", "earnCount",
            "talentSkillUpCount", "unlockEquipCount", "getEquipCount", "getBlessCount", "getMagicCount", "enemyTips",
            "yang", "yin", "win", "loss", "dontMinGem", "miss", "parry", "reflect", "magicInvincible", "purchase",
            "refresh", "upgrade", "buy", "single", "group", "wheelTips", "aBless", "anEquip", "aPotion",
            "potionBagNoPosition", "equipBagNoPosition", "slotsRolling", "slotsNoReward", "slotsNoTimes", "slotsReTry",
            "slotsBigReward", "slotsSmallReward", "freeRoll", "noStartWheelTimes", "allPotionFull", "choosePotionFull",
            "potionFull", "choosePotionCopy", "potionCopy", "equipStack", "equipStackEx", "equipStackUp", "bless",
            "potion", "evilEnergy", "fetterSkillTips", "fetterSkillTips2", "potionEnergyRecover", "doubleEquip", "life",
            "interestAll", "ben", "noBANK", "noBankBusiness", "up", "potionBarFull", "noPotionToCopy",
            "roomOutOfReach"};
        for (const char* key : fixed) needRuleText(key);
        // A status without a text key shows nothing, so it needs no entry.
        for (const statusInfo& status : statusCatalogue)
            if (status.textKey) needRuleText(status.textKey);
        for (const char* key : {"saveFailed", "saveRecovered"}) needRuleText(key);
        for (const char* key : {"rankButton", "rankTitle", "rankDay", "rankAll", "rankLoading", "videoTitle", "videoCountdown",
                                "videoDone"})
            needRuleText(key);
        for (int i = 0; i < 3; ++i) needRuleText("slotsTry" + k(i));
        // Builds two series from the same digit: slotsReward0 to slotsReward4 and slotsReward10 to
        // slotsReward14.
        for (int s = 0; s < 5; ++s) {
            needRuleText("slotsReward" + k(s));
            needRuleText("slotsReward1" + k(s));
        }
        for (int i = 0; i < 2; ++i)
            for (const char* p : {"bankBusinessName", "bankBusinessDes", "bankBusinessLongDes"}) needRuleText(p + k(i));
        for (int i = 1; i <= 3; ++i) {
            needRuleText("luoma" + k(i));
            needRuleText("forest" + k(i));
        }
        for (int i = 0; i <= 6; ++i) needRuleText("gemRewardItemDes" + k(i));
        for (int i = 0; i <= 7; ++i) needRuleText("attribute" + k(i));
        for (int p = professionId::none; p < professionId::count; ++p) {
            needRuleText("professionName" + k(p));
            needRuleText("professionDes" + k(p));
        }
        // A set gives each position once, so a missing position name is reported a single time and
        // not for every piece. Positions come from the data, so one that no piece uses needs no
        // text.
        std::set<int> positions;
        for (const auto& [id, e] : t_.equipConfig) positions.insert(e.position);
        for (int p : positions) needText("equipPositon" + k(p), "equip", "", "position");

        // Placeholders each rule fills; every other text is shown as written.
        placeholders("stepNum", {"{0}"});
        // These registrations must stand before the loop over required_, which treats a key
        // without one as a text that fills nothing.
        placeholders("cantEquip", {"{0}"});
        placeholders("wheelTips", {"{0}"});
        placeholders("potionEnergyRecover", {"{0}"});
        placeholders("doubleEquip", {"{0}"});
        placeholders("fetterSkillTips", {"{0}", "{1}"});
        placeholders("fetterSkillTips2", {"{0}", "{1}"});
        placeholders("bankBusinessLongDes0", {"{0}", "{1}"});
        placeholders("bankBusinessLongDes1", {"{1}"});
        placeholders("bankBusinessDes0", {"{0}", "{1}"});
        placeholders("bankBusinessDes1", {"{0}", "{1}"});
        placeholders("slotsBigReward", {"{reward}", "{reward1}", "{num}"});
        placeholders("slotsSmallReward", {"{reward}", "{reward1}", "{num}"});
        placeholders("videoCountdown", {"{0}"});
        for (int key = 0; key < kRunModifierKeys; ++key) placeholders("desc1of" + k(key), {"{0}", "{1}"});

        // Every required text: four languages, and only the placeholders its rule fills.
        std::set<std::string> done;
        for (const std::string& key : required_) {
            // The same key may have been asked for by several records; this lets its text be
            // examined once.
            if (!done.insert(key).second) continue;
            const localMeta* m = t_.localConfig.find(key);
            if (!m) continue;
            // rfind with position 0 can match at the start alone, so this is a prefix test. An
            // empty label of a guide button is allowed because it removes the button; checkGuide
            // makes sure that all languages agree.
            const bool mayBeEmpty = key.rfind("guideTalkButtonText", 0) == 0;
            for (const std::string* text : {&m->sch, &m->tch, &m->en, &m->jp}) {
                if (text->empty()) {
                    if (!mayBeEmpty) fail("local", key, field(*m, text), "the text is empty");
                    continue;
                }
                if (key.rfind("eventAnswer", 0) == 0 || key.rfind("eventQuestion", 0) == 0 || key.rfind("eventResult", 0) == 0)
                    continue;  // checked with their event
                const auto allowed = allowed_.find(key);
                size_t at = 0;
                // Declared per language, so a token may appear once in each of the four texts
                // without counting as a repeat.
                std::set<std::string> seen;
                while ((at = text->find('{', at)) != std::string::npos) {
                    const size_t end = text->find('}', at);
                    if (end == std::string::npos) break;
                    const std::string token = text->substr(at, end - at + 1);
                    at = end + 1;
                    // The token is compared with its braces. For a key that allows {0} and {1},
                    // "{0} of {1}" passes, "{2}" is refused and a second "{0}" is reported as a
                    // repeat. A key without a registration accepts no token at all.
                    if (allowed == allowed_.end() || !allowed->second.count(token))
                        fail("local", key, field(*m, text), token + " is not filled in by the rule that shows this text");
                    else if (!seen.insert(token).second)
                        fail("local", key, field(*m, text), "only the first " + token + " is filled in; the text after a second one is dropped");
                }
            }
        }
    }

    // References to the caller's tables and list; both must live as long as this object.
    const ConfigTables& t_;
    std::vector<DataProblem>& p_;
    const constMeta* c_ = nullptr;
    // The fetter ids a random draw can give, in rising order, including ids that have no record.
    std::vector<int> counted_;
    // The names in voicePool; empty when there are no constants.
    std::set<std::string> voices_;
    // May hold a key several times and may hold keys without a text.
    std::vector<std::string> required_;
    // Keyed by text; holds entries solely for texts in which a rule fills something.
    std::map<std::string, std::set<std::string>> allowed_;
};

}  // namespace

// The object lives for this one call, so nothing gathered in one validation carries over to the
// next.
void checkContent(const ConfigTables& tables, std::vector<DataProblem>& problems) {
    ContentChecks(tables, problems).run();
}

// An empty result means that neither pass found a fault. The content pass also runs after
// structural faults, so one start shows both kinds, with the structural ones first.
std::vector<DataProblem> validateTables(const ConfigTables& tables) {
    std::vector<DataProblem> problems;
    checkStructure(tables, problems);
    checkContent(tables, problems);
    return problems;
}
