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

    std::vector<std::string> AlphabetES;
    std::vector<std::string> AlphabetEN;
    bool IsPlayAnswerSound = false;
    float RewardTimeToNextLoading = 0;
    float LeftTimeBeforeSave = 0;  // a scene value; must be positive for the last-seen save
    bool StartFlowFinishedLevelDic = false;
    std::string ShopRewordTimeBlockFinish;

    // Generation fields, meaningful only while a level is being generated.
    std::string Word;
    int32_t WordLen = 0;
    std::string RandomLetters;
    std::string WordAndRandomLettersDefault;
    std::string WordAndRandomLetters;
    int32_t LetterNum = 0;

    LevelsDic* levelsDic = nullptr;
    EventsAnalytics* eventsAnalytics = nullptr;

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

    bool IsBlocked() const { return isBlocked; }

  private:
    void MigrateLegacyData();
    void CheckShopRewardBlock();
    void CountDownLastSeen();
    Prefs& prefs() const;

    bool isBlocked = false;
};

}  // namespace lumika
