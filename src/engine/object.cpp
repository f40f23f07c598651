#include "engine/object.h"

namespace engine {

void Registry::add(Object& o) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = &o;
    o.registry_ = this;
    o.index_ = index;
    o.generation_ = s.generation;
    ++live_;
}

void Registry::remove(Object& o) {
    if (o.registry_ != this) return;
    Slot& s = slots_[o.index_];
    if (s.object != &o) return;
    s.object = nullptr;
    // Generation 0 is never handed out, so a wrapped counter cannot revive an ancient handle.
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(o.index_);
    o.registry_ = nullptr;
    --live_;
}

}  // namespace engine
