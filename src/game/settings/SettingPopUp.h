#pragma once

#include <string>

#include "platform/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class EventsAnalytics;
class LevelsDic;
class SoundsManager;

// The settings popup: the sound toggle, the support mail, the store page (after a "yes" to
// the rate-us question), sharing the app, and the policy and terms pages. On the game
// manager, beside SoundsManager and the audio source it switches.
class SettingPopUp : public Component {
public:
    // How long the toggle's animations last: the look and the setting follow after it.
    static constexpr double kToggleSeconds = 0.433;
    // The knob's anchored x for sound on and off.
    static constexpr float kKnobOn = 0;
    static constexpr float kKnobOff = -90;
    // Without an audio device: the label's lift over the note, and the toggle's opacity.
    static constexpr float kLabelOverNote = 22;
    static constexpr float kDimmed = 0.5f;

    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;

    void ShowSettings();
    void CloseSettings();
    void SoundToggleClick();
    void Support_Click();
    void SettingRateUs_Click();
    void MakeSocialShare();
    void Policy_Click();
    void Terms_Click();

    GameObject* PopUpSettings = nullptr;
    Image* Background = nullptr;
    GameObject* SoundToggle = nullptr;
    Image* SoundToggleBack = nullptr;
    GameObject* SoundToggleRound = nullptr;
    Image* SoundToggleKnob = nullptr;
    GameObject* SoundLabel = nullptr;
    GameObject* SoundNoDevice = nullptr;  // "no audio device", shown only without one
    // Sprite names, scene values.
    std::string PopUpBack2_1;
    std::string SoundToggleElement2;
    std::string SoundToggleElement2Off;

    EventsAnalytics* eventsanalytics = nullptr;
    SoundsManager* soundsManager = nullptr;
    LevelsDic* levelsDic = nullptr;

private:
    void ShowToggle(bool on);
    Sequence SwitchOffAfterAnimation();
    Sequence SwitchOnAfterAnimation();
    AudioSource* SharedAudioSource() const;
};

}  // namespace lumika
