/*
 * Gives each record type its own visitFields overload, which hands a visitor every member as a
 * name and a reference. The overloads share one signature and differ only in their constraint, so
 * the record's type alone selects the list that runs. In the loader the visitor is a FieldReader:
 * it looks the name up in the JSON object and fills the member through the reference. The quoted
 * names are therefore part of the data format, and each member's C++ type decides which JSON
 * values are accepted.
 */
#pragma once
// The one list of each record's fields, in file order, as the tables spell them. The loader reads
// through it, and anything that writes or compares records walks the same list, so a field added
// to a record is added here once. visitFields(v, record) calls v("fieldName", record.field) for
// every field; the record may be const.
#include <concepts>
#include <type_traits>

#include "data/config.h"

// Strips const only, so equipMeta and const equipMeta both match while a derived or convertible
// type does not. Without the constraint the overloads below would be redefinitions of one
// template.
template <class R, class Rec>
concept RecordOf = std::same_as<std::remove_const_t<R>, Rec>;

// The visitor is taken by non-const reference because it may gather state across the calls, as
// FieldReader does with the names it has claimed. For a const record R is deduced as const, so the
// visitor then receives const members.
template <class V, class R>
requires RecordOf<R, constMeta>
void visitFields(V& v, R& r) {
    // A list of lists goes through the loader's list reader twice, so a bad entry is reported with
    // both positions, for example shopLevelRatio[1][0].
    v("shopLevelRatio", r.shopLevelRatio);
    v("upgradeShopPrice", r.upgradeShopPrice);
    v("autoChessRatio", r.autoChessRatio);
    v("autoChessPool", r.autoChessPool);
    v("upgradeShopCost", r.upgradeShopCost);
    v("equipSlotCost", r.equipSlotCost);
    v("shelfNum", r.shelfNum);
    v("singleHealPool", r.singleHealPool);
    v("groupHealPool", r.groupHealPool);
    v("commonStagePool", r.commonStagePool);
    v("eliteStagePool", r.eliteStagePool);
    v("bossStagePool", r.bossStagePool);
    v("soliderBasePositionX", r.soliderBasePositionX);
    v("heroList", r.heroList);
    v("stepEnemyAttrRatio", r.stepEnemyAttrRatio);
    v("insureList", r.insureList);
    v("hardStepData", r.hardStepData);
    // A single number, not a list; a JSON integer such as 2 is accepted as well and becomes 2.0.
    v("hardStepGemGetRatio", r.hardStepGemGetRatio);
    v("voicePool", r.voicePool);
}

template <class V, class R>
requires RecordOf<R, localMeta>
void visitFields(V& v, R& r) {
    // The record repeats its key as a field. The loader stores the record under the JSON member
    // name and does not compare the two.
    v("key", r.key);
    v("sch", r.sch);
    v("tch", r.tch);
    v("en", r.en);
    v("jp", r.jp);
}

template <class V, class R>
requires RecordOf<R, equipMeta>
void visitFields(V& v, R& r) {
    // Names are matched exactly, case included. Changing only the quoted string makes the loader
    // report two problems per record: the new name as missing and the old one as unknown.
    v("id", r.id);
    v("price", r.price);
    v("sellPrice", r.sellPrice);
    v("icon", r.icon);
    v("image", r.image);
    // Only true or false is accepted for a flag; 0 or 1 is reported and the member keeps its
    // default.
    v("isDouble", r.isDouble);
    v("fetter", r.fetter);
    v("quality", r.quality);
    v("position", r.position);
    v("weaponType", r.weaponType);
    v("commonAttackId", r.commonAttackId);
    v("attrAdd", r.attrAdd);
}

template <class V, class R>
requires RecordOf<R, fetterMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("fetterNum", r.fetterNum);
    v("fetterColor", r.fetterColor);
    v("skillId", r.skillId);
}

template <class V, class R>
requires RecordOf<R, stageMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    // Inner lists may be empty or differ in length without a report, so code that indexes into a
    // row has to check its size.
    v("enemy", r.enemy);
}

template <class V, class R>
requires RecordOf<R, enemyMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("name", r.name);
    v("type", r.type);
    v("scale", r.scale);
    v("warningQuality", r.warningQuality);
    v("prefab", r.prefab);
    v("bloodMax", r.bloodMax);
    v("atkDistance", r.atkDistance);
    v("attr", r.attr);
    v("attack", r.attack);
    v("skill", r.skill);
    v("passiveSkill", r.passiveSkill);
}

template <class V, class R>
requires RecordOf<R, skillMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("icon", r.icon);
    v("triggerType", r.triggerType);
    v("skillCD", r.skillCD);
    v("skillCDStart", r.skillCDStart);
    v("action", r.action);
    v("bulletTarget", r.bulletTarget);
    v("bulletType", r.bulletType);
    v("bulletGfx", r.bulletGfx);
    v("bulletSfx", r.bulletSfx);
    v("bulletOffsetPos", r.bulletOffsetPos);
    v("bulletDelayTime", r.bulletDelayTime);
    v("bulletMoveSpeed", r.bulletMoveSpeed);
    v("bulletLifeTime", r.bulletLifeTime);
    v("bulletTick", r.bulletTick);
    v("bulletCollideOne", r.bulletCollideOne);
    v("bulletCollideDestory", r.bulletCollideDestory);
    v("effectGfx", r.effectGfx);
    v("effectSfx", r.effectSfx);
    v("effectGfxLifeTime", r.effectGfxLifeTime);
    v("effectData", r.effectData);
}

template <class V, class R>
requires RecordOf<R, blessMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("price", r.price);
    v("fetterTag", r.fetterTag);
    v("fetter", r.fetter);
    v("icon", r.icon);
    v("triggerLevel", r.triggerLevel);
    v("effectType", r.effectType);
    v("effectFactor", r.effectFactor);
}

template <class V, class R>
requires RecordOf<R, evilEnergyMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("icon", r.icon);
    v("effectType", r.effectType);
    v("effectFactor", r.effectFactor);
}

template <class V, class R>
requires RecordOf<R, potionMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("price", r.price);
    v("energyAdd", r.energyAdd);
    v("icon", r.icon);
    v("useType", r.useType);
    v("drop", r.drop);
    v("effect", r.effect);
}

template <class V, class R>
requires RecordOf<R, eventMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("chooseTargetType", r.chooseTargetType);
    v("cost", r.cost);
    v("reward", r.reward);
}

template <class V, class R>
requires RecordOf<R, heroMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("price", r.price);
    v("icon", r.icon);
    v("model", r.model);
    v("effect", r.effect);
    v("upgradeCost", r.upgradeCost);
}

template <class V, class R>
requires RecordOf<R, treeMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("price", r.price);
    v("icon", r.icon);
    v("effect", r.effect);
    v("branch", r.branch);
    v("column", r.column);
}

template <class V, class R>
requires RecordOf<R, achieveMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("type", r.type);
    v("target", r.target);
    v("award", r.award);
}

template <class V, class R>
requires RecordOf<R, lightMeta>
void visitFields(V& v, R& r) {
    // With one listed field, any other member in such a JSON record is reported as unknown.
    v("key", r.key);
}

template <class V, class R>
requires RecordOf<R, guideMeta>
void visitFields(V& v, R& r) {
    v("id", r.id);
    v("attachUI", r.attachUI);
    // The loader checks that the entries are integers but not how many there are, so two
    // coordinates cannot be assumed here, nor in the other lists of this record.
    v("pos", r.pos);
    v("size", r.size);
    v("next", r.next);
    v("say", r.say);
    v("talkPos", r.talkPos);
}
