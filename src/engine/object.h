#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Registry;

// Base of everything a weak handle can point at (nodes and components).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    uint32_t objectIndex() const { return index_; }
    uint32_t objectGeneration() const { return generation_; }
    Registry* registry() const { return registry_; }
    // True once destroy() was called on it (or an ancestor); the object goes at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class Registry;
    friend class World;
    Registry* registry_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    bool destroyPending_ = false;
};

// Generational slots: a handle is (index, generation); a slot's generation moves on when its object
// is destroyed, so every old handle to it reads empty from then on.
class Registry {
public:
    void add(Object& o);
    void remove(Object& o);
    Object* get(uint32_t index, uint32_t generation) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }
    size_t liveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// A reference kept across frames. Reads empty once its object has been destroyed.
// A handle must not outlive the world its object belonged to.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) {  // NOLINT: implicit, like a pointer
        if (object && object->registry()) {
            registry_ = object->registry();
            index_ = object->objectIndex();
            generation_ = object->objectGeneration();
        }
    }
    template <class U>
    Weak(const Weak<U>& other)
        requires std::is_convertible_v<U*, T*>
        : Weak(static_cast<T*>(other.get())) {}

    T* get() const {
        if (!registry_) return nullptr;
        return static_cast<T*>(registry_->get(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() { registry_ = nullptr; }
    friend bool operator==(const Weak& a, const Weak& b) {
        return a.registry_ == b.registry_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

private:
    Registry* registry_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
