#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class World;

// Rectangle of an interface node, with the anchor model of the usual canvas layout: the anchors
// are fractions of the parent's rectangle, the size follows them plus sizeDelta.
struct RectData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
};

class Node : public Object {
public:
    Node(World& world, std::string name);
    ~Node() override;

    World& world() const { return *world_; }

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // --- hierarchy
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return children_[i].get(); }
    // "a/b/c" below this node; empty parts are ignored. Nothing found gives nullptr.
    Node* find(std::string_view path) const;
    // Reparents; with keepWorld the world position, scale and rotation stay where they are.
    void setParent(Node* newParent, bool keepWorld = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 0) - 1); }

    // --- activity
    bool activeSelf() const { return active_; }
    // Cached: a change of this node's flag or of its place in the tree clears it for the subtree.
    bool activeInHierarchy() const;
    void setActive(bool active);

    // --- transform. Interface nodes (with a rectangle) derive their local position from it.
    bool isRect() const { return rect_ != nullptr; }
    // Makes the node an interface node on first use. The caller may write through the reference,
    // so every call clears the cached transforms of the subtree; read through rectData().
    RectData& rect();
    const RectData* rectData() const { return rect_.get(); }
    Vec2 rectSize() const;  // size of the rectangle (0 for a non-interface node)

    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees);

    Vec3 position() const;  // world position (cached until this node or an ancestor moves)
    void setPosition(Vec3 p);
    Vec3 lossyScale() const;
    float rotation() const;  // world z rotation in degrees
    // Turns a point from this node's local space into world space and back.
    Vec3 localToWorld(Vec3 p) const;
    Vec3 worldToLocal(Vec3 p) const;

    // --- components
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyPending()) return t;
        return nullptr;
    }
    // The searches of a whole subtree are free functions of engine/subtree.h.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component joins or leaves the list: lets a caller keep its own view of
    // the components (say, those of one type) and know when to rebuild it.
    uint32_t componentsVersion() const { return componentsVersion_; }

    Component& attach(std::unique_ptr<Component> component);

private:
    friend class World;
    friend class LayoutGroup;
    World* world_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    uint32_t componentsVersion_ = 0;
    std::unique_ptr<RectData> rect_;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    bool active_ = true;

    // Caches of what the parent chain gives. A valid cache implies a valid cache in the parent
    // (a cache is filled parent first), so clearing stops at the first node already cleared.
    mutable bool activeValid_ = false;
    mutable bool activeCached_ = true;
    mutable bool transformValid_ = false;  // rectSize and the rectangle's localPosition
    mutable bool worldValid_ = false;      // position(); implies transformValid_
    mutable Vec2 rectSizeCached_{};
    mutable Vec3 localPositionCached_{};
    mutable Vec3 worldPositionCached_{};
    // With transformValid_: this node neither moves, turns nor scales (position +0, rotation 0,
    // scale 1), and so do all its ancestors; worldToLocal passes such nodes by.
    mutable bool identityCached_ = false;
    mutable bool identityChainCached_ = false;
    void ensureTransform() const;
    void invalidateActive();
    void invalidateTransform();
    void movedInTree();  // new parent: both caches go

    // The layout groups on this node (each registers itself when it wakes). They sleep outside
    // the frame update and are woken here when something they read changes: a child of theirs
    // (added, gone, moved in the order, turned on or off, its rectangle), the node's own
    // rectangle, or the size of an ancestor (the clearing of the transform caches passes by).
    std::vector<Component*> layoutWatchers_;
    void wakeLayouts() const;
    void changedForLayout() const;  // this node's groups and its parent's
    bool isDescendantOf(const Node& other) const;

    Vec2 anchorReference() const;  // where anchoredPosition (0, 0) sits in the parent's local space
    std::unique_ptr<Node> detach();
};

}  // namespace engine
