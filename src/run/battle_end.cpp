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

// Settles a battle in a fixed order: log it, remove summons, reset the party, settle heroes and
// pay on a win, clear the bullets, leave the battle state, then emit battleEnded. The pay steps
// read battleRoomTypeNow, so it is reset only after them. A second call finds inBattle false and
// the room type cleared, so a repeated win only raises the counter and stores its result, while a
// loss is still logged and still reaches missionComplete.
void mainGame::endStage(bool win) {
    // Counts calls, not closed battles. The battle command notes the value when the fight starts
    // and takes any change as the end.
    ++battleEnds.endStageCalls;
    battleEnds.endStageWin = win;
    // Once per battle: the call while it runs, or the won final battle after the last hero fell
    // (the death routine has already left the battle then).
    const bool closing = battle().inBattle || (win && battle().battleRoomTypeNow == battleCategory::finalBattle);
    if (battle().battleLog && (closing || !win)) battle().battleLog->battleEnd(battle(), win);
    if (closing) {
        engine::World& w = world();
        Tools& t = tools();
        // Walks backwards so that erasing never shifts an entry still to be visited. With 5 units
        // it handles 4, then 3, and stops, leaving the heroes at 0 to 2; with 3 or fewer it does
        // nothing.
        for (size_t i = battle().soliderGroup.size(); i-- > 3;) {
            if (solider* ally = heroAt(i); ally && !ally->isDead())
                ally->goDie(nullptr, true, false);
            battle().soliderGroup.erase(battle().soliderGroup.begin() + static_cast<long>(i));
        }
        // Runs on a win and a loss alike, whereas the heroes' own clean-up below needs a win.
        if (solider* p = party()) {
            p->skill.passiveSkills.clear();
            p->fight.inBattle = false;
            p->skill.skills.clear();
            p->skill.skillCD.clear();
            p->skill.skillCDNow.clear();
            p->skill.skillCastIndexArray.clear();
            // A cast begun on the battle's last frame never sees its end (the end needs a battle):
            // left in the cast state, the party would never cast again in this run.
            if (!p->outOfPlay()) p->fight._currentState = PlayerState::idle;
        }
        speed.battleCount = 0;
        battle().battleCountDamageAdd = 0;

        if (win) {
            // A negative type has no counter and must be kept out before the cast to an unsigned
            // index; types above boss are counted as boss.
            if (battle().battleRoomTypeNow >= 0)
                battleEnds.battleTimes[static_cast<size_t>(std::min(battle().battleRoomTypeNow, battleCategory::boss))] += 1;
            const std::vector<float>* b112 = getBlessData(blessType::shieldCoins);
            const std::vector<float>* b115 = getBlessData(blessType::shieldsCarry);
            int shieldLeft = 0;
            bool fetter0 = false;
            const float t9 = getAllTalentSkillData(talentType::defenceGrowth),
                        t10 = getAllTalentSkillData(talentType::attackGrowth),
                        t11 = getAllTalentSkillData(talentType::skillPowerGrowth),
                        t23 = getAllTalentSkillData(talentType::winRecovery);
            for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i) {
                solider* s = heroAt(i);
                if (!s) continue;
                if (!s->isDead()) {
                    s->fight.inBattle = false;
                    const engine::Vec3 at = s->node().position();
                    s->SetMovePos({soliderBaseX(static_cast<int>(i)), at.y, 0});
                }
                if (engine::Node* marker = s->body.yongwarning.get()) w.destroy(marker);
                // A skill queued on the battle's last frame must not fire at the next one's start.
                s->skill.skillCastIndexArray.clear();
                // A buff already marked for destruction is skipped, so its shield is neither
                // counted nor carried over.
                for (size_t c = 0; c < s->node().components().size(); ++c) {
                    auto* b = dynamic_cast<buff*>(s->node().components()[c].get());
                    if (!b || b->destroyPending()) continue;
                    // Counted before the cut below, so the full shield enters the sum. Only
                    // whether the sum is above zero matters later; a shield under 1 adds nothing,
                    // since the fraction is dropped.
                    if (b112 && b->type == statusType::shield) shieldLeft += static_cast<int>(b->memory);
                    if (b115 && b->type == statusType::shield) {
                        // Shields carry over into the next battle, cut to the blessing's size.
                        const float keep = b115->empty() ? -1.0f : (*b115)[0];
                        // changeMemory is given a difference: with a limit of 20, a shield of 50
                        // gets -30. A limit of -1, also used for an empty blessing row, means no
                        // cut.
                        if (keep != -1 && b->memory > keep) b->changeMemory(keep - b->memory);
                        continue;
                    }
                    w.destroy(b);
                }
                s->skill.passiveSkills.clear();
                // The three growth talents also reach dead heroes, and fractions are dropped: 1.5
                // adds 1.
                if (t9 > 0) s->stats.attributeAddEternal[1] += static_cast<int>(t9);
                if (t10 > 0) s->stats.attributeAddEternal[0] += static_cast<int>(t10);
                if (t11 > 0) s->stats.attributeAddEternal[2] += static_cast<int>(t11);
                if (t23 > 0) {
                    if (s->isDead())
                        s->reborn(static_cast<int>(t23), false, true);
                    else
                        s->changeBlood(hpChange::heal, static_cast<int>(t23), nullptr, damageType::other, {});
                }
                // Must be read before recheckFetter below, which may change the list; the elite
                // reward needs the answer after the loop.
                fetter0 = fetter0 || std::any_of(s->fetter.begin(), s->fetter.end(),
                                                 [](const auto& e) { return e[0] == 0; });
                s->recheckFetter();
            }
            // The blessing pays its own amount once, however much shield was left.
            if (shieldLeft > 0 && b112 && !b112->empty())
                purse().changeCoin(coinChange::gain, static_cast<int>((*b112)[0]));
            // The callback runs after the heroes are settled but before the room's reward is paid,
            // with the room type still set.
            if (BattleCompleteCall) BattleCompleteCall();
            if (battle().battleRoomTypeNow == battleCategory::elite) {
                // Elite rooms skip the reward table: chapter 2 pays 20 coins and one talent point.
                purse().changeCoin(coinChange::gain, missionNum * 10);
                purse().changeTalent(talentChange::gain, 1);
                if (fetter0) doBless(blessType::eliteEquipment);
            } else if (battle().stepNum >= 1) {
                // A battle outside any room entry (stepNum 0) has no reward row.
                const auto& rows = t.constConfig[0].stepEnemyAttrRatio;
                // Steps count from 1 and rows from 0, so step 1 reads row 0. Columns 9 and 10 hold
                // coins and talent points, hence the minimum of 11 columns.
                const size_t row = static_cast<size_t>(battle().stepNum - 1);
                if (row >= rows.size() || rows[row].size() < 11)
                    throw DataFault("stepEnemyAttrRatio has no reward for step " + std::to_string(battle().stepNum));
                purse().changeCoin(coinChange::gain, static_cast<int>(rows[row][9]));
                purse().changeTalent(talentChange::gain, static_cast<int>(rows[row][10]));
            }
            for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                if (solider* s = heroAt(i);
                    s && !s->isDead() &&
                    (s->profession == professionId::earner || s->profession == professionId::every)) {
                    // Paid once per living hero who qualifies: two of them in chapter 3 bring 6
                    // coins.
                    purse().changeCoin(coinChange::gain, missionNum, s->body.bloodBarNode.get());
                    doWinkEffect("professionIcon1", s->node());
                }
            doBless(blessType::coinsPerWin);
            // Heals by the blessing's value times the number of curses, cut to a whole number: 1.5
            // with 3 curses gives 4.
            if (const std::vector<float>* b122 = getBlessData(blessType::curseHeals);
                b122 && !b122->empty() && !curses().evilEnergy.empty())
                for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
                    if (solider* s = heroAt(i))
                        s->changeBlood(hpChange::heal,
                                       static_cast<int>((*b122)[0] * static_cast<float>(curses().evilEnergy.size())),
                                       nullptr, damageType::other, {});
        }

        if (engine::Node* bullets = battle().bulletParent.get())
            for (auto& c : bullets->children()) w.destroy(c.get());
        battle().inBattle = false;
        battle().battleRoomTypeNow = battleCategory::none;
        // Stands outside the win block, so these heroes also return after a defeat, before
        // battleEnded is emitted and missionComplete runs.
        for (size_t i = 0; i < 3 && i < battle().soliderGroup.size(); ++i)
            if (solider* s = heroAt(i);
                s && s->isDead() &&
                (s->profession == professionId::survivor || s->profession == professionId::every)) {
                s->reborn(10, false, true);
                doWinkEffect("professionIcon2", s->node());
            }
        itemView().checkMagicUse();
        battleEnded.emit(win);
    }
    if (!win) missionComplete(false, false);
}
