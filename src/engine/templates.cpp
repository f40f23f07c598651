/*
 * Turns JSON templates into live node trees in two stages. get() reads a resource's text, parses
 * it into a TemplateNode tree and caches that. instantiate() then builds nodes from the tree
 * through the registered component factories. The shape of nodes is checked while parsing, but
 * component types and their data only while building, so a type must be registered before a tree
 * that uses it is built, not before it is parsed. instantiate() and check() share build() and hold
 * the world's deferAwake counter up around it; only instantiate() wakes the components afterwards.
 */
#include "engine/templates.h"

#include <algorithm>
#include <stdexcept>

#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"

namespace engine {

namespace {

// Marked noreturn so that a function with a result, such as parse(), may end in this call without
// returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Length and entries are checked before reading, so a bad pair is reported with its place and
// field name. [3, 4] gives x 3 and y 4; [3, 4, 0] is refused.
Vec2 vec2(const Json& j, const std::string& where, const char* field) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        fail(where, std::string("\"") + field + "\" must be [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// z may be left out and is then 0: [3, 4] gives (3, 4, 0). This holds for each field read through
// here, "scale" included.
Vec3 vec3(const Json& j, const std::string& where, const char* field) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(where, std::string("\"") + field + "\" must be [x, y, z]");
    for (auto& v : j)
        if (!v.is_number()) fail(where, std::string("\"") + field + "\" must hold numbers");
    return {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

// Checks only the count. A string among the entries makes get<float>() throw a Json::exception, to
// which build() adds the node and component. Without a fourth entry alpha is 1, so [1, 0, 0] is
// opaque red.
Color color(const Json& j, const std::string& where) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) fail(where, "\"color\" must be [r, g, b] or [r, g, b, a]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

// A member of the wrong type names itself: the JSON library's message does not.
struct MemberTypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
T value(const Json& d, const char* key, T fallback) {
    // Only an absent key gives the fallback. A key that is present with the wrong type is an
    // error, and so is an explicit null for the strings, numbers and booleans read here.
    auto it = d.find(key);
    if (it == d.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const Json::exception&) {
        throw MemberTypeError(std::string("member \"") + key + "\" has the wrong type (" + it->dump() + ")");
    }
}

}  // namespace

// Only a reference to the resources is kept, so they must outlive this object.
Templates::Templates(const Resources& resources) : resources_(resources) {
    registerType("Canvas", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<Canvas>();
        // Any word other than "camera" gives a screen canvas. The words for fill, align and shape
        // below work the same way: one that isn't recognised takes the last branch.
        c.mode = value<std::string>(d, "mode", "screen") == "camera" ? Canvas::Mode::Camera : Canvas::Mode::Screen;
        c.sortingOrder = value(d, "sortingOrder", 0);
        return c;
    }, {"mode", "sortingOrder"});
    registerType("Image", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<Image>();
        c.sprite = value<std::string>(d, "sprite", "");
        // color() has no fallback, so it is called only when the member exists; otherwise the
        // component keeps its own default colour.
        if (d.contains("color")) c.color = color(d["color"], "Image of " + n.name);
        c.raycastTarget = value(d, "raycastTarget", true);
        c.fillAmount = value(d, "fillAmount", 1.0f);
        std::string fill = value<std::string>(d, "fill", "none");
        c.fill = fill == "horizontal" ? Image::Fill::Horizontal
                 : fill == "vertical" ? Image::Fill::Vertical
                 : fill == "radial"   ? Image::Fill::Radial
                                      : Image::Fill::None;
        return c;
    }, {"sprite", "color", "raycastTarget", "fillAmount", "fill"});
    registerType("Label", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<Label>();
        c.text = value<std::string>(d, "text", "");
        if (d.contains("color")) c.color = color(d["color"], "Label of " + n.name);
        c.fontSize = value(d, "fontSize", 16);
        std::string align = value<std::string>(d, "align", "center");
        c.align = align == "left" ? Label::Align::Left : align == "right" ? Label::Align::Right : Label::Align::Center;
        c.outlineWidth = value(d, "outline", 0.0f);
        c.raycastTarget = value(d, "raycastTarget", false);
        return c;
    }, {"text", "color", "fontSize", "align", "outline", "raycastTarget"});
    registerType("CanvasGroup", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<CanvasGroup>();
        c.alpha = value(d, "alpha", 1.0f);
        c.blocksInput = value(d, "blocksInput", true);
        return c;
    }, {"alpha", "blocksInput"});
    registerType("Button", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<Button>();
        c.interactable = value(d, "interactable", true);
        return c;
    }, {"interactable"});
    registerType("Collider", [](Node& n, const Json& d) -> Component& {
        auto& c = n.addComponent<Collider>();
        c.shape = value<std::string>(d, "shape", "circle") == "box" ? Collider::Shape::Box : Collider::Shape::Circle;
        c.radius = value(d, "radius", 0.5f);
        if (d.contains("size")) c.size = vec2(d["size"], "Collider of " + n.name, "size");
        if (d.contains("offset")) c.offset = vec2(d["offset"], "Collider of " + n.name, "offset");
        c.isTrigger = value(d, "isTrigger", true);
        return c;
    }, {"shape", "radius", "size", "offset", "isTrigger"});
    // The widgets go through the same registerType(), so a widget with the name of a type above
    // would replace it.
    registerWidgetTypes(*this);
}

// With no member list, build() passes all data members on to the factory unchecked. Registering a
// name again replaces the earlier entry, in both overloads.
void Templates::registerType(const std::string& name, ComponentFactory factory) {
    factories_[name] = {std::move(factory), false, {}};
}

// The list has to cover all members the factory reads, because build() refuses any other key
// before the factory runs. "type" is let through without being listed.
void Templates::registerType(const std::string& name, ComponentFactory factory, std::vector<std::string> members) {
    factories_[name] = {std::move(factory), true, std::move(members)};
}

// The pointer leads into the JSON held by reference in data_, so it is good only while that JSON
// lives unchanged. A member set to null is found, which is not the same as being absent.
const Json* TemplateFields::find(const char* key) const {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

// The engine:: prefix reaches the free function; a plain fail would find this member instead.
void TemplateFields::fail(const std::string& what) const { engine::fail(where_, what); }

Vec2 TemplateFields::vec2(const char* key, Vec2 fallback) const {
    const Json* j = find(key);
    return j ? engine::vec2(*j, where_, key) : fallback;
}

Color TemplateFields::color(const char* key, Color fallback) const {
    const Json* j = find(key);
    if (!j) return fallback;
    if (!j->is_array() || (j->size() != 3 && j->size() != 4))
        fail(std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]");
    // Checked here because engine::color() doesn't look at the entries, and so that the message
    // names the key actually read.
    for (auto& v : *j)
        if (!v.is_number()) fail(std::string("\"") + key + "\" must hold numbers");
    return engine::color(*j, where_);
}

// Turns type errors from parseNode() into a std::runtime_error with the place. parseNode() comes
// back here for each child, so the innermost call names the place; the error it throws matches
// neither catch and passes the outer calls unchanged.
TemplateNode Templates::parse(const Json& j, const std::string& where) {
    try {
        return parseNode(j, where);
    } catch (const Json::exception& e) {
        // A member of the wrong type ("name": 5): the JSON library's message does not say where.
        fail(where, e.what());
    } catch (const MemberTypeError& e) {
        fail(where, e.what());
    }
}

TemplateNode Templates::parseNode(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "a template node must be an object");
    TemplateNode t;
    // A misspelt member would otherwise go unnoticed and leave its default in force. A member
    // newly read below must be added to this list too.
    static const char* known[] = {"name", "tag", "layer", "active", "pos", "scale", "rot", "rect", "components", "children"};
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (auto* kn : known) ok = ok || k == kn;
        if (!ok) fail(where, "unknown member \"" + k + "\"");
    }
    t.name = value<std::string>(j, "name", "");
    // The path grows by one name per level. For the resource "ui/tips" with a root "tips" and a
    // child "icon", errors in the child's fields are placed at "ui/tips/tips/icon".
    std::string here = where + "/" + t.name;
    t.tag = value<std::string>(j, "tag", "Untagged");
    t.layer = value(j, "layer", 0);
    t.active = value(j, "active", true);
    if (j.contains("pos")) t.position = vec3(j["pos"], here, "pos");
    if (j.contains("scale")) t.scale = vec3(j["scale"], here, "scale");
    t.rotation = value(j, "rot", 0.0f);
    // Being present is enough: even an empty object sets hasRect, and build() then uses the
    // rectangle's defaults and ignores the node's own "pos".
    if (auto it = j.find("rect"); it != j.end()) {
        t.hasRect = true;
        const Json& r = *it;
        if (r.contains("anchorMin")) t.rect.anchorMin = vec2(r["anchorMin"], here, "anchorMin");
        if (r.contains("anchorMax")) t.rect.anchorMax = vec2(r["anchorMax"], here, "anchorMax");
        // Short form for a rectangle that does not stretch. It is read after the other two and so
        // overrides both.
        if (r.contains("anchor")) t.rect.anchorMin = t.rect.anchorMax = vec2(r["anchor"], here, "anchor");
        if (r.contains("pos")) t.rect.anchoredPosition = vec2(r["pos"], here, "pos");
        if (r.contains("size")) t.rect.sizeDelta = vec2(r["size"], here, "size");
        if (r.contains("pivot")) t.rect.pivot = vec2(r["pivot"], here, "pivot");
    }
    if (auto it = j.find("components"); it != j.end()) {
        for (auto& c : *it) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail(here, "a component needs a \"type\"");
            // The whole object is stored, "type" included, and not looked into any further. A
            // wrong component member therefore gets through get() and shows up in instantiate() or
            // check().
            t.components.push_back({c["type"].get<std::string>(), c});
        }
    }
    if (auto it = j.find("children"); it != j.end())
        for (auto& ch : *it) t.children.push_back(parse(ch, here));
    return t;
}

// The cache entry is made only after a successful parse, so a failed name is tried again at the
// next call. The shared pointer keeps a tree alive for its holder even when shareParsed() swaps
// the cache.
std::shared_ptr<const TemplateNode> Templates::get(const std::string& resourceName) {
    if (auto it = cache_->find(resourceName); it != cache_->end()) return it->second;
    auto text = resources_.text(resourceName);
    if (!text) throw std::runtime_error("template \"" + resourceName + "\" not found");
    // With exceptions switched off, bad text gives a discarded value, and the error can name the
    // resource.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("template \"" + resourceName + "\" is not valid JSON");
    auto t = std::make_shared<const TemplateNode>(parse(j, resourceName));
    (*cache_)[resourceName] = t;
    return t;
}

// Makes the node, then its components, then its children, so `made` lists a parent's components
// before those of its descendants; instantiate() wakes them in that order. The caller must hold
// deferAwake up and remove the partial tree if this throws.
Node& Templates::build(const TemplateNode& t, Node& parent, std::vector<Component*>& made) {
    Node& n = parent.world().createNode(t.name, &parent);
    n.tag = t.tag;
    n.layer = t.layer;
    n.setActive(t.active);
    n.setLocalScale(t.scale);
    n.setLocalRotation(t.rotation);
    if (t.hasRect) {
        n.rect() = t.rect;
    } else {
        n.setLocalPosition(t.position);
    }
    for (auto& c : t.components) {
        auto it = factories_.find(c.type);
        if (it == factories_.end()) throw std::runtime_error("template node \"" + t.name + "\": unknown component type \"" + c.type + "\"");
        const Factory& f = it->second;
        std::string where = "template node \"" + t.name + "\": component " + c.type;
        if (f.checked)
            for (auto& [k, v] : c.data.items())
                if (k != "type" && std::find(f.members.begin(), f.members.end(), k) == f.members.end())
                    throw std::runtime_error(where + ": unknown member \"" + k + "\"");
        // A plain std::runtime_error from a factory passes through as it is. MemberTypeError
        // derives from it but knows only the member, so it is caught by its own type and given the
        // node and component.
        try {
            made.push_back(&f.make(n, c.data));
        } catch (const Json::exception& e) {
            // The JSON library's own message does not say where: add it.
            throw std::runtime_error(where + ": " + e.what());
        } catch (const MemberTypeError& e) {
            throw std::runtime_error(where + ": " + e.what());
        }
    }
    for (auto& ch : t.children) build(ch, n, made);
    return n;
}

void Templates::check(const TemplateNode& t, Node& parent) {
    World& w = parent.world();
    // The new tree becomes the child at this index. The count is needed because build() returns no
    // node when it throws: a larger count afterwards means there is something to remove.
    size_t before = parent.childCount();
    // A counter lets builds nest. Each way out, the catch included, must lower it exactly once.
    ++w.deferAwake;
    std::vector<Component*> made;
    try {
        build(t, parent, made);
    } catch (...) {
        --w.deferAwake;
        if (parent.childCount() > before) w.destroyImmediately(parent.child(before));
        throw;
    }
    --w.deferAwake;
    // Components that never woke have nothing to tear down: no onDestroy runs.
    if (parent.childCount() > before) w.destroyImmediately(parent.child(before));
}

Node& Templates::instantiate(const TemplateNode& t, Node& parent) {
    World& w = parent.world();
    size_t before = parent.childCount();
    ++w.deferAwake;
    std::vector<Component*> made;
    Node* top = nullptr;
    try {
        top = &build(t, parent, made);
    } catch (...) {
        --w.deferAwake;
        // A broken template leaves nothing half-built behind, not even until the end of the frame.
        if (parent.childCount() > before) w.destroyImmediately(parent.child(before));
        throw;
    }
    --w.deferAwake;
    // Reached only when the whole tree was built and the counter is down again, so a broken
    // template wakes none of its components.
    for (Component* c : made) w.awakeComponent(*c);
    return *top;
}

}  // namespace engine
