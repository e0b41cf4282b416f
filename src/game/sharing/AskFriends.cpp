/*
 * Turns a tap into a shared picture in stages spread over several frames. CaptureScreenshot fills
 * the card at once, Capture renders it after the end of the frame, and SaveAndShare encodes it,
 * waits for a worker to write it and opens the share sheet. busy_ is held from the tap until
 * Release, so one capture at a time uses the camera, renderTexture and the single file name. A
 * failed encoding or write ends in a log line, and nothing is shared.
 */
#include "game/sharing/AskFriends.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "game/analytics/EventsAnalytics.h"
#include "game/levels/LevelPictures.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// Runs on the worker thread: it sees nothing but its bytes and its path. Empty when written.
std::string WriteFile(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
    std::error_code made;
    // create_directories also returns false when the folder is already there, so only false
    // together with an error code is a failure.
    if (!std::filesystem::create_directories(path.parent_path(), made) && made) {
        return "cannot make " + path.parent_path().string() + ": " + made.message();
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return "cannot open " + path.string() + ": " + std::generic_category().message(errno);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the stream is checked after it; a full disk may
    // show only at this point.
    out.close();
    if (!out) {
        return "cannot write " + path.string();
    }
    return {};
}

// Null while no picture is held, otherwise the pair [width, height], such as [540, 960].
nlohmann::json PictureSize(const std::optional<OffscreenCapture::Picture>& picture) {
    if (!picture) {
        return nullptr;
    }
    return nlohmann::json::array({picture->width, picture->height});
}

}  // namespace

ComponentType AskFriends::Describe() {
    return ComponentTypeBuilder<AskFriends>("AskFriends")
        .Operation("CaptureScreenshot", &AskFriends::CaptureScreenshot)
        .ReadOnlyField("renderTexture",
                       [](const AskFriends& c) { return PictureSize(c.renderTexture); })
        .ReadOnlyField("capturing", [](const AskFriends& c) { return c.busy_; })
        .Build();
}

void AskFriends::Bind(SceneBinder& b) {
    screenshotCamera = b.ObjectWith("ScreenshotCamera", &GameObject::camera, "camera");
    for (size_t i = 0; i < Pics.size(); ++i) {
        // Scene names count from 1 and the array from 0: Pics[0] is "ShareCardPic1".
        Pics[i] = b.ImageOf("ShareCardPic" + std::to_string(i + 1));
    }
    ObjAnswerLetters = b.Series<keys::kAnswerSlots>("ShareCardAnswerLetter");
    AnswerGridPosition = b.Object("ShareCardAnswerGridPosition");
    LetterTexts = b.TextSeries<12>("ShareCardLetter", "Saved");
    eventsAnalytics = b.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
}

void AskFriends::CaptureScreenshot() {
    // Both captures would write the same file; one share for a double tap.
    if (busy_) {
        Log::Line("AskFriends: a capture is still running; this tap is ignored");
        return;
    }
    busy_ = true;
    // The card is filled before the sequence starts, so the render finds the current word's
    // pictures and letters on it.
    FillCard();
    StartSequence(Capture());
    eventsAnalytics->Event_ask_friends_tap();
}

void AskFriends::FillCard() {
    Prefs& prefs = engine().prefs();
    const std::string word = keys::RightWord.Get(prefs);
    for (size_t i = 0; i < Pics.size(); ++i) {
        Pics[i]->sprite = LevelPictureSprite(engine().resources(), word, static_cast<int>(i) + 1);
    }
    // A word outside the board's lengths leaves the boxes as the last capture had them.
    const size_t length = LetterCount(word);
    // The upper bound also keeps the count within the boxes that Bind collected.
    if (length >= 3 && length <= keys::kAnswerSlots) {
        ShowAnswerSlots(ObjAnswerLetters, *AnswerGridPosition, length);
    }
    // Every saved letter, used or removed, so friends see the whole choice.
    for (size_t n = 1; n <= LetterTexts.size(); ++n) {
        LetterTexts[n - 1]->text = keys::OptionLetter(static_cast<int>(n)).Get(prefs);
    }
}

Sequence AskFriends::Capture() {
    co_await WaitEndOfFrame();
    const Screen& screen = engine().screen();
    int width = screen.width;
    int height = screen.height;
    // With this option the size comes from the root canvas, rounded to whole pixels, and not from
    // the screen.
    if (engine().Options().captureAtLayoutSize) {
        const Vec2 canvas = RectTransform::RootSize();
        width = static_cast<int>(std::lround(canvas.x));
        height = static_cast<int>(std::lround(canvas.y));
    }
    Camera& camera = *screenshotCamera->camera;
    // Whole-number halves: 1080 by 1920 gives 540 by 960, and an odd size loses its last half
    // pixel.
    camera.target = Camera::Target{width / 2, height / 2};
    screenshotCamera->SetActive(true);
    // The card is switched off between captures, and layout passes skip what is off.
    ApplyLayout(engine().scene());
    renderTexture = engine().capture().Render(*screenshotCamera, engine().resources());
    screenshotCamera->SetActive(false);
    co_await SaveAndShare();
}

// Runs after Capture has stored renderTexture, which it reads here. Each way out passes through
// Release, or later taps would be ignored.
Sequence AskFriends::SaveAndShare() {
    std::vector<uint8_t> png = engine().capture().EncodePng(*renderTexture);
    if (png.empty()) {
        Log::Line("AskFriends: the share card could not be drawn or encoded; nothing is shared");
        Release();
        co_return;
    }
    const std::filesystem::path path = FilePath();
    // The task owns the encoded bytes and its own copy of the path, so the worker touches no
    // member of this component.
    const std::shared_future<std::string> written =
        engine().workers().Run([bytes = std::move(png), path] { return WriteFile(bytes, path); });
    // The frame keeps the future while it waits; the condition only looks. (A capture that
    // owns something would be destroyed twice by GCC 12 inside a co_await.)
    co_await WaitUntil([&written] {
        return written.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The wait has ended, so get() returns without blocking the frame. Release comes before the
    // error check and so serves both outcomes.
    const std::string error = written.get();
    Release();
    if (!error.empty()) {
        Log::Line("AskFriends: the screenshot was not written, nothing is shared: " + error);
        co_return;
    }
    const Settings& settings = engine().settings();
    // Built only after the write has succeeded, so the sheet is given a finished file.
    ShareSheet::Request request{"", kShareText, settings.StorePageUrl(settings.storeIdentifier),
                                path};
    engine().shareSheet().Share(request, [](const ShareSheet::Result& result) {
        Log::Line("AskFriends: the share sheet ended: " + result.outcome +
                  (result.target.empty() ? "" : ", app " + result.target));
    });
}

// Drops the picture and the camera's target and lets the next tap in. During a write it must wait
// for the worker, since a new capture would write the same path.
void AskFriends::Release() {
    renderTexture.reset();
    screenshotCamera->camera->target.reset();
    busy_ = false;
}

// The name is the same each time, so a new capture replaces the last one's file.
std::filesystem::path AskFriends::FilePath() const {
    return engine().application().temporaryCachePath / kFileName;
}

}  // namespace lumika
