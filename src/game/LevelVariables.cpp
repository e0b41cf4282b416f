#include "game/LevelVariables.h"

#include <cmath>

#include "analytics/EventsAnalytics.h"
#include "game/Alphabet.h"
#include "game/BoardKeys.h"
#include "game/LevelsDic.h"
#include "platform/DateTimeCodec.h"
#include "platform/Engine.h"

namespace lumika {

LevelVariables::LevelVariables()
    : AlphabetES(kRussianAlphabet.begin(), kRussianAlphabet.end()),
      AlphabetEN(kLatinAlphabet.begin(), kLatinAlphabet.end()),
      IsPlayAnswerSound(true),
      RewardTimeToNextLoading(2) {}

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
        .ReadOnlyField("AlphabetES", [](const LevelVariables& c) { return c.AlphabetES; })
        .ReadOnlyField("AlphabetEN", [](const LevelVariables& c) { return c.AlphabetEN; })
        .ReadOnlyField("isBlocked", [](const LevelVariables& c) { return c.isBlocked; })
        .Build();
}

void LevelVariables::Bind(SceneBinder& binder) {
    levelsDic = binder.ComponentOf<LevelsDic>(gameObject().Name(), "LevelsDic");
    AnalyticsObject = binder.Object("AnalyticsObject");
    eventsAnalytics = binder.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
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
        LetterTexts[n - 1] = binder.ObjectWith(OptionLetterKey(n), &GameObject::text, "text");
    }
    for (int k = 1; k <= kAnswerSlots; ++k) {
        ObjAnswerLetters[k - 1] = binder.Object("ObjAnswerLetter" + std::to_string(k));
        UserAnswerLetterTxts[k - 1] = binder.TextOf("UserAnswerLetter" + std::to_string(k) + "Txt");
    }
}

Prefs& LevelVariables::prefs() const {
    return engine().prefs();
}

void LevelVariables::Awake() {
    MigrateLegacyData();
    eventsAnalytics->Event_launch();
}

void LevelVariables::Start() {
    CheckShopRewardBlock();
    StartSequence(SetCustomUserIdSequence());
}

void LevelVariables::Update() {
    if (prefs().GetString("IsLevelCompleted") == "true") {
        RotateWinscreenCarusel();
    }
    CountDownLastSeen();
}

void LevelVariables::CountDownLastSeen() {
    if (LeftTimeBeforeSave > 0) {
        LeftTimeBeforeSave -= static_cast<float>(engine().frameClock().DeltaTime());
        // Landing exactly on 0 would stop the countdown for good; keep it running.
        if (LeftTimeBeforeSave == 0) {
            LeftTimeBeforeSave = -0.0001f;
        }
    } else if (LeftTimeBeforeSave < 0) {
        LeftTimeBeforeSave = 60;
        const WallClock& clock = engine().wallClock();
        prefs().SetString("sysString",
                          EncodeLastSeen(clock.LocalTicks(), clock.UtcOffsetMinutes()));
    }
}

void LevelVariables::CheckShopRewardBlock() {
    ShopRewordTimeBlockFinish = prefs().GetString("ShopRewordTimeBlockFinish", "2000-12-16");
    const auto blockEnd = ParseShopDate(ShopRewordTimeBlockFinish);
    // An unreadable block time counts as over: the offer must not stay locked for good.
    if (!blockEnd || *blockEnd < engine().wallClock().LocalTicks()) {
        prefs().SetString("Event_rewarded_ad_timer", "false");
    }
    // While the block runs, the shop's own timer takes over (it comes with the shop).
}

void LevelVariables::EnableEventSystem() {
    EventSystem* dispatcher = EventSystemObject->eventSystem.get();
    if (!dispatcher->enabled) {
        dispatcher->enabled = true;
        isBlocked = false;
    }
}

void LevelVariables::RotateWinscreenCarusel() {
    float& angle = WinCaruselImg->rectTransform().rotationZ;
    angle =
        std::fmod(angle + static_cast<float>(engine().frameClock().DeltaTime()) * -30.0f, 360.0f);
}

}  // namespace lumika
