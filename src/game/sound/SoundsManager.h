#pragma once

#include <string>
#include <string_view>

#include "platform/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

// The game's sound effects, on the game manager object. Each operation plays one clip once
// through the object's audio source, and only while the saved "Sounds" setting is exactly
// "true".
class SoundsManager : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

    void Play_OptionLetterClick();
    void Play_AnswerLetterClick();
    void Play_RevealBoosterUsed();
    void Play_RemovelBoosterUsed();
    void Play_WrongWordEntered();
    void Play_WinScreenOpening();
    void Play_OdinaryClick();
    void Play_PlusCoins();
    void Play_PlusCoinsNoDealy();
    void Play_ShowPopupShop();
    void Play_ShowPopupConnection();
    void Play_RewardIncreasedNumber();
    void Play_WelcomeBack();
    // The setting is read now; the clip plays on the next frame even if sounds go off before.
    void Play_CoinsAppeared_little();
    // Starts PlusCoinsDelayed. No component calls it; scene animations and the driver may.
    void Play_PlusCoinsDelayed();
    // PlusCoins 0.95 s after it starts, reading no setting; for code that awaits it.
    Sequence PlusCoinsDelayed();

    // Clip names of the resource manifest.
    std::string OptionLetterClick;
    std::string AnswerLetterClick;
    std::string RevealBoosterUsed;
    std::string RemovelBoosterUsed;
    std::string WrongWordEntered;
    std::string WinScreenOpening;
    std::string OdinaryClick;
    std::string PlusCoins;
    std::string PlusCoinsNoDealy;
    std::string ShowPopupShop;
    std::string ShowPopupConnection;
    std::string RewardIncreasedNumber;
    std::string WelcomeBack;
    std::string CoinsAppearedLittle;

    // The audio source of this object, looked up again on every play.
    AudioSource* audioSource = nullptr;

private:
    bool SoundsOn() const;
    // Plays the clip if sounds are on.
    void PlayIfOn(std::string_view op, const std::string& clip, float volume);
    void Play(std::string_view op, const std::string& clip, float volume);
    Sequence CoinsAppearedLittleNextFrame();
};

}  // namespace lumika
