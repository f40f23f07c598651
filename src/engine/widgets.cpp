/*
 * Implements the interactive widgets, the layout groups, the sprite rig and the audio source,
 * together with the factories that build them from template data. Sliders, dropdowns, text inputs
 * and scroll views keep their state within its limits and report a new value only when it really
 * changed. Layout groups place child nodes and compare a fingerprint of their inputs and results
 * to skip needless work. registerWidgetTypes() gives the factories to Templates; those that set a
 * first value use the setters that do not notify.
 */
#include "engine/widgets.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/templates.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {

// Lets the scrolling code treat both axes in one loop: 0 is x, anything else y.
float axisOf(Vec2 v, int i) {
    return i == 0 ? v.x : v.y;
}
float axisOf(Vec3 v, int i) {
    return i == 0 ? v.x : v.y;
}

// An empty path means that the widget has no label. A path that leads nowhere, or to a node
// without a Label, gives null too, so callers must test the result.
Label* labelAt(Node& from, const std::string& path) {
    if (path.empty()) return nullptr;
    Node* n = from.find(path);
    return n ? n->getComponent<Label>() : nullptr;
}

// UTF-8: a character starts at every byte that is not a continuation byte (10xxxxxx).
bool startsCharacter(char c) {
    // The mask keeps the top two bits. "é" is the bytes C3 A9: C3 gives C0 and starts a character,
    // A9 gives 80 and does not.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// Counts code points, so a combining accent after its letter counts as a character of its own.
size_t characterCount(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), startsCharacter));
}

// Byte length of the first `limit` characters of s.
size_t prefixBytes(std::string_view s, size_t limit) {
    // chars holds the number of characters before the current one, so the cut falls on the first
    // byte of the one after the limit and splits none. For "héy" and a limit of 2 the result is 3:
    // one byte for h, two for é.
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (startsCharacter(s[i]) && chars++ == limit) return i;
    return s.size();
}

// Sets a rectangle's size whatever its anchors: size = parent size × anchor span + sizeDelta.
void setRectSize(Node& n, int axis, float size) {
    // Layouts set sizes every frame: an unchanged size leaves the cached transforms alone.
    Vec2 parentSize = n.parent() ? n.parent()->rectSize() : Vec2{};
    if (const RectData* now = n.rectData()) {
        // sizeDelta is what remains after the anchors' share. For a size of 80 in a parent 200
        // wide, anchors from 0 to 1 need 80 - 200 = -120, while equal anchors need 80.
        float want = axis == 0 ? size - parentSize.x * (now->anchorMax.x - now->anchorMin.x)
                               : size - parentSize.y * (now->anchorMax.y - now->anchorMin.y);
        float have = axis == 0 ? now->sizeDelta.x : now->sizeDelta.y;
        // Comparing bits tells whether the write would change anything at all, and a NaN equals
        // itself here, which it would not as a float.
        if (std::bit_cast<uint32_t>(want) == std::bit_cast<uint32_t>(have)) return;
    }
    RectData& r = n.rect();
    if (axis == 0)
        r.sizeDelta.x = size - parentSize.x * (r.anchorMax.x - r.anchorMin.x);
    else
        r.sizeDelta.y = size - parentSize.y * (r.anchorMax.y - r.anchorMin.y);
}

}  // namespace

// The node's position is that of its pivot, so the corner lies pivot × size before it. A node at
// (100, 50), 40 × 20 in size, with scale 2 and a centred pivot gives x 60, y 30, w 80, h 40.
// Mirroring by a negative scale keeps the size positive, and rotation is not considered.
ScreenRect screenRect(const Node& n) {
    Vec3 pos = n.position();
    Vec3 s = n.lossyScale();
    Vec2 size = n.rectSize();
    const RectData* r = n.rectData();
    Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {pos.x - pivot.x * w, pos.y - pivot.y * h, w, h};
}

// ---------------------------------------------------------------- Slider

float Slider::clampValue(float v) const {
    // The limits may come in either order, as std::clamp needs the lower one first. It would let a
    // NaN through, and since NaN differs from itself, each later setValue() would notify the
    // listeners.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

// The comparison uses the clamped value: setting 5 on a slider from 0 to 1 that already stands at
// 1 tells nobody.
void Slider::setValue(float v) {
    float before = value_;
    value_ = clampValue(v);
    if (value_ != before) onValueChanged.invoke("slider value listener", value_);
}

// Equal limits would divide by zero. Reversed limits work: with minValue 10 and maxValue 0, a
// value of 7 gives -3 / -10 = 0.3, so 0 still stands for minValue.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(minValue, maxValue, std::clamp(t, 0.0f, 1.0f)));
}

// Turns a point into a fraction of the track along the slider's direction. On a track starting at
// x 100 and 200 wide, x 150 gives 0.25 from left to right and 0.75 from right to left. A track
// without extent gives 0 in all four directions, and points beyond the ends are clamped by
// setNormalizedValue().
void Slider::setFromPointer(Vec2 p) {
    ScreenRect r = screenRect(node());
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.w > 0 ? (p.x - r.x) / r.w : 0;
            break;
        case Direction::RightToLeft:
            t = r.w > 0 ? 1 - (p.x - r.x) / r.w : 0;
            break;
        case Direction::BottomToTop:
            t = r.h > 0 ? (p.y - r.y) / r.h : 0;
            break;
        case Direction::TopToBottom:
            t = r.h > 0 ? 1 - (p.y - r.y) / r.h : 0;
            break;
    }
    setNormalizedValue(t);
}

bool Slider::onPointerDown(PointerEvent& e) {
    if (!interactable) return false;
    // Pressing on the track jumps the handle there.
    setFromPointer(e.position);
    return true;
}

bool Slider::onBeginDrag(PointerEvent& e) {
    if (!interactable) return false;
    setFromPointer(e.position);
    return true;
}

// Uses the pointer's absolute position and not its movement, so a skipped event leaves no lasting
// offset.
bool Slider::onDrag(PointerEvent& e) {
    if (!interactable) return false;
    setFromPointer(e.position);
    return true;
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::setValueWithoutNotify(int index) {
    // With no options last is 0, not -1, so value_ stays 0 and selectedText() gives the empty
    // string.
    int last = std::max(0, static_cast<int>(options.size()) - 1);
    value_ = std::clamp(index, 0, last);
    refreshShownValue();
}

// The caption already shows the new choice when the listeners run.
void Dropdown::setValue(int index) {
    int before = value_;
    setValueWithoutNotify(index);
    if (value_ != before) onValueChanged.invoke("dropdown value listener", value_);
}

// The reference leads into options and holds until that list changes. The static empty string
// covers a value with no option behind it, such as 0 in an empty list.
const std::string& Dropdown::selectedText() const {
    static const std::string none;
    return value_ >= 0 && static_cast<size_t>(value_) < options.size() ? options[static_cast<size_t>(value_)]
                                                                       : none;
}

// The value stays as it is, but the caption may still change: the first options added to an empty
// list give index 0 a text.
void Dropdown::addOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    refreshShownValue();
}

// Goes back to index 0 without telling the listeners, even if another option was chosen before.
void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    expanded_ = false;
    refreshShownValue();
}

// Closes the list before setting the value, so listeners find it closed.
void Dropdown::select(int index) {
    hide();
    setValue(index);
}

void Dropdown::refreshShownValue() {
    if (Label* l = labelAt(node(), captionPath)) l->text = selectedText();
}

bool Dropdown::onPointerClick(PointerEvent&) {
    if (!interactable) return false;
    if (expanded_)
        hide();
    else
        show();
    return true;
}

// ---------------------------------------------------------------- TextInput

void TextInput::setTextWithoutNotify(std::string_view t) {
    // The limit counts characters, not bytes, and 0 or less means no limit.
    if (characterLimit > 0) t = t.substr(0, prefixBytes(t, static_cast<size_t>(characterLimit)));
    // A new string is made before the old one is replaced, so t may be a view into text_ itself.
    text_ = std::string(t);
    refreshLabel();
}

void TextInput::setText(std::string_view t) {
    std::string before = text_;
    setTextWithoutNotify(t);
    changed(text_ != before);
}

// Appends at the end of the text. Listeners hear of the whole input once, after the label is
// refreshed, and not at all if nothing was added.
void TextInput::typeText(std::string_view typed) {
    if (!interactable) return;
    focus();
    size_t count = characterCount(text_);
    std::string before = text_;
    // Each pass takes one whole character, from its first byte up to the next one's. Control
    // characters are skipped and do not count. With a limit of 3 and the text "ab", typing c, tab,
    // d adds c, skips the tab and stops at d.
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        while (end < typed.size() && !startsCharacter(typed[end])) ++end;
        auto lead = static_cast<unsigned char>(typed[i]);
        bool control = lead < 0x20 || lead == 0x7f;
        if (!control) {
            if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
            text_.append(typed.substr(i, end - i));
            ++count;
        }
        i = end;
    }
    refreshLabel();
    changed(text_ != before);
}

// Steps back over continuation bytes to remove a whole character. In "aé", end goes from 2 to 1
// and both bytes of é are erased.
void TextInput::backspace() {
    if (!interactable || text_.empty()) return;
    size_t end = text_.size() - 1;
    while (end > 0 && !startsCharacter(text_[end])) --end;
    text_.erase(end);
    refreshLabel();
    changed(true);
}

// Fires whether or not the text was edited. Focus is already dropped when the listeners run.
void TextInput::submit() {
    focused_ = false;
    std::string done = text_;  // a listener may change the text while the others still run
    onEndEdit.invoke("text input end-edit listener", done);
}

void TextInput::changed(bool notify) {
    if (!notify) return;
    // Copied for the same reason as in submit(): each listener gets the text as it was when the
    // change was reported.
    std::string now = text_;
    onValueChanged.invoke("text input value listener", now);
}

void TextInput::refreshLabel() {
    if (Label* l = labelAt(node(), labelPath)) l->text = shownText();
}

bool TextInput::onPointerClick(PointerEvent&) {
    if (!interactable) return false;
    focus();
    return true;
}

// ---------------------------------------------------------------- ScrollView

Node* ScrollView::content() {
    // The found node is remembered until it is gone or on its way out, then looked up by path
    // again. A failed search is repeated at the next call, so content added later is still found.
    if (Node* c = content_.get(); c && !c->destroyPending()) return c;
    Node* c = contentPath.empty() ? nullptr : node().find(contentPath);
    content_ = c;
    return c;
}

// One axis in the viewport's local space: where the viewport and the content begin, and how far
// the content can travel (negative when it fits).
bool ScrollView::axis(int i, Axis& out) {
    // Gives false and leaves out unset when the content or its parent is missing or no rectangle,
    // so callers must check the result before reading it.
    Node* c = content();
    if (!c || !c->isRect()) return false;
    Node* view = c->parent();
    if (!view || !view->isRect()) return false;
    float viewSize = axisOf(view->rectSize(), i);
    // The origin is the viewport's pivot. A viewport 100 high with pivot 0.5 starts at -50.
    // Content 300 high with pivot 1 at local y 50 starts at 50 - 300 = -250, and its range is 200:
    // the tops meet, and the content can travel 200 upwards.
    float viewMin = -axisOf(view->rectData()->pivot, i) * viewSize;
    float contentSize = axisOf(c->rectSize(), i) * std::fabs(axisOf(c->localScale(), i));
    float contentMin = axisOf(c->localPosition(), i) - axisOf(c->rectData()->pivot, i) * contentSize;
    out = {viewMin, contentMin, contentSize - viewSize};
    return true;
}

void ScrollView::moveContent(int i, float by) {
    // A zero step leaves the transform untouched. The content is not checked for null here, so
    // axis() must have succeeded first.
    if (by == 0) return;
    Node* c = content();
    Vec3 p = c->localPosition();
    (i == 0 ? p.x : p.y) += by;
    c->setLocalPosition(p);
}

Vec2 ScrollView::normalizedPosition() {
    // 0 is the left or bottom end, 1 the right or top. An axis that fits or cannot be measured
    // keeps its home value, left or top.
    Vec2 out{0, 1};
    for (int i = 0; i < 2; ++i) {
        Axis a;
        if (!axis(i, a) || a.range <= 0) continue;
        (i == 0 ? out.x : out.y) = std::clamp((a.viewMin - a.contentMin) / a.range, 0.0f, 1.0f);
    }
    return out;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    Vec2 before = normalizedPosition();
    for (int i = 0; i < 2; ++i) {
        Axis a;
        if (!(i == 0 ? horizontal : vertical) || !axis(i, a)) continue;
        // Content that fits stays at its home edge: the left, the top.
        float n = a.range > 0 ? std::clamp(axisOf(p, i), 0.0f, 1.0f) : (i == 0 ? 0.0f : 1.0f);
        // The inverse of normalizedPosition(): the content has to start at viewMin - n × range.
        // With viewMin -50, range 200 and n 0.5 that is -150, so content starting at -250 moves up
        // by 100.
        moveContent(i, a.viewMin - n * a.range - a.contentMin);
    }
    // Compared once after both axes, so a move along both gives a single notification.
    if (normalizedPosition() != before) onValueChanged.invoke("scroll listener", normalizedPosition());
}

void ScrollView::scrollBy(Vec2 pixels) {
    Node* c = content();
    if (!c) return;
    Vec2 before = normalizedPosition();
    // Pointer travel is in screen pixels, but the content moves in the viewport's space: at scale
    // 2, 10 pixels move it by 5. A scale of zero moves nothing, which also avoids the division.
    Vec3 scale = c->parent()->lossyScale();
    for (int i = 0; i < 2; ++i) {
        Axis a;
        if (!(i == 0 ? horizontal : vertical) || !axis(i, a)) continue;
        float s = std::fabs(axisOf(scale, i));
        float by = s > 0 ? axisOf(pixels, i) / s : 0;
        // The content's start may lie between lo, where the far edges meet, and hi, where the near
        // edges meet. Without the max, content that fits would put lo above hi.
        float lo = a.viewMin - std::max(a.range, 0.0f), hi = a.viewMin;
        // Content that fits goes to its home edge whatever the drag. For the top edges to meet it
        // starts at viewMin - range: 60 high in a viewport of 100, the range is -40 and it starts
        // 40 above the bottom.
        float target =
            a.range > 0 ? std::clamp(a.contentMin + by, lo, hi) : (i == 0 ? a.viewMin : a.viewMin - a.range);
        moveContent(i, target - a.contentMin);
    }
    if (normalizedPosition() != before) onValueChanged.invoke("scroll listener", normalizedPosition());
}

bool ScrollView::onDrag(PointerEvent& e) {
    scrollBy(e.delta);
    return true;
}

// ---------------------------------------------------------------- layout groups

void LayoutGroup::awake() {
    // The node reports its changes to the groups in this list. onDestroy() takes the entry out
    // again, or the node would be left with a dangling pointer.
    node().layoutWatchers_.push_back(this);
    layoutNow();
    // Taken after the layout because the print includes the positions and sizes the layout wrote.
    fingerprint(laidOut_);
}

void LayoutGroup::onDestroy() { std::erase(node().layoutWatchers_, this); }

void LayoutGroup::update() {
    // Positions are part of the print, so a child that other code has moved also causes a new
    // layout and is put back in its place.
    fingerprint(now_);
    if (now_ != laidOut_) {
        layoutNow();
        fingerprint(laidOut_);
    }
    // Asleep until the node reports a change. Its reports reach a sleeping group through the
    // caches of transforms, which it leaves filled (a change clears them and wakes it on the way).
    node().ensureTransform();
    setProcessing(false);
}

void LayoutGroup::setPadding(Padding p) {
    padding_ = p;
    markDirty();
}

void LayoutGroup::setChildAlignment(ChildAlignment a) {
    childAlignment_ = a;
    markDirty();
}

void LayoutGroup::setFitContent(bool fit) {
    fitContent_ = fit;
    markDirty();
}

void HorizontalLayout::setSpacing(float s) {
    spacing_ = s;
    markDirty();
}

void VerticalLayout::setSpacing(float s) {
    spacing_ = s;
    markDirty();
}

void GridLayout::setCellSize(Vec2 size) {
    cellSize_ = size;
    markDirty();
}

void GridLayout::setSpacing(Vec2 s) {
    spacing_ = s;
    markDirty();
}

void GridLayout::setColumns(int n) {
    columns_ = n;
    markDirty();
}

void LayoutGroup::fingerprint(std::vector<uint32_t>& out) const {
    // Everything layoutNow reads, and what it writes (positions, sizes): equal prints mean laying
    // out again would change no bit.
    out.clear();
    // Stored as bits so that a NaN equals itself; compared as a float it would look like a change
    // each time.
    auto add = [&out](float f) { out.push_back(std::bit_cast<uint32_t>(f)); };
    // Each entry opens with a mark: 0 for no rectangle, 1 for a rectangle, and 2 below for a child
    // left out. Hiding or showing a child thus changes the print. rectSize() is included because
    // stretched anchors can change it while the rectangle's own data stays the same.
    auto addRect = [&](const Node& n) {
        const RectData* r = n.rectData();
        if (!r) {
            out.push_back(0);
            return;
        }
        out.push_back(1);
        for (Vec2 v : {r->anchorMin, r->anchorMax, r->anchoredPosition, r->sizeDelta, r->pivot, n.rectSize()}) {
            add(v.x);
            add(v.y);
        }
        // The layouts hand z on unchanged when they set a position, so it belongs to what they
        // read.
        add(n.localPosition().z);
    };
    addRect(node());
    // With fitContent, setRectSize() works out sizeDelta from the parent's size, so a change there
    // matters even if this node's own data is the same.
    Vec2 ps = node().parent() ? node().parent()->rectSize() : Vec2{};
    add(ps.x);
    add(ps.y);
    for (float f : {padding_.left, padding_.right, padding_.top, padding_.bottom}) add(f);
    out.push_back(static_cast<uint32_t>(childAlignment_));
    out.push_back(fitContent_ ? 1 : 0);
    for (float f : settings()) add(f);
    for (auto& ch : node().children()) {
        // The same test as in layoutChildren(). The two must stay alike, or a change in a child
        // that is laid out could go unnoticed.
        if (ch->activeSelf() && ch->isRect() && !ch->destroyPending())
            addRect(*ch);
        else
            out.push_back(2);  // not laid out
    }
}

// The result is the group's own list, refilled by the next call, so use it up within one layout.
const std::vector<Node*>& LayoutGroup::layoutChildren() {
    // The list keeps its storage, so a layout allocates nothing here.
    kids_.clear();
    for (auto& ch : node().children())
        if (ch->activeSelf() && ch->isRect() && !ch->destroyPending()) kids_.push_back(ch.get());
    return kids_;
}

// The rectangle inside the padding, in the node's local space with its pivot as origin and y
// pointing up. A node of 200 × 100 with a centred pivot and padding 10 gives left -90, right 90,
// top 40 and bottom -40.
LayoutGroup::Area LayoutGroup::area() const {
    const RectData* r = node().rectData();
    Vec2 size = node().rectSize();
    Vec2 pv = r ? r->pivot : Vec2{0.5f, 0.5f};
    return {-pv.x * size.x + padding_.left, (1 - pv.x) * size.x - padding_.right,
            (1 - pv.y) * size.y - padding_.top, -pv.y * size.y + padding_.bottom};
}

void LayoutGroup::fit(bool width, float size) {
    setRectSize(node(), width ? 0 : 1, size);
}

// Reads the enum's number as rows of three: 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, so (1,
// 0.5), the right edge at middle height. Reordering the enum would break this. In y, 0 is the top
// and 1 the bottom.
Vec2 LayoutGroup::alignment() const {
    auto i = static_cast<int>(childAlignment_);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void VerticalLayout::layoutNow() {
    const auto& kids = layoutChildren();
    float total = 0;
    for (Node* ch : kids) total += ch->rectSize().y;
    // Gaps lie only between children: three of height 20 with spacing 5 take 70. The test for an
    // empty list keeps size() - 1 from wrapping round to a huge number.
    if (!kids.empty()) total += spacing_ * static_cast<float>(kids.size() - 1);
    // Must come before area(), because fitting changes the height from which top and bottom are
    // worked out.
    if (fitContent_) fit(false, total + padding_.top + padding_.bottom);
    Area a = area();
    Vec2 al = alignment();
    // Alignment shares out the free height: in an area 100 high with children taking 70, the
    // middle starts 15 below the top.
    float y = a.top - (a.top - a.bottom - total) * al.y;
    for (Node* ch : kids) {
        Vec2 s = ch->rectSize();
        Vec2 pv = ch->rectData()->pivot;
        float left = a.left + (a.right - a.left - s.x) * al.x;
        // A child's position is that of its pivot, so its top edge at y means stepping down by (1
        // - pivot) × height. z is kept.
        ch->setLocalPosition({left + pv.x * s.x, y - (1 - pv.y) * s.y, ch->localPosition().z});
        y -= s.y + spacing_;
    }
}

// The vertical layout with the axes swapped: children run from left to right, fitting sets the
// width, and the vertical alignment applies to each child by itself.
void HorizontalLayout::layoutNow() {
    const auto& kids = layoutChildren();
    float total = 0;
    for (Node* ch : kids) total += ch->rectSize().x;
    if (!kids.empty()) total += spacing_ * static_cast<float>(kids.size() - 1);
    if (fitContent_) fit(true, total + padding_.left + padding_.right);
    Area a = area();
    Vec2 al = alignment();
    float x = a.left + (a.right - a.left - total) * al.x;
    for (Node* ch : kids) {
        Vec2 s = ch->rectSize();
        Vec2 pv = ch->rectData()->pivot;
        float top = a.top - (a.top - a.bottom - s.y) * al.y;
        ch->setLocalPosition({x + pv.x * s.x, top - (1 - pv.y) * s.y, ch->localPosition().z});
        x += s.x + spacing_;
    }
}

void GridLayout::layoutNow() {
    const auto& kids = layoutChildren();
    Area a = area();
    float cw = cellSize_.x, chh = cellSize_.y;
    int cols = columns_;
    if (cols <= 0) {
        // n columns take n cells and n - 1 gaps, so adding one gap to the width makes this a plain
        // division: width 320, cells of 100 and gaps of 10 give 330 / 110 = 3. The small addition
        // below keeps rounding from losing a column when the quotient falls just short of a whole
        // number.
        float fits = (a.right - a.left + spacing_.x) / (cw + spacing_.x);
        // At least one column, even in an area narrower than a cell, since cols is a divisor
        // further down. A cell and gap that together come to zero or less also give one.
        cols = std::max(1, cw + spacing_.x > 0 ? static_cast<int>(std::floor(fits + 1e-4f)) : 1);
    }
    int n = static_cast<int>(kids.size());
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows, and no children need none.
    int rows = (n + cols - 1) / cols;
    // A single short row is aligned by the cells it fills: 2 children in 3 columns make a block
    // two cells wide.
    int used = std::min(cols, n);
    float blockW = static_cast<float>(used) * cw + static_cast<float>(std::max(0, used - 1)) * spacing_.x;
    float blockH = static_cast<float>(rows) * chh + static_cast<float>(std::max(0, rows - 1)) * spacing_.y;
    // Only the height is fitted, so the column count taken from the width still holds. The area is
    // read again because its top and bottom have moved.
    if (fitContent_) {
        fit(false, blockH + padding_.top + padding_.bottom);
        a = area();
    }
    Vec2 al = alignment();
    float left = a.left + (a.right - a.left - blockW) * al.x;
    float top = a.top - (a.top - a.bottom - blockH) * al.y;
    for (int i = 0; i < n; ++i) {
        Node* ch = kids[static_cast<size_t>(i)];
        // The cell size replaces the child's own size on both axes.
        setRectSize(*ch, 0, cw);
        setRectSize(*ch, 1, chh);
        Vec2 pv = ch->rectData()->pivot;
        // Cells fill from left to right, then downwards: with 3 columns, child 4 goes to column 4
        // % 3 = 1 and row 4 / 3 = 1, counted from 0.
        float x = left + static_cast<float>(i % cols) * (cw + spacing_.x);
        float y = top - static_cast<float>(i / cols) * (chh + spacing_.y);
        ch->setLocalPosition({x + pv.x * cw, y - (1 - pv.y) * chh, ch->localPosition().z});
    }
}

// ---------------------------------------------------------------- SpriteRig

void SpriteRig::play(const std::string& name) {
    // Starts again from time 0 even if the same animation is already playing. history_ keeps only
    // the latest historyLimit names and drops the oldest first.
    animation_ = name;
    time_ = 0;
    history_.push_back(name);
    if (history_.size() > historyLimit) history_.pop_front();
}

void SpriteRig::update() {
    // Follows the world's frame time multiplied by speed, so a speed of 0 holds the animation
    // still.
    time_ += world().time.deltaTime * speed;
}

void SpriteRig::setFloat(std::string_view name, float value) {
    // Units set their parameters every frame: only the first set of a name may allocate.
    for (auto& [key, v] : parameters_)
        if (key == name) {
            v = value;
            return;
        }
    parameters_.emplace_back(std::string(name), value);
}

float SpriteRig::getFloat(std::string_view name, float fallback) const {
    // An unknown name gives the fallback without being stored; only setFloat() adds names.
    for (const auto& [key, v] : parameters_)
        if (key == name) return v;
    return fallback;
}

// ---------------------------------------------------------------- AudioSource

void AudioSource::setClip(std::shared_ptr<const AudioClip> c) {
    // Taking over the data's name makes play() treat the clip as loaded. Null drops only the data:
    // the name stays, and the next play() loads by it.
    data_ = std::move(c);
    if (data_) clip = data_->name;
}

void AudioSource::play() {
    if (clip.empty()) return;
    // clip can be assigned directly, so its name is compared with the loaded data and a different
    // one causes a new load.
    if (!data_ || data_->name != clip) {
        data_.reset();
        try {
            if (auto text = world().resources().text("voice/" + clip))
                data_ = std::make_shared<AudioClip>(synthesizeClip(clip, *text));
            else
                logWarning(fmt::format("sound \"{}\" not found", clip));
        } catch (const std::exception& e) {
            logWarning(e.what());
        }
        // Sound never stops the game: a missing clip plays as silence under its name.
        if (!data_) {
            // The silent clip is kept under the wanted name, so the next play() finds a match and
            // neither searches nor warns again.
            auto silent = std::make_shared<AudioClip>();
            silent->name = clip;
            data_ = silent;
        }
    }
    if (loop) {
        world().audio().playMusic(*data_, volume, true);
        playing_ = true;
    } else {
        world().audio().playEffect(*data_, volume);
    }
}

void AudioSource::stop() {
    // Only looped playback sets playing_. A source that has started no music therefore leaves the
    // current music alone, and effects already started run to their end.
    if (!playing_) return;
    playing_ = false;
    world().audio().stopMusic();
}

// ---------------------------------------------------------------- template factories

namespace {

template <class E>
E choice(const TemplateFields& f, const char* key, E fallback,
         std::initializer_list<std::pair<const char*, E>> names) {
    // Only an absent member gives the fallback. One that is no string or none of the listed names
    // is an error that lists the allowed names, gathered in `all` along the way.
    const Json* j = f.find(key);
    if (!j) return fallback;
    std::string all;
    for (auto& [name, v] : names) {
        if (j->is_string() && j->get<std::string>() == name) return v;
        all += (all.empty() ? "" : ", ") + std::string(name);
    }
    f.fail(fmt::format("\"{}\" must be one of {}", key, all));
}

Padding padding(const TemplateFields& f) {
    const Json* j = f.find("padding");
    if (!j) return {};
    // A single number sets all four sides. In an array the order is left, right, top, bottom,
    // unlike the clockwise order of CSS.
    if (j->is_number()) {
        float p = j->get<float>();
        return {p, p, p, p};
    }
    if (!j->is_array() || j->size() != 4)
        f.fail("\"padding\" must be a number or [left, right, top, bottom]");
    for (auto& v : *j)
        if (!v.is_number()) f.fail("\"padding\" must hold numbers");
    return {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
}

void readLayout(LayoutGroup& g, const TemplateFields& f) {
    using A = ChildAlignment;
    // Children need not exist yet at this point: a template builds them after the components of
    // their parent, and the first layout runs in awake().
    g.setPadding(padding(f));
    g.setChildAlignment(choice(f, "childAlignment", A::UpperLeft,
                              {{"upperLeft", A::UpperLeft},
                               {"upperCenter", A::UpperCenter},
                               {"upperRight", A::UpperRight},
                               {"middleLeft", A::MiddleLeft},
                               {"middleCenter", A::MiddleCenter},
                               {"middleRight", A::MiddleRight},
                               {"lowerLeft", A::LowerLeft},
                               {"lowerCenter", A::LowerCenter},
                               {"lowerRight", A::LowerRight}}));
    g.setFitContent(f.get("fitContent", false));
}

std::string whereOf(const char* type, const Node& n) {
    return std::string(type) + " of " + n.name;
}

Component& makeSlider(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("Slider", n));
    auto& c = n.addComponent<Slider>();
    c.minValue = f.get("min", 0.0f);
    c.maxValue = f.get("max", 1.0f);
    c.wholeNumbers = f.get("wholeNumbers", false);
    c.interactable = f.get("interactable", true);
    using D = Slider::Direction;
    c.direction = choice(f, "direction", D::LeftToRight,
                         {{"leftToRight", D::LeftToRight},
                          {"rightToLeft", D::RightToLeft},
                          {"bottomToTop", D::BottomToTop},
                          {"topToBottom", D::TopToBottom}});
    // Comes last because clamping needs the limits and wholeNumbers read above. Without a "value"
    // the slider starts at its minimum.
    c.setValueWithoutNotify(f.get("value", c.minValue));
    return c;
}

Component& makeDropdown(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("Dropdown", n));
    auto& c = n.addComponent<Dropdown>();
    c.options = f.get("options", std::vector<std::string>{});
    c.captionPath = f.get("caption", std::string());
    c.interactable = f.get("interactable", true);
    // Must follow the options: clamped against an empty list, any index would become 0.
    c.setValueWithoutNotify(f.get("value", 0));
    return c;
}

Component& makeTextInput(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("TextInput", n));
    auto& c = n.addComponent<TextInput>();
    c.placeholder = f.get("placeholder", std::string());
    c.characterLimit = f.get("characterLimit", 0);
    c.labelPath = f.get("label", std::string());
    c.interactable = f.get("interactable", true);
    // Must follow characterLimit, which cuts the text.
    c.setTextWithoutNotify(f.get("text", std::string()));
    return c;
}

Component& makeScrollView(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("ScrollView", n));
    auto& c = n.addComponent<ScrollView>();
    // The component's own default serves as the fallback, so it is written down in one place only.
    c.contentPath = f.get("content", c.contentPath);
    c.vertical = f.get("vertical", true);
    c.horizontal = f.get("horizontal", false);
    c.scrollSensitivity = f.get("sensitivity", c.scrollSensitivity);
    return c;
}

Component& makeHorizontalLayout(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("HorizontalLayout", n));
    auto& c = n.addComponent<HorizontalLayout>();
    readLayout(c, f);
    c.setSpacing(f.get("spacing", 0.0f));
    return c;
}

Component& makeVerticalLayout(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("VerticalLayout", n));
    auto& c = n.addComponent<VerticalLayout>();
    readLayout(c, f);
    c.setSpacing(f.get("spacing", 0.0f));
    return c;
}

Component& makeGridLayout(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("GridLayout", n));
    auto& c = n.addComponent<GridLayout>();
    readLayout(c, f);
    c.setCellSize(f.vec2("cellSize", c.cellSize()));
    c.setSpacing(f.vec2("spacing", {}));
    // 0, the default, makes layoutNow() work out the columns from the width.
    c.setColumns(f.get("columns", 0));
    return c;
}

Component& makeSpriteRenderer(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("SpriteRenderer", n));
    auto& c = n.addComponent<SpriteRenderer>();
    c.sprite = f.get("sprite", std::string());
    c.color = f.color("color", c.color);
    c.flipX = f.get("flipX", false);
    c.flipY = f.get("flipY", false);
    c.sortingOrder = f.get("sortingOrder", 0);
    return c;
}

Component& makeSpriteRig(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("SpriteRig", n));
    auto& c = n.addComponent<SpriteRig>();
    c.speed = f.get("speed", 1.0f);
    c.flipX = f.get("flipX", false);
    c.color = f.color("color", c.color);
    c.sortingOrder = f.get("sortingOrder", 0);
    // Expects an object whose members are arrays of strings; other shapes are reported as the
    // wrong type.
    c.parts = f.get("parts", std::map<std::string, std::vector<std::string>>{});
    // An empty name plays nothing, so it leaves no empty entry in history_.
    if (auto anim = f.get("animation", std::string()); !anim.empty()) c.play(anim);
    return c;
}

Component& makeAudioSource(Node& n, const Json& d) {
    TemplateFields f(d, whereOf("AudioSource", n));
    auto& c = n.addComponent<AudioSource>();
    c.clip = f.get("clip", std::string());
    c.volume = f.get("volume", 1.0f);
    c.loop = f.get("loop", false);
    c.playOnAwake = f.get("playOnAwake", false);
    return c;
}

}  // namespace

// Each list must match what its factory reads. A member missing from the list is refused by
// Templates::build() even though the factory knows it.
void registerWidgetTypes(Templates& t) {
    t.registerType("Slider", makeSlider,
                   {"min", "max", "value", "wholeNumbers", "interactable", "direction"});
    t.registerType("Dropdown", makeDropdown, {"options", "value", "caption", "interactable"});
    t.registerType("TextInput", makeTextInput,
                   {"text", "placeholder", "characterLimit", "label", "interactable"});
    t.registerType("ScrollView", makeScrollView, {"content", "vertical", "horizontal", "sensitivity"});
    t.registerType("HorizontalLayout", makeHorizontalLayout,
                   {"spacing", "padding", "childAlignment", "fitContent"});
    t.registerType("VerticalLayout", makeVerticalLayout,
                   {"spacing", "padding", "childAlignment", "fitContent"});
    t.registerType("GridLayout", makeGridLayout,
                   {"cellSize", "spacing", "columns", "padding", "childAlignment", "fitContent"});
    t.registerType("SpriteRenderer", makeSpriteRenderer,
                   {"sprite", "color", "flipX", "flipY", "sortingOrder"});
    t.registerType("SpriteRig", makeSpriteRig,
                   {"animation", "speed", "flipX", "color", "sortingOrder", "parts"});
    t.registerType("AudioSource", makeAudioSource, {"clip", "volume", "loop", "playOnAwake"});
}

}  // namespace engine
