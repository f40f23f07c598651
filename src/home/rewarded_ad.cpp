#include "home/rewarded_ad.h"

#include "engine/world.h"
#include "home/rewarded_video.h"
#include "home/system_control.h"
#include "services/tools.h"

void ShowExpressRewardAd(systemControl* sc, std::function<void()> callBack) {
    if (rewardedVideoAds* ads = sc ? rewardedVideoAdsOf(sc->world()) : nullptr) {
        ads->ShowExpressRewardAd(std::move(callBack));
        return;
    }
    // No ad service (the offline flavours): nothing is granted, and the player is told so.
    if (Tools* t = Tools::tools; t && t->tipsContainer) t->showTips(t->getLocalString("noAdv"));
}

void LoadExpressRewardAd(systemControl* sc) {
    if (rewardedVideoAds* ads = sc ? rewardedVideoAdsOf(sc->world()) : nullptr) ads->LoadExpressRewardAd();
}
