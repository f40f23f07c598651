/*
 * Tests the table before asking for the text, because getLocalString answers a missing key with
 * the key itself; the set of keys already logged sits behind a mutex.
 */
#include "services/text_fallback.h"

#include <mutex>
#include <set>

#include "engine/log.h"
#include "services/tools.h"

std::string localTextOr(const Tools& tools, const std::string& key, const std::string& fallback) {
    if (tools.localConfig.find(key)) return tools.getLocalString(key);
    static std::mutex lock;
    static std::set<std::string> logged;
    bool first = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        first = logged.insert(key).second;
    }
    if (first) engine::logWarning("no text \"" + key + "\" in config/local.json; shown as \"" + fallback + "\"");
    return fallback;
}
