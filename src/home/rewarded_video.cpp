/*
 * Loads, shows and settles rewarded videos with a timer and an overlay in place of a real ad
 * service. A finished load leaves a numbered video held in rewardAd; showing it builds the
 * overlay, whose update counts down in real time and reports the end, while the close button
 * reports the closing. Both reports carry the number of their video and are ignored unless it is
 * the one on screen. Closing asks for the next load, so the cycle repeats.
 */
#include "home/rewarded_video.h"

#include <cmath>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/tools.h"

namespace {

void setText(engine::Node& root, const char* path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* l = n->getComponent<engine::Label>()) l->text = text;
}

}  // namespace

rewardedVideoAds* rewardedVideoAdsOf(engine::World& world) {
    engine::Node* n = world.find("tools");
    return n ? n->getComponent<rewardedVideoAds>() : nullptr;
}

// Can be called again: a service already on the "tools" node is returned without another load.
// That node has to exist first, otherwise this throws.
rewardedVideoAds& startRewardedVideoAds(engine::World& world) {
    if (rewardedVideoAds* ads = rewardedVideoAdsOf(world)) return *ads;
    engine::Node* n = world.find("tools");
    if (!n) throw std::logic_error("the rewarded videos need the service object \"tools\"");
    auto& ads = n->addComponent<rewardedVideoAds>();
    engine::logInfo("rewarded ads: the local stand-in started");
    ads.LoadExpressRewardAd();
    return ads;
}

void rewardedVideoAds::LoadExpressRewardAd() {
    // The video on screen stays until it closes; only one that is merely held is let go.
    if (rewardAd != 0 && rewardAd != onScreenAd) rewardAd = 0;
    if (loading) return;
    loading = true;
    const int ticket = ++loadTicket_;
    engine::Weak<rewardedVideoAds> self(this);
    // Unscaled time lets the load finish while the game is paused. The timer may outlive this
    // component, hence the weak reference. Numbers start at 1, which keeps 0 free for "none".
    world().afterUnscaled(this, loadSeconds, [self, ticket] {
        rewardedVideoAds* ads = self.get();
        if (!ads || ticket != ads->loadTicket_) return;
        ads->onAdLoaded(ads->nextAd_++);
    });
}

void rewardedVideoAds::onAdLoaded(int ad) {
    // Held for the next request; one still on screen keeps its own number until it closes.
    loading = false;
    rewardAd = ad;
}

bool rewardedVideoAds::ShowExpressRewardAd(std::function<void()> callBack) {
    Tools* t = Tools::tools;
    if (onScreenAd != 0) return true;  // one video at a time; its overlay takes every press
    // In the first second after start-up nothing is held yet: the player gets the tip, the load
    // under way goes on, and the caller's reward is dropped.
    if (rewardAd == 0) {
        if (t && t->tipsContainer) t->showTips(t->getLocalString("noAdv"));
        LoadExpressRewardAd();
        return false;
    }
    engine::World& w = world();
    engine::Node* parent = w.find("tools/toolsCanvas");
    // Checked before any state changes, so a throw here leaves the video held.
    if (!t || !parent) throw std::logic_error("the rewarded video needs the service canvas \"tools/toolsCanvas\"");
    engine::Node& screen = w.templates().instantiate(*t->loadTemplate("rewardVideo"), *parent);
    screen.setAsLastSibling();
    overlay = &screen;
    onScreenAd = rewardAd;
    adsCall = std::move(callBack);
    setText(screen, "screen/title", t->getLocalString("videoTitle"));
    auto& play = screen.addComponent<rewardVideoOverlay>();
    play.ads = this;
    play.ad = onScreenAd;
    play.showCountdown();
    const int ad = onScreenAd;
    engine::Weak<rewardedVideoAds> self(this);
    if (engine::Node* close = screen.find("close"))
        if (auto* b = close->getComponent<engine::Button>())
            b->onClick.addListener([self, ad] {
                if (Tools::tools) Tools::tools->playAudio("click");
                if (rewardedVideoAds* ads = self.get()) ads->onAdClose(ad);
            });
    return true;
}

void rewardedVideoAds::onVideoComplete(int ad) {
    if (ad != onScreenAd) return;
    // Run once: the callback is taken out before it runs, so a second completion finds none.
    std::function<void()> reward = std::move(adsCall);
    // A moved-from std::function may still hold something, so it is emptied by hand; rewardWaiting
    // reads it too.
    adsCall = nullptr;
    if (reward) reward();
}

void rewardedVideoAds::onAdClose(int ad) {
    if (ad != onScreenAd) return;
    adsCall = nullptr;  // closed before the end: nothing is granted
    if (rewardAd == ad) rewardAd = 0;
    onScreenAd = 0;
    if (engine::Node* o = overlay.get()) world().destroy(o);
    overlay.reset();
    LoadExpressRewardAd();
}

void rewardVideoOverlay::showCountdown() {
    Tools* t = Tools::tools;
    if (!t) return;
    // Rounded up, so 4.2 seconds left reads 5 and the last number before the end is 1.
    const std::string text = completed ? t->getLocalString("videoDone")
                                       : t->getLocalString("videoCountdown", {"{0}"}, {std::to_string(static_cast<int>(std::ceil(left)))});
    setText(node(), "countdown", text);
}

void rewardVideoOverlay::update() {
    const float dt = world().time.unscaledDeltaTime;
    played += dt;
    // The "video": the sun breathes and three gems hop in turn.
    if (engine::Node* sun = node().find("screen/sun")) {
        const float s = 1.0f + 0.15f * std::sin(played * 3.0f);
        sun->setLocalScale({s, s, 1});
    }
    for (int i = 0; i < 3; ++i)
        if (engine::Node* gem = node().find("screen/gem" + std::to_string(i))) {
            const float hop = std::fabs(std::sin(played * 4.0f + static_cast<float>(i) * 1.0f)) * 60.0f;
            gem->rect().anchoredPosition = {-200.0f + 200.0f * static_cast<float>(i), -80.0f + hop};
        }
    // The animation above goes on after the end, until the overlay is closed; the countdown and
    // the completion do not run again.
    if (completed) return;
    const int before = static_cast<int>(std::ceil(left));
    left -= dt;
    if (left <= 0) {
        left = 0;
        completed = true;
        showCountdown();
        // The reward runs inside this call, so nothing of the overlay is touched after it.
        if (rewardedVideoAds* a = ads.get()) a->onVideoComplete(ad);
        return;
    }
    // The text is renewed only when the rounded second changes: 4.02 to 3.97 goes from 5 to 4,
    // 3.97 to 3.92 stays at 4.
    if (static_cast<int>(std::ceil(left)) != before) showCountdown();
}
