#pragma once
#include <exception>
#include <string_view>
#include <utility>

namespace engine {

// Runs one callback (a button action, a timed wait, one behaviour's frame step) and catches a
// fault inside it: the fault is logged with what was running and the game goes on.
// Returns false when the callback faulted.
void reportFault(std::string_view what, const std::exception* e);

template <class F>
bool guarded(std::string_view what, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        reportFault(what, &e);
    } catch (...) {
        reportFault(what, nullptr);
    }
    return false;
}

// As guarded, for a hot path: name() (a virtual type name, say) is read only when a fault is caught.
template <class Name, class F>
bool guardedNamed(Name&& name, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        reportFault(name(), &e);
    } catch (...) {
        reportFault(name(), nullptr);
    }
    return false;
}

// Faults caught on this thread since start; World::faultCount counts those of one world.
int faultCount();

}  // namespace engine
