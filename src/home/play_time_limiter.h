#pragma once
// The store platform's play-time limiter for minors, as the home screen drives it: configured
// once, started for a player id, told when the game is entered. Its callback codes: 500 the player
// may play, 1001 the account must change (a new player id), 9002 try again.
#include <functional>
#include <string>

namespace engine {
class World;
}

class PlayTimeLimiter {
public:
    static constexpr int mayPlay = 500, switchAccount = 1001, tryAgain = 9002;
    virtual ~PlayTimeLimiter() = default;
    virtual void configure(bool offerAccountSwitch, bool storeLogin) = 0;
    virtual void start(const std::string& playerId, std::function<void(int code)> callback) = 0;
    virtual void enterGame() = 0;
};

// There is no store platform on the desktop: the stand-in logs what it would do and lets the
// player in on the next frame, as the platform answers on a later main-thread call.
class LocalPlayTimeLimiter : public PlayTimeLimiter {
public:
    explicit LocalPlayTimeLimiter(engine::World& world) : world_(world) {}
    void configure(bool offerAccountSwitch, bool storeLogin) override;
    void start(const std::string& playerId, std::function<void(int code)> callback) override;
    void enterGame() override;

private:
    engine::World& world_;
};
