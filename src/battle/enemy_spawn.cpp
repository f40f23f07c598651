// Enemies of a battle, and the frozen hero copies of the panels.
#include <fmt/format.h>

#include "battle/player_obj.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "battle/battle_log.h"
#include "battle/battle_context.h"
#include "services/tools.h"

// Builds one enemy from a row {enemy id, x offset}: the control prefab with its visual, then
// skills and passives, then HP and attributes scaled for the step. The row and the step factors
// are checked before any node is created, and a fault is thrown when the data does not fit.
PlayerObj& BattleContext::setAEnemy(const std::vector<float>& enemyM, int step, float bloodRatio,
                               PlayerObj* summoner) {
    Tools& t = Tools::current();
    if (enemyM.size() < 2) throw DataFault("an enemy row needs {enemy id, x offset}");
    const int enemyId = static_cast<int>(enemyM[0]);
    const enemyMeta& meta = t.enemyConfig[enemyId];
    const auto& ratios = t.constConfig[0].stepEnemyAttrRatio;
    if (step < 1 || step > static_cast<int>(ratios.size()) ||
        ratios[static_cast<size_t>(step - 1)].size() < 9)
        throw DataFault(fmt::format("stepEnemyAttrRatio has no row of 9 factors for step {}", step));
    // Steps count from 1, so step 1 reads row 0. Of the nine factors the first scales HP and the
    // other eight scale attributes 0 to 7.
    const std::vector<float>& row = ratios[static_cast<size_t>(step - 1)];
    engine::Node* parent = enemyParent.get();
    if (!parent) throw DataFault("the run controller has no enemyParent");

    const engine::Vec3 anchor = parent->position();
    engine::Node& unitNode =
        t.setAObject(*t.loadTemplate("enemyControl"), *parent, anchor.x + enemyM[1], anchor.y);
    auto* enemy = unitNode.getComponent<PlayerObj>();
    if (!enemy) throw DataFault("prefab/enemyControl has no PlayerObj");
    engine::Node& visual =
        world().templates().instantiate(*t.loadResource("KORU/KORU_Units/" + meta.prefab), unitNode);
    visual.setPosition(unitNode.position());
    enemy->body._spriteRig = engine::getComponentInChildren<engine::SpriteRig>(visual);
    // Added before the reset below, which takes the last place in the group as the unit's index.
    enemyGroup.push_back(enemy);

    enemy->skill.skills.clear();
    for (int s : meta.skill) enemy->skill.skills.push_back({s, 0});
    // The final enemy takes every class's difficulty extras while modifier 30 is on.
    const bool finalExtras = enemyId == 10000 && host().getHardData(30) > 0;
    // The modifier's value is itself the id of the extra skill, and 0 means none.
    if (const float v = host().getHardData(23); v != 0 && (meta.type == 2 || meta.type == 4 || finalExtras))
        enemy->skill.skills.push_back({static_cast<int>(v), 0});
    // This assignment replaces the whole list, so every extra passive has to be appended after it.
    enemy->skill.passiveSkills = meta.passiveSkill;
    // Pairs of {difficulty modifier, enemy type}. An enemy of type 1, for example, gets the
    // passive whose id is the value of modifier 22, if that is not 0.
    const std::pair<int, int> passiveByType[] = {{21, 0}, {22, 1}, {24, 3}, {25, 5}};
    for (auto [modifier, type] : passiveByType)
        if (const float v = host().getHardData(modifier); v != 0 && (meta.type == type || finalExtras))
            enemy->skill.passiveSkills.push_back(static_cast<int>(v));
    enemy->skill.attackId = meta.attack;
    unitNode.setLocalScale({meta.scale, meta.scale, 0});

    const float d =
        battleRoomTypeNow == battleCategory::common  ? host().getHardData(16)
        : battleRoomTypeNow == battleCategory::elite ? host().getHardData(17)
        : battleRoomTypeNow == battleCategory::boss || battleRoomTypeNow == battleCategory::finalBattle
            ? host().getHardData(18)
            : 0.0f;
    // With d = 0.5, a step factor of 2 and 100 base HP the enemy gets 300, or 150 on the lowest
    // difficulty.
    int H = static_cast<int>((1 + d) * (row[0] * static_cast<float>(meta.bloodMax)));
    if (hardChoose == 0) H = H / 2;  // the lowest difficulty halves every enemy
    enemy->resetPlayerObj(this, false, enemyId, static_cast<int>(enemyGroup.size()) - 1, &meta.attr, H,
                          std::array<float, 2>{bloodRatio, 0}, summoner);
    // After the reset, so the first attack timer used the unscaled attack speed.
    for (size_t k = 0; k < 8; ++k)
        enemy->stats.attribute[k] = static_cast<int>(row[k + 1] * static_cast<float>(enemy->stats.attribute[k]));
    // The random part makes enemies of one kind stop at slightly different distances.
    enemy->stats.attackDistance = meta.atkDistance + world().random().value();
    if (engine::SpriteRig* rig = enemy->body._spriteRig.get()) enemy->body.scaleBase = rig->node().localScale().y;

    // Owned blessings of this kind name a passive id in their first factor, and so do the curses
    // below, which are left out while zhuge is set.
    for (int id : host().ownedBlessings())
        if (const blessMeta& b = t.blessConfig[id];
            b.effectType == blessType::enemyPassive && !b.effectFactor.empty())
            enemy->skill.passiveSkills.push_back(static_cast<int>(b.effectFactor[0]));
    if (!zhuge)
        for (int id : host().ownedCurses())
            if (const evilEnergyMeta& e = t.evilEnergyConfig[id];
                e.effectType == curseType::enemyPassive && !e.effectFactor.empty())
                enemy->skill.passiveSkills.push_back(static_cast<int>(e.effectFactor[0]));
    enemy->fight.isSelf = false;
    BattleLog::spawned(*enemy);
    return *enemy;
}
