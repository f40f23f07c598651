/*
 * Builds a static preview of the run screen: the main prefab, a painted backdrop, five units on
 * the ground line and a caption. The prefab comes first because its ground node, when found, sets
 * both the height of the backdrop bands and the parent of the units. Missing pieces have
 * fallbacks, such as a fixed ground height, a bare rig or default text, so the scene can still be
 * composed without them.
 */
#include "app/preview_scene.h"

#include <fmt/format.h>

#include "engine/dispatch.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "engine/subtree.h"
#include "services/tools.h"

namespace client {

namespace {

// Describes one unit to place. rig is a borrowed pointer, so the string behind it must outlive the
// makeUnit call; gear pairs a slot name with the parts to put in it.
struct Unit {
    const char* rig;  // KORU/KORU_Units/<rig>
    float x;
    float scale;  // negative x faces right
    std::vector<std::pair<const char*, std::vector<std::string>>> gear;
};

// A unit rig from its file, or (missing file) a bare rig made here with the given body parts.
engine::Node& makeUnit(engine::World& world, Tools& tools, engine::Node& parent, const Unit& u) {
    // Stays null unless a rig is instantiated from the file, and null is what selects the bare rig
    // below.
    engine::Node* made = nullptr;
    std::string path = std::string("KORU/KORU_Units/") + u.rig;
    if (world.resources().exists(path)) {
        engine::guarded(path, [&] { made = &world.templates().instantiate(*tools.loadResource(path), parent); });
    }
    if (!made) {
        made = &world.createNode(u.rig, &parent);
        auto& rig = made->addComponent<engine::SpriteRig>();
        rig.play("idle");
    }
    made->setLocalPosition({u.x, 0, 0});
    // Only x keeps the sign: a scale of -2 gives (-2, 2), which mirrors the unit without turning
    // it upside down.
    made->setLocalScale({u.scale, std::abs(u.scale), 1});
    // The rig may sit below the root of an instantiated file, hence the search through children.
    // Rebuild once, after all slots are set.
    if (auto* rig = engine::getComponentInChildren<engine::SpriteRig>(*made)) {
        for (auto& [slot, parts] : u.gear) rig->setParts(slot, parts);
        rig->rebuild();
    }
    return *made;
}

// Creates a child with its rect filled in. Where the two anchors are equal, size is the actual
// size; where they differ on an axis, size is added to the span between them.
engine::Node& rectNode(engine::World& world, engine::Node& parent, const char* name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                       engine::Vec2 pos, engine::Vec2 size) {
    engine::Node& n = world.createNode(name, &parent);
    auto& r = n.rect();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return n;
}

// A flat colour band across the full width of the parent: the anchors span x from 0 to 1, so a
// width of 0 adds nothing. The pivot on the lower edge makes bottom the height where the band
// starts, counted from the parent's bottom. It is no raycast target, so it does not intercept the
// pointer.
void plain(engine::World& world, engine::Node& parent, const char* name, float bottom, float height, engine::Color c) {
    engine::Node& n = rectNode(world, parent, name, {0, 0}, {1, 0}, {0, bottom}, {0, height});
    n.rect().pivot = {0.5f, 0};
    auto& img = n.addComponent<engine::Image>();
    img.color = c;
    img.raycastTarget = false;
}

}  // namespace

void buildPreviewScene(engine::World& world, Tools& tools) {
    engine::Node* run = nullptr;
    // run stays null if the prefab is not instantiated, so each later use tests it first.
    engine::guarded("prefab/mainGame", [&] { run = &world.templates().instantiate(*tools.loadTemplate("mainGame"), world.root()); });
    // The run screen's camera.
    world.camera.orthographicSize = 5.5f;

    // Backdrop: a camera canvas far behind the units, sky bands above the ground line.
    engine::Node* ground = run ? run->find("soliderParent") : nullptr;
    // Converted after the camera size is set, since the projection depends on it. The fallback of
    // -0.9 must match the one used for the units below, or they would not stand on the painted
    // ground.
    float groundY = world.worldToScreen(ground ? ground->position() : engine::Vec3{0, -0.9f, 0}).y;
    engine::Node& back = world.createNode("previewBackdrop");
    back.rect().anchoredPosition = {world.screenWidth / 2, world.screenHeight / 2};
    back.rect().sizeDelta = {world.screenWidth, world.screenHeight};
    back.setLocalPosition({world.screenWidth / 2, world.screenHeight / 2, 100});
    auto& canvas = back.addComponent<engine::Canvas>();
    canvas.mode = engine::Canvas::Mode::Camera;
    canvas.sortingOrder = -10;
    // With groundY = 400 and a screen height of 1000, sky covers 400 to 1000, skyHigh starts at
    // 660 and runs past the top edge, hills cover 400 to 436, ground 0 to 400, and grass 394 to
    // 400, its top flush with the ground line.
    plain(world, back, "sky", groundY, world.screenHeight - groundY, {0.227f, 0.208f, 0.314f, 1});
    plain(world, back, "skyHigh", groundY + 260, world.screenHeight, {0.176f, 0.161f, 0.251f, 1});
    plain(world, back, "hills", groundY, 36, {0.176f, 0.29f, 0.239f, 1});
    plain(world, back, "ground", 0, groundY, {0.267f, 0.216f, 0.2f, 1});
    plain(world, back, "grass", groundY - 6, 6, {0.278f, 0.627f, 0.353f, 1});

    // Three heroes facing right, two enemies facing left, on the ground line.
    engine::Node& units = world.createNode("previewUnits", ground ? ground : nullptr);
    // Under the ground node the units take their height from it; without one the group is placed
    // at the fallback height itself.
    if (!ground) units.setLocalPosition({0, -0.9f, 0});
    const Unit heroes[] = {
        {"hero_knight", -1.6f, -2, {{"armour", {"armour_knight"}}, {"helmet", {"helmet_knight"}}, {"weapon", {"weapon_sword"}}}},
        {"hero_ranger", -3.2f, -2, {{"armour", {"armour_ranger"}}, {"weapon", {"weapon_bow"}}}},
        {"hero_mage", -4.8f, -2, {{"armour", {"armour_mage"}}, {"helmet", {"hat_mage"}}, {"weapon", {"weapon_staff"}}}},
    };
    for (const Unit& u : heroes) makeUnit(world, tools, units, u);
    const std::pair<int, float> enemies[] = {{0, 2.0f}, {1, 3.8f}};  // slime, goblin
    for (auto [id, x] : enemies) {
        const enemyMeta* meta = tools.enemyConfig.find(id);
        // Config wins over the built-in name and scale. Keep this string in a local: u.rig points
        // into it until makeUnit returns.
        std::string rig = meta ? meta->prefab : (id == 0 ? "enemy/slime" : "enemy/goblin");
        Unit u{rig.c_str(), x, meta ? meta->scale : 1.5f, {}};
        makeUnit(world, tools, units, u);
    }

    // The "next" button of the run screen, with its Chinese text, and a caption.
    const localMeta* next = tools.localConfig.find("next");
    // Shared by the button and the caption; falls back to the key itself when there is no entry.
    std::string nextText = next ? next->sch : "next";
    if (engine::Node* button = run ? run->find("Canvas/nextButton") : nullptr) {
        button->setActive(true);
        if (auto* label = engine::getComponentInChildren<engine::Label>(*button)) label->text = nextText;
    }
    engine::Node& overlay = world.createNode("previewCanvas");
    overlay.rect().anchoredPosition = {world.screenWidth / 2, world.screenHeight / 2};
    overlay.rect().sizeDelta = {world.screenWidth, world.screenHeight};
    overlay.addComponent<engine::Canvas>().sortingOrder = 10;
    // Both anchors are at the top centre, so 900 by 48 is the real size and y = -100 moves the
    // caption down from the top edge.
    engine::Node& caption = rectNode(world, overlay, "caption", {0.5f, 1}, {0.5f, 1}, {0, -100}, {900, 48});
    auto& label = caption.addComponent<engine::Label>();
    // The colour tag covers only the first word; the translated text after it keeps the label's
    // own colour.
    label.text = fmt::format("<color=#f7c948>Threefold</color> · {}", nextText);
    label.fontSize = 48;
    label.outlineWidth = 0.12f;
}

}  // namespace client
