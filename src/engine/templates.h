#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/math.h"
#include "engine/node.h"

namespace engine {

class Resources;

// A node tree parsed once from JSON and instantiated from memory.
//
// {"name": "tips", "tag": "...", "active": true, "pos": [x, y, z], "scale": [x, y, z], "rot": deg,
//  "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pos": [x, y], "size": [w, h], "pivot": [x, y]},
//  "components": [{"type": "Image", ...data...}], "children": [ ...nodes... ]}
struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    float rotation = 0;
    bool hasRect = false;
    RectData rect;
    struct ComponentData {
        std::string type;
        Json data;
    };
    std::vector<ComponentData> components;
    std::vector<TemplateNode> children;
};

// Builds a component of a registered type on a node from its template data.
using ComponentFactory = std::function<Component&(Node&, const Json&)>;

// Reads the members of one component's template data; every error names where it is and the member.
class TemplateFields {
public:
    TemplateFields(const Json& data, std::string where) : data_(data), where_(std::move(where)) {}
    template <class T>
    T get(const char* key, T fallback) const {
        const Json* j = find(key);
        if (!j) return fallback;
        try {
            return j->get<T>();
        } catch (const Json::exception&) {
            fail(std::string("member \"") + key + "\" has the wrong type");
        }
    }
    Vec2 vec2(const char* key, Vec2 fallback) const;
    Color color(const char* key, Color fallback) const;
    const Json* find(const char* key) const;
    [[noreturn]] void fail(const std::string& what) const;
    const std::string& where() const { return where_; }

private:
    const Json& data_;
    std::string where_;
};

class Templates {
public:
    // Parsed trees by resource name. Worlds that read the same unchanging files may share one
    // (the tests make hundreds of worlds from the shipped assets); a tree is never changed once parsed.
    using Parsed = std::map<std::string, std::shared_ptr<const TemplateNode>>;

    explicit Templates(const Resources& resources);
    // From now on templates are looked up in, and parsed into, `parsed`.
    void shareParsed(std::shared_ptr<Parsed> parsed) { cache_ = std::move(parsed); }

    // Registers a component type by name (built-in types are registered at construction).
    void registerType(const std::string& name, ComponentFactory factory);
    // The same, with the data members the type reads: any other member is an error at instantiation.
    void registerType(const std::string& name, ComponentFactory factory, std::vector<std::string> members);
    bool hasType(const std::string& name) const { return factories_.count(name) != 0; }

    // The template of a resource name, parsed on first use. Throws std::runtime_error with the
    // resource name when it is missing or malformed.
    std::shared_ptr<const TemplateNode> get(const std::string& resourceName);
    static TemplateNode parse(const Json& j, const std::string& where);

    // Builds the tree under parent; awake runs on every new
    // component once the whole tree exists, parents first, so behaviours can find children by path.
    // A template that fails (unknown type, bad member) throws and leaves nothing behind.
    Node& instantiate(const TemplateNode& t, Node& parent);
    // Builds the tree under parent through the same factories and takes it down again, waking
    // nothing: a check of the template's component data without running any behaviour. Throws
    // as instantiate does.
    void check(const TemplateNode& t, Node& parent);

private:
    static TemplateNode parseNode(const Json& j, const std::string& where);
    Node& build(const TemplateNode& t, Node& parent, std::vector<Component*>& made);
    const Resources& resources_;
    struct Factory {
        ComponentFactory make;
        bool checked = false;
        std::vector<std::string> members;
    };
    std::map<std::string, Factory> factories_;
    std::shared_ptr<Parsed> cache_ = std::make_shared<Parsed>();
};

}  // namespace engine
