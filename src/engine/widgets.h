#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/dispatch.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"

// The remaining built-in components: interface controls, layout groups, sprites, the unit rig and
// audio sources. They hold data and behaviour only; the front end draws them.

namespace engine {

class Node;
class Label;
class Templates;

// Registers the template factories of every component in this file (the Templates constructor
// calls it; type names equal the class names).
void registerWidgetTypes(Templates& templates);

// A node's rectangle on the logical screen (x, y is the lower left corner), as the pointer sees it.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    Vec2 centre() const { return {x + w / 2, y + h / 2}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
ScreenRect screenRect(const Node& n);

// Listeners taking the new value, like the value events of the interface controls.
template <class... Args>
class ValueEvent {
public:
    using Listener = std::function<void(Args...)>;
    void addListener(Listener fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }
    void invoke(const char* what, Args... args) const {
        // A listener may re-bind the listeners: run a copy.
        auto copy = listeners_;
        for (auto& fn : copy) guarded(what, [&] { fn(args...); });
    }

private:
    std::vector<Listener> listeners_;
};

// A value between minValue and maxValue, set by pressing or dragging on the node's rectangle.
class Slider : public Component, public PointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    ValueEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped into [minValue, maxValue] (and rounded for wholeNumbers); listeners hear a change.
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = clampValue(v); }
    float normalizedValue() const;
    void setNormalizedValue(float t);

    bool onPointerDown(PointerEvent& e) override;
    bool onPointerUp(PointerEvent&) override { return interactable; }
    bool onPointerClick(PointerEvent&) override { return interactable; }
    bool onBeginDrag(PointerEvent& e) override;
    bool onDrag(PointerEvent& e) override;
    bool onEndDrag(PointerEvent&) override { return interactable; }

    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Slider"; }

private:
    float value_ = 0;
    float clampValue(float v) const;
    void setFromPointer(Vec2 p);
};

// A choice from a list of texts. A click opens the list (the front end draws it while expanded)
// and select() picks an item and closes it.
class Dropdown : public Component, public PointerHandler {
public:
    std::vector<std::string> options;
    bool interactable = true;
    // Child label that shows the chosen option ("" for none).
    std::string captionPath;
    ValueEvent<int> onValueChanged;

    int value() const { return value_; }
    // Clamped into the options; listeners hear a change.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The chosen option's text (empty without options).
    const std::string& selectedText() const;
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();

    bool expanded() const { return expanded_; }
    void show() { expanded_ = interactable && !options.empty(); }
    void hide() { expanded_ = false; }
    void select(int index);
    void refreshShownValue();

    void awake() override { refreshShownValue(); }
    bool onPointerClick(PointerEvent&) override;
    bool onPointerDown(PointerEvent&) override { return interactable; }
    bool onPointerUp(PointerEvent&) override { return interactable; }
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "Dropdown"; }

private:
    int value_ = 0;
    bool expanded_ = false;
};

// A line of text typed by the player. The front end feeds typed characters to typeText() and the
// enter key to submit(); tests call the same entry points.
class TextInput : public Component, public PointerHandler {
public:
    std::string placeholder;
    int characterLimit = 0;  // in characters (UTF-8 code points); 0 for no limit
    bool interactable = true;
    // Child label that shows the text, or the placeholder while it is empty ("" for none).
    std::string labelPath;
    ValueEvent<const std::string&> onValueChanged;
    ValueEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the limit; listeners of onValueChanged hear a change.
    void setText(std::string_view t);
    void setTextWithoutNotify(std::string_view t);
    const std::string& shownText() const { return text_.empty() ? placeholder : text_; }

    // Appends typed characters up to the limit (control characters are dropped) and focuses.
    void typeText(std::string_view typed);
    void backspace();
    // Ends editing: onEndEdit hears the text and the input loses focus.
    void submit();
    bool focused() const { return focused_; }
    void focus() { focused_ = interactable; }

    void awake() override { refreshLabel(); }
    bool onPointerClick(PointerEvent&) override;
    bool onPointerDown(PointerEvent&) override { return interactable; }
    bool onPointerUp(PointerEvent&) override { return interactable; }
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "TextInput"; }

private:
    std::string text_;
    bool focused_ = false;
    void changed(bool notify);
    void refreshLabel();
};

// Content larger than its viewport (the content's parent), moved by dragging, clamped to its
// edges. Normalized position: x 0 at the left edge .. 1 at the right, y 1 at the top .. 0 at the
// bottom; an axis whose content fits reads as its home edge (x 0, y 1).
class ScrollView : public Component, public PointerHandler {
public:
    std::string contentPath = "Viewport/Content";
    bool vertical = true;
    bool horizontal = false;
    float scrollSensitivity = 20;  // pixels per wheel notch
    ValueEvent<Vec2> onValueChanged;

    Node* content();
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    // Moves the content by screen pixels along the enabled axes, clamped.
    void scrollBy(Vec2 pixels);
    // Mouse wheel from the front end: positive notches scroll towards the top.
    void wheel(float notches) { scrollBy({0, -notches * scrollSensitivity}); }

    void awake() override { content(); }
    bool onBeginDrag(PointerEvent&) override { return content() != nullptr; }
    bool onDrag(PointerEvent& e) override;
    bool onEndDrag(PointerEvent&) override { return true; }
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "ScrollView"; }

private:
    Weak<Node> content_;
    struct Axis {
        float viewMin, contentMin, range;
    };
    bool axis(int i, Axis& out);
    void moveContent(int i, float by);
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active interface children of its node (their anchoredPosition), or at once through
// layoutNow(). With fitContent the node's own rectangle grows or shrinks to its children.
// A group sleeps outside the frame update until what it reads is marked changed: its node tells
// it when a child comes, goes, moves in the order, turns on or off or changes its rectangle, and
// when the node's own rectangle or its parent's size changes; its setters tell it when a setting
// changes. Woken, it lays out on its next update if something the layout reads differs from what
// the last layout left, then sleeps again: laying out the same state again would write the same
// bits, so positions after every frame stay exactly those of a group that looked every frame.
class LayoutGroup : public Component {
public:
    const Padding& padding() const { return padding_; }
    void setPadding(Padding p);
    ChildAlignment childAlignment() const { return childAlignment_; }
    void setChildAlignment(ChildAlignment a);
    bool fitContent() const { return fitContent_; }
    void setFitContent(bool fit);

    virtual void layoutNow() = 0;
    void awake() override;
    void update() override;
    void onDestroy() override;

protected:
    Padding padding_;
    ChildAlignment childAlignment_ = ChildAlignment::UpperLeft;
    bool fitContent_ = false;
    // The subclass's own settings (spacing, cells), as floats; unused slots stay 0.
    virtual std::array<float, 5> settings() const = 0;
    // A setting changed: look again on the next update.
    void markDirty() { setProcessing(true); }
    const std::vector<Node*>& layoutChildren();
    // The inner area of the node's rectangle in its own local space.
    struct Area {
        float left, right, top, bottom;
    };
    Area area() const;
    void fit(bool width, float size);
    Vec2 alignment() const;  // x 0 left .. 1 right, y 0 top .. 1 bottom

private:
    std::vector<Node*> kids_;
    // Bit patterns of every input of the layout (so -0 and +0 differ, as they do to the caches):
    // what the last layout left, and this frame's, kept apart so a frame allocates nothing.
    std::vector<uint32_t> laidOut_, now_;
    void fingerprint(std::vector<uint32_t>& out) const;
};

// A row (HorizontalLayout) or a column (VerticalLayout) of children at their own sizes.
class HorizontalLayout : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    void layoutNow() override;
    const char* typeName() const override { return "HorizontalLayout"; }

protected:
    std::array<float, 5> settings() const override { return {spacing_}; }

private:
    float spacing_ = 0;
};

class VerticalLayout : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    void layoutNow() override;
    const char* typeName() const override { return "VerticalLayout"; }

protected:
    std::array<float, 5> settings() const override { return {spacing_}; }

private:
    float spacing_ = 0;
};

// Cells of cellSize, filled row by row from the top left; each child is sized to its cell.
class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 size);
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s);
    int columns() const { return columns_; }  // 0: as many as fit the width
    void setColumns(int n);
    void layoutNow() override;
    const char* typeName() const override { return "GridLayout"; }

protected:
    std::array<float, 5> settings() const override {
        return {cellSize_.x, cellSize_.y, spacing_.x, spacing_.y, static_cast<float>(columns_)};
    }

private:
    Vec2 cellSize_{100, 100};
    Vec2 spacing_{};
    int columns_ = 0;
};

// A sprite drawn in the world at the node's transform.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // "atlas/name"
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "SpriteRenderer"; }
};

// The visual of a unit: named animations played at a speed, drawn from part sprites per slot.
// Changing parts takes effect on rebuild(), which the front end notices by rebuildCount().
class SpriteRig : public Component {
public:
    float speed = 1;
    bool flipX = false;
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
    // Slot name → part sprite names, drawn in list order.
    std::map<std::string, std::vector<std::string>> parts;
    // Hooks for the events an animation reaches ("hit", "shoot"), called with the event name.
    ValueEvent<const std::string&> animationEvents;

    // Starts (or restarts) an animation from its beginning.
    void play(const std::string& name);
    const std::string& animation() const { return animation_; }
    // Seconds into the current animation: scaled time × speed.
    float animationTime() const { return time_; }
    // The last animations played, oldest first (at most historyLimit).
    const std::deque<std::string>& history() const { return history_; }
    static constexpr size_t historyLimit = 64;

    void setParts(const std::string& slot, std::vector<std::string> sprites) {
        parts[slot] = std::move(sprites);
    }
    void rebuild() { ++rebuilds_; }
    int rebuildCount() const { return rebuilds_; }
    // The front end (or an animation's data) reports that the current animation reached an event.
    void fireEvent(const std::string& event) const { animationEvents.invoke("animation event", event); }

    // Animator parameters the clips read (units set "attackSpeed" for their attack and skill clips).
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name, float fallback = 0) const;

    void update() override;
    const char* typeName() const override { return "SpriteRig"; }

private:
    // A handful of names at most: a flat list, searched in order, is quicker than a tree here.
    std::vector<std::pair<std::string, float>> parameters_;
    std::string animation_;
    float time_ = 0;
    std::deque<std::string> history_;
    int rebuilds_ = 0;
};

// Plays a clip through the world's audio device: once as an effect, or looping as music.
// The clip is the sound resource "voice/<clip>" unless one is given with setClip().
class AudioSource : public Component {
public:
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void play();
    void stop();
    // True while its looping music plays.
    bool playing() const { return playing_; }
    void setClip(std::shared_ptr<const AudioClip> c);

    void awake() override {
        if (playOnAwake) play();
    }
    void onDestroy() override { stop(); }
    bool wantsUpdate() const override { return false; }
    const char* typeName() const override { return "AudioSource"; }

private:
    std::shared_ptr<const AudioClip> data_;
    bool playing_ = false;
};

}  // namespace engine
