#pragma once
// The sixteen configuration records and the tables that hold them. Plain data only: the loader
// (config_loader.h) fills them and every reader treats them as read-only. The field lists live in
// config_fields.h so this header stays free of the JSON library.
#include <string>
#include <vector>

#include "data/table.h"

// Global constants; the table holds exactly one record, key 0.
struct constMeta {
    std::vector<std::vector<int>> shopLevelRatio;
    std::vector<int> upgradeShopPrice;
    std::vector<std::vector<float>> autoChessRatio;
    std::vector<std::vector<int>> autoChessPool;
    std::vector<int> upgradeShopCost;
    std::vector<int> equipSlotCost;
    std::vector<int> shelfNum;
    std::vector<int> singleHealPool;
    std::vector<float> groupHealPool;
    std::vector<int> commonStagePool;
    std::vector<int> eliteStagePool;
    std::vector<int> bossStagePool;
    std::vector<float> soliderBasePositionX;
    std::vector<int> heroList;
    std::vector<std::vector<float>> stepEnemyAttrRatio;
    std::vector<int> insureList;
    std::vector<float> hardStepData;
    float hardStepGemGetRatio = 0;
    std::vector<std::string> voicePool;
};

// One localised text, keyed by its text key.
struct localMeta {
    std::string key;
    std::string sch;
    std::string tch;
    std::string en;
    std::string jp;
};

struct equipMeta {
    int id = 0;
    int price = 0;
    int sellPrice = 0;
    std::string icon;
    std::string image;
    bool isDouble = false;
    int fetter = 0;
    int quality = 0;
    int position = 0;
    int weaponType = 0;
    int commonAttackId = 0;
    std::vector<std::vector<int>> attrAdd;
};

// Key -1 is the entry of equipment without a fetter.
struct fetterMeta {
    int id = 0;
    std::vector<int> fetterNum;
    std::vector<float> fetterColor;
    int skillId = 0;
};

struct stageMeta {
    int id = 0;
    std::vector<std::vector<float>> enemy;
};

struct enemyMeta {
    int id = 0;
    std::string name;
    int type = 0;
    float scale = 0;
    int warningQuality = 0;
    std::string prefab;
    int bloodMax = 0;
    float atkDistance = 0;
    std::vector<std::vector<int>> attr;
    int attack = 0;
    std::vector<int> skill;
    std::vector<int> passiveSkill;
};

struct skillMeta {
    int id = 0;
    std::string icon;
    int triggerType = 0;
    float skillCD = 0;
    float skillCDStart = 0;
    std::string action;
    int bulletTarget = 0;
    int bulletType = 0;
    std::string bulletGfx;
    std::string bulletSfx;
    std::vector<float> bulletOffsetPos;
    float bulletDelayTime = 0;
    float bulletMoveSpeed = 0;
    float bulletLifeTime = 0;
    float bulletTick = 0;
    bool bulletCollideOne = false;
    bool bulletCollideDestory = false;
    std::string effectGfx;
    std::string effectSfx;
    float effectGfxLifeTime = 0;
    std::vector<std::vector<float>> effectData;
};

struct blessMeta {
    int id = 0;
    int price = 0;
    int fetterTag = 0;
    int fetter = 0;
    std::string icon;
    int triggerLevel = 0;
    int effectType = 0;
    std::vector<float> effectFactor;
};

// One curse.
struct evilEnergyMeta {
    int id = 0;
    std::string icon;
    int effectType = 0;
    std::vector<float> effectFactor;
};

struct potionMeta {
    int id = 0;
    int price = 0;
    int energyAdd = 0;
    std::string icon;
    int useType = 0;
    bool drop = false;
    std::vector<std::vector<float>> effect;
};

struct eventMeta {
    int id = 0;
    int chooseTargetType = 0;
    std::vector<std::vector<int>> cost;
    std::vector<std::vector<int>> reward;
};

struct heroMeta {
    int id = 0;
    int price = 0;
    std::string icon;
    std::string model;
    std::vector<std::vector<float>> effect;
    std::vector<int> upgradeCost;
};

// One node of the talent tree.
struct treeMeta {
    int id = 0;
    int price = 0;
    std::string icon;
    std::vector<float> effect;
    int branch = 0;
    int column = 0;
};

struct achieveMeta {
    int id = 0;
    int type = 0;
    std::vector<int> target;
    std::vector<std::vector<int>> award;
};

// One direction of the region name map of the leaderboards, keyed by the name it maps from.
struct lightMeta {
    std::string key;
};

// One step of the tutorial guide.
struct guideMeta {
    int id = 0;
    std::string attachUI;
    std::vector<int> pos;
    std::vector<int> size;
    int next = 0;
    int say = 0;
    std::vector<int> talkPos;
};

// The sixteen holders, in load order. Each table carries its resource name, which is also the
// name the loader reads it from; the service object inherits these so that readers write
// `tools->equipConfig[id]`.
struct ConfigTables {
    Table<int, constMeta> constConfig{"config/const"};
    Table<std::string, localMeta> localConfig{"config/local"};
    Table<int, equipMeta> equipConfig{"config/equip"};
    Table<int, fetterMeta> fetterConfig{"config/fetter"};
    Table<int, stageMeta> stageConfig{"config/stage"};
    Table<int, enemyMeta> enemyConfig{"config/enemy"};
    Table<int, skillMeta> skillConfig{"config/skill"};
    Table<int, blessMeta> blessConfig{"config/bless"};
    Table<int, evilEnergyMeta> evilEnergyConfig{"config/evilEnergy"};
    Table<int, potionMeta> potionConfig{"config/potion"};
    Table<int, eventMeta> eventConfig{"config/event"};
    Table<int, heroMeta> heroConfig{"config/hero"};
    Table<int, treeMeta> treeConfig{"config/tree"};
    Table<int, achieveMeta> achieveConfig{"config/achieve"};
    Table<std::string, lightMeta> lightConfig{"config/light"};
    Table<int, guideMeta> guideConfig{"config/guide"};

    // Calls f on every holder in load order (the loader and the checks walk them this way).
    template <class F>
    void forEachTable(F&& f) {
        walk(*this, f);
    }
    template <class F>
    void forEachTable(F&& f) const {
        walk(*this, f);
    }

private:
    template <class Self, class F>
    static void walk(Self& t, F& f) {
        f(t.constConfig);
        f(t.localConfig);
        f(t.equipConfig);
        f(t.fetterConfig);
        f(t.stageConfig);
        f(t.enemyConfig);
        f(t.skillConfig);
        f(t.blessConfig);
        f(t.evilEnergyConfig);
        f(t.potionConfig);
        f(t.eventConfig);
        f(t.heroConfig);
        f(t.treeConfig);
        f(t.achieveConfig);
        f(t.lightConfig);
        f(t.guideConfig);
    }
};
