#include "home/rewarded_ad.h"

#include "services/tools.h"

// The ad SDK stand-in comes with the rewarded-ads module; until then no ad is ever loaded, so no
// reward is granted and the player is told so.
void ShowExpressRewardAd(systemControl* /*sc*/, std::function<void()> /*callBack*/) {
    if (Tools* t = Tools::tools; t && t->tipsContainer) t->showTips(t->getLocalString("noAdv"));
}
