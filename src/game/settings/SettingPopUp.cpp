/*
 * Runs the settings popup: Bind finds its scene objects, and the click handlers then do the work.
 * The sound switch is spread over three places, the saved Sounds key, the enabled state of the
 * shared audio source and the look of the toggle. Start brings only the look in line with the key,
 * while a click changes all three, partly after a wait as long as the toggle's animation. The
 * other handlers swap the background, open a link or pass a request to the share sheet.
 */
#include "game/settings/SettingPopUp.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/Background.h"
#include "game/levels/LevelsDic.h"
#include "game/settings/MailLink.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

using SpriteField = std::pair<const char*, std::string SettingPopUp::*>;
// Describe registers these fields and Bind checks their sprites from the same table, so an entry
// added here gets both.
constexpr SpriteField kSpriteFields[] = {
    {"PopUpBack2_1", &SettingPopUp::PopUpBack2_1},
    {"SoundToggleElement2", &SettingPopUp::SoundToggleElement2},
    {"SoundToggleElement2Off", &SettingPopUp::SoundToggleElement2Off},
};

}  // namespace

ComponentType SettingPopUp::Describe() {
    ComponentTypeBuilder<SettingPopUp> type("SettingPopUp");
    type.Operation("ShowSettings", &SettingPopUp::ShowSettings)
        .Operation("CloseSettings", &SettingPopUp::CloseSettings)
        .Operation("SoundToggleClick", &SettingPopUp::SoundToggleClick)
        .Operation("Support_Click", &SettingPopUp::Support_Click)
        .Operation("SettingRateUs_Click", &SettingPopUp::SettingRateUs_Click)
        .Operation("MakeSocialShare", &SettingPopUp::MakeSocialShare)
        .Operation("Policy_Click", &SettingPopUp::Policy_Click)
        .Operation("Terms_Click", &SettingPopUp::Terms_Click);
    for (const auto& [name, member] : kSpriteFields) {
        type.Field(name, member);
    }
    return type.Build();
}

void SettingPopUp::Bind(SceneBinder& binder) {
    PopUpSettings = binder.Object("PopUpSettings");
    Background = binder.ImageOf("Background");
    SoundToggle = binder.ObjectWith("SoundToggle", &GameObject::animator, "animator");
    SoundToggleBack = binder.ImageOf("SoundToggleBack");
    SoundToggleRound = binder.Object("SoundToggleRound");
    SoundToggleKnob = binder.ImageOf("SoundToggleRound");
    SoundLabel = binder.Object("SoundLabel");
    SoundNoDevice = binder.Object("SoundNoDevice");
    // The result is not kept: SharedAudioSource reads the source from the game object at each use.
    binder.ObjectWith(gameObject().Name(), &GameObject::audioSource, "audioSource");
    const std::string& self = gameObject().Name();
    eventsanalytics = binder.ComponentOf<EventsAnalytics>(self, "EventsAnalytics");
    soundsManager = binder.ComponentOf<SoundsManager>(self, "SoundsManager");
    levelsDic = binder.ComponentOf<LevelsDic>(self, "LevelsDic");
    // By now the fields must hold their scene values. A sprite name the manifest lacks is reported
    // under its field's name at binding, not left to show up when the popup first swaps a sprite.
    for (const auto& [name, member] : kSpriteFields) {
        if (!engine().resources().HasSprite(this->*member)) {
            binder.Problem(name,
                           "sprite \"" + this->*member + "\" is not in the resource manifest");
        }
    }
}

void SettingPopUp::Start() {
    ShowToggle(keys::Sounds.IsTrue(engine().prefs()));
    // With no audio device the toggle keeps the player's choice for a machine that has one,
    // dimmed, and a note under the label says why nothing is heard.
    if (!engine().audio().backend().HasDevice()) {
        SoundNoDevice->SetActive(true);
        SoundLabel->rectTransform().anchoredPosition.y = kLabelOverNote;
        SoundToggleBack->color.a = kDimmed;
        SoundToggleKnob->color.a = kDimmed;
    }
}

// Changes the look alone, so callers set the key and the audio source themselves. The knob goes to
// x 0 for on and x -90 for off, with y back at 0.
void SettingPopUp::ShowToggle(bool on) {
    SoundToggleBack->sprite = on ? SoundToggleElement2 : SoundToggleElement2Off;
    SoundToggleRound->rectTransform().anchoredPosition = {on ? kKnobOn : kKnobOff, 0};
}

AudioSource* SettingPopUp::SharedAudioSource() const {
    return gameObject().audioSource.get();
}

void SettingPopUp::ShowSettings() {
    eventsanalytics->Event_settings_icon_tap();
    PopUpSettings->SetActive(true);
    soundsManager->Play_OdinaryClick();
    eventsanalytics->Event_settings_popup();
    Background->sprite = PopUpBack2_1;
}

void SettingPopUp::CloseSettings() {
    PopUpSettings->SetActive(false);
    soundsManager->Play_OdinaryClick();
    eventsanalytics->Event_settings_popup_close_tap();
    // The normal background is the default, and the check below may replace it. With 100 levels
    // and a saved number of 101, 100 < 101 puts the popup background back; at 100 the normal one
    // stays.
    Background->sprite = kNormalBackground;
    // Past the last level the no-new-levels popup keeps the popups' background.
    if (levelsDic->LevelCount() < keys::LevelNumberSaved.Get(engine().prefs())) {
        Background->sprite = PopUpBack2_1;
    }
}

// The saved key, not the look, decides the direction. Switching on takes effect at once and only
// the look follows later; switching off leaves everything to the sequence and plays no click.
void SettingPopUp::SoundToggleClick() {
    if (keys::Sounds.IsTrue(engine().prefs())) {
        SoundToggle->animator->Play("Anim_SoundsToggleMakeOff");
        StartSequence(SwitchOffAfterAnimation());
        return;
    }
    SoundToggle->animator->Play("Anim_SoundsToggleMakeOn");
    // The key and the source are both on before the click is played, so it is not lost to the old
    // off state.
    keys::Sounds.Set(engine().prefs(), true);
    SharedAudioSource()->SetEnabled(true);
    soundsManager->Play_OdinaryClick();
    StartSequence(SwitchOnAfterAnimation());
}

// Switching off keeps the sound on until the knob has moved, so the setting and the look
// change together.
Sequence SettingPopUp::SwitchOffAfterAnimation() {
    co_await WaitSeconds(kToggleSeconds);
    ShowToggle(false);
    keys::Sounds.Set(engine().prefs(), false);
    SharedAudioSource()->SetEnabled(false);
    // Reported after the wait, when the key already holds its new value; switching on keeps the
    // same order.
    eventsanalytics->Event_settings_sound_tap();
}

// SoundToggleClick has already set the key and the source, so only the look and the report wait
// for the animation.
Sequence SettingPopUp::SwitchOnAfterAnimation() {
    co_await WaitSeconds(kToggleSeconds);
    ShowToggle(true);
    eventsanalytics->Event_settings_sound_tap();
}

void SettingPopUp::Support_Click() {
    eventsanalytics->Event_settings_support_tap();
    const Application& app = engine().application();
    // The braces fill MailDetails in its field order: address, user id, version, system, device.
    // All five are strings, so a swapped pair would compile and put the wrong values in the mail.
    engine().application().OpenURL(MailLink(
        "Support", {engine().settings().supportEmail, keys::Custom_user_id.Get(engine().prefs()),
                    app.version, app.operatingSystem, app.deviceModel}));
}

void SettingPopUp::SettingRateUs_Click() {
    eventsanalytics->Event_settings_rate_us_tap();
    engine().application().OpenURL(engine().settings().StoreAppLink());
}

void SettingPopUp::MakeSocialShare() {
    eventsanalytics->Event_settings_share_app_tap();
    const Settings& settings = engine().settings();
    ShareSheet::Request request;
    request.text = "Рекомендую игру \"Лумика\"";
    request.url = settings.StorePageUrl(settings.storeIdentifier);
    // The callback captures nothing and only logs, so it does not depend on this component when
    // the sheet ends.
    engine().shareSheet().Share(request, [](const ShareSheet::Result& result) {
        Log::Line("SettingPopUp: share ended \"" + result.outcome + "\", app \"" + result.target +
                  "\"");
    });
}

// Only spaces change, so escapes already in the configured address are not encoded a second time.
void SettingPopUp::Policy_Click() {
    engine().application().OpenURL(SpacesEncoded(engine().settings().privacyPolicyUrl));
}

void SettingPopUp::Terms_Click() {
    engine().application().OpenURL(SpacesEncoded(engine().settings().termsOfUseUrl));
}

}  // namespace lumika
