#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object.h"

namespace engine {

// Timed waits. A wait belongs to an owner object and dies with it; a wait of 0 runs on the next
// frame; waits due in the same frame run in due-time order, then in the order they were made.
// A wait made without an owner belongs to the world and always runs.
class Scheduler {
public:
    void add(Object* owner, double due, bool unscaled, uint64_t frame, std::function<void()> fn);
    // Runs every wait that is due at the given clocks and was made before this frame.
    void runDue(double scaledNow, double unscaledNow, uint64_t frame);
    void cancel(const Object* owner);
    size_t pending() const { return waits_.size(); }

private:
    struct Wait {
        Weak<Object> owner;
        bool owned;
        double due;
        bool unscaled;
        uint64_t frame;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Wait> waits_;
    std::vector<Wait> due_;
    uint64_t nextSeq_ = 0;
};

}  // namespace engine
