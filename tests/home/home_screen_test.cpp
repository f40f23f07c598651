// The home screen, launched through the home scene on a profile file and pressed through the input
// queue: the consent dialog of the first launch, the start-up, the difficulty selector and step
// list, the start button making a run and the resume offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/main_player.h"
#include "engine/audio.h"
#include "engine/ui.h"
#include "engine/widgets.h"
#include "home/profile.h"
#include "items/solider.h"
#include "run/main_game.h"
#include "services/guide.h"
#include "support/home_fixture.h"
#include "support/saved_run.h"

namespace {

using Act = HomeLaunch::Act;

constexpr const char* startButton = "home/Canvas/startButton";
constexpr const char* leftArrow = "home/Canvas/hardStep/left";
constexpr const char* rightArrow = "home/Canvas/hardStep/right";
constexpr const char* stepInfo = "home/Canvas/hardStep/info";
constexpr const char* consent = "home/Canvas/yinsi";

// A missing node or label gives a text that names the path, so a comparison fails with a readable
// message instead of following a null pointer.
std::string labelText(HomeLaunch& l, const std::string& path) {
    engine::Node* n = l.node(path);
    engine::Label* label = n ? n->getComponent<engine::Label>() : nullptr;
    return label ? label->text : "(no label at " + path + ")";
}

// A profile made by an earlier launch, then changed as a test needs.
void earlierLaunch(const ProfileFolder& folder, const std::function<void(engine::SaveStore&)>& change = {}) {
    // The launch is local to this function, so it has ended before the caller starts its own on
    // the same folder. play() has to come before the saves, because the start-up creates the
    // profile they change.
    HomeLaunch l(folder.profile());
    l.play();
    // A player who went through the tutorial then: its guide does not cover the home screen.
    l.store.save("guideStep", 1);
    // The test's change runs last, so it can replace anything written before it, guideStep
    // included.
    if (change) change(l.store);
}

// Each row starts from a fresh folder. Only flavour 2 without a profile expects the dialog; the
// same flavour with a profile, and flavours 0, 3 and 4 without one, start up at once.
TEST(HomeScreen, TheConsentDialogShowsOnlyOnTheFirstLaunchOfTheShippedFlavour) {
    struct Case {
        int flavour;
        bool profileBefore;
        bool consent;
    };
    const Case cases[] = {
        {2, false, true}, {2, true, false}, {0, false, false}, {3, false, false}, {4, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("flavour " + std::to_string(c.flavour) + (c.profileBefore ? ", second launch" : ", first launch"));
        ProfileFolder folder;
        // This launch uses the default options, not the flavour of the row: what counts for the
        // second launch is that a profile exists.
        if (c.profileBefore) earlierLaunch(folder);
        HomeLaunch::Options o;
        o.packageType = c.flavour;
        HomeLaunch l(folder.profile(), o);
        l.play();
        EXPECT_EQ(l.shown(consent), c.consent);
        // Until consent is given nothing starts: no profile, no team on the screen.
        EXPECT_EQ(l.sc().startedUp, !c.consent);
        // The profile is made by the start-up, so while the dialog waits there must be none in the
        // store.
        EXPECT_EQ(profileExists(l.store), !c.consent);
    }
}

TEST(HomeScreen, AgreeingStartsUpDecliningQuitsBeforeAnyKeyIsWritten) {
    HomeLaunch::Options shipped;
    shipped.packageType = 2;
    {
        ProfileFolder folder;
        HomeLaunch l(folder.profile(), shipped);
        // This opens the agreement's text inside the dialog. The yes button of that text closes
        // the text alone; consent is given by the dialog's own yes button, pressed last.
        l.play({HomeLaunch::click("home/Canvas/yinsi/back/xieyi")});
        EXPECT_TRUE(l.shown("home/Canvas/yinsi/back/yonghuxieyi"));
        l.play({HomeLaunch::click("home/Canvas/yinsi/back/yonghuxieyi/yes")});
        EXPECT_FALSE(l.shown("home/Canvas/yinsi/back/yonghuxieyi"));
        l.play({HomeLaunch::click("home/Canvas/yinsi/back/yes")});
        EXPECT_FALSE(l.node(consent));
        EXPECT_TRUE(l.sc().startedUp);
        EXPECT_TRUE(profileExists(l.store));
    }
    {
        ProfileFolder folder;
        HomeLaunch l(folder.profile(), shipped);
        // The press is given 5 seconds, time enough for a loop that did not quit to run past the
        // 60 frames checked below.
        l.play({HomeLaunch::click("home/Canvas/yinsi/back/no", 5)});
        EXPECT_EQ(l.scenes.frames() < 60, true) << "the loop went on after the refusal";
        // A refusal must leave the store without a single key, not just without a complete
        // profile.
        EXPECT_TRUE(l.store.keys().empty());
    }
}

// The ids are compared as whole lists, so an entry too many in the profile fails the test just as
// a missing one does.
TEST(HomeScreen, AFirstLaunchCountsExactlyTheShippedAchievementsAndHeroes) {
    ProfileFolder folder;
    HomeLaunch l(folder.profile());
    l.play();
    std::vector<int> achievements, locks;
    // The map is walked in ascending order of id, which is the order the config's keys are
    // compared in. A fresh achievement starts with both of its state numbers at 0.
    for (const auto& [id, state] : l.store.load<std::map<int, std::vector<int>>>("achieveState")) {
        achievements.push_back(id);
        EXPECT_EQ(state, (std::vector<int>{0, 0})) << id;
    }
    for (const auto& [id, open] : l.store.load<std::map<int, bool>>("heroLock")) locks.push_back(id);
    EXPECT_EQ(achievements, l.tools.achieveConfig.keys());
    std::vector<int> heroList = l.tools.constConfig[0].heroList;
    // The config lists the heroes in the order of the team grid, where 906 comes after 1005, while
    // the ids read from the saved map ascend. Without the sort the lists would differ in order
    // alone.
    std::sort(heroList.begin(), heroList.end());
    EXPECT_EQ(locks, heroList);
    EXPECT_EQ(l.sc().guideStep, 0);
    EXPECT_EQ(l.sc().lastDate, l.clock->now());
}

TEST(HomeScreen, StartUpPutsTheTeamOnTheScreenAndPlaysTheHomeMusic) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) {
        // A team other than the default 1002, 1001, 1000 shows that the figures come from the
        // save. The home screen keeps the saved order; it is the run that reverses it.
        s.save("team", std::vector<int>{1004, 1000, 1005});
        s.save("hardHigh", 7);
        s.save("bgmVolume", 0.25f);
    });
    HomeLaunch l(folder.profile());
    l.play();
    systemControl& sc = l.sc();
    EXPECT_EQ(sc.team, (std::vector<int>{1004, 1000, 1005}));
    // The selector starts at the saved best step, here 7.
    EXPECT_EQ(sc.hardChoose, 7);
    for (int i = 0; i < 3; ++i) {
        engine::Node* figure = sc.teamNode[static_cast<size_t>(i)].get();
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->parent(), l.node("home/threeParent"));
        auto* walker = figure->getComponent<mainPlayer>();
        ASSERT_TRUE(walker);
        EXPECT_EQ(walker->id, sc.team[static_cast<size_t>(i)]);
        EXPECT_EQ(walker->sc, &sc);
        EXPECT_FLOAT_EQ(figure->position().y, -1.5f);
    }
    // The cast is unchecked and relies on the fixture's world playing through the recording audio.
    auto& audio = static_cast<engine::RecordingAudio&>(l.t.world.audio());
    ASSERT_FALSE(audio.played.empty());
    // The last sound played is the one compared, so others before it do not matter. Its volume
    // must be the saved bgmVolume, 0.25.
    EXPECT_EQ(audio.played.back().name, "mainBgm");
    EXPECT_TRUE(audio.played.back().music);
    EXPECT_FLOAT_EQ(audio.played.back().volume, 0.25f);
}

TEST(HomeScreen, TheLimiterFlavoursHoldTheGamePausedUntilItLetsThePlayerIn) {
    for (int flavour = 0; flavour <= 5; ++flavour) {
        SCOPED_TRACE("flavour " + std::to_string(flavour));
        ProfileFolder folder;
        // Flavour 2 without a profile would stop at the consent dialog, so each flavour gets an
        // earlier launch first.
        earlierLaunch(folder);
        HomeLaunch::Options o;
        o.packageType = flavour;
        HomeLaunch l(folder.profile(), o);
        // The first frame's game time: none while the limiter holds the game, which its answer on
        // that frame lets go.
        std::vector<float> steps;
        // One sample is taken for each act, not for each frame, so two acts give exactly two
        // numbers.
        auto sample = [&](HomeLaunch& h) { steps.push_back(h.t.world.time.deltaTime); };
        l.play({{sample, 0.1f}, {sample, 0.1f}});
        const bool limited = flavour == 1 || flavour == 2 || flavour == 5;
        // Flavours 1, 2 and 5 give 0 and then a full frame; flavours 0, 3 and 4 give a full frame
        // both times. A limiter that never let go would leave the second number at 0.
        EXPECT_EQ(steps, (std::vector<float>{limited ? 0.0f : TestWorld::frameSeconds, TestWorld::frameSeconds}));
        EXPECT_EQ(l.t.world.time.timeScale, 1.0f);
    }
}

TEST(HomeScreen, TheDifficultyArrowsStayWithinZeroAndTheBestStep) {
    struct Case {
        int hardHigh;
        std::vector<const char*> presses;
        int chosen;
        bool left, right;
    };
    // The selector starts at the best step, so five presses to the left from 5 reach 0 and hide
    // the left arrow, while one left and one right return to 5 and hide the right one. With a best
    // step of 0 both arrows are hidden, and at 30 there is nothing further to the right.
    const Case cases[] = {
        {0, {}, 0, false, false},
        {5, {}, 5, true, false},
        {5, {leftArrow, leftArrow}, 3, true, true},
        {5, {leftArrow, leftArrow, leftArrow, leftArrow, leftArrow}, 0, false, true},
        {5, {leftArrow, rightArrow}, 5, true, false},
        {30, {leftArrow}, 29, true, true},
        {30, {}, 30, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("best step " + std::to_string(c.hardHigh) + ", " + std::to_string(c.presses.size()) + " presses");
        ProfileFolder folder;
        earlierLaunch(folder, [&](engine::SaveStore& s) {
            s.save("hardHigh", c.hardHigh);
            // The caption is compared with the English "Step" and the number, so the language has
            // to be fixed.
            s.save("language", std::string("en"));
        });
        HomeLaunch l(folder.profile());
        std::vector<Act> acts;
        // Each press is an act of its own, so the selector handles one before the next arrives.
        for (const char* p : c.presses) acts.push_back(HomeLaunch::click(p));
        l.play(acts);
        EXPECT_EQ(l.sc().hardChoose, c.chosen);
        EXPECT_EQ(l.shown(leftArrow), c.left);
        EXPECT_EQ(l.shown(rightArrow), c.right);
        EXPECT_EQ(labelText(l, "home/Canvas/hardStep/hardShow"), "Step " + std::to_string(c.chosen));
    }
}

TEST(HomeScreen, TheChosenStepIsNotSavedEveryLaunchBeginsAtTheBestStep) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) { s.save("hardHigh", 4); });
    {
        // Two presses take the choice from 4 to 2. The block then ends this launch, so the next
        // one can know only what was saved.
        HomeLaunch l(folder.profile());
        l.play({HomeLaunch::click(leftArrow), HomeLaunch::click(leftArrow)});
        EXPECT_EQ(l.sc().hardChoose, 2);
    }
    HomeLaunch again(folder.profile());
    again.play();
    // A saved choice would give 2 here; the best step gives 4.
    EXPECT_EQ(again.sc().hardChoose, 4);
}

TEST(HomeScreen, TheStepListShowsThirtyStepsTheChosenOnesWhite) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) {
        s.save("hardHigh", 3);
        s.save("language", std::string("en"));
    });
    HomeLaunch l(folder.profile());
    // The best step is 3 and one press to the left chooses 2, so the colours must follow the
    // chosen step and not the best one: step 3 has been reached, yet it is grey.
    l.play({HomeLaunch::click(leftArrow), HomeLaunch::click(stepInfo)});
    engine::Node* layout = l.node("home/Canvas/stepTips/scrollView/Viewport/Content/layout");
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->childCount(), 30u);
    for (size_t i = 0; i < 30; ++i) {
        const std::string text = layout->child(i)->getComponent<engine::Label>()->text;
        // Rows count from 0 and the texts from 1: row 1 shows stepDes2 and is the last white one,
        // row 2 shows stepDes3 in grey.
        const std::string colour = i < 2 ? "<color=#ffffff>" : "<color=#808080>";
        EXPECT_EQ(text, colour + l.tools.getLocalString("stepDes" + std::to_string(i + 1)) + "</color>") << i;
    }
    l.play({HomeLaunch::click("home/Canvas/stepTips/close")});
    EXPECT_FALSE(l.node("home/Canvas/stepTips"));
}

// The run the start button made, once the switcher has moved to it.
void expectNewRun(HomeLaunch& l, const std::vector<int>& heroes, int hard) {
    // The caller has to let enough time pass for the fade and the change of scene before calling
    // this.
    EXPECT_EQ(l.scenes.currentName(), runSceneName);
    systemControl& sc = l.sc();
    RunContext* mg = sc.run();
    ASSERT_TRUE(mg);
    EXPECT_EQ(mg->sc, &sc);
    EXPECT_EQ(mg->battle().hardChoose, hard);
    // The group must hold three before heroAt is asked for each; a failed ASSERT leaves this
    // function but not the test that called it.
    ASSERT_EQ(mg->battle().soliderGroup.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(mg->heroAt(i)->id, heroes[i]);
    // The effects must agree in three places: in the battle, in a fresh count from the talents,
    // and in the store.
    EXPECT_EQ(mg->battle().curEffect, sc.reCountAccEffect());
    EXPECT_EQ(l.store.load<decltype(mg->battle().curEffect)>("curEffect"), sc.reCountAccEffect());
    // A run just begun has no snapshot to resume, even when an older one was there before the
    // press.
    EXPECT_FALSE(l.store.load<bool>("haveSaveData"));
    EXPECT_FALSE(l.shown("home"));
    // Beside the home screen, under the same parent.
    EXPECT_EQ(sc.runNode->parent(), sc.node().parent());
    EXPECT_EQ(l.t.world.faultCount(), 0);
}

TEST(HomeScreen, TheStartButtonMakesARunOfTheTeamReversedAtTheChosenStep) {
    ProfileFolder folder;
    earlierLaunch(folder, [](engine::SaveStore& s) {
        // One press to the left from 6 gives step 5, and the default team 1002, 1001, 1000 enters
        // the run as 1000, 1001, 1002.
        s.save("hardHigh", 6);
        s.save("acc", std::map<int, bool>{{-1, true}, {1, true}});
    });
    HomeLaunch l(folder.profile());
    // After 0.3 seconds the figures are walking but the scene has not changed yet, which the
    // checks below need; the further 1.5 seconds carry the switch to its end.
    l.play({HomeLaunch::click(leftArrow), HomeLaunch::click(startButton, 0.3f)});
    // The team walks off to the right while the screen goes black.
    for (auto& figure : l.sc().teamNode) EXPECT_FLOAT_EQ(figure->getComponent<mainPlayer>()->speed, 8);
    EXPECT_EQ(l.scenes.currentName(), homeSceneName);
    l.play({HomeLaunch::wait(1.5f)});
    expectNewRun(l, {1000, 1001, 1002}, 5);
}

TEST(HomeScreen, ASavedRunIsOfferedNoStartsANewRunYesKeepsTheSnapshot) {
    for (bool resume : {false, true}) {
        SCOPED_TRACE(resume ? "yes" : "no");
        ProfileFolder folder;
        // The saved run is copied in before the launch opens the profile, and it takes the place
        // of an earlier launch.
        copySavedRun(folder.profile());  // a run the bot left in its first room
        HomeLaunch l(folder.profile());
        // With a snapshot in the profile the start button opens the offer instead of starting a
        // run.
        l.play({HomeLaunch::click(startButton)});
        ASSERT_TRUE(l.shown("home/Canvas/askNode"));
        EXPECT_EQ(labelText(l, "home/Canvas/askNode/des"), l.tools.getLocalString("askLoadSaveData"));
        // Two seconds cover the change to the run's scene, which expectNewRun needs after a no.
        l.play({HomeLaunch::click(resume ? "home/Canvas/askNode/yes" : "home/Canvas/askNode/no", 2)});
        EXPECT_FALSE(l.node("home/Canvas/askNode"));
        if (resume) {
            // The offer closes, the run goes on from its room and the snapshot stays until the next.
            EXPECT_TRUE(l.sc().run());
            EXPECT_TRUE(l.store.load<bool>("haveSaveData"));
        } else {
            // The old snapshot must be dropped here: expectNewRun wants haveSaveData false, and a
            // fresh run of the default team at step 0.
            expectNewRun(l, {1000, 1001, 1002}, 0);
        }
    }
}

}  // namespace

// No earlierLaunch here: it would save guideStep 1 and the guide would not open.
TEST(HomeScreen, ANewPlayersFirstLaunchOpensTheGuideAndItsEndStaysEnded) {
    ProfileFolder folder;
    {
        HomeLaunch l(folder.profile());
        l.play();
        EXPECT_EQ(guideOf(l.tools).shownStep(), 100);
        EXPECT_EQ(l.t.world.time.timeScale, 0);  // the chain's one pause
        endTutorial(l.tools);                     // as step 605 or the first run's end does
        // The end of the tutorial must reach both the running screen and the store, since the
        // second launch has only the store to go by.
        EXPECT_EQ(l.sc().guideStep, 1);
        EXPECT_EQ(l.store.load<int>("guideStep"), 1);
        // A shown step of -1 means that no step is on the screen; the pause has to be lifted along
        // with it.
        EXPECT_EQ(guideOf(l.tools).shownStep(), -1);
        EXPECT_EQ(l.t.world.time.timeScale, 1);
    }
    HomeLaunch again(folder.profile());
    // A full second gives the guide time to open, so the -1 below is not merely read too early.
    again.play({HomeLaunch::wait(1)});
    EXPECT_EQ(guideOf(again.tools).shownStep(), -1);
    EXPECT_EQ(again.sc().guideStep, 1);
}
