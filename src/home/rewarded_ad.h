#pragma once
#include <functional>

class systemControl;

// Shows the loaded rewarded video of the home controller; `callBack` is the reward and runs once
// the video has been watched. Without a loaded ad nothing is granted and the offer stays open.
void ShowExpressRewardAd(systemControl* sc, std::function<void()> callBack);
// Requests the next rewarded video (the stand-in of home/rewarded_video.h); nothing without one.
void LoadExpressRewardAd(systemControl* sc);
