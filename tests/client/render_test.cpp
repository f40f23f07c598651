// The SDL front end, drawn offscreen with the dummy video driver: pixels where the tree says,
// pointer mapping through the letterbox, cached label textures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "client/client.h"
#include "client/letterbox.h"
#include "client/renderer.h"
#include "client/sprite_library.h"
#include "client/text_cache.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "engine/log.h"
#include "engine/temp_assets.h"
#include "support/test_world.h"

using engine::Node;

namespace {

constexpr uint32_t red = 0xff0000ff, green = 0x00ff00ff, blue = 0x0000ffff, white = 0xffffffff;

struct Screen {
    TestWorld t;
    client::ClientWindow window;
    std::vector<uint32_t> pixels;
    uint32_t backdrop;

    explicit Screen(int w = 1280, int h = 720) : window(t.world, {}, options(w, h)) {
        window.renderer().background = {0, 0, 0, 1};
        backdrop = 0x000000ff;
    }
    static client::WindowOptions options(int w, int h) {
        client::WindowOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        return o;
    }
    // One frame of the world, drawn and read back.
    void frame() {
        t.frames(1);
        window.render();
        pixels = window.readLogical();
        ASSERT_EQ(pixels.size(), 1280u * 720u);
    }
    // Pixel at x, y counted from the top left of the logical screen.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)]; }
};

Node& rectAt(TestWorld& t, const char* name, engine::Vec2 lowerLeft, engine::Vec2 size) {
    Node& n = t.world.createNode(name, &t.canvas());
    auto& r = n.rect();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = lowerLeft;
    r.sizeDelta = size;
    return n;
}

}  // namespace

TEST(Render, PlainImageLandsOnItsPixelsWithYFlipped) {
    Screen s;
    Node& box = rectAt(s.t, "box", {100, 50}, {40, 20});
    box.addComponent<engine::Image>().color = {1, 0, 0, 1};
    Node& hidden = rectAt(s.t, "hidden", {300, 300}, {10, 10});
    hidden.addComponent<engine::Image>().color = {0, 1, 0, 1};
    hidden.setActive(false);
    s.frame();
    // 50 px above the bottom of a 720 px screen, 20 px tall: rows 650..669 from the top.
    EXPECT_EQ(s.at(100, 650), red);
    EXPECT_EQ(s.at(139, 669), red);
    EXPECT_EQ(s.at(99, 660), s.backdrop);
    EXPECT_EQ(s.at(120, 649), s.backdrop);
    EXPECT_EQ(s.at(120, 670), s.backdrop);
    EXPECT_EQ(s.at(140, 660), s.backdrop);
    EXPECT_EQ(s.at(305, 720 - 305), s.backdrop);  // inactive: not drawn
}

TEST(Render, WorldSpriteIsDrawnNearestNeighbourAtThreeScreenPixelsPerArtPixel) {
    Screen s;
    auto atlas = engine::SpriteAtlas::parse(
        "test", R"({"palette": {".": "none", "r": "#ff0000", "g": "#00ff00", "b": "#0000ff", "w": "#ffffff"},
                    "sprites": {"quad": ["rg", "bw"]}})");
    s.window.sprites().addAtlas("test", atlas);
    Node& n = s.t.world.createNode("quad");
    n.addComponent<engine::SpriteRenderer>().sprite = "test/quad";
    Node& mirrored = s.t.world.createNode("mirrored");
    mirrored.addComponent<engine::SpriteRenderer>().sprite = "test/quad";
    mirrored.setPosition(s.t.world.screenToWorld({640 + 100, 360}));
    mirrored.setLocalScale({-1, 1, 1});
    s.frame();
    // Centred on the screen centre (640, 360): a 6 × 6 block from (637, 357), 3 × 3 per art pixel.
    const int x0 = 637, y0 = 357;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            uint32_t want = y < 3 ? (x < 3 ? red : green) : (x < 3 ? blue : white);
            EXPECT_EQ(s.at(x0 + x, y0 + y), want) << x << "," << y;
            // The mirrored copy swaps its columns.
            uint32_t mirror = y < 3 ? (x < 3 ? green : red) : (x < 3 ? white : blue);
            EXPECT_EQ(s.at(x0 + 100 + x, y0 + y), mirror) << x << "," << y;
        }
    EXPECT_EQ(s.at(x0 - 1, y0), s.backdrop);
    EXPECT_EQ(s.at(x0 + 6, y0 + 5), s.backdrop);
    EXPECT_EQ(s.at(x0, y0 + 6), s.backdrop);
}

TEST(Render, BackdropIsCachedUntilOneOfItsSpritesChanges) {
    Screen s;
    auto atlas = engine::SpriteAtlas::parse(
        "test", R"({"palette": {"r": "#ff0000", "g": "#00ff00", "b": "#0000ff"},
                    "sprites": {"red": ["r"], "green": ["g"], "blue": ["b"]}})");
    s.window.sprites().addAtlas("test", atlas);
    auto backdropSprite = [&](const char* name, int order, engine::Vec2 screen) -> Node& {
        Node& n = s.t.world.createNode(name);
        auto& r = n.addComponent<engine::SpriteRenderer>();
        r.sprite = std::string("test/") + name;
        r.sortingOrder = order;
        n.setPosition(s.t.world.screenToWorld(screen));
        return n;
    };
    Node& sky = backdropSprite("blue", -100, {640, 360});
    sky.setLocalScale({1280.0f / 3, 720.0f / 3, 1});  // the whole screen
    Node& hill = backdropSprite("green", -95, {100, 620});
    hill.setLocalScale({10, 10, 1});  // 30 × 30 px
    Node& unit = backdropSprite("red", 0, {900, 360});
    unit.setLocalScale({10, 10, 1});

    const auto& counts = s.window.renderer().counts();
    s.frame();
    EXPECT_EQ(counts.backdropRedraws, 1);
    EXPECT_EQ(s.at(100, 100), green);
    EXPECT_EQ(s.at(5, 5), blue);
    EXPECT_EQ(s.at(900, 360), red);
    // The unit in front moves: the backdrop is copied as it was.
    unit.setPosition(s.t.world.screenToWorld({1000, 360}));
    s.frame();
    EXPECT_EQ(counts.backdropRedraws, 0);
    EXPECT_EQ(s.at(900, 360), blue);
    EXPECT_EQ(s.at(1000, 360), red);
    // A backdrop sprite moves, recolours, goes: each time the cache is redrawn.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"moved", [&] { hill.setPosition(s.t.world.screenToWorld({300, 620})); }},
        {"recoloured", [&] { hill.getComponent<engine::SpriteRenderer>()->color = {0, 0, 0, 1}; }},
        {"hidden", [&] { hill.setActive(false); }},
    };
    const uint32_t expected[] = {green, 0x000000ff, blue};
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].first);
        changes[i].second();
        s.frame();
        EXPECT_EQ(counts.backdropRedraws, 1);
        EXPECT_EQ(s.at(300, 100), expected[i]);
        EXPECT_EQ(s.at(100, 100), blue);
    }
}

TEST(Render, ScrollViewContentShowsOnlyInsideItsViewport) {
    Screen s;
    // A list 200 × 100 with its bottom left at (540, 310); its content is 300 tall, top-aligned,
    // so two thirds of it hang below the list.
    Node& list = rectAt(s.t, "list", {540, 310}, {200, 100});
    Node& viewport = s.t.world.createNode("Viewport", &list);
    auto& v = viewport.rect();
    v.anchorMin = {0, 0};
    v.anchorMax = {1, 1};
    v.sizeDelta = v.anchoredPosition = {0, 0};
    Node& content = s.t.world.createNode("Content", &viewport);
    auto& c = content.rect();
    c.anchorMin = c.anchorMax = {0.5f, 1};
    c.pivot = {0.5f, 1};
    c.sizeDelta = {200, 300};
    c.anchoredPosition = {0, 0};
    content.addComponent<engine::Image>().color = {1, 0, 0, 1};
    list.addComponent<engine::ScrollView>();
    s.frame();
    // The list covers rows 310..409 from the top of the screen.
    EXPECT_EQ(s.at(640, 320), red);
    EXPECT_EQ(s.at(640, 405), red);
    EXPECT_EQ(s.at(640, 415), s.backdrop);
    EXPECT_EQ(s.at(640, 600), s.backdrop);
}

TEST(Render, LabelTextureIsMadeOnceWhileItIsDrawnAndDroppedAfter) {
    Screen s;
    Node& n = rectAt(s.t, "label", {200, 200}, {300, 48});
    auto& label = n.addComponent<engine::Label>();
    label.text = "<color=#00ff00>下一步</color> next";
    label.color = {1, 0, 0, 1};
    label.fontSize = 32;
    for (int i = 0; i < 5; ++i) s.frame();
    ASSERT_EQ(s.window.text().renders(), 1) << "the font is " << client::defaultFontDir << "/unifont.otf";
    // Both colours show inside the label's rectangle (rows 472..519 from the top), nothing outside.
    std::set<uint32_t> inside;
    for (int y = 472; y < 520; ++y)
        for (int x = 200; x < 500; ++x) inside.insert(s.at(x, y));
    EXPECT_TRUE(inside.contains(green));
    EXPECT_TRUE(inside.contains(red));
    for (int x = 0; x < 1280; ++x) EXPECT_EQ(s.at(x, 470), s.backdrop) << x;

    label.text = "changed";
    s.frame();
    EXPECT_EQ(s.window.text().renders(), 2);
    n.setActive(false);
    s.window.text().evictAfterFrames = 10;
    for (int i = 0; i < 120; ++i) s.window.render();
    EXPECT_EQ(s.window.text().size(), 0u);
}

TEST(Render, LetterboxedWindowMapsTheMouseToLogicalPixels) {
    Screen s(1000, 1000);
    // 1000 / 1280 of the logical size, centred vertically.
    client::PixelRect box = s.window.letterboxRect();
    EXPECT_EQ(box, (client::PixelRect{0, 218, 1000, 563}));
    int clicks = 0;
    Node& button = rectAt(s.t, "button", {180, 80}, {40, 40});
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>().onClick.addListener([&] { ++clicks; });
    // The button's centre (200, 100), 100 px above the bottom, in window points.
    int wx = static_cast<int>(200.0 * 1000 / 1280), wy = 218 + static_cast<int>((720 - 100) * 563.0 / 720);
    engine::Vec2 logical = s.window.windowToLogical(static_cast<float>(wx), static_cast<float>(wy));
    EXPECT_NEAR(logical.x, 200, 2);
    EXPECT_NEAR(logical.y, 100, 2);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = wx;
    e.button.y = wy;
    s.window.handleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;
    s.window.handleEvent(e);
    s.t.frames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(Render, LetterboxPrefersWholeScalesThatKeepMostOfTheWindow) {
    struct Case {
        int w, h;
        client::PixelRect want;
    } cases[] = {
        {1280, 720, {0, 0, 1280, 720}},
        {2560, 1440, {0, 0, 2560, 1440}},
        {1920, 1080, {0, 0, 1920, 1080}},   // 1.5: whole 1 would waste a third
        {1300, 800, {10, 40, 1280, 720}},   // just over 1: whole pixels
        {2700, 1500, {70, 30, 2560, 1440}}, // just over 2
        {640, 720, {0, 180, 640, 360}},
    };
    for (auto& c : cases) EXPECT_EQ(client::letterbox(c.w, c.h, 1280, 720), c.want) << c.w << "x" << c.h;
    // y up from the bottom-left of the box; points outside clamp to the screen.
    client::PixelRect box{10, 40, 1280, 720};
    EXPECT_EQ(client::outputToLogical(box, 10, 760, 1280, 720), (engine::Vec2{0, 0}));
    EXPECT_EQ(client::outputToLogical(box, 650, 400, 1280, 720), (engine::Vec2{640, 360}));
    EXPECT_EQ(client::outputToLogical(box, 0, 0, 1280, 720), (engine::Vec2{0, 720}));
}

TEST(Render, RichTextRunsAndFontScales) {
    using client::TextRun;
    EXPECT_EQ(client::parseRichText("a<color=#ff8000>b<i>c</i></color>d <x>"),
              (std::vector<TextRun>{{"a", false, 0xffffff}, {"bc", true, 0xff8000}, {"d <x>", false, 0xffffff}}));
    EXPECT_EQ(client::parseRichText("<color=#12345678>x</color><color=bad>"),
              (std::vector<TextRun>{{"x", true, 0x123456}, {"<color=bad>", false, 0xffffff}}));
    EXPECT_EQ(client::fontScaleFor(16), 1);
    EXPECT_EQ(client::fontScaleFor(20), 1);
    EXPECT_EQ(client::fontScaleFor(30), 2);
    EXPECT_EQ(client::fontScaleFor(48), 3);
    EXPECT_EQ(client::fontScaleFor(72), 3);
}

// Every part sprite a unit rig names has art in the unit atlas.
TEST(Render, EveryUnitRigPartHasArt) {
    namespace fs = std::filesystem;
    engine::Resources res(THREEFOLD_SOURCE_DIR "/assets");
    client::SpriteLibrary lib(res);
    ASSERT_NE(lib.atlas(unitsAtlasPath), nullptr);
    fs::path dir = fs::path(THREEFOLD_SOURCE_DIR) / "assets/KORU/KORU_Units";
    if (!fs::exists(dir)) GTEST_SKIP() << "no unit rigs yet";
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& n, const std::string& file) {
        if (auto c = n.find("components"); c != n.end())
            for (auto& comp : *c) {
                if (comp.value("type", "") != "SpriteRig" || !comp.contains("parts")) continue;
                for (auto& [slot, list] : comp["parts"].items())
                    for (auto& part : list) EXPECT_NE(lib.find(part.get<std::string>()), nullptr) << file << ": " << slot << " " << part;
            }
        if (auto ch = n.find("children"); ch != n.end())
            for (auto& child : *ch) walk(child, file);
    };
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().extension() == ".json") {
            auto text = res.text(fs::relative(e.path(), fs::path(THREEFOLD_SOURCE_DIR) / "assets").replace_extension().string());
            ASSERT_TRUE(text) << e.path();
            walk(engine::Json::parse(*text), e.path().filename().string());
            ++files;
        }
    EXPECT_GT(files, 0);
}

// A damaged atlas is one warning line at start-up, not one per sprite; its sprites still show
// where they belong, as the marked frame that missing art gets (a rig's whole 32-pixel cell, a
// sprite's 16-pixel square).
TEST(Render, ArtOfADamagedAtlasIsReportedOnceAndDrawnAsMarkedFrames) {
    constexpr uint32_t magenta = 0xff00ffff;
    TempAssets assets;
    assets.write("KORU/KORU_Sprites/units.json", R"({"palette": {".": "none"}, "sprites": )");  // cut short
    assets.write("KORU/KORU_Sprites/bullet.json", R"({"palette": {"r": "#ff0000"}, "sprites": {"dot": ["r"]}})");
    std::vector<std::string> warnings;
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view text) { warnings.emplace_back(text); });
    TestWorld t(assets.root);
    client::ClientWindow window(t.world, {}, Screen::options(1280, 720));
    window.renderer().background = {0, 0, 0, 1};
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sprite atlas \"KORU/KORU_Sprites/units\" will not load"), std::string::npos) << warnings[0];

    Node& unit = t.world.createNode("unit");
    auto& rig = unit.addComponent<engine::SpriteRig>();
    rig.parts["body"] = {"hero_body"};
    rig.parts["hair"] = {"hair_knight"};
    Node& star = t.world.createNode("star");
    star.addComponent<engine::SpriteRenderer>().sprite = "units/fx_star";
    star.setPosition(t.world.screenToWorld({640 + 200, 360}));
    t.frames(1);
    window.render();
    const auto pixels = window.readLogical();
    ASSERT_EQ(pixels.size(), 1280u * 720u);
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)]; };
    // The unit stands at the screen centre: its cell is 96 × 96 screen pixels above its feet.
    EXPECT_EQ(at(640 - 48, 360 - 96), magenta);
    EXPECT_EQ(at(640 + 47, 359), magenta);
    EXPECT_EQ(at(640, 300), 0x000000ffu);  // a frame, not a filled box
    // The sprite is centred on its place: 48 × 48 screen pixels.
    EXPECT_EQ(at(840 - 24, 360 - 24), magenta);
    EXPECT_EQ(at(840 + 23, 360 + 23), magenta);
    EXPECT_EQ(warnings.size(), 1u) << warnings.back();
}
