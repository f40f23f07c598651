// The regional leaderboard screen: free a number of times a day ("rankAdvTimes"), then one
// rewarded video per view. It shows today's board and the all-time board of the service's regions.
#include <fmt/format.h>

#include <algorithm>

#include "engine/node.h"
#include "engine/save_store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "home/rewarded_ad.h"
#include "home/system_control.h"
#include "services/online_json.h"
#include "services/tools.h"

namespace {

void setText(engine::Node& root, const std::string& path, const std::string& text) {
    if (engine::Node* n = root.find(path))
        if (auto* l = n->getComponent<engine::Label>()) l->text = text;
}

constexpr engine::Color topRows{1, 1, 0, 1};

// Only appends lines, so it expects a freshly built, empty layout; a second call on the same one
// would repeat the rows. A missing layout is a DataFault, while a label missing from a line is
// passed over.
void fillBoard(engine::Node& panel, const std::string& path, const std::vector<rankRow>& rows, const Tools& t) {
    engine::Node* layout = panel.find(path);
    if (!layout) throw DataFault(fmt::format("template \"rank\" has no child \"{}\"", path));
    engine::World& w = panel.world();
    const auto item = t.loadTemplate("rankItem");
    for (const rankRow& row : rows) {
        engine::Node& line = w.templates().instantiate(*item, *layout);
        setText(line, "rank", std::to_string(row.rank + 1));
        // A region the table lacks (one the service added later) shows the service's own text.
        setText(line, "city", online::rowRegionText(t.lightConfig, row));
        setText(line, "num", std::to_string(row.value));
        // Ranks count from 0: rows 0, 1 and 2, shown as 1, 2 and 3, get the colour.
        if (row.rank <= 2)
            for (const char* part : {"rank", "city", "num"})
                if (engine::Node* n = line.find(part))
                    if (auto* l = n->getComponent<engine::Label>()) l->color = topRows;
    }
    // An empty board still gets one line, with the message in its "city" label; "rank" and "num"
    // keep the template's text.
    if (rows.empty()) {
        engine::Node& line = w.templates().instantiate(*item, *layout);
        setText(line, "city", t.getLocalString("noRank"));
    }
}

}  // namespace

// Only decides whether a video comes first. The count is read here but not lowered; that happens
// in openRankPanel once the boards arrive. A profile without "rankAdvTimes" counts as 0 and gets
// the question.
void systemControl::showRank() {
    Tools& t = *tools;
    t.playAudio("click");
    if (store().loadOr<int>("rankAdvTimes", 0) > 0) {
        openRankPanel();
        return;
    }
    // The video's callback may come after the home screen was destroyed, as a change of language
    // does, so it holds weak references and tests them before use.
    engine::Weak<systemControl> self(this);
    t.setAAsk(*canvas, t.getLocalString("rankAdv"), {t.getLocalString("yes"), t.getLocalString("no")},
              {[self](engine::Node& dialog) {
                   systemControl* sc = self.get();
                   if (!sc) return;
                   engine::Weak<engine::Node> asked(&dialog);
                   // Accepting leaves the dialog open: it is destroyed only in this callback,
                   // after the panel has been opened. The dialog has its own weak reference
                   // because it can go before the home screen does.
                   ShowExpressRewardAd(sc, [self, asked] {
                       systemControl* home = self.get();
                       if (!home) return;
                       home->openRankPanel();
                       if (engine::Node* d = asked.get()) home->world().destroy(d);
                   });
               },
               [this](engine::Node& dialog) { world().destroy(&dialog); }});
}

// Reached directly while free views remain, otherwise from the video's callback. The panel stands
// at once with its loading text, and the rows follow when getRank answers.
void systemControl::openRankPanel() {
    Tools& t = *tools;
    engine::Node& c = *canvas;
    engine::Node& panel = t.setAObject(*t.loadTemplate("rank"), c, c.position().x, c.position().y);
    setText(panel, "title", t.getLocalString("rankTitle"));
    setText(panel, "dayTitle", t.getLocalString("rankDay"));
    setText(panel, "allTitle", t.getLocalString("rankAll"));
    setText(panel, "loading", t.getLocalString("rankLoading"));
    // Shared by the close button and the getRank callback: once the panel is destroyed both find
    // null and leave it alone.
    engine::Weak<engine::Node> weak(&panel);
    if (engine::Node* close = panel.find("close"))
        if (auto* b = close->getComponent<engine::Button>())
            b->onClick.addListener([this, weak] {
                tools->playAudio("click");
                if (engine::Node* p = weak.get()) world().destroy(p);
            });
    engine::Weak<systemControl> self(this);
    t.getRank([self, weak](const std::vector<rankRow>& day, const std::vector<rankRow>& all) {
        systemControl* sc = self.get();
        if (!sc) return;
        // A view is spent when the boards arrive, even for a panel closed meanwhile. Never below
        // 0: a negative count would read as damaged and be mended to a full day's views.
        engine::SaveStore& s = sc->store();
        // A count of 3 becomes 2. After a video the count is already 0 and max(0, -1) keeps it
        // there, so such a view takes nothing from the free ones.
        s.save("rankAdvTimes", std::max(0, s.loadOr<int>("rankAdvTimes", 0) - 1));
        engine::Node* p = weak.get();
        // Tested only after the view is spent; for a closed panel nothing is left but to skip the
        // drawing.
        if (!p) return;
        if (engine::Node* loading = p->find("loading")) loading->setActive(false);
        fillBoard(*p, "maxRank/viewport/content/layout", day, *sc->tools);
        fillBoard(*p, "allRank/viewport/content/layout", all, *sc->tools);
    });
}
