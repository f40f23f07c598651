#pragma once
// What one copy of the service is told at start. Every copy behind a load balancer gets the same
// values; nothing here changes while it runs, and nothing of a request is kept between requests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "regions.h"

namespace tfserver {

struct ServiceConfig {
    // Keys the game's builds send in X-Client-Key (more than one while a key is being rotated).
    std::vector<std::string> clientKeys;
    // The administrative key, read from the service's own environment or file, never shipped with
    // the game. Empty: the administrative routes are not there (404).
    std::string adminKey;

    // The most gems one won run can pay (the game posts only runs up to this).
    int maxGemsPerRun = 1999;
    // Writes per player per minute; 0 turns a limit off.
    int postsPerMinute = 10;
    int eventsPerMinute = 60;
    int errorsPerMinute = 30;
    // How many entries each stream keeps (exact trimming on every add).
    long long eventsMaxLen = 100000;
    long long errorsMaxLen = 10000;
    // The daily board's day: the UTC calendar day shifted by this many minutes.
    int dayOffsetMinutes = 0;
    // How long a run's id is remembered, so that a repeated post of the same run counts once.
    int runMemorySeconds = 7 * 24 * 3600;
    // Load balancers whose X-Forwarded-For is believed for the region lookup.
    std::vector<Network> trustedProxies;
    // Seconds since the epoch; tests set it.
    std::function<std::int64_t()> now;
};

// Reads a comma-separated list, dropping empty items and surrounding blanks.
std::vector<std::string> splitList(const std::string& text);

}  // namespace tfserver
