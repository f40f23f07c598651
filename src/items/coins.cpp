// Coins and talent points: every change of either count goes through here.
#include <algorithm>
#include <string>

#include "data/codes.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "items/item_context.h"
#include "services/tools.h"

namespace {

void showCount(const engine::Weak<engine::Label>& label, int value) {
    if (engine::Label* l = label.get()) l->text = std::to_string(value);
}

}  // namespace

int ItemContext::changeCoin(coinChange type, int num, engine::Node* rePos) {
    Tools& t = Tools::current();
    // Difficulty modifier 27 caps what gains and restores can reach; takings are never capped.
    auto applyCap = [this] {
        const float cap = getHardData(27);
        if (cap > 0 && cap < static_cast<float>(coinNum)) coinNum = static_cast<int>(cap);
    };
    switch (type) {
        case coinChange::spend: {
            if (num != 0 && coinNum < num) {
                t.showTips(t.getLocalString("noCoin"));
                showCount(coinText, coinNum);
                return 0;
            }
            coinNum -= num;
            battlePurchaseCount += num;
            // Drawn on every spend, refund or not, so the run's draws do not depend on the talent.
            const int roll = battle().randomBase.Next(0, 100);
            if (getAllTalentSkillData(talentType::purchaseRefund) > static_cast<float>(roll))
                changeCoin(coinChange::gain, static_cast<int>(static_cast<float>(num) * 0.5f), nullptr);
            if (coinNum <= 0) doBless(blessType::coinsWhenBroke);
            stageCoinCount -= num;
            showCount(coinText, coinNum);
            return 1;
        }
        case coinChange::gain: {
            if (num > 0) t.playAudio("gold");
            float b = 0;
            if (const std::vector<float>* b104 = getBlessData(blessType::coinGainBonus);
                b104 && !b104->empty())
                b += (*b104)[0];
            if (const float t6 = getAllTalentSkillData(talentType::coinGainBonus); t6 > 0) b += t6;
            const int extra = b > 0 ? static_cast<int>(b * static_cast<float>(num)) : 0;
            coinNum += num + extra;
            battleEarnCount += num + extra;
            stageCoinCount += num + extra;
            applyCap();
            // The count is already right; the label follows the flying coins.
            getEffect(
                0, num + extra, [this] { showCount(coinText, coinNum); }, rePos);
            return 0;
        }
        case coinChange::set:
            coinNum = num;
            applyCap();
            showCount(coinText, coinNum);
            if (coinNum <= 0) doBless(blessType::coinsWhenBroke);
            return 0;
        case coinChange::take:
            coinNum -= num;
            showCount(coinText, coinNum);
            stageCoinCount -= num;
            if (coinNum <= 0) doBless(blessType::coinsWhenBroke);
            return 0;
        case coinChange::takeToZero:
            coinNum = std::max(0, coinNum - num);
            showCount(coinText, coinNum);
            if (coinNum <= 0) doBless(blessType::coinsWhenBroke);
            stageCoinCount -= num;
            return 0;
        default:
            return 0;
    }
}

int ItemContext::changeTalent(talentChange type, int num) {
    Tools& t = Tools::current();
    switch (type) {
        case talentChange::spend:
            if (talentNum < num) {
                t.showTips(t.getLocalString("noTalent"));
                showCount(talentText, talentNum);
                return 0;
            }
            talentNum -= num;
            showCount(talentText, talentNum);
            return 1;
        case talentChange::gain:
            talentNum += num;
            if (num > 0) t.playAudio("book");
            getEffect(1, num, [this] { showCount(talentText, talentNum); });
            return 0;
        case talentChange::set:
            talentNum = num;
            showCount(talentText, talentNum);
            return 0;
        case talentChange::takeToZero:
            talentNum = std::max(0, talentNum - num);
            showCount(talentText, talentNum);
            return 0;
        default:
            return 0;
    }
}
