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

class Templates {
public:
    explicit Templates(const Resources& resources);

    // Registers a component type by name (built-in types are registered at construction).
    void registerType(const std::string& name, ComponentFactory factory);
    bool hasType(const std::string& name) const { return factories_.count(name) != 0; }

    // The template of a resource name, parsed on first use. Throws std::runtime_error with the
    // resource name when it is missing or malformed.
    std::shared_ptr<const TemplateNode> get(const std::string& resourceName);
    static TemplateNode parse(const Json& j, const std::string& where);

    // Builds the tree under parent; awake runs on every new
    // component once the whole tree exists, parents first, so behaviours can find children by path.
    Node& instantiate(const TemplateNode& t, Node& parent);

private:
    Node& build(const TemplateNode& t, Node& parent, std::vector<Component*>& made);
    const Resources& resources_;
    std::map<std::string, ComponentFactory> factories_;
    std::map<std::string, std::shared_ptr<const TemplateNode>> cache_;
};

}  // namespace engine
