/*
 * Connects the level controller to its scene and runs its start-up and per-frame work. Bind has to
 * come first, since the later steps use the pointers it fills without checking them. Awake then
 * brings old saves into Prefs and reports the launch, Start settles the shop's block time and
 * begins the user id sequence, and Update turns the win-screen wheel and regularly saves when the
 * game was last seen. Progress is shared through Prefs, where flags are the texts "true" and
 * "false", so comparisons are made against those exact words.
 */
#include "game/LevelVariables.h"

#include <cmath>

#include "analytics/EventsAnalytics.h"
#include "game/Alphabet.h"
#include "game/BoardKeys.h"
#include "game/LevelsDic.h"
#include "game/WinScreenLogic.h"
#include "platform/DateTimeCodec.h"
#include "platform/Engine.h"
#include "ui/SoundsManager.h"

namespace lumika {

// Both alphabets are copied into members as separate letters, so LevelGenerateData can pick one by
// index.
LevelVariables::LevelVariables()
    : AlphabetES(kRussianAlphabet.begin(), kRussianAlphabet.end()),
      AlphabetEN(kLatinAlphabet.begin(), kLatinAlphabet.end()),
      IsPlayAnswerSound(true),
      RewardTimeToNextLoading(2) {}

// The quoted names are how operations and fields are reached from outside, odd spellings included;
// changing one breaks whoever uses it, even though the code still compiles. The alphabets and
// isBlocked can be read but not set this way.
ComponentType LevelVariables::Describe() {
    return ComponentTypeBuilder<LevelVariables>("LevelVariables")
        .Operation("EnableEventSystem", &LevelVariables::EnableEventSystem)
        .Operation("RotateWinscreenCarusel", &LevelVariables::RotateWinscreenCarusel)
        .Operation("LevelGenerateData", &LevelVariables::LevelGenerateData)
        .Operation("PasteOptionLettersUI", &LevelVariables::PasteOptionLettersUI)
        .Operation("PastPics", &LevelVariables::PastPics)
        .Operation("PasteLevelNum", &LevelVariables::PasteLevelNum)
        .Operation("SetUserAnswerLetterNum", &LevelVariables::SetUserAnswerLetterNum)
        .Operation("UpdUserAnswerLettersTxt", &LevelVariables::UpdUserAnswerLettersTxt)
        .Operation("OptionLetterClick", &LevelVariables::OptionLetterClick)
        .Operation("AnswerLetterClick", &LevelVariables::AnswerLetterClick)
        .Operation("CheckTheAnswer", &LevelVariables::CheckTheAnswer)
        .Operation("NotFullAnswer", &LevelVariables::NotFullAnswer)
        .Operation("WrongAnswer", &LevelVariables::WrongAnswer)
        .Operation("HardLevelCheck", &LevelVariables::HardLevelCheck)
        .Operation("WinScreenActivate", &LevelVariables::WinScreenActivate)
        .Operation("YellowBtnWinScreenClick", &LevelVariables::YellowBtnWinScreenClick)
        .Operation("WhiteBtnWinScreenClick", &LevelVariables::WhiteBtnWinScreenClick)
        .Operation("NextLevelEnableDiableObjects", &LevelVariables::NextLevelEnableDiableObjects)
        .Operation("NextLevelClearPreviousData", &LevelVariables::NextLevelClearPreviousData)
        .Operation("CheckDoesNextLevelExist", &LevelVariables::CheckDoesNextLevelExist)
        .Operation("CoomingSoonRateUs_Click", &LevelVariables::CoomingSoonRateUs_Click)
        .Operation("Generate_custom_user_id", &LevelVariables::Generate_custom_user_id)
        .Field("LeftTimeBeforeSave", &LevelVariables::LeftTimeBeforeSave)
        .Field("IsPlayAnswerSound", &LevelVariables::IsPlayAnswerSound)
        .Field("RewardTimeToNextLoading", &LevelVariables::RewardTimeToNextLoading)
        .Field("StartFlowFinishedLevelDic", &LevelVariables::StartFlowFinishedLevelDic)
        .Field("ShopRewordTimeBlockFinish", &LevelVariables::ShopRewordTimeBlockFinish)
        .Field("Word", &LevelVariables::Word)
        .Field("WordLen", &LevelVariables::WordLen)
        .Field("RandomLetters", &LevelVariables::RandomLetters)
        .Field("WordAndRandomLettersDefault", &LevelVariables::WordAndRandomLettersDefault)
        .Field("WordAndRandomLetters", &LevelVariables::WordAndRandomLetters)
        .Field("LetterNum", &LevelVariables::LetterNum)
        .Field("ClassicLevelPlusCoins", &LevelVariables::ClassicLevelPlusCoins)
        .Field("ClussicLevelAndRewardPlusCoins", &LevelVariables::ClussicLevelAndRewardPlusCoins)
        .ReadOnlyField("AlphabetES", [](const LevelVariables& c) { return c.AlphabetES; })
        .ReadOnlyField("AlphabetEN", [](const LevelVariables& c) { return c.AlphabetEN; })
        .ReadOnlyField("isBlocked", [](const LevelVariables& c) { return c.isBlocked; })
        .Build();
}

// Looks up scene objects by name and keeps plain pointers to them. Names in the scene count from 1
// while the arrays count from 0, so "Pic1" lands in Pics[0]. Renaming a scene object means
// changing its string here too.
void LevelVariables::Bind(SceneBinder& binder) {
    // Components are looked up under this object's own name, so they must sit on the same game
    // object as the controller.
    levelsDic = binder.ComponentOf<LevelsDic>(gameObject().Name(), "LevelsDic");
    EventSystemObject =
        binder.ObjectWith("EventSystemObject", &GameObject::eventSystem, "event system");
    WinCaruselImg = binder.Object("WinCaruselImg");
    PopUpComingSoon = binder.Object("PopUpComingSoon");
    AnswerGridPosition = binder.Object("AnswerGridPosition");
    LevelNumUI = binder.TextOf("LevelNumUI");
    for (int i = 0; i < 4; ++i) {
        Pics[i] = binder.ImageOf("Pic" + std::to_string(i + 1));
    }
    for (int n = 1; n <= kOptionSlots; ++n) {
        LetterElements[n - 1] =
            binder.ObjectWith("LetterElement" + std::to_string(n), &GameObject::image, "image");
        // The name comes from OptionLetterKey, the same function that names the saved letter in
        // Prefs, so text object n and saved letter n share one name.
        LetterTexts[n - 1] = binder.ObjectWith(OptionLetterKey(n), &GameObject::text, "text");
    }
    for (int k = 1; k <= kAnswerSlots; ++k) {
        ObjAnswerLetters[k - 1] = binder.Object("ObjAnswerLetter" + std::to_string(k));
        UserAnswerLetterTxts[k - 1] = binder.TextOf("UserAnswerLetter" + std::to_string(k) + "Txt");
    }
    GridLayoutAnswer = binder.ImageOf("GridLayoutAnswer");
    AnswerBox = binder.AnimatorOf("AnswerBox");
    // The same scene object as the line above, kept a second time as an object beside its
    // animator.
    AnswerBoxObject = binder.Object("AnswerBox");
    WinSettingsHeader = binder.ObjectWith("WinSettingsHeader", &GameObject::image, "image");
    Background = binder.ImageOf("Background");
    winScreenLogic = binder.ComponentOf<WinScreenLogic>(gameObject().Name(), "WinScreenLogic");
    soundsManager = binder.ComponentOf<SoundsManager>(gameObject().Name(), "SoundsManager");
    eventsAnalytics = binder.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
    AnalyticsObject = binder.Object("AnalyticsObject");
    BindWinScreen(binder);
}

// The win-screen half of Bind, split off for length and called at its end. It also binds the
// hard-level banner and badge that HardLevelCheck switches.
void LevelVariables::BindWinScreen(SceneBinder& b) {
    // Returns the object rather than its image, so callers can also move it or switch it on and
    // off.
    const auto image = [&b](const char* name) {
        return b.ObjectWith(name, &GameObject::image, "image");
    };
    const auto animated = [&b](const std::string& name) {
        return b.ObjectWith(name, &GameObject::animator, "animator");
    };
    WinscreenBack = image("WinscreenBack");
    // The result is not kept; the lookup just asks the binder for an animator on the object bound
    // above.
    b.AnimatorOf("WinscreenBack");
    WinScreenBackground = b.Object("WinScreenBackground");
    WinCarusel = b.Object("WinCarusel");
    WinPicsBox = b.Object("WinPicsBox");
    WinButtonBoxAnim = b.Object("WinButtonBoxAnim");
    WinAnswerLettersButtonsLayout = b.Object("WinAnswerLettersButtonsLayout");
    WinRightWord = b.TextOf("WinRightWord");
    for (int k = 1; k <= kAnswerSlots; ++k) {
        WinAnswerLetters[k - 1] =
            b.ObjectWith("WinAnswerLetter" + std::to_string(k), &GameObject::image, "image");
        WinTextAnswerLetters[k - 1] = b.TextOf("WinTextAnswerLetter" + std::to_string(k));
    }
    WinAnswerGridPosition = b.Object("WinAnswerGridPosition");
    WinCongratsImage = image("WinCongratsImage");
    b.AnimatorOf("WinCongratsImage");
    // The array's size decides how many coins are looked up, so enlarging it requires more
    // numbered coin objects in the scene.
    for (size_t i = 0; i < WinAnimCoins.size(); ++i) {
        WinAnimCoins[i] = animated("WinAnimCoin" + std::to_string(i + 1));
    }
    WinScreenCoinsAttractorPoint = b.AttractorOf("WinScreenCoinsAttractorPoint");
    WinNoRewardCoinsEffect_TimeRate = b.Object("WinNoRewardCoinsEffect_TimeRate");
    WinNoRewardCoinsEffect4 = b.Object("WinNoRewardCoinsEffect4");
    WinScreenFlashEffect = b.Object("WinScreenFlashEffect");
    BlockButtonsWinScreen = b.Object("BlockButtonsWinScreen");
    BlockScreenAfterAnimationFull = animated("BlockScreenAfterAnimationFull");
    BlockScreenAfterAnimation = b.Object("BlockScreenAfterAnimation");
    WinButtonReward = image("WinButtonReward");
    b.AnimatorOf("WinButtonReward");
    WinButtonNoReward = image("WinButtonNoReward");
    WinButtonNoRewardTxt = b.TextOf("WinButtonNoRewardTxt");
    WinButtonNoRewardTxt2dLine = b.TextOf("WinButtonNoRewardTxt2dLine");
    WinButtonNoRewardCoinsImg = b.ImageOf("WinButtonNoRewardCoinsImg");
    WinButtonRewordTxt = b.TextOf("WinButtonRewordTxt");
    WinButtonRewardUIParticle = b.Object("WinButtonRewardUIParticle");
    ExpandedPicBox = b.Object("ExpandedPicBox");
    Header_ = b.Object("Header_");
    GridLettersLine1 = b.Object("GridLettersLine1");
    GridLettersLine2 = b.Object("GridLettersLine2");
    Buttons = b.Object("Buttons");
    // Kept as an object, not as a text, because HardLevelCheck changes both its text and its
    // width.
    PlusCoinsTxt = b.ObjectWith("PlusCoinsTxt", &GameObject::text, "text");
    WinCongratsHardLevel = b.ObjectWith("WinCongratsHardLevel", &GameObject::text, "text");
    WinGridLayoutAnswer = b.ImageOf("WinGridLayoutAnswer");
    HardLevelSmall = image("HardLevelSmall");
    HardLevelBig = image("HardLevelBig");
    HardLevelBigTxt = b.TextOf("HardLevelBigTxt");
}

// Sends three reports for every finished level and one more for a milestone: level 10 sends four,
// level 11 three.
void LevelVariables::ReportLevelFinished() {
    Report(&EventsAnalytics::Event_word_formed);
    Report(&EventsAnalytics::Event_win_screen);
    Report(&EventsAnalytics::Event_level_finish);
    // Milestone levels get a report of their own.
    static constexpr std::pair<int32_t, void (EventsAnalytics::*)()> kMilestones[] = {
        {1, &EventsAnalytics::Event_level_finish_1},
        {5, &EventsAnalytics::Event_level_finish_5},
        {10, &EventsAnalytics::Event_level_finish_10},
        {20, &EventsAnalytics::Event_level_finish_20},
        {50, &EventsAnalytics::Event_level_finish_50}};
    // Read from the save at this moment, so this has to run before the saved number moves on to
    // the next level; otherwise finishing level 4 would be reported as milestone 5.
    const int32_t level = prefs().GetInt("LevelNumberSaved");
    for (const auto& [milestone, report] : kMilestones) {
        if (level == milestone) {
            Report(report);
        }
    }
}

// Hands out the engine's own store by reference, so what one method writes the next one reads.
Prefs& LevelVariables::prefs() const {
    return engine().prefs();
}

void LevelVariables::Awake() {
    // Goes first so that everything after it finds the saved keys already in their present form.
    // It returns at once when an earlier launch has done the move.
    MigrateLegacyData();
    eventsAnalytics->Event_launch();
}

void LevelVariables::Start() {
    CheckShopRewardBlock();
    StartSequence(SetCustomUserIdSequence());
}

// The wheel turns only while the saved flag says the level is won, but the last-seen countdown
// runs on every frame.
void LevelVariables::Update() {
    if (prefs().GetString("IsLevelCompleted") == "true") {
        RotateWinscreenCarusel();
    }
    CountDownLastSeen();
}

// The sign of LeftTimeBeforeSave is the state: above 0 it counts down, below 0 a save is due, and
// exactly 0 means off, as neither branch runs. With 0.01 left and a frame of 0.016 seconds it
// drops to -0.006, and the next frame saves the time and starts again from 60.
void LevelVariables::CountDownLastSeen() {
    if (LeftTimeBeforeSave > 0) {
        LeftTimeBeforeSave -= static_cast<float>(engine().frameClock().DeltaTime());
        // Landing exactly on 0 would stop the countdown for good; keep it running.
        if (LeftTimeBeforeSave == 0) {
            LeftTimeBeforeSave = -0.0001f;
        }
    } else if (LeftTimeBeforeSave < 0) {
        // Starts from a full 60 rather than adding to the overshoot, so saves come slightly more
        // than a minute apart.
        LeftTimeBeforeSave = 60;
        const WallClock& clock = engine().wallClock();
        // The offset from UTC is stored with the local time, so the moment can still be worked out
        // after a change of time zone.
        prefs().SetString("sysString",
                          EncodeLastSeen(clock.LocalTicks(), clock.UtcOffsetMinutes()));
    }
}

// Clears the advert timer flag once the saved block time has passed. Start calls it once, so a
// block that ends during play is not noticed here.
void LevelVariables::CheckShopRewardBlock() {
    // The default date is long past, so a save without this key counts as having no block.
    ShopRewordTimeBlockFinish = prefs().GetString("ShopRewordTimeBlockFinish", "2000-12-16");
    const auto blockEnd = ParseShopDate(ShopRewordTimeBlockFinish);
    // An unreadable block time counts as over: the offer must not stay locked for good.
    if (!blockEnd || *blockEnd < engine().wallClock().LocalTicks()) {
        prefs().SetString("Event_rewarded_ad_timer", "false");
    }
    // While the block runs, the shop's own timer takes over (it comes with the shop).
}

// Turns input back on and clears isBlocked with it. When the dispatcher is already enabled nothing
// is touched, isBlocked included.
void LevelVariables::EnableEventSystem() {
    EventSystem* dispatcher = EventSystemObject->eventSystem.get();
    if (!dispatcher->enabled) {
        dispatcher->enabled = true;
        isBlocked = false;
    }
}

// Turns the wheel by 30 degrees a second whatever the frame rate, a full turn in 12 seconds. The
// remainder keeps the angle from growing without limit and losing precision: from -359.8, a frame
// of 0.02 seconds gives -360.4, which is stored as -0.4.
void LevelVariables::RotateWinscreenCarusel() {
    // A reference, so the assignment below moves the wheel itself and not a copy of its angle.
    float& angle = WinCaruselImg->rectTransform().rotationZ;
    angle =
        std::fmod(angle + static_cast<float>(engine().frameClock().DeltaTime()) * -30.0f, 360.0f);
}

}  // namespace lumika
