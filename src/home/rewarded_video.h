#pragma once
// The rewarded videos of the running app, through a local stand-in of an ad network: a video
// "loads" for a second, then plays as a skippable overlay of a few seconds (an animation, a
// countdown and a close button) over everything, in real time, so it plays while a battle is
// paused for the revive offer. Watched to the end it grants its requester's reward once; closed
// before the end it grants nothing. The next video loads when the one on screen closes.
#include <functional>

#include "engine/component.h"
#include "engine/object.h"
#include "run/run_hooks.h"

namespace engine {
class Node;
}
class systemControl;

// One per process, on the service object's node (it outlives a home screen built anew); it answers
// the run's videos too (RunContext::rewardedVideo).
class rewardedVideoAds : public engine::Component, public rewardedVideos {
public:
    const char* typeName() const override { return "rewardedVideoAds"; }
    bool wantsUpdate() const override { return false; }

    static constexpr float loadSeconds = 1.0f;
    static constexpr float videoSeconds = 5.0f;

    // Requests a new video; a held one that is not on screen is disposed of first.
    void LoadExpressRewardAd();
    // Shows the held video with `callBack` as its reward; without one, the tip "noAdv", a new
    // load, nothing granted. Answers whether a video is now on screen.
    bool ShowExpressRewardAd(std::function<void()> callBack);
    void rewardedVideo(std::function<void()> reward) override { ShowExpressRewardAd(std::move(reward)); }

    // The listener's events, by the number of the video they are about.
    void onAdLoaded(int ad);
    void onVideoComplete(int ad);
    void onAdClose(int ad);

    int rewardAd = 0;    // the held video, 0 none
    int onScreenAd = 0;  // the one playing, 0 none
    bool loading = false;
    engine::Weak<engine::Node> overlay;
    // Whether the video on screen still has a reward to grant (it is cleared once it has run).
    bool rewardWaiting() const { return static_cast<bool>(adsCall); }

private:
    using Reward = std::function<void()>;
    Reward adsCall;  // the reward of the video on screen
    int nextAd_ = 1;
    int loadTicket_ = 0;
};

// The video on screen: its countdown and animation, by real time.
class rewardVideoOverlay : public engine::Component {
public:
    const char* typeName() const override { return "rewardVideoOverlay"; }
    void update() override;
    engine::Weak<rewardedVideoAds> ads;
    int ad = 0;
    float left = rewardedVideoAds::videoSeconds;
    float played = 0;
    bool completed = false;
    void showCountdown();
};

// The service on this world (nothing in the offline flavours).
rewardedVideoAds* rewardedVideoAdsOf(engine::World& world);
// Start-up's step for the ads (flavours 0-2): the service placed once, its first video loaded.
rewardedVideoAds& startRewardedVideoAds(engine::World& world);
