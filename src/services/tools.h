#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/config.h"
#include "engine/atlas.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "engine/templates.h"
#include "services/online_http.h"
#include "services/online_json.h"

namespace engine {
class Node;
class Image;
class Label;
class Resources;
class SaveStore;
class Settings;
}  // namespace engine
class OnlineServices;

using DelegateDone = std::function<void()>;
using askCallback = std::function<void(engine::Node&)>;

// The service object of a world: the configuration tables, text lookup, sounds, templates,
// dialogs, tips, bubbles, the black screen transition and the pause counter. It is a component on
// the scene object "tools"; `Tools::tools` points at the one of the world running on this thread.
// The sprite atlases the service object holds, parsed.
struct SpriteArt {
    engine::SpriteAtlas icons, equipment;
};

class Tools : public engine::Component, public ConfigTables {
public:
    static thread_local Tools* tools;
    // The service object of this thread's world; a rule that runs without one is a set-up fault.
    static Tools& current();

    Tools();
    ~Tools() override;
    const char* typeName() const override { return "Tools"; }
    bool wantsUpdate() const override { return false; }
    void awake() override;

    // --- start-up
    // Language, the sixteen tables, sprite atlases, camera size, sounds, then (online flavours)
    // the online services. Throws DataFault when the packaged tables are broken. Worlds that run
    // side by side (tests, the balance simulator) may hand in tables already parsed: they are
    // copied instead of read again; the same for the sprite atlases.
    static SpriteArt parseSpriteArt(const engine::Resources& resources);
    void initData(const ConfigTables* parsed = nullptr, const SpriteArt* art = nullptr);
    std::optional<std::string> getJsonFile(const std::string& path) const;

    // --- text
    std::string language = "sch";
    std::string getLocalString(const std::string& key, const std::vector<std::string>* zhuanyiKey = nullptr,
                               const std::vector<std::string>* zhuanyiText = nullptr) const;
    std::string getLocalString(const std::string& key, const std::vector<std::string>& zhuanyiKey,
                               const std::vector<std::string>& zhuanyiText) const {
        return getLocalString(key, &zhuanyiKey, &zhuanyiText);
    }
    static std::string changeString(std::string ori, const std::vector<std::string>& key,
                                    const std::vector<std::string>& num);
    void changeTextMeshOutLine(engine::Label& mr) const;
    void changeGrid(engine::Image& mr, float cutWidth, float gridWidth) const;

    // --- sound
    std::map<std::string, engine::AudioClip> audioLoad;
    std::map<std::string, bool> audioPlaying;
    void playAudio(const std::string& key, float volume = 1.0f);

    // --- sprites
    engine::SpriteAtlas iconImage;
    engine::SpriteAtlas equipImage;

    // --- templates and objects
    std::shared_ptr<const engine::TemplateNode> loadResource(const std::string& path) const;
    std::shared_ptr<const engine::TemplateNode> loadTemplate(const std::string& path) const;
    engine::Node& setAObject(const engine::TemplateNode& t, engine::Node& parent, float x, float y);

    // --- dialogs, tips, bubbles, fades
    engine::Node& setAAsk(engine::Node& t, const std::string& des, const std::vector<std::string>& answer,
                          const std::vector<askCallback>& callback);
    engine::Weak<engine::Node> tipsContainer;
    engine::Weak<engine::Image> black;
    void showTips(const std::string& s);
    engine::Node& showBubble(const std::string& dialog, engine::Node& parent, float time, bool mirror);
    void loadBlack(float cantTouchTimeBefore, float cantTouchTimeAfter, DelegateDone callback,
                   DelegateDone allEndCallback = nullptr, bool justChangeLight = false, bool justChangeBlack = false);

    // --- pause counter
    float pauseNum = 0;
    void changePause(float num);

    // --- tutorial guide (services/guide.cpp)
    // True while the profile is still in the tutorial ("guideStep" 0); without a profile the
    // tutorial counts as done.
    bool guideRunning() const;
    // Shows guide step `guideNum` while the tutorial runs (nothing otherwise); finishing it shows
    // the step its row names next, and step 605 ends the tutorial for good.
    void goGuide(int guideNum);

    // The profile store and build settings, owned by the application (absent in bare tests).
    engine::SaveStore* store = nullptr;
    const engine::Settings* settings = nullptr;
    // Start of the online services in the online build flavours (0, 1, 2): the online-services
    // module listens when it exists; nobody does until then.
    engine::Signal<Tools&> startOnlineServices;

    // --- online services (services/online_services.cpp): flavours 0-2 only; elsewhere, and
    // before start-up, every operation does nothing and getRank never calls back.
    std::string playerId;        // profile "playerId": a salted hash, never the device's own id
    std::string playerPosition;  // profile "playerPosition": a region name of the light table
    void setNewPlayerId();
    void getPlayerPositon();
    void postRank(int gem);
    void getRank(rankDelegateDone callBack);
    void trackEvent(const std::string& eventName, const std::map<std::string, std::string>& data);
    void logcallback(const std::string& condition, const std::string& statckTrace, const std::string& type);
    // The client, made when the online services start (tests may make it earlier with a sender
    // of their own); empty in the offline flavours.
    OnlineServices* online() const { return online_.get(); }
    void startOnline(std::function<HttpAnswer(const HttpRequest&, const std::atomic<bool>*)> send = {});

    // Profile "sfxVolume" (1 when there is no store or no value yet).
    float sfxVolume() const;

private:
    // initData's steps: the tables, the sprite atlases, the sounds.
    void loadAllJson();
    void loadAllSprite();
    void loadAllAudio();
    // Tells the player once when saving stops working and once when it works again.
    void watchSaving();

    std::unique_ptr<OnlineServices> online_;
    std::shared_ptr<void> errorHook_;  // the error reports' log observer while online
    Tools* previous_ = nullptr;
    // What the store's write observer reaches this object through: empty once it is gone, since
    // the store may outlive it.
    std::shared_ptr<Tools*> self_ = std::make_shared<Tools*>(this);
};
