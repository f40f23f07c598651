/*
 * Keeps timed callbacks in waits_ until their clock reaches them. runDue moves the due ones into
 * due_, sorts them and calls them. A callback may add a wait meanwhile, since the loop walks due_
 * alone.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/dispatch.h"

namespace engine {

void Scheduler::add(Object* owner, double due, bool unscaled, uint64_t frame, std::function<void()> fn) {
    waits_.push_back({Weak<Object>(owner), owner != nullptr, due, unscaled, frame, nextSeq_++, std::move(fn)});
}

void Scheduler::runDue(double scaledNow, double unscaledNow, uint64_t frame) {
    due_.clear();
    auto isDue = [&](const Wait& w) {
        // A wait made in frame 10 runs in frame 11 at the earliest, even when its time has already
        // come.
        if (w.frame >= frame) return false;
        return w.due <= (w.unscaled ? unscaledNow : scaledNow);
    };
    // Dead owners drop their waits here too.
    auto keep = std::remove_if(waits_.begin(), waits_.end(), [&](Wait& w) {
        // An empty owner means a dead one only when owned is set; ownerless waits hold an empty
        // reference too.
        if (w.owned && !w.owner) return true;
        if (isDue(w)) {
            due_.push_back(std::move(w));
            return true;
        }
        return false;
    });
    waits_.erase(keep, waits_.end());
    // std::sort is not stable, so seq has to settle equal times.
    std::sort(due_.begin(), due_.end(), [](const Wait& a, const Wait& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& w : due_) {
        // An earlier wait of this frame may have destroyed the owner.
        if (w.owned) {
            Object* o = w.owner.get();
            if (!o || o->destroyPending()) continue;
        }
        guarded("timed wait", w.fn);
    }
    due_.clear();
}

void Scheduler::cancel(const Object* owner) {
    std::erase_if(waits_, [&](const Wait& w) { return w.owner.get() == owner; });
}

}  // namespace engine
