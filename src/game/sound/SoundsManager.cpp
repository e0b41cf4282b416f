/*
 * Plays the game's one-shot sounds and ties them to the scene. Describe registers the operations
 * and the clip-name fields, and Bind then checks that the names in those fields exist. Most
 * operations go through PlayIfOn, which reads the saved setting, to Play, which finds the audio
 * source and hands it the clip. The two delayed sounds run as sequences that end in Play directly,
 * so the setting is not read again when they come due.
 */
#include "game/sound/SoundsManager.h"

#include <array>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The clip fields, for the scene table and the load check.
using ClipField = std::pair<const char*, std::string SoundsManager::*>;
// Describe and Bind both walk this table, so one row makes a clip settable from the scene and
// checked at load. The size is written by hand: a fifteenth row without raising it does not
// compile, while a size above the row count leaves a null name and member pointer for both loops
// to use.
constexpr std::array<ClipField, 14> kClipFields = {{
    {"OptionLetterClick", &SoundsManager::OptionLetterClick},
    {"AnswerLetterClick", &SoundsManager::AnswerLetterClick},
    {"RevealBoosterUsed", &SoundsManager::RevealBoosterUsed},
    {"RemovelBoosterUsed", &SoundsManager::RemovelBoosterUsed},
    {"WrongWordEntered", &SoundsManager::WrongWordEntered},
    {"WinScreenOpening", &SoundsManager::WinScreenOpening},
    {"OdinaryClick", &SoundsManager::OdinaryClick},
    {"PlusCoins", &SoundsManager::PlusCoins},
    {"PlusCoinsNoDealy", &SoundsManager::PlusCoinsNoDealy},
    {"ShowPopupShop", &SoundsManager::ShowPopupShop},
    {"ShowPopupConnection", &SoundsManager::ShowPopupConnection},
    {"RewardIncreasedNumber", &SoundsManager::RewardIncreasedNumber},
    {"WelcomeBack", &SoundsManager::WelcomeBack},
    {"CoinsAppearedLittle", &SoundsManager::CoinsAppearedLittle},
}};

}  // namespace

// Play_PlusCoinsDelayed is registered as the plain method that starts the sequence; the
// PlusCoinsDelayed sequence itself is for C++ callers.
ComponentType SoundsManager::Describe() {
    ComponentTypeBuilder<SoundsManager> type("SoundsManager");
    type.Operation("Play_OptionLetterClick", &SoundsManager::Play_OptionLetterClick)
        .Operation("Play_AnswerLetterClick", &SoundsManager::Play_AnswerLetterClick)
        .Operation("Play_RevealBoosterUsed", &SoundsManager::Play_RevealBoosterUsed)
        .Operation("Play_RemovelBoosterUsed", &SoundsManager::Play_RemovelBoosterUsed)
        .Operation("Play_WrongWordEntered", &SoundsManager::Play_WrongWordEntered)
        .Operation("Play_WinScreenOpening", &SoundsManager::Play_WinScreenOpening)
        .Operation("Play_OdinaryClick", &SoundsManager::Play_OdinaryClick)
        .Operation("Play_PlusCoins", &SoundsManager::Play_PlusCoins)
        .Operation("Play_PlusCoinsNoDealy", &SoundsManager::Play_PlusCoinsNoDealy)
        .Operation("Play_ShowPopupShop", &SoundsManager::Play_ShowPopupShop)
        .Operation("Play_ShowPopupConnection", &SoundsManager::Play_ShowPopupConnection)
        .Operation("Play_RewardIncreasedNumber", &SoundsManager::Play_RewardIncreasedNumber)
        .Operation("Play_WelcomeBack", &SoundsManager::Play_WelcomeBack)
        .Operation("Play_CoinsAppeared_little", &SoundsManager::Play_CoinsAppeared_little)
        .Operation("Play_PlusCoinsDelayed", &SoundsManager::Play_PlusCoinsDelayed);
    for (const auto& [name, member] : kClipFields) {
        type.Field(name, member);
    }
    // Gives the owning object's name in place of the pointer, or JSON null while there is none.
    // Play refreshes the pointer, so this reflects the lookup of the latest play rather than a
    // fresh one.
    type.ReadOnlyField("audioSource", [](const SoundsManager& c) {
        return c.audioSource != nullptr ? nlohmann::json(c.gameObject().Name())
                                        : nlohmann::json(nullptr);
    });
    return type.Build();
}

// Checks the names the fields hold at this moment, so they need their scene values first; a name
// assigned later is not checked here.
void SoundsManager::Bind(SceneBinder& binder) {
    // The result is dropped: audioSource stays unset until a play looks it up.
    binder.ObjectWith(gameObject().Name(), &GameObject::audioSource, "audioSource");
    for (const auto& [name, member] : kClipFields) {
        const std::string& clip = this->*member;
        if (!engine().resources().ClipFile(clip)) {
            binder.Problem(name, "clip \"" + clip + "\" is not in the resource manifest");
        }
    }
}

// Read from the saved settings on each call and not cached, so a change counts from the next sound
// on.
bool SoundsManager::SoundsOn() const {
    return keys::Sounds.IsTrue(engine().prefs());
}

// Does not look at the setting; that is left to the callers. Without an audio source it logs the
// operation's name and plays nothing, so op should match the registered name to keep the log line
// traceable.
void SoundsManager::Play(std::string_view op, const std::string& clip, float volume) {
    audioSource = gameObject().audioSource.get();
    if (audioSource == nullptr) {
        Log::Line("SoundsManager." + std::string(op) + ": the object has no audio source");
        return;
    }
    audioSource->PlayOneShot(clip, volume, op);
}

void SoundsManager::PlayIfOn(std::string_view op, const std::string& clip, float volume) {
    if (SoundsOn()) {
        Play(op, clip, volume);
    }
}

void SoundsManager::Play_OptionLetterClick() {
    // Loudness is fixed per sound at these calls: 0.7 for AnswerLetterClick and RevealBoosterUsed,
    // 0.5 for OdinaryClick and 1.0 for the others.
    PlayIfOn("Play_OptionLetterClick", OptionLetterClick, 1.0f);
}
void SoundsManager::Play_AnswerLetterClick() {
    PlayIfOn("Play_AnswerLetterClick", AnswerLetterClick, 0.7f);
}
void SoundsManager::Play_RevealBoosterUsed() {
    PlayIfOn("Play_RevealBoosterUsed", RevealBoosterUsed, 0.7f);
}
void SoundsManager::Play_RemovelBoosterUsed() {
    PlayIfOn("Play_RemovelBoosterUsed", RemovelBoosterUsed, 1.0f);
}
void SoundsManager::Play_WrongWordEntered() {
    PlayIfOn("Play_WrongWordEntered", WrongWordEntered, 1.0f);
}
void SoundsManager::Play_WinScreenOpening() {
    PlayIfOn("Play_WinScreenOpening", WinScreenOpening, 1.0f);
}
void SoundsManager::Play_OdinaryClick() {
    PlayIfOn("Play_OdinaryClick", OdinaryClick, 0.5f);
}
void SoundsManager::Play_PlusCoins() {
    PlayIfOn("Play_PlusCoins", PlusCoins, 1.0f);
}
void SoundsManager::Play_PlusCoinsNoDealy() {
    PlayIfOn("Play_PlusCoinsNoDealy", PlusCoinsNoDealy, 1.0f);
}
void SoundsManager::Play_ShowPopupShop() {
    PlayIfOn("Play_ShowPopupShop", ShowPopupShop, 1.0f);
}
void SoundsManager::Play_ShowPopupConnection() {
    PlayIfOn("Play_ShowPopupConnection", ShowPopupConnection, 1.0f);
}
void SoundsManager::Play_RewardIncreasedNumber() {
    PlayIfOn("Play_RewardIncreasedNumber", RewardIncreasedNumber, 1.0f);
}
void SoundsManager::Play_WelcomeBack() {
    PlayIfOn("Play_WelcomeBack", WelcomeBack, 1.0f);
}

void SoundsManager::Play_CoinsAppeared_little() {
    if (SoundsOn()) {
        StartSequence(CoinsAppearedLittleNextFrame());
    }
}

Sequence SoundsManager::CoinsAppearedLittleNextFrame() {
    // A wait of zero still suspends the sequence, which is what moves the clip out of the calling
    // frame.
    co_await WaitSeconds(0.0);
    Play("Play_CoinsAppeared_little", CoinsAppearedLittle, 1.0f);
}

void SoundsManager::Play_PlusCoinsDelayed() {
    // Returns to the caller at once; the sound follows on its own.
    StartSequence(PlusCoinsDelayed());
}

Sequence SoundsManager::PlusCoinsDelayed() {
    co_await WaitSeconds(0.95);
    // Same clip and volume as Play_PlusCoins. The logged name is Play_PlusCoinsDelayed even when
    // other code awaits the sequence directly.
    Play("Play_PlusCoinsDelayed", PlusCoins, 1.0f);
}

}  // namespace lumika
