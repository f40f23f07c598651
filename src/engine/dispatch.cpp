/*
 * Counts each reported fault for its thread and for the current world, if there is one, then logs
 * it.
 */
#include "engine/dispatch.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {
namespace {
thread_local int faults = 0;
}

void reportFault(std::string_view what, const std::exception* e) {
    ++faults;
    if (World* w = World::current()) w->countFault();
    logError(fmt::format("fault in {}: {}", what, e ? e->what() : "unknown exception"));
}

int faultCount() { return faults; }

}  // namespace engine
