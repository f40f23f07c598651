// A new player's first run through the tutorial guide, played by the bot, then the next launch of
// the same profile: the guide is over for good and the battles are the stages the pools pick.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_guide.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "engine/world.h"
#include "support/home_fixture.h"
#include "support/saved_run.h"
#include "support/temp_store.h"

namespace {

struct Played {
    std::string out;
    int status = -1;
    std::vector<std::string> skipped;  // the guide's log lines of steps passed over
    std::set<int> steps;
};

bool apart(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h;
}

// The first node of that name shown on the screen, anywhere below `n`.
const engine::Node* shownNamed(const engine::Node& n, const std::string& name) {
    for (const auto& c : n.children()) {
        if (!c->activeSelf() || c->destroyPending()) continue;
        if (c->name == name && c->isRect()) return c.get();
        if (const engine::Node* f = shownNamed(*c, name)) return f;
    }
    return nullptr;
}

// The speech panel whole on the screen and clear of the highlight, at every step shown; clear too
// of the item tooltip the step before opened (402, 502: what was selected is read while Buy is
// pointed at), and at 403 of the bag and the hero panels the step tells the player to drag between.
void checkLayout(engine::World& w, Played& p) {
    const GuideOnScreen g = guideOnScreen(w);
    if (!g.shown || p.steps.count(g.step)) return;
    p.steps.insert(g.step);
    engine::Node* panel = nullptr;
    for (auto& c : w.find("tools/toolsCanvas")->children())
        if (c->activeSelf() && !c->destroyPending() && c->name == "guide") panel = c.get();
    ASSERT_NE(panel, nullptr);
    const engine::ScreenRect talk = engine::screenRect(*panel->find("talk"));
    EXPECT_TRUE(talk.x >= 0 && talk.y >= 0 && talk.x + talk.w <= 1280 && talk.y + talk.h <= 720) << "step " << g.step;
    engine::Node* light = panel->find("guideLight");
    if (light->activeSelf()) {
        const engine::ScreenRect l = engine::screenRect(*light);
        EXPECT_TRUE(apart(l, talk)) << "step " << g.step << ": the speech covers the highlight";
    }
    if (const engine::Node* tip = shownNamed(w.root(), "blessTips"))
        EXPECT_TRUE(apart(engine::screenRect(*tip), talk)) << "step " << g.step << ": the speech covers the tooltip";
    if (g.step == 403) {
        const engine::Node* bottom = shownNamed(w.root(), "bottomBack");
        ASSERT_NE(bottom, nullptr);
        for (const char* part : {"equipBag", "solider0", "solider1", "solider2"}) {
            const engine::Node* n = bottom->find(part);
            ASSERT_NE(n, nullptr) << part;
            EXPECT_TRUE(apart(engine::screenRect(*n), talk)) << "step 403: the speech covers " << part;
        }
    }
    EXPECT_NE(g.press, nullptr) << "step " << g.step << ": nothing the player can press";
}

Played play(AutoplayOptions o) {
    Played p;
    std::ostringstream out;
    o.data = THREEFOLD_SOURCE_DIR "/assets";
    withParsedAssets(o);
    o.out = &out;
    o.frame = [&p](engine::World& w) {
        w.step(1.0f / 60.0f);
        checkLayout(w, p);
        return true;
    };
    engine::ScopedLogSink sink([&p](engine::LogLevel, std::string_view line) {
        if (line.find("guide:") != std::string_view::npos) p.skipped.emplace_back(line);
    });
    p.status = runAutoplay(o);
    p.out = out.str();
    return p;
}

std::vector<int> battleStages(const std::string& out) {
    std::vector<int> stages;
    static const std::regex line(R"(room +\d+: .* stage +(\d+) (won|lost) )");
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (std::smatch m; std::regex_search(l, m, line)) stages.push_back(std::stoi(m[1]));
    return stages;
}

}  // namespace

TEST(AutoplayTutorial, TheGuideEndsAndNeverComesBack) {
    TempStore disk;
    const std::string profile = (disk.dir / "new-player.db").string();
    AutoplayOptions o;
    o.seed = 2;
    o.tutorial = true;
    o.profile = profile;
    const Played first = play(o);
    ASSERT_EQ(first.status, 0) << first.out.substr(first.out.size() > 800 ? first.out.size() - 800 : 0);
    // Every step: the first room is an equipment shop, the second and third potion shops; the
    // profession roll of the third hands over to the last chain.
    for (int step : {100, 101, 102, 200, 201, 300, 301, 400, 401, 402, 403, 500, 501, 502, 503, 504, 600, 601, 602,
                     603, 604, 605})
        EXPECT_TRUE(first.steps.count(step)) << "step " << step << " was never shown";
    EXPECT_TRUE(first.skipped.empty()) << first.skipped.front();
    // The first battle is the tutorial's first stage; once step 605 is finished the pools pick.
    const std::vector<int> tutorial = battleStages(first.out);
    ASSERT_GE(tutorial.size(), 4u);
    EXPECT_EQ(tutorial.front(), 1);
    EXPECT_TRUE(tutorial.back() != 1 && tutorial.back() != 15) << tutorial.back();
    {
        const engine::Settings settings = shippedSettings(4);
        engine::SaveStore store = openProfile(profile, settings);
        EXPECT_EQ(store.load<int>("guideStep"), 1);
    }

    // The next launch of that profile: no chain starts, and no battle is a tutorial stage.
    o.seed = 3;
    const Played second = play(o);
    ASSERT_EQ(second.status, 0) << second.out.substr(second.out.size() > 800 ? second.out.size() - 800 : 0);
    EXPECT_EQ(second.out.find("guide:"), std::string::npos);
    EXPECT_TRUE(second.steps.empty());
    const std::vector<int> stages = battleStages(second.out);
    ASSERT_FALSE(stages.empty());
    for (int s : stages) EXPECT_TRUE(s != 1 && s != 15) << "stage " << s;
}

TEST(AutoplayTutorial, TheSameBytesTwice) {
    AutoplayOptions o;
    o.seed = 2;
    o.tutorial = true;
    o.stopAfterRooms = 3;
    const Played a = play(o), b = play(o);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("guide: step 100\n"), std::string::npos);
}
