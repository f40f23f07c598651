/*
 * Stands in for the store platform's limiter: each call logs what it would do, and start also
 * answers its callback with the code that lets the player in.
 */
#include "home/play_time_limiter.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world.h"

void LocalPlayTimeLimiter::configure(bool offerAccountSwitch, bool storeLogin) {
    engine::logInfo(fmt::format("play-time limiter (local stand-in): would configure with account switching {} and "
                                "{} login",
                                offerAccountSwitch ? "offered" : "not offered", storeLogin ? "the store's own" : "our"));
}

void LocalPlayTimeLimiter::start(const std::string& playerId, std::function<void(int code)> callback) {
    // The player id is no secret, but it is the player's: only whether there is one is logged.
    engine::logInfo(fmt::format("play-time limiter (local stand-in): would start for {}; answering {}",
                                playerId.empty() ? "no player id yet" : "the player id", mayPlay));
    // The answer goes through the world's queue, so start returns before the callback runs; moving
    // it into the closure keeps it alive until then.
    world_.post([callback = std::move(callback)] {
        if (callback) callback(mayPlay);
    });
}

void LocalPlayTimeLimiter::enterGame() {
    engine::logInfo("play-time limiter (local stand-in): would report the game entered");
}
