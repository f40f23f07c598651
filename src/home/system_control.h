#pragma once
// The home-screen controller: the first game object to run. It shows the consent dialog on the
// first launch of the shipped flavour, runs the start-up sequence (tables, profile, team figures,
// music) and then waits for the player: the difficulty selector, the step list and the start
// button, which hands over to a run controller built from "mainGame".
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/save_store.h"
#include "home/play_time_limiter.h"

namespace engine {
class AudioSource;
class Label;
class Node;
class Settings;
}  // namespace engine
struct ConfigTables;
struct SpriteArt;
class Tools;
class RunContext;

class systemControl : public engine::Component {
public:
    const char* typeName() const override { return "systemControl"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;

    // Creation of the home screen: the consent dialog on a first launch of flavour 2, otherwise
    // the start-up sequence at once.
    void create();
    void startUp();

    // --- bound to the home screen's buttons
    void startButtonEvent();
    void changeHardStep(bool left);
    void showStepTips();
    // The team, talent and achievement panels (home_panels.cpp).
    void setTeam();
    void openTreeNode();
    void openAchieve();

    // The three figures again, for the team now chosen.
    void renewTeamFigures();
    // The gem balance on the home screen.
    void renewGemShow();
    void showSetting();  // home/settings_panel.cpp
    // The leaderboard (home/leaderboard.cpp): free while "rankAdvTimes" lasts, then a video.
    void showRank();
    void openRankPanel();

    // The home screen starts again at the end of this frame (a new language): the home scene
    // builds it anew, without start-up's one-time set-up.
    void reloadHome();

    // Shows the chosen step on the selector and which arrows can move it.
    void renewHardStep(int step);
    // The run modifiers of the talent nodes owned now: every modifier key of the tree table, the
    // owned nodes' values summed.
    std::map<float, float> reCountAccEffect() const;
    void recheckAchieveState();

    // The build flavour (settings "packageType"; 2 in the shipped build).
    int packageType() const;

    // --- links and nodes
    Tools* tools = nullptr;
    engine::Weak<engine::Node> canvas, hardStepLeftButton, hardStepRightButton, rankButton, treeNode, achieveRed,
        bubbleParent, homeButtons;
    engine::Weak<engine::Label> startButtonText, hardShow;
    engine::Weak<engine::AudioSource> bgm;
    std::array<engine::Weak<engine::Node>, 3> teamNode;

    // --- the choice for the next run
    int hardChoose = 0;  // never saved: every start-up begins at "hardHigh"
    std::vector<int> team;

    // --- profile copies (the profile keys of the same names)
    int guideStep = 0;
    float bgmVolume = 1, sfxVolume = 1, versionSave = 0;
    engine::SaveTime lastDate{};
    std::vector<std::string> codeDoneList;

    // Tables already parsed (tests, several worlds side by side): start-up copies them instead of
    // reading the files again.
    const ConfigTables* startupTables = nullptr;
    const SpriteArt* startupArt = nullptr;

    // The store platform's limiter (flavours 1, 2 and 5); start-up makes the local stand-in when
    // nobody handed in another.
    std::unique_ptr<PlayTimeLimiter> limiter;

    // --- what the home and run scenes watch
    bool startedUp = false;
    bool quitRequested = false;  // the player declined the consent dialog
    bool reloadRequested = false;  // reloadHome() was asked for
    // Set by the home scene before create() when an earlier home screen of this process ran the
    // start-up: the tables, the ad SDK, the online services and the limiter are not started again.
    bool reloaded = false;
    engine::Weak<engine::Node> runNode;  // the "mainGame" object of the run in progress
    RunContext* run() const;

private:
    void newRun();
    // The resume offer's yes: the stored run, rebuilt at the room whose entry saved it.
    void resumeRun();
    // The run controller placed beside the home screen, with its way back home.
    RunContext& placeRun(engine::World& world, engine::Node& home);
    // Back from a run: music, achievements, camera, the team figures at their places.
    void returnedHome();
    void showConsent();
    engine::SaveStore& store() const;
    int hardHigh() const;
    void placeScenery();
    void placeTeam();
    // The buttons of the panels and the gem balance, and the talent tree built once (home_panels.cpp).
    void placeHomePanels();
    // Plays a clip of the loaded sounds on the music player, looping ("mainBgm" by default).
    void playMusic(const std::string& clipName = "mainBgm");
    void startLimiter();
    std::shared_ptr<std::function<void(int)>> limiterAnswer_;  // kept while the limiter may call again
};
