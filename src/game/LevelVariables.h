#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class EventsAnalytics;
class LevelsDic;
class SoundsManager;
class WinScreenLogic;
class Prefs;

// The level controller: the hub every board, booster and win-screen button calls. All board
// state lives in Prefs; the operations write the keys first and redraw from them.
class LevelVariables : public Component {
public:
    static constexpr int kOptionSlots = 12;
    static constexpr int kAnswerSlots = 8;

    LevelVariables();
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Start-up and frame loop.
    void EnableEventSystem();
    void RotateWinscreenCarusel();

    // Generation and drawing of the board.
    void LevelGenerateData();
    void PasteOptionLettersUI();
    void PastPics();
    void PasteLevelNum();
    void SetUserAnswerLetterNum();
    void UpdUserAnswerLettersTxt();

    // The analytics identifier of the player (src/analytics/CustomUserId.cpp).
    Sequence SetCustomUserIdSequence();
    void Generate_custom_user_id();

    // Answer input and judging.
    void OptionLetterClick(int ClickedOptionLetterNumber);
    void AnswerLetterClick(int ClickedAnswerLetterNumber);
    void CheckTheAnswer();
    void NotFullAnswer();
    void WrongAnswer();
    Sequence RevealedLettersReturnBackToGreen();

    // Difficulty look of the level.
    void HardLevelCheck();
    Sequence HardLevelSmallSequence();

    // Win screen and the move to the next level.
    void WinScreenActivate();
    void YellowBtnWinScreenClick();
    void WhiteBtnWinScreenClick();
    void NextLevelEnableDiableObjects();
    void NextLevelClearPreviousData();
    void CheckDoesNextLevelExist();
    void CoomingSoonRateUs_Click();

    std::vector<std::string> AlphabetES;
    std::vector<std::string> AlphabetEN;
    bool IsPlayAnswerSound = false;
    float RewardTimeToNextLoading = 0;
    float LeftTimeBeforeSave = 0;  // a scene value; must be positive for the last-seen save
    bool StartFlowFinishedLevelDic = false;
    std::string ShopRewordTimeBlockFinish;
    int32_t ClassicLevelPlusCoins = 4;
    int32_t ClussicLevelAndRewardPlusCoins = 20;

    // Generation fields, meaningful only while a level is being generated.
    std::string Word;
    int32_t WordLen = 0;
    std::string RandomLetters;
    std::string WordAndRandomLettersDefault;
    std::string WordAndRandomLetters;
    int32_t LetterNum = 0;

    LevelsDic* levelsDic = nullptr;

    // Scene elements.
    GameObject* EventSystemObject = nullptr;
    GameObject* AnalyticsObject = nullptr;
    GameObject* WinCaruselImg = nullptr;
    GameObject* PopUpComingSoon = nullptr;
    GameObject* AnswerGridPosition = nullptr;
    Text* LevelNumUI = nullptr;
    std::array<Image*, 4> Pics{};
    std::array<GameObject*, kOptionSlots> LetterElements{};
    std::array<GameObject*, kOptionSlots> LetterTexts{};
    std::array<GameObject*, kAnswerSlots> ObjAnswerLetters{};
    std::array<Text*, kAnswerSlots> UserAnswerLetterTxts{};
    Image* GridLayoutAnswer = nullptr;
    Animator* AnswerBox = nullptr;
    GameObject* WinSettingsHeader = nullptr;
    Image* Background = nullptr;

    // The win screen.
    GameObject* WinscreenBack = nullptr;
    GameObject* WinScreenBackground = nullptr;
    GameObject* WinCarusel = nullptr;
    GameObject* WinPicsBox = nullptr;
    GameObject* WinButtonBoxAnim = nullptr;
    GameObject* WinAnswerLettersButtonsLayout = nullptr;
    Text* WinRightWord = nullptr;
    std::array<GameObject*, kAnswerSlots> WinAnswerLetters{};
    std::array<Text*, kAnswerSlots> WinTextAnswerLetters{};
    GameObject* WinAnswerGridPosition = nullptr;
    GameObject* WinCongratsImage = nullptr;
    std::array<GameObject*, 11> WinAnimCoins{};
    ParticleAttractor* WinScreenCoinsAttractorPoint = nullptr;
    GameObject* WinNoRewardCoinsEffect_TimeRate = nullptr;
    GameObject* WinNoRewardCoinsEffect4 = nullptr;
    GameObject* WinScreenFlashEffect = nullptr;
    GameObject* BlockButtonsWinScreen = nullptr;
    GameObject* BlockScreenAfterAnimationFull = nullptr;
    GameObject* BlockScreenAfterAnimation = nullptr;
    GameObject* WinButtonReward = nullptr;
    GameObject* WinButtonNoReward = nullptr;
    Text* WinButtonNoRewardTxt = nullptr;
    Text* WinButtonNoRewardTxt2dLine = nullptr;
    Image* WinButtonNoRewardCoinsImg = nullptr;
    Text* WinButtonRewordTxt = nullptr;
    GameObject* WinButtonRewardUIParticle = nullptr;
    GameObject* ExpandedPicBox = nullptr;

    // The board parts shown again for the next level.
    GameObject* Header_ = nullptr;
    GameObject* AnswerBoxObject = nullptr;
    GameObject* GridLettersLine1 = nullptr;
    GameObject* GridLettersLine2 = nullptr;
    GameObject* Buttons = nullptr;

    // Difficulty look.
    GameObject* PlusCoinsTxt = nullptr;
    GameObject* WinCongratsHardLevel = nullptr;
    Image* WinGridLayoutAnswer = nullptr;
    GameObject* HardLevelSmall = nullptr;
    GameObject* HardLevelBig = nullptr;
    Text* HardLevelBigTxt = nullptr;

    WinScreenLogic* winScreenLogic = nullptr;
    SoundsManager* soundsManager = nullptr;
    EventsAnalytics* eventsAnalytics = nullptr;

    bool IsBlocked() const { return isBlocked; }

private:
    void MigrateLegacyData();
    void CheckShopRewardBlock();
    void CountDownLastSeen();
    void BindWinScreen(SceneBinder& binder);
    void ShowAnswerSlots(const std::array<GameObject*, kAnswerSlots>& slots, GameObject& box,
                         size_t length);
    bool PressStartsBlocked();
    void RaiseLevelAndShowNext();
    Sequence CountUpCoins(int32_t amount, double stepSeconds);
    Sequence YellowContinueSequence();
    Sequence WhiteContinueSequence();
    void ReportLevelFinished();

    // Sounds and reports go through these, so the board works in scenes without them.
    template <class Operation>
    void PlaySound(Operation operation) {
        if (soundsManager != nullptr) {
            (soundsManager->*operation)();
        }
    }
    template <class Operation>
    void Report(Operation operation) {
        if (eventsAnalytics != nullptr) {
            (eventsAnalytics->*operation)();
        }
    }
    Prefs& prefs() const;

    bool isBlocked = false;
};

}  // namespace lumika
