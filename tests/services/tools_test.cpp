/*
 * Checks the shared game services in Tools: text lookup and substitution, sounds, the pause
 * counter, random picks, the black cover, tips, dialogs, bubbles and the data loaded at start.
 * Each test builds its own GameFixture and moves its clock by hand with advance() or step(), so
 * animations and waits are checked at chosen moments without real waiting. Sounds are read from a
 * recording audio backend. Tests that need a profile open a store in a temporary directory and
 * lend it to the tools by pointer, which must be cleared before the store goes. The test of
 * failing saves runs in a forked child, because it changes limits of the whole process.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/dispatch.h"
#include "engine/save_store.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "services/local_label.h"
#include "services/list_draws.h"
#include "support/game_fixture.h"

namespace {

// The arguments are not in the order of the fields: English comes third and Japanese stands before
// traditional Chinese, so that tests which need only two languages can leave the last two at their
// defaults.
localMeta text(std::string key, std::string sch, std::string en, std::string jp = "jp", std::string tch = "tch") {
    localMeta m;
    m.key = std::move(key);
    m.sch = std::move(sch);
    m.tch = std::move(tch);
    m.en = std::move(en);
    m.jp = std::move(jp);
    return m;
}

// The cast is unchecked and relies on the fixture's world having been built with the recording
// backend.
engine::RecordingAudio& recorder(engine::World& w) { return static_cast<engine::RecordingAudio&>(w.audio()); }

}  // namespace

TEST(TextLookup, LanguageColumnsAndMissingKeys) {
    GameFixture g;
    g.tools.localConfig.insert("hello", text("hello", "你好", "Hello", "こんにちは", "妳好"));
    struct Case {
        const char* language;
        const char* expected;
    } cases[] = {{"sch", "你好"}, {"tch", "妳好"}, {"jp", "こんにちは"}, {"en", "Hello"}, {"fr", "Hello"}, {"", "Hello"}};
    // A language with no column of its own, such as "fr" or the empty text, falls back to English.
    for (auto& c : cases) {
        g.tools.language = c.language;
        EXPECT_EQ(g.tools.getLocalString("hello"), c.expected) << c.language;
    }
    // A missing key comes back as itself, untouched by substitution.
    EXPECT_EQ(g.tools.getLocalString("????", {"{0}"}, {"7"}), "????");
}

TEST(TextLookup, Substitution) {
    // The results fit cutting the text at the key and joining the first two pieces with the value:
    // "x{0}y{0}z" gives x, y, z and so "x7y". In the last case the first pair makes "hit {num} for
    // {num}", and the second then cuts that at {num} into "hit 3 for ".
    struct Case {
        std::string text;
        std::vector<std::string> keys, values;
        std::string expected;
    } cases[] = {
        {"x{0}y", {"{0}"}, {"7"}, "x7y"},
        {"x{0}y{0}z", {"{0}"}, {"7"}, "x7y"},  // what follows a second occurrence is dropped
        {"plain", {"{0}"}, {"7"}, "plain"},
        {"{0}+{1}", {"{0}", "{1}"}, {"a", "b"}, "a+b"},
        {"hit {target} for {num}", {"{target}", "{num}"}, {"{num}", "3"}, "hit 3 for "},  // later keys see earlier results
    };
    for (auto& c : cases) EXPECT_EQ(Tools::changeString(c.text, c.keys, c.values), c.expected) << c.text;
    GameFixture g;
    g.tools.localConfig.insert("dmg", text("dmg", "造成{0}点", "Deals {0}"));
    g.tools.language = "en";
    EXPECT_EQ(g.tools.getLocalString("dmg", {"{0}"}, {"12"}), "Deals 12");
}

TEST(TextHelpers, GridDashAndOutline) {
    GameFixture g;
    auto& img = g.world.createNode("line").addComponent<engine::Image>();
    // A split width of 0.4 is stored as 1 while 3 below stays 3. The line width is passed on as
    // given.
    g.tools.changeGrid(img, 0.4f, 2.5f);
    EXPECT_EQ(img.materialFloat("PerSplitWidth"), 1.0f);
    EXPECT_EQ(img.materialFloat("Width"), 2.5f);
    g.tools.changeGrid(img, 3.0f, 1.0f);
    EXPECT_EQ(img.materialFloat("PerSplitWidth"), 3.0f);
    auto& label = g.world.createNode("name").addComponent<engine::Label>();
    g.tools.changeTextMeshOutLine(label);
    EXPECT_TRUE(label.ownMaterial);
    EXPECT_FLOAT_EQ(label.outlineWidth, 0.12f);
    EXPECT_FLOAT_EQ(label.faceDilate, 0.1f);
}

// The wait is kept for each sound name, not for all sounds together: a second click at the same
// moment is dropped, while a coin starts.
TEST(Sound, SameSoundStartsOnceWithinATenth) {
    GameFixture g;
    auto& rec = recorder(g.world);
    g.tools.playAudio("click", 1);
    g.tools.playAudio("click", 1);
    EXPECT_EQ(rec.played.size(), 1u);
    g.tools.playAudio("coin", 0.5f);  // another sound is not held back
    EXPECT_EQ(rec.played.size(), 2u);
    EXPECT_FLOAT_EQ(rec.played[1].volume, 0.5f);
    g.advance(0.05f);
    g.tools.playAudio("click", 1);
    EXPECT_EQ(rec.played.size(), 2u);
    g.advance(0.05f);
    // 0.05 + 0.05 = 0.1 s since the first click. The call refused halfway did not start the wait
    // again, or this one would be refused too.
    g.tools.playAudio("click", 1);
    EXPECT_EQ(rec.played.size(), 3u);
    g.tools.playAudio("no such sound", 1);
    EXPECT_EQ(rec.played.size(), 3u);
    // Paused, the check is skipped.
    g.world.time.timeScale = 0;
    g.tools.playAudio("click", 1);
    EXPECT_EQ(rec.played.size(), 4u);
}

TEST(PauseCounter, ScaleFollowsTheCounter) {
    GameFixture g;
    // The scale is 1 minus the counter, but not below 0, and the counter does not go below 0
    // either. So two pauses of 1 make 2 with scale 0, taking away 1.5 leaves 0.5 with scale 0.5,
    // and -999 serves as a full reset.
    struct Step {
        float change, scale, counter;
    } steps[] = {{1, 0, 1}, {1, 0, 2}, {-1.5f, 0.5f, 0.5f}, {-999, 1, 0}, {0.25f, 0.75f, 0.25f}, {-999, 1, 0}};
    for (auto& s : steps) {
        g.tools.changePause(s.change);
        EXPECT_FLOAT_EQ(g.world.time.timeScale, s.scale);
        EXPECT_FLOAT_EQ(g.tools.pauseNum, s.counter);
    }
}

TEST(RandomPick, DistinctEntriesOrNothing) {
    GameFixture g;
    std::vector<int> nums{4, 8, 15, 16, 23, 42};
    // Asking for all six entries must give each of them once, in whatever order. That is why a
    // sorted copy is compared.
    auto all = MyRandom(g.tools.world().random(), nums, 6);
    ASSERT_TRUE(all);
    auto sorted = *all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, nums);
    auto two = MyRandom(g.tools.world().random(), nums, 2);
    ASSERT_TRUE(two);
    EXPECT_NE((*two)[0], (*two)[1]);
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel, std::string_view t) { errors.emplace_back(t); });
    // Seven out of six cannot be distinct, so the result is empty and one error is logged, instead
    // of a shorter or repeating list.
    EXPECT_FALSE(MyRandom(g.tools.world().random(), nums, 7));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "要取的个数大于数组长度！");
    EXPECT_EQ(getIndex(15, nums), 2);
    EXPECT_EQ(getIndex(99, nums), -1);
}

TEST(BlackFade, FullSequenceAndStayBlack) {
    GameFixture g;
    engine::Image* black = g.tools.black.get();
    ASSERT_NE(black, nullptr);
    int atBlack = 0, atEnd = 0;
    // Counted from this call: 0.5 s wait and 0.5 s fade, so atBlack runs at about 1.0 s. After 0.5
    // s more in the dark and a 0.5 s fade it is light at 2.0 s, and atEnd follows 0.2 + 0.5 s
    // later, at 2.7 s. The advances below stop at 0.9, 1.1, 2.1 and 2.85 s.
    g.tools.loadBlack(0.5f, 0.2f, [&] { ++atBlack; }, [&] { ++atEnd; });
    EXPECT_TRUE(black->node().activeSelf());
    // The cover takes every pointer event while it is up.
    EXPECT_EQ(g.world.input().raycast({640, 360}), &black->node());
    g.advance(0.9f);
    EXPECT_EQ(atBlack, 0);
    g.advance(0.2f);  // 0.5 s wait + 0.5 s fade + 0.5 s wait
    EXPECT_EQ(atBlack, 1);
    EXPECT_FLOAT_EQ(black->color.a, 1.0f);
    g.advance(1.0f);  // 0.5 s wait, 0.5 s fade to light
    EXPECT_FLOAT_EQ(black->color.a, 0.0f);
    EXPECT_EQ(atEnd, 0);
    g.advance(0.75f);  // 0.2 + 0.5 s before the player can touch again
    EXPECT_EQ(atEnd, 1);
    EXPECT_FALSE(black->node().activeSelf());

    int ends = 0;
    // The last two arguments switch the halves of the sequence: the first of them the return to
    // light, the second the way into black. Without the return the cover stays up and the end
    // callback is not run, however long one waits.
    g.tools.loadBlack(0, 0, [&] { ++atBlack; }, [&] { ++ends; }, false, true);
    g.advance(5);
    EXPECT_EQ(atBlack, 2);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(black->node().activeSelf());
    EXPECT_FLOAT_EQ(black->color.a, 1.0f);

    // From black straight to light: the callback runs at once.
    g.tools.loadBlack(0, 0, [&] { ++atBlack; }, [&] { ++ends; }, true, false);
    EXPECT_EQ(atBlack, 3);
    g.advance(2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(black->node().activeSelf());
}

TEST(Tips, RiseFadeAndGo) {
    GameFixture g;
    engine::Node* container = g.tools.tipsContainer.get();
    ASSERT_NE(container, nullptr);
    g.tools.showTips("noCoin");
    g.tools.showTips("second");
    // Both tips were made in the same frame, so they age together and are both gone at the end of
    // the test.
    ASSERT_EQ(container->childCount(), 2u);
    engine::Node* tip = container->child(0);
    EXPECT_EQ(tip->find("text")->getComponent<engine::Label>()->text, "noCoin");
    EXPECT_FLOAT_EQ(tip->localPosition().y, 100.0f);
    g.advance(0.4f);
    EXPECT_FLOAT_EQ(tip->localPosition().y, 200.0f);
    // 0.4 + 1.05 = 1.45 s: the tip is still there but already fading. Another 0.1 s brings it to
    // 1.55 s and past its end.
    g.advance(1.05f);
    auto* group = tip->getComponent<engine::CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f);
    g.advance(0.1f);
    EXPECT_EQ(container->childCount(), 0u);
}

TEST(Dialogs, QuestionCallsTheChosenAnswer) {
    GameFixture g;
    engine::Node& parent = g.world.createNode("panel", g.tools.node().find("toolsCanvas"));
    parent.rect().sizeDelta = {1280, 720};
    int yes = 0, no = 0;
    engine::Node* seen = nullptr;
    // Labels and callbacks are paired by position. The callback is handed the dialog's node and
    // has to destroy it itself.
    engine::Node& ask = g.tools.setAAsk(parent, "Sell it?", {"Yes", "No"},
                                        {[&](engine::Node& d) { ++yes; seen = &d; g.world.destroy(&d); },
                                         [&](engine::Node& d) { ++no; g.world.destroy(&d); }});
    EXPECT_EQ(ask.find("des")->getComponent<engine::Label>()->text, "Sell it?");
    EXPECT_EQ(ask.find("no/text")->getComponent<engine::Label>()->text, "No");
    g.world.step(1.0f / 60);  // no waits yet: the dialog stays until a callback closes it
    // Read after a frame has run, and used to click through the input system, so the test also
    // covers that the button can be hit where it is drawn.
    engine::Vec3 p = ask.find("yes")->position();
    g.world.input().click({p.x, p.y});
    g.world.step(1.0f / 60);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    // The dialog is destroyed by now, so only the addresses are compared. Nothing may be read
    // through either of them here.
    EXPECT_EQ(seen, &ask);
    EXPECT_EQ(parent.childCount(), 0u);
    auto& rec = recorder(g.world);
    ASSERT_FALSE(rec.played.empty());
    EXPECT_EQ(rec.played.back().name, "click");
}

TEST(Bubbles, GrowMirrorShrinkAndGo) {
    GameFixture g;
    engine::Node& hero = g.world.createNode("hero");
    // The last argument mirrors the bubble. Its text is mirrored as well, and -1 times -1 makes 1,
    // so the words read the right way round.
    engine::Node& b = g.tools.showBubble("Onward!", hero, 1.0f, true);
    EXPECT_EQ(b.localScale().x, 0.0f);
    g.advance(0.35f);
    EXPECT_FLOAT_EQ(b.localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(b.find("des")->localScale().x, -1.0f);
    EXPECT_EQ(b.find("des")->getComponent<engine::Label>()->text, "Onward!");
    // 0.3 s of growing and the 1.0 s asked for make 1.3 s. At 1.35 s the bubble is shrinking but
    // still a child of the hero; at 1.7 s it is gone.
    g.advance(1.0f);  // shrinking from 1.3 s
    EXPECT_EQ(hero.childCount(), 1u);
    g.advance(0.35f);
    EXPECT_EQ(hero.childCount(), 0u);
}

TEST(StartUp, InitDataLoadsTablesSpritesSoundsAndCamera) {
    GameFixture g;
    EXPECT_TRUE(g.tools.constConfig.contains(0));
    EXPECT_FALSE(g.tools.equipConfig.empty());
    EXPECT_GT(g.tools.iconImage.size(), 0u);
    EXPECT_GT(g.tools.equipImage.size(), 0u);
    EXPECT_FLOAT_EQ(g.world.camera.orthographicSize, 3.0f);
    // A name in the table without a loaded sound of some length would fail here, and not as a
    // silent moment in the game.
    for (auto& n : g.tools.constConfig[0].voicePool) {
        ASSERT_TRUE(g.tools.audioLoad.count(n)) << n;
        EXPECT_GT(g.tools.audioLoad[n].length, 0.0f);
        EXPECT_FALSE(g.tools.audioPlaying[n]);
    }
    EXPECT_EQ(Tools::tools, &g.tools);
    EXPECT_EQ(g.tools.getJsonFile("config/nothing"), std::nullopt);
    EXPECT_TRUE(g.tools.getJsonFile("config/const"));
}

TEST(Sound, VolumeIsTheProfileSfxVolumeTimesTheCall) {
    GameFixture g;
    // The process id in the name keeps test runs at the same time out of each other's profile.
    auto dir = std::filesystem::temp_directory_path() / ("threefold-sfx-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto opened = engine::SaveStore::open(dir / "profile.db", "testpass");
    g.tools.store = &opened.store;
    opened.store.save("sfxVolume", 0.0f);
    g.tools.playAudio("click", 1);
    // Saved between two calls, to show that the volume is read from the store at each call. The
    // second sound has another name, so the tenth of a second wait does not hold it back.
    opened.store.save("sfxVolume", 0.5f);
    g.tools.playAudio("coin", 0.5f);
    auto& rec = recorder(g.world);
    ASSERT_EQ(rec.played.size(), 2u);
    EXPECT_EQ(rec.played[0].volume, 0.0f);  // started, but silent
    EXPECT_EQ(rec.played[1].volume, 0.25f);
    // The store was declared after the fixture and is destroyed before it, so the tools must not
    // keep pointing at it.
    g.tools.store = nullptr;
    std::filesystem::remove_all(dir);
}

// Saving that stops (a file size limit stands in for a full disk) and starts again is told as one
// tip each way, in the player's language.
TEST(Tips, SavingThatFailsAndRecoversIsToldOnceEachWay) {
    auto dir = std::filesystem::temp_directory_path() / ("threefold-save-tips-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Parsed before the fork, so the child finds the tables ready in its copy of the memory.
    const ConfigTables& tables = GameFixture::parsedTables(THREEFOLD_SOURCE_DIR "/assets");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child: exit codes say which check failed; _exit skips every teardown.
        int code = 0;
        // An exception must not leave this block: the child would return into the test runner and
        // carry on with it as a second process.
        try {
            GameFixture g;
            auto opened = engine::SaveStore::open(dir / "profile.db", "testpass");
            opened.store.save("language", std::string("en"));
            g.tools.store = &opened.store;
            // Run again now that the store is attached, so that the language saved just above
            // takes effect for the tips.
            g.tools.initData(&tables);
            engine::Node* container = g.tools.tipsContainer.get();
            auto tipText = [&](size_t i) {
                return container->child(i)->find("text")->getComponent<engine::Label>()->text;
            };
            // By default this signal ends the process. Ignored, it lets the write past the limit
            // fail with an error that the store can notice.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            // The write-ahead log may not grow beyond its present size. Only the soft limit is
            // lowered, since a process without privileges could not raise the hard one again.
            limit.rlim_cur = std::filesystem::file_size(dir / "profile.db-wal");
            setrlimit(RLIMIT_FSIZE, &limit);
            // Each round writes 20 * 3000 = 60000 bytes under the same keys with another letter.
            // Three failing rounds must still give one tip.
            for (int round = 0; round < 3; ++round)
                opened.store.batch([&] {
                    for (int k = 0; k < 20; ++k) opened.store.save("filler." + std::to_string(k), std::string(3000, char('a' + round)));
                });
            if (!opened.store.writesFailing()) code = 3;
            else if (container->childCount() != 1 || tipText(0) != g.tools.getLocalString("saveFailed")) code = 4;
            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            opened.store.save("after", 1);
            // No frame has run in between, so the failure tip has not aged away. The recovery tip
            // is therefore the second child, and both are counted.
            if (!code && (container->childCount() != 2 || tipText(1) != g.tools.getLocalString("saveRecovered")))
                code = 5;
            // The comparison above would hold in any language, as both sides use the same lookup.
            // The literal text proves that it is English.
            if (!code && tipText(1) != "Saving works again") code = 6;
            g.tools.store = nullptr;
        } catch (...) {
            code = 7;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // False when a signal ended the child, in which case the exit code checked next would mean
    // nothing.
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: writes did not fail, 4: no single failure tip, 5: no recovery tip, "
                                         "6: not in English, 7: threw";
    std::filesystem::remove_all(dir);
}

TEST(TextLookup, LocalLabelShowsItsKeyInTheLanguage) {
    GameFixture g;
    g.tools.localConfig.insert("greet", text("greet", "第{0}层", "Floor {0}"));
    g.tools.language = "en";
    engine::Node& n = g.world.createNode("label");
    auto& label = n.addComponent<engine::Label>();
    auto& local = n.addComponent<localLabel>();  // awake runs on add, before the key is set
    local.key = "greet";
    // Without substitutions the placeholder stays in the text as it is.
    local.setLocal();
    EXPECT_EQ(label.text, "Floor {0}");
    local.setLocal({"{0}"}, {"3"});
    EXPECT_EQ(label.text, "Floor 3");
    g.tools.language = "sch";
    // The label is filled when setLocal() is called, so it is called again after the change of
    // language, with the same values.
    local.setLocal({"{0}"}, {"3"});
    EXPECT_EQ(label.text, "第3层");
}
