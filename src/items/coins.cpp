// Coins and talent points: every change of either count goes through here.
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "items/item_context.h"
#include "services/tools.h"

// The count changes before the label or a blessing hears of it. Blessings fired from here can call
// back into this method with a gain, so coinNum may differ after doBless returns.
int coinState::changeCoin(coinChange type, int num, engine::Node* rePos) {
    Tools& t = Tools::current();
    // Difficulty modifier 27 caps what gains and restores can reach; takings are never capped.
    auto applyCap = [this] {
        // A cap of 0 or less means no cap. With a cap of 50, a count of 60 drops to 50 and a count
        // of 40 stays.
        const float cap = run_.getHardData(27);
        if (cap > 0 && cap < static_cast<float>(coinNum)) coinNum = static_cast<int>(cap);
    };
    switch (type) {
        case coinChange::spend: {
            // A price of 0 goes through even when an earlier take has left the count below 0.
            if (num != 0 && coinNum < num) {
                t.showTips(t.getLocalString("noCoin"));
                run_.itemView().showCoins(coinNum);
                return 0;
            }
            coinNum -= num;
            battlePurchaseCount += num;
            // Drawn on every spend, refund or not, so the run's draws do not depend on the talent.
            const int roll = run_.battle().randomBase.Next(0, 100);
            // A talent value of 30 refunds on rolls 0 to 29. Half the price comes back, cut down,
            // so 15 returns 7, and as a gain it also earns the gain bonuses.
            if (run_.getAllTalentSkillData(talentType::purchaseRefund) > static_cast<float>(roll))
                changeCoin(coinChange::gain, static_cast<int>(static_cast<float>(num) * 0.5f), nullptr);
            // Tested after the refund: spending the last 10 coins with 5 refunded does not count
            // as broke.
            if (coinNum <= 0) run_.doBless(blessType::coinsWhenBroke);
            stageCoinCount -= num;
            run_.itemView().showCoins(coinNum);
            return 1;
        }
        case coinChange::gain: {
            if (num > 0) t.playAudio("gold");
            float b = 0;
            if (const std::vector<float>* b104 = run_.getBlessData(blessType::coinGainBonus);
                b104 && !b104->empty())
                b += (*b104)[0];
            if (const float t6 = run_.getAllTalentSkillData(talentType::coinGainBonus); t6 > 0) b += t6;
            // The two bonuses are added together before they are applied: 0.25 and 0.5 on 10 coins
            // make 7 extra, so 17 in all.
            const int extra = b > 0 ? static_cast<int>(b * static_cast<float>(num)) : 0;
            coinNum += num + extra;
            battleEarnCount += num + extra;
            stageCoinCount += num + extra;
            // The cap comes after the counters, which therefore record what was earned rather than
            // what was kept.
            applyCap();
            // The count is already right; the label follows the flying coins.
            run_.getEffect(
                0, num + extra, [this] { run_.itemView().showCoins(coinNum); }, rePos);
            return 0;
        }
        case coinChange::set:
            coinNum = num;
            applyCap();
            run_.itemView().showCoins(coinNum);
            if (coinNum <= 0) run_.doBless(blessType::coinsWhenBroke);
            return 0;
        case coinChange::take:
            // No check that the coins are there: taking 10 from 3 leaves −7, where takeToZero
            // would leave 0.
            coinNum -= num;
            run_.itemView().showCoins(coinNum);
            stageCoinCount -= num;
            if (coinNum <= 0) run_.doBless(blessType::coinsWhenBroke);
            return 0;
        case coinChange::takeToZero:
            coinNum = std::max(0, coinNum - num);
            run_.itemView().showCoins(coinNum);
            if (coinNum <= 0) run_.doBless(blessType::coinsWhenBroke);
            stageCoinCount -= num;
            return 0;
        default:
            return 0;
    }
}

int coinState::changeTalent(talentChange type, int num) {
    Tools& t = Tools::current();
    switch (type) {
        case talentChange::spend:
            // Nothing is deducted on a refusal. Callers tell the cases apart by the result, as the
            // slot unlocking does before it opens a slot.
            if (talentNum < num) {
                t.showTips(t.getLocalString("noTalent"));
                run_.itemView().showTalent(talentNum);
                return 0;
            }
            talentNum -= num;
            run_.itemView().showTalent(talentNum);
            return 1;
        case talentChange::gain:
            talentNum += num;
            if (num > 0) t.playAudio("book");
            // The callback reads talentNum when it runs, so with several gains under way the label
            // shows the current total.
            run_.getEffect(1, num, [this] { run_.itemView().showTalent(talentNum); });
            return 0;
        case talentChange::set:
            talentNum = num;
            run_.itemView().showTalent(talentNum);
            return 0;
        case talentChange::takeToZero:
            talentNum = std::max(0, talentNum - num);
            run_.itemView().showTalent(talentNum);
            return 0;
        default:
            return 0;
    }
}
