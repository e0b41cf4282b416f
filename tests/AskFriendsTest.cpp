// The ask-friends share: the card filled from the saved board, drawn off-screen by the real
// software renderer into a PNG in the cache folder, and the share sheet opened with it.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/sharing/AskFriends.h"
#include "hosts/desktop/SdlCapture.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

using nlohmann::json;

class AskFriendsTest : public GameFixture {
protected:
    AskFriendsTest() { capture_ = std::make_shared<SdlCapture>(); }

    Engine& Start(const Screen& screen = kDefaultPhone) {
        EngineOptions options = Options();
        options.screen = screen;
        return LaunchPastTutorials(std::move(options));
    }
    AskFriends& askFriends() { return *engine_->scene().FindComponent<AskFriends>(); }

    // Taps the button's operation with `word` as the level's word and runs two frames: the
    // capture at the end of the first, the share once the write has finished.
    void Share(const std::string& word) {
        keys::RightWord.Set(prefs(), word);
        askFriends().CaptureScreenshot();
        engine_->Frame(1.0 / 60);
        engine_->Frame(1.0 / 60);
    }
    std::vector<json> Effects(const std::string& kind) const {
        std::vector<json> out;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == kind) {
                out.push_back(e.fields);
            }
        }
        return out;
    }
    // How many boxes are shown, from the first; -1 when they are not the first ones.
    int ShownBoxes() {
        int shown = 0;
        while (shown < keys::kAnswerSlots &&
               Object("ShareCardAnswerLetter" + std::to_string(shown + 1)).ActiveSelf()) {
            ++shown;
        }
        for (int k = shown + 1; k <= keys::kAnswerSlots; ++k) {
            if (Object("ShareCardAnswerLetter" + std::to_string(k)).ActiveSelf()) {
                return -1;
            }
        }
        return shown;
    }
    Vec2 RowSize() { return Object("ShareCardAnswerGridPosition").rectTransform().sizeDelta; }
    std::filesystem::path ScreenshotFile() const { return root_ / "save/cache/screenshot.png"; }
};

TEST_F(AskFriendsTest, CardShowsOneBoxPerLetterAndOtherLengthsLeaveItAsItWas) {
    struct Case {
        const char* word;
        int boxes;
        Vec2 row;
    };
    // Each row follows the one above it: a length outside 3 to 8 keeps what the last had.
    const Case cases[] = {
        {"ТАКСИ", 5, {864, 256}},     {"ДА", 5, {864, 256}},        {"КОТ", 3, {536, 256}},
        {"ПАРОВОЗИК", 3, {536, 256}}, {"САМОКАТЫ", 8, {1340, 256}},
    };
    Start();
    size_t shares = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Share(c.word);
        EXPECT_EQ(ShownBoxes(), c.boxes);
        EXPECT_EQ(RowSize().x, c.row.x);
        EXPECT_EQ(RowSize().y, c.row.y);
        EXPECT_EQ(Effects("share").size(), ++shares) << "every length is shared";
    }
    // Each tap is reported with the word.
    int reported = 0;
    for (const json& e : Effects("analytics.json")) {
        reported += e["name"] == "ask_friends_tap" ? 1 : 0;
    }
    EXPECT_EQ(reported, static_cast<int>(std::size(cases)));
}

TEST_F(AskFriendsTest, ScreenshotIsHalfTheScreenAndShowsTheCard) {
    Start(Screen{1081, 2401, 420});
    Share("ТАКСИ");
    const std::vector<json> shares = Effects("share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["subject"], "");
    EXPECT_EQ(shares[0]["text"], "Привет! Помоги, пожалуйста, разгадать слово!");
    EXPECT_EQ(shares[0]["url"],
              "https://play.google.com/store/apps/details?id=com.lumika.wordpuzzle");
    EXPECT_EQ(shares[0]["file"], ScreenshotFile().string());
    EXPECT_EQ(shares[0]["image"], json::array({540, 1200}));
    EXPECT_EQ(Object("ShareCardPic1").image->sprite, "_LevelsImages/ТАКСИ_1");
    // Off the player's screen again, and nothing of the capture kept.
    EXPECT_FALSE(Object("ScreenshotCamera").ActiveSelf());
    EXPECT_FALSE(askFriends().renderTexture.has_value());
    EXPECT_FALSE(Object("ScreenshotCamera").camera->target.has_value());

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> png(IMG_Load(ScreenshotFile().c_str()),
                                                                 SDL_FreeSurface);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 1200);
    EXPECT_EQ(png->format->BytesPerPixel, 3) << "24-bit RGB, no alpha";
    // Where the card's layout puts things, in the picture's pixels.
    GameObject& camera = Object("ScreenshotCamera");
    camera.SetActive(true);
    ApplyLayout(engine_->scene());
    const Rect view = camera.rectTransform().WorldRect();
    const auto pixel = [&](const std::string& name, float fx, float fy) {
        const Rect r = Object(name).rectTransform().WorldRect();
        const int x = static_cast<int>((r.x + r.width * fx - view.x) / view.width * 540);
        const int y =
            static_cast<int>((view.y + view.height - r.y - r.height * fy) / view.height * 1200);
        const auto* p = static_cast<const uint8_t*>(png->pixels) + y * png->pitch + x * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    camera.SetActive(false);
    // A letter tile, beside its letter: light. The card's background above the pictures:
    // dark purple.
    const auto tile = pixel("ShareCardLetterTile1", 0.15f, 0.5f);
    EXPECT_GT(tile[0] + tile[1] + tile[2], 3 * 200) << tile[0] << "," << tile[1] << "," << tile[2];
    const auto back = pixel("ShareCard", 0.5f, 0.85f);
    EXPECT_LT(back[1], 80);
    EXPECT_GT(back[2], back[1]);
    // The fifth box is drawn, the sixth is not: there the answer row's back shows.
    const auto fifth = pixel("ShareCardAnswerLetter5", 0.5f, 0.95f);
    const auto row = pixel("ShareCardAnswerGridPosition", 0.97f, 0.5f);
    EXPECT_NE(fifth, row);
}

TEST_F(AskFriendsTest, CardHasTheTwelveSavedLettersEvenWhenSomeArePlaced) {
    Start();
    for (int n : {1, 2, 7}) {
        level().answer.OptionLetterClick(n);
    }
    ASSERT_EQ(keys::OptionState(2).Get(prefs()), "inactive");
    Share(keys::RightWord.Get(prefs()));
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(Object("ShareCardLetter" + std::to_string(n) + "Saved").text->text,
                  keys::OptionLetter(n).Get(prefs()))
            << "letter " << n;
    }
    EXPECT_FALSE(keys::OptionLetter(1).Get(prefs()).empty());
}

TEST_F(AskFriendsTest, NothingIsSharedWhenTheFileCannotBeWritten) {
    // The cache folder's place is taken by a file: the folder cannot be made, nor written in.
    std::ofstream(root_ / "blocker") << "x";
    EngineOptions options = Options();
    options.cacheDir = root_ / "blocker" / "cache";
    LaunchPastTutorials(std::move(options));
    const auto failures = [this] {
        int count = 0;
        for (const json& e : Effects("log")) {
            count += e["text"].get<std::string>().find("not written") != std::string::npos;
        }
        return count;
    };
    Share("ТАКСИ");
    EXPECT_TRUE(Effects("share").empty());
    EXPECT_EQ(failures(), 1);
    EXPECT_FALSE(askFriends().renderTexture.has_value());
    // Released: the next tap captures and tries again.
    Share("ТАКСИ");
    EXPECT_EQ(failures(), 2);
    EXPECT_TRUE(Effects("share").empty());
}

TEST_F(AskFriendsTest, SecondTapDuringACaptureSharesOnce) {
    Start();
    askFriends().CaptureScreenshot();
    askFriends().CaptureScreenshot();
    engine_->Frame(1.0 / 60);
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(Effects("share").size(), 1u);
    // Once it has finished, a tap shares again.
    askFriends().CaptureScreenshot();
    engine_->Frame(1.0 / 60);
    engine_->Frame(1.0 / 60);
    EXPECT_EQ(Effects("share").size(), 2u);
}

}  // namespace
}  // namespace lumika::testing
