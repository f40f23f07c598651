#include "home/rewarded_ad.h"

// The ad SDK stand-in comes with the rewarded-ads module; until then no ad is ever loaded, so no
// reward is granted.
void ShowExpressRewardAd(systemControl* /*sc*/, std::function<void()> /*callBack*/) {}
