// The end of a battle: summons and battle-only skills and statuses go, the win is counted, the
// heroes grow, the room's follow-up runs and the reward is paid.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/buff.h"
#include "data/codes.h"
#include "engine/node.h"
#include "engine/world.h"
#include "items/solider.h"
#include "battle/battle_log.h"
#include "run/main_game.h"
#include "services/tools.h"

void mainGame::endStage(bool win) {
    ++battleEnds.endStageCalls;
    battleEnds.endStageWin = win;
    // Once per battle: the call while it runs, or the won final battle after the last hero fell
    // (the death routine has already left the battle then).
    const bool closing = inBattle || (win && battleRoomTypeNow == battleCategory::finalBattle);
    if (battleLog && (closing || !win)) battleLog->battleEnd(*this, win);
    if (closing) {
        engine::World& w = world();
        Tools& t = tools();
        for (size_t i = soliderGroup.size(); i-- > 3;) {
            if (solider* ally = heroAt(i); ally && !ally->isDead())
                ally->goDie(nullptr, true, false);
            soliderGroup.erase(soliderGroup.begin() + static_cast<long>(i));
        }
        if (solider* p = party()) {
            p->passiveSkills.clear();
            p->inBattle = false;
            p->skills.clear();
            p->skillCD.clear();
            p->skillCDNow.clear();
            p->skillCastIndexArray.clear();
            // A cast begun on the battle's last frame never sees its end (the end needs a battle):
            // left in the cast state, the party would never cast again in this run.
            if (!p->outOfPlay()) p->_currentState = PlayerState::idle;
        }
        speed.battleCount = 0;
        battleCountDamageAdd = 0;

        if (win) {
            if (battleRoomTypeNow >= 0)
                battleEnds.battleTimes[static_cast<size_t>(std::min(battleRoomTypeNow, battleCategory::boss))] += 1;
            const std::vector<float>* b112 = getBlessData(blessType::shieldCoins);
            const std::vector<float>* b115 = getBlessData(blessType::shieldsCarry);
            int shieldLeft = 0;
            bool fetter0 = false;
            const float t9 = getAllTalentSkillData(talentType::defenceGrowth),
                        t10 = getAllTalentSkillData(talentType::attackGrowth),
                        t11 = getAllTalentSkillData(talentType::skillPowerGrowth),
                        t23 = getAllTalentSkillData(talentType::winRecovery);
            for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i) {
                solider* s = heroAt(i);
                if (!s) continue;
                if (!s->isDead()) {
                    s->inBattle = false;
                    const engine::Vec3 at = s->node().position();
                    s->SetMovePos({soliderBaseX(static_cast<int>(i)), at.y, 0});
                }
                if (engine::Node* marker = s->yongwarning.get()) w.destroy(marker);
                // A skill queued on the battle's last frame must not fire at the next one's start.
                s->skillCastIndexArray.clear();
                for (size_t c = 0; c < s->node().components().size(); ++c) {
                    auto* b = dynamic_cast<buff*>(s->node().components()[c].get());
                    if (!b || b->destroyPending()) continue;
                    if (b112 && b->type == statusType::shield) shieldLeft += static_cast<int>(b->memory);
                    if (b115 && b->type == statusType::shield) {
                        // Shields carry over into the next battle, cut to the blessing's size.
                        const float keep = b115->empty() ? -1.0f : (*b115)[0];
                        if (keep != -1 && b->memory > keep) b->changeMemory(keep - b->memory);
                        continue;
                    }
                    w.destroy(b);
                }
                s->passiveSkills.clear();
                if (t9 > 0) s->attributeAddEternal[1] += static_cast<int>(t9);
                if (t10 > 0) s->attributeAddEternal[0] += static_cast<int>(t10);
                if (t11 > 0) s->attributeAddEternal[2] += static_cast<int>(t11);
                if (t23 > 0) {
                    if (s->isDead())
                        s->reborn(static_cast<int>(t23), false, true);
                    else
                        s->changeBlood(hpChange::heal, static_cast<int>(t23), nullptr, damageType::other, {});
                }
                fetter0 = fetter0 || std::any_of(s->fetter.begin(), s->fetter.end(),
                                                 [](const auto& e) { return e[0] == 0; });
                s->recheckFetter();
            }
            // The blessing pays its own amount once, however much shield was left.
            if (shieldLeft > 0 && b112 && !b112->empty())
                purse().changeCoin(coinChange::gain, static_cast<int>((*b112)[0]));
            if (BattleCompleteCall) BattleCompleteCall();
            if (battleRoomTypeNow == battleCategory::elite) {
                purse().changeCoin(coinChange::gain, missionNum * 10);
                purse().changeTalent(talentChange::gain, 1);
                if (fetter0) doBless(blessType::eliteEquipment);
            } else if (stepNum >= 1) {
                // A battle outside any room entry (stepNum 0) has no reward row.
                const auto& rows = t.constConfig[0].stepEnemyAttrRatio;
                const size_t row = static_cast<size_t>(stepNum - 1);
                if (row >= rows.size() || rows[row].size() < 11)
                    throw DataFault("stepEnemyAttrRatio has no reward for step " + std::to_string(stepNum));
                purse().changeCoin(coinChange::gain, static_cast<int>(rows[row][9]));
                purse().changeTalent(talentChange::gain, static_cast<int>(rows[row][10]));
            }
            for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
                if (solider* s = heroAt(i);
                    s && !s->isDead() &&
                    (s->profession == professionId::earner || s->profession == professionId::every)) {
                    purse().changeCoin(coinChange::gain, missionNum, s->bloodBarNode.get());
                    doWinkEffect("professionIcon1", s->node());
                }
            doBless(blessType::coinsPerWin);
            if (const std::vector<float>* b122 = getBlessData(blessType::curseHeals);
                b122 && !b122->empty() && !curses().evilEnergy.empty())
                for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
                    if (solider* s = heroAt(i))
                        s->changeBlood(hpChange::heal,
                                       static_cast<int>((*b122)[0] * static_cast<float>(curses().evilEnergy.size())),
                                       nullptr, damageType::other, {});
        }

        if (engine::Node* bullets = bulletParent.get())
            for (auto& c : bullets->children()) w.destroy(c.get());
        inBattle = false;
        battleRoomTypeNow = battleCategory::none;
        for (size_t i = 0; i < 3 && i < soliderGroup.size(); ++i)
            if (solider* s = heroAt(i);
                s && s->isDead() &&
                (s->profession == professionId::survivor || s->profession == professionId::every)) {
                s->reborn(10, false, true);
                doWinkEffect("professionIcon2", s->node());
            }
        itemView().checkMagicUse();
    }
    if (!win) missionComplete(false, false);
}
