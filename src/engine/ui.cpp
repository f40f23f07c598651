#include "engine/ui.h"

#include "engine/dispatch.h"

namespace engine {

void Image::setMaterialFloat(const std::string& key, float v) {
    for (auto& [k, val] : material)
        if (k == key) {
            val = v;
            return;
        }
    material.emplace_back(key, v);
}

float Image::materialFloat(const std::string& key, float fallback) const {
    for (auto& [k, val] : material)
        if (k == key) return val;
    return fallback;
}

void Event::invoke(const char* what) const {
    // A listener may replace the listeners (a button re-bound by its own action): run a copy.
    auto copy = listeners_;
    for (auto& fn : copy) guarded(what, fn);
}

bool Button::onPointerClick(PointerEvent&) {
    if (!interactable) return true;
    onClick.invoke("button action");
    return true;
}

}  // namespace engine
