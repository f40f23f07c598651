#pragma once
// The settings panel of the home screen ("setting"): the music and sound volumes, the language
// list and the gift code entry, opened by systemControl::showSetting().
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Node;
}
class systemControl;

class settingPanel : public engine::Component {
public:
    const char* typeName() const override { return "settingPanel"; }
    // Keeps the language list shown while its drop is open.
    void update() override;

    // Binds the panel's controls to the home controller's profile copies.
    void init(systemControl& home);

    // Slider "settingGroup/bgm": saved and heard at once.
    void changeBgmVolume(float f);
    // Slider "settingGroup/sfx": saved; the next sound effect plays at it.
    void changeSfxVolume(float f);
    // Entry n of the language list: saved, and the home screen starts again in it (even when it
    // is the language in use).
    void changeLanguage(int entry);
    // "settingGroup/codeGroup/match": the text of the code input, redeemed.
    void matchCode(const std::string& text);
    void close();

    // The language list's entries, in order.
    static constexpr const char* languageCodes[3] = {"sch", "tch", "en"};

private:
    engine::Weak<systemControl> sc_;
    void showVolume(engine::Node& slider, float value);
    void showReward(const char* shown, int gems);
};
