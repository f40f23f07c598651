#pragma once
// A new run of three heroes, for the suites of the run and its items. The heroes (7100..7102), the
// enemies, stages and pools made here and the records tests add (equipment, fetters, skills,
// blessings) keep the tests independent of the shipped content; the heroes' look, the starter
// weapons and their common attack come from the tables.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/buff.h"
#include "engine/ui.h"
#include "items/solider.h"
#include "support/game_fixture.h"

struct RunFixture : GameFixture {
    static constexpr int plainHero = 7100;  // 7100..7102: the first hero's look, no talents

    explicit RunFixture(int hard = 0, const std::function<void(RunFixture&)>& tables = nullptr,
                        std::vector<int> team = {plainHero, plainHero + 1, plainHero + 2}, uint64_t seed = 1)
        : GameFixture(THREEFOLD_SOURCE_DIR "/assets", seed), mg(runController()) {
        for (int k = 0; k < 3; ++k) heroRecord(plainHero + k, {});
        plainBattles();
        if (tables) tables(*this);
        mg.initGame(nullptr, team, hard, false);
    }

    // Enemies 0..4 (the ids curse 3 draws from) are plain test enemies with the heroes' look; each
    // pool holds one stage many times (common 7501, elite 7502, boss 7503); the tutorial stages and
    // the final stage use the test enemies too.
    void plainBattles() {
        for (int id = 0; id < 5; ++id) {
            enemyMeta e;
            e.id = id;
            e.type = id;
            e.scale = 1;
            e.prefab = tools.heroConfig.begin()->second.model;
            e.bloodMax = 100;
            e.atkDistance = 1;
            e.attr = {{0, 5}};
            e.attack = tools.equipConfig[900].commonAttackId;
            tools.enemyConfig.insert(id, std::move(e));
        }
        auto stage = [&](int id, std::vector<std::vector<float>> rows) {
            stageMeta st;
            st.id = id;
            st.enemy = std::move(rows);
            tools.stageConfig.insert(id, std::move(st));
        };
        stage(7501, {{0, 0}, {1, 1.5f}, {2, 3}});
        stage(7502, {{3, 0}});
        stage(7503, {{4, 0}, {0, 2.5f}});
        stage(1, {{0, 0}, {0, 1.5f}});
        stage(15, {{1, 0}});
        stage(10000, {{4, 0}});
        constMeta& c = tools.constConfig.at(0);
        c.commonStagePool.assign(12, 7501);
        c.eliteStagePool.assign(12, 7502);
        c.bossStagePool.assign(12, 7503);
    }

    solider& hero(size_t i) { return *mg.heroAt(i); }
    void frame() { world.step(1.0f / 60.0f); }

    // Skills [first, first + count) with no effect rows: they only mark who got them.
    void markerSkills(int first, int count) {
        for (int id = first; id < first + count; ++id) {
            skillMeta s;
            s.id = id;
            s.skillCD = 6;
            s.skillCDStart = 2;
            s.action = "skill";
            tools.skillConfig.insert(id, std::move(s));
        }
    }

    void heroRecord(int id, std::vector<std::vector<float>> talents) {
        heroMeta h;
        h.id = id;
        h.model = tools.heroConfig.begin()->second.model;
        h.effect = std::move(talents);
        tools.heroConfig.insert(id, std::move(h));
    }
    struct Item {
        int id;
        int fetter = -1;
        bool isDouble = false;
        int position = 3;
        std::vector<std::vector<int>> attrAdd = {};
        int weaponType = 0;
        std::string image = "";
        int quality = 0;
    };
    void item(const Item& i) {
        equipMeta e;
        e.id = i.id;
        e.fetter = i.fetter;
        e.isDouble = i.isDouble;
        e.position = i.position;
        e.attrAdd = i.attrAdd;
        e.weaponType = i.weaponType;
        e.image = i.image;
        e.quality = i.quality;
        e.commonAttackId = tools.equipConfig[900].commonAttackId;
        tools.equipConfig.insert(i.id, std::move(e));
    }
    // Fetter f counted at these piece thresholds; its skills are 7000 + 10 f + level, cooldown 9.
    void fetterRecord(int f, std::vector<int> need, std::vector<float> colour = {255, 255, 255}) {
        fetterMeta m;
        m.id = f;
        m.fetterNum = std::move(need);
        m.fetterColor = std::move(colour);
        m.skillId = 700 + f;
        tools.fetterConfig.insert(f, std::move(m));
        for (int level = 0; level < 5; ++level) {
            skillMeta s;
            s.id = 7000 + 10 * f + level;
            s.skillCD = 9;
            s.skillCDStart = 3;
            s.action = "skill";
            tools.skillConfig.insert(s.id, std::move(s));
        }
    }
    // A blessing of that effect type, owned from now on.
    int bless(int effectType, std::vector<float> factor) {
        blessMeta b;
        b.id = 9000 + static_cast<int>(tools.blessConfig.size());
        b.fetter = -1;
        b.effectType = effectType;
        b.effectFactor = std::move(factor);
        const int id = b.id;
        tools.blessConfig.insert(id, std::move(b));
        mg.blessings().blessBag.push_back(id);
        return id;
    }
    float& hardStep(int k) { return tools.constConfig.at(0).hardStepData.at(static_cast<size_t>(k - 1)); }

    // Enters a room and plays its transition out (the entry's end step comes 3.5 s after the call).
    void enter(int roomType, BattleComplete done = nullptr) {
        mg.setANewBattle(roomType, std::move(done), false);
        advance(3.6f);
    }
    void pressNext() { mg.nextButtonNode->getComponent<engine::Button>()->onClick.invoke("test"); }
    // Every enemy loses all its HP; the last one's death ends the battle as won.
    void killEnemies() {
        const auto enemies = mg.battle().enemyGroup;
        for (auto& e : enemies)
            if (PlayerObj* u = e.get(); u && !u->isDead())
                u->changeBlood(hpChange::loss, 1000000, nullptr, damageType::other, {});
    }
    // The live statuses of a type on a unit.
    static std::vector<buff*> statuses(PlayerObj& u, int type) {
        std::vector<buff*> out;
        for (auto& c : u.node().components())
            if (auto* b = dynamic_cast<buff*>(c.get()); b && !b->destroyPending() && b->type == type)
                out.push_back(b);
        return out;
    }

    mainGame& mg;
};
