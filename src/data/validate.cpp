#include "data/validate.h"

#include <cmath>
#include <string>

namespace {

// Attributes are eight: attack, defence, skill power, attack speed, cooldown speed, critical
// chance, dodge chance, critical damage.
constexpr int kAttributeCount = 8;
constexpr size_t kDifficultySteps = 30;
// 42 rooms and the final battle each have a stage step.
constexpr size_t kStageSteps = 43;
// Health factor, eight attribute factors, coin and talent-point rewards.
constexpr size_t kStepRatioLength = 11;

std::string keyText(int key) {
    return std::to_string(key);
}
std::string keyText(const std::string& key) {
    return key;
}

// The problems of one record (or of a whole table, with an empty key).
class Scope {
public:
    Scope(std::vector<DataProblem>& problems, std::string file, std::string key)
        : problems_(problems), file_(std::move(file)), key_(std::move(key)) {}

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
    void range(const std::string& field, int value, int lo, int hi) {
        if (value < lo || value > hi) {
            fail(field, "expected a value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                            ", found " + std::to_string(value));
        }
    }
    template <class T>
    void rowsAtLeast(const std::string& field, const std::vector<std::vector<T>>& rows, size_t want) {
        for (size_t i = 0; i < rows.size(); ++i) atLeast(indexed(field, i), rows[i].size(), want);
    }
    // Attribute change rows {attribute index, amount}.
    void attributeRows(const std::string& field, const std::vector<std::vector<int>>& rows) {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].size() != 2) {
                fail(indexed(field, i), "expected a row {attribute index, amount}, found " +
                                            std::to_string(rows[i].size()) + " entries");
            } else {
                range(indexed(field, i) + "[0]", rows[i][0], 0, kAttributeCount - 1);
            }
        }
    }

    static std::string indexed(const std::string& field, size_t i) {
        return field + "[" + std::to_string(i) + "]";
    }

private:
    static std::string entries(size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); }

    std::vector<DataProblem>& problems_;
    std::string file_;
    std::string key_;
};

template <class Tab, class F>
void eachRecord(std::vector<DataProblem>& problems, const Tab& table, F&& check) {
    for (const auto& [key, record] : table) {
        Scope scope(problems, table.name() + ".json", keyText(key));
        check(scope, key, record);
    }
}

void checkConst(std::vector<DataProblem>& problems, const Table<int, constMeta>& table) {
    // Every reader asks for key 0; a second record would be silently ignored.
    Scope whole(problems, table.name() + ".json", "");
    if (!table.contains(0)) whole.fail("", "the constants table must hold its record under key 0");
    for (const auto& [key, record] : table) {
        if (key != 0) Scope(problems, table.name() + ".json", keyText(key)).fail("", "only key 0 is read");
    }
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
    s.atLeast("upgradeShopCost", levels, 1);
    s.atLeast("autoChessRatio", c->autoChessRatio.size(), levels);
    s.atLeast("shelfNum", c->shelfNum.size(), levels);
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

    s.atLeast("stepEnemyAttrRatio", c->stepEnemyAttrRatio.size(), kStageSteps);
    for (size_t i = 0; i < c->stepEnemyAttrRatio.size(); ++i) {
        s.count(Scope::indexed("stepEnemyAttrRatio", i), c->stepEnemyAttrRatio[i].size(), kStepRatioLength);
    }
}

}  // namespace

void checkStructure(const ConfigTables& t, std::vector<DataProblem>& problems) {
    checkConst(problems, t.constConfig);

    eachRecord(problems, t.localConfig, [](Scope& s, const std::string& key, const localMeta& r) {
        if (r.key != key) s.fail("key", "expected the member name \"" + key + "\", found \"" + r.key + "\"");
    });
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
    eachRecord(problems, t.skillConfig, [](Scope& s, int, const skillMeta& r) {
        s.count("bulletOffsetPos", r.bulletOffsetPos.size(), 2);
        s.rowsAtLeast("effectData", r.effectData, 4);  // delay, target mode, range, effect kind
    });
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
        s.count("reward", r.reward.size(), r.cost.size());
        s.rowsAtLeast("cost", r.cost, 2);
        s.rowsAtLeast("reward", r.reward, 2);
    });
    eachRecord(problems, t.heroConfig, [](Scope& s, int, const heroMeta& r) {
        s.rowsAtLeast("effect", r.effect, 2);  // {talent type, value at level 0, ...}
    });
    eachRecord(problems, t.treeConfig, [](Scope& s, int, const treeMeta& r) {
        s.count("effect", r.effect.size(), 2);  // {run modifier key, value}
    });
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
