#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

namespace engine {

// Marks the root of an interface tree. Screen-space canvases draw over the world in sortingOrder;
// camera canvases draw in the world's depth order.
class Canvas : public Component {
public:
    enum class Mode { Screen, Camera };
    Mode mode = Mode::Screen;
    int sortingOrder = 0;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Canvas"; }
};

// A sprite, tinted, optionally filled (radial or horizontal bars), optionally a raycast target.
class Image : public Component {
public:
    std::string sprite;  // "atlas/name" or a resource path; empty draws a plain rectangle
    Color color{1, 1, 1, 1};
    float fillAmount = 1.0f;
    enum class Fill { None, Horizontal, Vertical, Radial } fill = Fill::None;
    bool raycastTarget = true;
    // Per-instance material values (dash lengths of grid lines, outline widths).
    std::vector<std::pair<std::string, float>> material;
    void setMaterialFloat(const std::string& key, float v);
    float materialFloat(const std::string& key, float fallback = 0) const;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Image"; }
};

// Rich text: <color=#rrggbb>…</color> and <i>…</i> tags, an outline and a size in logical pixels.
class Label : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    int fontSize = 16;
    enum class Align { Left, Center, Right } align = Align::Center;
    float outlineWidth = 0;
    float faceDilate = 0;
    bool raycastTarget = false;
    bool ownMaterial = false;  // set once the label has its own copy of the font material
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Label"; }
};

// Alpha for a whole subtree; blocksInput false lets the pointer through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksInput = true;
    bool interactable = true;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "CanvasGroup"; }
};

// Listeners that can be added and all removed, like the event of a button.
class Event {
public:
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void invoke(const char* what) const;

private:
    std::vector<std::function<void()>> listeners_;
};

class Button : public Component, public PointerHandler {
public:
    Event onClick;
    bool interactable = true;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Button"; }
    bool onPointerClick(PointerEvent&) override;
    bool onPointerDown(PointerEvent&) override { return interactable; }
    bool onPointerUp(PointerEvent&) override { return interactable; }
};

}  // namespace engine
