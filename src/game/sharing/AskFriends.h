#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "game/board/AnswerBox.h"
#include "platform/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/OffscreenCapture.h"

namespace lumika {

class EventsAnalytics;

// The ask-friends button: fills the share card (the level's pictures, one empty box per
// letter, the twelve option letters), draws it with its own camera at half the screen's
// pixels, writes it as "screenshot.png" in the cache folder on a worker thread and opens the
// share sheet with it. The card and its camera stay switched off except during the capture.
class AskFriends : public Component {
public:
    static constexpr const char* kShareText = "Привет! Помоги, пожалуйста, разгадать слово!";
    static constexpr const char* kFileName = "screenshot.png";

    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

    void CaptureScreenshot();

    // The share card's elements (scene names "ShareCard…" and "ScreenshotCamera").
    GameObject* screenshotCamera = nullptr;
    std::array<Image*, 4> Pics{};
    AnswerSlots ObjAnswerLetters{};
    GameObject* AnswerGridPosition = nullptr;
    std::array<Text*, 12> LetterTexts{};
    EventsAnalytics* eventsAnalytics = nullptr;

    // The picture of the capture in progress, from the render until the write has finished.
    std::optional<OffscreenCapture::Picture> renderTexture;

private:
    void FillCard();
    Sequence Capture();
    Sequence SaveAndShare();
    void Release();
    std::filesystem::path FilePath() const;

    bool busy_ = false;
};

}  // namespace lumika
