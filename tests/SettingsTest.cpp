// The settings popup, the mail links and the rate-us question with its review requests, on
// the shipped scene.
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/rateus/RateUsManager.h"
#include "game/settings/MailLink.h"
#include "game/settings/SettingPopUp.h"
#include "platform/Audio.h"

namespace lumika::testing {
namespace {

// Drives the launched game through its components' click methods, then checks the scene, the saved
// preferences and the recorded effects. The mail link cases call plain functions, while the others
// share the fixture below, which looks its components up in the running engine. A test launches
// the game, after seeding the store where it needs a given start, calls a click, runs frames until
// timed work is done and reads the result. A second launch within one test comes only after the
// running game has been closed, because that game holds the store.
TEST(MailLinkTest, InsertedValuesKeepTheLinkOneUrl) {
    struct Case {
        const char* label;
        MailDetails details;
        std::string link;
    };
    // In the expected links a line break is %0A, a space %20 and a colon %3A, while slashes,
    // brackets and Cyrillic letters stay as they are. The "%" in "C?+%" has to become %25, or a
    // mail program would take it for the start of an escape. The line break inside "Линукс\n" is
    // followed by the body's own, hence %0A%0A.
    const Case cases[] = {
        {"spaces only: every one is %20, the rest as it is",
         {"help@x.example", "abc DEF1", "1.2 beta", "Linux 6.1 (Debian/12)", "Pixel 7"},
         "mailto:help@x.example?subject=Support%20abc%20DEF1&body=%0A_________%0AUser%3A%20abc%"
         "20DEF1%0AApp%20name%3A%20Лумика%0AApp%20version%3A%201.2%20beta%0AOS%3A%20Linux%206.1%"
         "20(Debian/12)%0ADevice%3A%20Pixel%207"},
        {"\"#\" and \"&\" would cut the body or start a field",
         {"help@x.example", "id", "1", "#1 SMP PREEMPT_DYNAMIC", "A&B=C?+%"},
         "mailto:help@x.example?subject=Support%20id&body=%0A_________%0AUser%3A%20id%0AApp%"
         "20name%3A%20Лумика%0AApp%20version%3A%201%0AOS%3A%20%231%20SMP%20PREEMPT_DYNAMIC%0A"
         "Device%3A%20A%26B%3DC%3F%2B%25"},
        {"a control character and Cyrillic",
         {"help@x.example", "id", "1", "Линукс\n", "Тел"},
         "mailto:help@x.example?subject=Support%20id&body=%0A_________%0AUser%3A%20id%0AApp%"
         "20name%3A%20Лумика%0AApp%20version%3A%201%0AOS%3A%20Линукс%0A%0ADevice%3A%20Тел"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MailLink("Support", c.details), c.link);
    }
    // Only the space changes here. The "#" must survive because it starts the fragment of a
    // finished address, whereas MailLink turns one inside a value into %23.
    EXPECT_EQ(SpacesEncoded("https://x.example/p/a b.html#top"),
              "https://x.example/p/a%20b.html#top");
}

class SettingsTest : public GameFixture {
protected:
    // Looked up on each call, so the reference belongs to the engine now running; don't keep one
    // across Close() or a new launch. The pointer isn't checked, so the scene must hold the
    // component.
    SettingPopUp& settings() { return *engine_->scene().FindComponent<SettingPopUp>(); }
    RateUsManager& rateUs() { return *engine_->scene().FindComponent<RateUsManager>(); }

    // Time moves in fixed steps of 1/60 s, so a wait is n / 60 seconds: 27 frames are 0.45 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->Frame(1.0 / 60);
        }
    }
    // Reading leaves the record in place, so counts add up during one launch: SoundTaps() gives 1,
    // 1 again and then 3 in the toggle test. A new launch starts a new record, which the review
    // test relies on.
    int Count(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const Effect& e : engine_->effects().Recorded()) {
            // The kind is tested first so that the field is read only from effects of that kind,
            // since json's value() throws if the key holds something other than a string. A
            // missing key reads as "".
            n += e.kind == kind && e.fields.value(key, "") == value;
        }
        return n;
    }
    int Clicks() { return Count("sound", "op", "Play_OdinaryClick"); }
    int SoundTaps() { return Count("analytics.json", "name", "settings_sound_tap"); }
    float Knob() { return Object("SoundToggleRound").rectTransform().anchoredPosition.x; }
    std::string Track() { return Object("SoundToggleBack").image->sprite; }
    std::string Sounds() { return prefs().GetString("Sounds"); }

    // Arrives at `level` as the game does after a won level.
    void Arrive(int level) {
        prefs().SetInt("LevelNumberSaved", level);
        prefs().SetString("IsLevelCompleted", "false");
        // The call takes no level, so the saved values must be in place before it.
        rateUs().RateUsObject();
    }
    float BlockHeight() { return Object("SettingsButtonsBlock").rectTransform().rect().height; }
};

// The two directions save at different moments: switching on writes the setting at the tap,
// switching off only when the animation has ended. The checks between the frames pin both orders.
TEST_F(SettingsTest, ToggleShowsTheSavedSettingAndSwitchesAfterItsAnimation) {
    Seed([](Prefs& p) { p.SetString("NoCodeDataMigrated", "true"); });  // "Sounds" missing
    LaunchPastTutorials(Options());
    EXPECT_EQ(Knob(), SettingPopUp::kKnobOff);
    EXPECT_EQ(Track(), "sound_toggle_off");
    Frames(3);  // analytics ready

    // On: the setting and the click at once, the look and the report after the animation.
    int clicks = Clicks();
    settings().SoundToggleClick();
    EXPECT_EQ(Sounds(), "true");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(Object("SoundToggle").animator->state, "Anim_SoundsToggleMakeOn");
    EXPECT_TRUE(engine_->scene().Find("GameManager")->audioSource->Enabled());
    EXPECT_EQ(Knob(), SettingPopUp::kKnobOff);
    // The tap is reported with the new look, not at the tap, so nothing has been counted yet.
    EXPECT_EQ(SoundTaps(), 0);
    Frames(27);  // 0.45 s
    EXPECT_EQ(Knob(), SettingPopUp::kKnobOn);
    EXPECT_EQ(Track(), "sound_toggle_on");
    EXPECT_EQ(SoundTaps(), 1);

    // Off, tapped twice within the animation: no click, on until the end, off after it.
    clicks = Clicks();
    settings().SoundToggleClick();
    Frames(6);
    settings().SoundToggleClick();
    EXPECT_EQ(Object("SoundToggle").animator->state, "Anim_SoundsToggleMakeOff");
    Frames(18);  // 0.4 s after the first tap
    EXPECT_EQ(Sounds(), "true");
    EXPECT_EQ(SoundTaps(), 1);
    // Now 36 frames have passed since the first tap and 30 since the second, 0.6 s and 0.5 s, so
    // both have run their course.
    Frames(12);
    // Two taps on the way off still end at off; the second one doesn't turn the sound back on.
    EXPECT_EQ(Sounds(), "false");
    EXPECT_EQ(Knob(), SettingPopUp::kKnobOff);
    EXPECT_EQ(Track(), "sound_toggle_off");
    EXPECT_FALSE(engine_->scene().Find("GameManager")->audioSource->Enabled());
    // One report from switching on and one for each of the two taps on the way off: 1 + 2 = 3.
    EXPECT_EQ(SoundTaps(), 3);
    EXPECT_EQ(Clicks(), clicks);
}

// A machine with no audio device used to show the sound on. Now the popup says there is none
// and dims the toggle, which keeps the player's choice for a machine that has one.
TEST_F(SettingsTest, WithoutAnAudioDeviceThePopupSaysSoAndKeepsTheSetting) {
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "a device" : "no device");
        engine_.reset();  // the store is the last game's until it closes
        Seed([](Prefs& p) { p.SetString("Sounds", "true"); });
        EngineOptions options = Options();
        options.audioBackend = std::make_shared<SilentAudioBackend>(device);
        LaunchPastTutorials(std::move(options));
        settings().ShowSettings();
        Frames(2);
        const GameObject& note = Object("SoundNoDevice");
        EXPECT_EQ(note.ActiveInHierarchy(), !device);
        EXPECT_EQ(note.text->text, "Нет звукового устройства");
        // Only the track's alpha and the note tell the two cases apart. The knob, the sprite and
        // the saved value below must be the same with and without a device.
        EXPECT_EQ(Object("SoundToggleBack").image->color.a, device ? 1 : SettingPopUp::kDimmed);
        EXPECT_EQ(Knob(), SettingPopUp::kKnobOn);
        EXPECT_EQ(Track(), "sound_toggle_on");
        EXPECT_EQ(Sounds(), "true");

        // The toggle still switches the saved setting.
        settings().SoundToggleClick();
        // Half a second lets the animation finish, which is when switching off is saved and shown.
        Frames(30);
        EXPECT_EQ(Sounds(), "false");
        EXPECT_EQ(Knob(), SettingPopUp::kKnobOff);
    }
}

TEST_F(SettingsTest, ClosingKeepsThePopupsBackgroundOnlyPastTheLastLevel) {
    // With two levels a saved level of 2 is the last one and 3 is past the end, so the cases lie
    // on both sides of the limit.
    levels_ = WriteLevels({"КОТ", "ДОМ"});
    struct Case {
        int level;
        const char* background;
    };
    for (const Case c : {Case{2, "backgroundpurple"}, Case{3, "settings_background"}}) {
        SCOPED_TRACE(c.level);
        Seed([&](Prefs& p) { p.SetInt("LevelNumberSaved", c.level); });
        LaunchPastTutorials(Options());
        settings().ShowSettings();
        EXPECT_TRUE(Object("PopUpSettings").ActiveSelf());
        // Opening sets the popup's background at either level; only closing tells them apart, by
        // putting the level's own back or leaving this one.
        EXPECT_EQ(Object("Background").image->sprite, "settings_background");
        settings().CloseSettings();
        EXPECT_FALSE(Object("PopUpSettings").ActiveSelf());
        EXPECT_EQ(Object("Background").image->sprite, c.background);
        // The running game holds the store, so it has to close before the next case seeds it.
        Close();
    }
}

TEST_F(SettingsTest, StoreSharingAndPageLinks) {
    LaunchPastTutorials(Options());
    settings().SettingRateUs_Click();
    settings().Policy_Click();
    settings().Terms_Click();
    // The whole list is compared, in order, so an extra link opened at any point since the launch
    // would fail the test too.
    std::vector<std::string> urls;
    for (const Effect& e : engine_->effects().Recorded()) {
        if (e.kind == "url") {
            urls.push_back(e.fields["url"]);
        }
    }
    EXPECT_EQ(urls, (std::vector<std::string>{"market://details?id=com.lumika.wordpuzzle",
                                              "https://lumika.example/p/privacy-policy.html",
                                              "https://lumika.example/p/terms-of-use.html"}));
    // The web address of the store page, as opposed to the market: link that the click opens.
    EXPECT_EQ(engine_->settings().StorePageUrl("com.lumika.wordpuzzle"),
              "https://play.google.com/store/apps/details?id=com.lumika.wordpuzzle");
}

TEST_F(SettingsTest, QuestionAtLevelTwentyWhateverTheEarlierAnswer) {
    for (const char* earlier : {"", "yes", "no"}) {
        SCOPED_TRACE(earlier);
        Seed([&](Prefs& p) {
            // An empty string stands for "not answered yet": the key is left out, not written as
            // empty.
            if (*earlier != '\0') {
                p.SetString("DoYouLoveTheGame", earlier);
            }
        });
        LaunchPastTutorials(Options());
        Arrive(20);
        EXPECT_TRUE(Object("PopUpRateUs").ActiveSelf());
        // The close box and both second steps stay hidden until the player answers, so the popup
        // opens on the question alone.
        EXPECT_FALSE(Object("PopUpRateUsCrossClickBox").ActiveSelf());
        EXPECT_FALSE(Object("PopUpRateUStep2_Yes").ActiveSelf());
        EXPECT_FALSE(Object("PopUpRateUStep2_No").ActiveSelf());
        EXPECT_TRUE(Object("ShopBackgroundFull").ActiveSelf());
        Close();
    }
}

TEST_F(SettingsTest, NoMeansNoReviewEverAndNoRateUsButton) {
    LaunchPastTutorials(Options());
    Frames(3);  // analytics ready
    // Measured while the button is hidden, so its height is added to get the block with the button
    // in it.
    const float full = BlockHeight() + RateUsManager::kRateUsButtonHeight;
    EXPECT_FALSE(Object("RateUsBtnSetting").ActiveSelf());  // not answered yet
    Arrive(20);
    rateUs().RateUsNoClick();
    EXPECT_TRUE(Object("PopUpRateUStep2_No").ActiveSelf());
    EXPECT_TRUE(Object("PopUpRateUsCrossClickBox").ActiveSelf());
    rateUs().RateUsWriteUsClick();
    EXPECT_FALSE(Object("PopUpRateUs").ActiveSelf());
    EXPECT_FALSE(Object("ShopBackgroundFull").ActiveSelf());
    EXPECT_EQ(Count("analytics.json", "name", "rate_us_negative_popup_contact_us_tap"), 1);
    // Level 87 is one where a player who said yes gets a request, so it is the level that matters
    // here; 21 and 88 are its ordinary company.
    for (int level : {21, 87, 88}) {
        Arrive(level);
        Frames(3);
    }
    EXPECT_EQ(Count("review", "step", "request"), 0);
    Close();
    // Nothing is seeded for this launch, so the hidden button comes from what the first game
    // saved.
    LaunchPastTutorials(Options());
    EXPECT_FALSE(Object("RateUsBtnSetting").ActiveSelf());
    EXPECT_FLOAT_EQ(BlockHeight(), full - RateUsManager::kRateUsButtonHeight);
}

TEST_F(SettingsTest, YesRequestsReviewsAtTheListedLevelsAndKeepsTheButton) {
    LaunchPastTutorials(Options());
    // The height without the button, the base for both launches: the button must add its height
    // once, not again when the saved answer is read back.
    const float hidden = BlockHeight();
    Arrive(20);
    rateUs().RateUsYesClick();
    EXPECT_NE(engine_->scene().Find(RateUsManager::kReviewObject), nullptr);
    EXPECT_TRUE(Object("RateUsBtnSetting").ActiveSelf());
    EXPECT_FLOAT_EQ(BlockHeight(), hidden + RateUsManager::kRateUsButtonHeight);
    Frames(6);  // the store gives a ticket, the flow is launched and completes
    EXPECT_EQ(Count("review", "step", "request"), 1);
    EXPECT_EQ(Count("review", "step", "launched"), 1);
    Arrive(21);
    // The object that carries the request lives only as long as its level: moving on from 20
    // removes it.
    EXPECT_EQ(engine_->scene().Find(RateUsManager::kReviewObject), nullptr);
    Frames(1);
    Close();

    LaunchPastTutorials(Options());
    EXPECT_TRUE(Object("RateUsBtnSetting").ActiveSelf());
    EXPECT_FLOAT_EQ(BlockHeight(), hidden + RateUsManager::kRateUsButtonHeight);
    Arrive(87);
    Arrive(87);  // told twice: one request
    Frames(2);
    // The record is new with this launch, so the one request is level 87's and doesn't include the
    // one made at level 20.
    EXPECT_EQ(Count("review", "step", "request"), 1);
    EXPECT_NE(engine_->scene().Find(RateUsManager::kReviewObject), nullptr);
    Arrive(88);
    EXPECT_EQ(engine_->scene().Find(RateUsManager::kReviewObject), nullptr);
    Frames(3);  // the destroyed request's answers never come
    EXPECT_EQ(Count("review", "step", "launch"), 0);
}

}  // namespace
}  // namespace lumika::testing
