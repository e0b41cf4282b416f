// The desktop game really draws the board, the win screen, the coin counter, the shop and the
// advert stand-in: off-screen screenshots of the shipped scene, checked where a player would
// look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "hosts/desktop/AdvertStandIn.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"
#include "services/sim/SimServices.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The screenshot is half the canvas: 645 × 1398 pixels, so a layout unit is half a pixel.
constexpr int kWidth = 645;
constexpr int kHeight = 1398;

struct Pixel {
    int r, g, b;
    int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

class Screenshot {
public:
    explicit Screenshot(const fs::path& file) : surface_(IMG_Load(file.c_str()), SDL_FreeSurface) {
        if (surface_) {
            surface_.reset(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGBA32, 0));
        }
    }
    bool Loaded() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }

    Pixel At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Share of the pixels of a layout rectangle that pass a test.
    template <class Test>
    double Share(const Rect& r, Test test) const {
        int hits = 0;
        int total = 0;
        for (int y = ToY(r.y + r.height); y < ToY(r.y); ++y) {
            for (int x = ToX(r.x); x < ToX(r.x + r.width); ++x) {
                hits += test(At(x, y)) ? 1 : 0;
                ++total;
            }
        }
        return total == 0 ? 0 : static_cast<double>(hits) / total;
    }
    // How many layout units of height the rows holding a pixel that passes lie over, from the
    // first to the last.
    template <class Test>
    float Height(const Rect& r, Test test) const {
        int first = -1;
        int last = -1;
        for (int y = ToY(r.y + r.height); y < ToY(r.y); ++y) {
            for (int x = ToX(r.x); x < ToX(r.x + r.width); ++x) {
                if (test(At(x, y))) {
                    first = first < 0 ? y : first;
                    last = y;
                    break;
                }
            }
        }
        return first < 0 ? 0 : static_cast<float>(last - first + 1) * 2;
    }

    // The runs of rows of a layout rectangle with a pixel passing `test` (lines of a text),
    // each as the pixel columns of its first and last such pixel.
    template <class Test>
    std::vector<std::pair<int, int>> Lines(const Rect& r, Test test) const {
        std::vector<std::pair<int, int>> lines;
        bool inLine = false;
        for (int y = ToY(r.y + r.height); y < ToY(r.y); ++y) {
            int first = -1;
            int last = -1;
            for (int x = ToX(r.x); x < ToX(r.x + r.width); ++x) {
                if (test(At(x, y))) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
            if (first < 0) {
                inLine = false;
                continue;
            }
            if (!inLine) {
                lines.emplace_back(first, last);
                inLine = true;
            }
            lines.back() = {std::min(lines.back().first, first),
                            std::max(lines.back().second, last)};
        }
        return lines;
    }

private:
    static int ToX(float x) { return std::clamp(static_cast<int>(x / 2), 0, kWidth - 1); }
    static int ToY(float y) { return std::clamp(static_cast<int>((2796 - y) / 2), 0, kHeight - 1); }

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same scene laid out in process, to know where each element is.
        EngineOptions options;
        options.registerComponents = RegisterGameComponents;
        SimServices().Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->Boot();
        engine_->Frame(1.0 / 60);
        ApplyLayout(engine_->scene());
    }

    // The screenshot after `script`, on the save folder `save`; the run's replies are kept.
    Screenshot Take(const std::string& name, const std::string& script,
                    std::vector<std::string> extra = {}, const std::string& save = "save") {
        const fs::path scriptFile = root_ / (name + ".txt");
        std::ofstream(scriptFile) << script;
        const fs::path png = root_ / (name + ".png");
        std::vector<std::string> args{"--save",
                                      (root_ / save).string(),
                                      "--seed",
                                      "3",
                                      "--size",
                                      "645x1398",
                                      "--events",
                                      "--script",
                                      scriptFile.string(),
                                      "--screenshot",
                                      png.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const testing::ChildRun run = testing::RunChild(LUMIKA_DESKTOP_BINARY, args);
        EXPECT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.out << run.err;
        replies_.clear();
        for (const std::string& line : testing::Lines(run.out)) {
            const auto reply = nlohmann::json::parse(line, nullptr, false);
            if (reply.is_object() && !reply.contains("event")) {
                replies_.push_back(reply);
            }
        }
        return Screenshot(png);
    }
    // Script lines for a player who has played the tutorials, so no overlay covers the board.
    static std::string PastTutorials() {
        std::string lines;
        for (const std::string& command : testing::TutorialsPlayedCommands()) {
            lines += command + "\n";
        }
        return lines;
    }
    // The text of the last `get` reply about `name` in the last run.
    std::string TextOf(const std::string& name) const {
        std::string text;
        for (const auto& reply : replies_) {
            if (reply.value("name", "") == name && reply.contains("text")) {
                text = reply["text"].get<std::string>();
            }
        }
        return text;
    }
    // The value of the last `prefs get KEY` reply in the last run.
    std::string PrefOf(const std::string& key) const {
        std::string value;
        for (const auto& reply : replies_) {
            if (reply.value("key", "") == key && reply["value"].is_string()) {
                value = reply["value"].get<std::string>();
            }
        }
        return value;
    }
    Rect Where(const std::string& name) {
        return engine_->scene().Find(name)->rectTransform().WorldRect();
    }

    testing::TempFolder folder_{"lumika-shot"};
    const std::filesystem::path root_ = folder_.path();
    std::unique_ptr<Engine> engine_;
    std::vector<nlohmann::json> replies_;
};

bool Bright(const Pixel& p) {
    return p.Luma() > 200;
}

bool Dark(const Pixel& p) {
    return p.Luma() < 90;
}

// Picture paint: the board behind the pictures is violet, the pictures are not.
bool Painted(const Pixel& p) {
    return p.b < p.r || p.b < p.g;
}

TEST_F(ScreenshotTest, BoardShowsPicturesTilesLettersAndLevelNumber) {
    const Screenshot shot = Take("board", PastTutorials() + "frame 2\n");
    ASSERT_TRUE(shot.Loaded());
    ASSERT_EQ(shot.Width(), kWidth);
    ASSERT_EQ(shot.Height(), kHeight);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_GT(shot.Share(Where("Pic" + std::to_string(i)), Painted), 0.15) << "picture " << i;
    }
    for (int n = 1; n <= 12; ++n) {
        const Rect tile = Where("LetterElement" + std::to_string(n));
        // A light tile face with a dark letter on it.
        EXPECT_GT(shot.Share(tile, Bright), 0.3) << "tile " << n;
        const Rect middle{tile.x + tile.width / 4, tile.y + tile.height / 4, tile.width / 2,
                          tile.height / 2};
        EXPECT_GT(shot.Share(middle, Dark), 0.08) << "letter on tile " << n;
    }
    EXPECT_GT(shot.Share(Where("LevelNumUI"), Bright), 0.05);
    // The slots of a three-letter word, and none beyond.
    EXPECT_GT(shot.Share(Where("ObjAnswerLetter2"), [](const Pixel& p) { return p.Luma() < 60; }),
              0.3);
}

// A new player's level 1: the overlay dims the board and lights the copy of its first tile,
// the pictures and the tip above them.
TEST_F(ScreenshotTest, InputTutorialDimsTheBoardAndLightsTheFirstTile) {
    const Screenshot shot = Take("tutorial", "frame 30\n");
    ASSERT_TRUE(shot.Loaded());
    EXPECT_GT(shot.Share(Where("LetterElement1"), Bright), 0.3);
    for (int n = 2; n <= 12; ++n) {
        if (n != 7 && n != 8) {  // under the hand pointing at the first tile
            EXPECT_LT(shot.Share(Where("LetterElement" + std::to_string(n)), Bright), 0.02) << n;
        }
    }
    EXPECT_GT(shot.Share(Where("Pic1"), Painted), 0.15);
    EXPECT_LT(shot.Share(Where("LevelNumUI"), Bright), 0.01);
    engine_->scene().Find("Tutorials")->SetActive(true);
    engine_->scene().Find("TutorTipInput")->SetActive(true);
    ApplyLayout(engine_->scene());
    const Rect tip = Where("TutorTipInput");
    EXPECT_GT(shot.Share({tip.x + 40, tip.y + 60, tip.width - 80, tip.height - 100}, Bright), 0.5);
}

TEST_F(ScreenshotTest, SolvedLevelShowsTheWinScreen) {
    const Screenshot board = Take("before", "frame 2\n");
    const Screenshot win = Take("win",
                                "frame 2\ntap Letter1Saved\ntap Letter2Saved\n"
                                "tap Letter3Saved\nframe 60\n");
    ASSERT_TRUE(win.Loaded());
    // Solve it in process too, so the win screen's elements are laid out where they are drawn.
    auto* level = engine_->scene().FindComponent<LevelVariables>();
    for (int n = 1; n <= 3; ++n) {
        level->answer.OptionLetterClick(n);
    }
    ApplyLayout(engine_->scene());
    // The yellow continue button and the word in large white letters.
    const auto yellow = [](const Pixel& p) { return p.r > 200 && p.g > 150 && p.b < 120; };
    EXPECT_GT(win.Share(Where("WinButtonNoReward"), yellow), 0.4);
    EXPECT_GT(win.Share(Where("WinRightWord"), Bright), 0.05);
    // The tiles are covered by the win screen.
    EXPECT_LT(win.Share(Where("LetterElement1"), Bright),
              board.Share(Where("LetterElement1"), Bright) / 2);
}

// The very hard level's banner: its words on one line on the ribbon's face, none of them out
// on the ribbon's folded ends.
TEST_F(ScreenshotTest, VeryHardBannerSitsOnItsRibbonOnOneLine) {
    const fs::path legacy = root_ / "level372.json";  // a very hard level
    std::ofstream(legacy) << R"({"LevelNumberSaved": 372})";
    const Screenshot shot = Take("banner", "frame 2\nwait 0.5\n", {"--legacy", legacy.string()});
    ASSERT_TRUE(shot.Loaded());
    const auto white = [](const Pixel& p) { return p.r > 235 && p.g > 235 && p.b > 235; };
    const Rect ribbon = Where("HardLevelBig");
    const Rect face = Where("HardLevelBigTxt");
    EXPECT_GT(shot.Share(face, white), 0.04);
    EXPECT_LT(shot.Share({ribbon.x, ribbon.y, face.x - ribbon.x, ribbon.height}, white), 0.002);
    const float right = face.x + face.width;
    EXPECT_LT(shot.Share({right, ribbon.y, ribbon.x + ribbon.width - right, ribbon.height}, white),
              0.002);
    // One line of 64-unit letters, scaled with the board.
    const float scale = engine_->scene().Find("HardLevelBigTxt")->rectTransform().WorldScale().y;
    EXPECT_LT(shot.Height(face, white), 64 * scale * 1.3f);
}

bool Yellow(const Pixel& p) {
    return p.r > 200 && p.g > 150 && p.b < 120;
}

// The game's violet buttons and the advert card's close control.
bool Violet(const Pixel& p) {
    return p.b > 170 && p.r > 90 && p.r < 210 && p.g < 140;
}

Rect Around(Vec2 centre, float half) {
    return {centre.x - half, centre.y - half, 2 * half, 2 * half};
}

// The desktop's first advert loads about a second after start-up; then the counter opens the
// shop.
constexpr const char* kOpenShop = "frame 2\nwait 1.2\ntap CoinCounter\nframe 30\n";

// Pressing the offer puts the advert stand-in's card over everything, counting down; closed,
// it leaves the game's picture whole again, not a stale card.
TEST_F(ScreenshotTest, AdvertCardCoversTheGameUntilItIsClosed) {
    const std::string press =
        PastTutorials() + kOpenShop + "tap ShopRewardSquareButton\nframe 90\n";
    const Screenshot card = Take("card", press, {}, "save-card");
    ASSERT_TRUE(card.Loaded());
    for (const char* pic : {"Pic1", "Pic2"}) {
        EXPECT_LT(card.Share(Where(pic), Painted), 0.02) << pic;
    }
    // The golden countdown in the middle, the close control in the top-right corner.
    const Rect countdown = Around({1290 / 2.0f, 2796 - 1480.0f}, 170);
    EXPECT_GT(card.Share(countdown, Yellow), 0.5);
    EXPECT_GT(card.Share(countdown, Dark), 0.05);  // its digit
    EXPECT_GT(card.Share(Around(AdvertStandIn::kCloseCentre, 45), Violet), 0.3);

    const Vec2 close = AdvertStandIn::kCloseCentre;
    const Screenshot closed =
        Take("closed",
             press + "tapat " + std::to_string(close.x) + " " + std::to_string(close.y) +
                 "\nframe 2\nprefs get BalanceCoins\n",
             {}, "save-closed");
    ASSERT_TRUE(closed.Loaded());
    EXPECT_EQ(replies_.at(replies_.size() - 3).value("hit", ""), "AdvertClose");
    ApplyLayout(engine_->scene());
    EXPECT_GT(closed.Share(Where("ShopRewardSquareButton"), Yellow), 0.2);
    EXPECT_LT(closed.Share(countdown, Yellow), 0.2);
    EXPECT_GT(closed.Share(Where("Pic1"), Painted), 0.1);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The offer's two problem popups, with no advert ready (--ads fail) and with no internet
// (--net none): each says so in two lines, each line centred as the text's alignment asks,
// and leaves the shop's balance in sight above it.
TEST_F(ScreenshotTest, ProblemPopupsShowTwoCentredLinesBelowTheBalance) {
    struct Case {
        std::vector<std::string> options;
        const char* popup;
        const char* text;
    };
    const Case cases[] = {
        {{"--ads", "fail"}, "PopUpNoRewardAds", "PopUpNoRewardAdsText"},
        {{"--net", "none"}, "PopUpNoInternetConnection", "PopUpNoInternetConnectionText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup);
        const Screenshot shot = Take(c.popup,
                                     PastTutorials() +
                                         "frame 2\ntap CoinCounter\nframe 2\n"
                                         "tap ShopRewardSquareButton\nframe 30\n",
                                     c.options, std::string("save-") + c.popup);
        ASSERT_TRUE(shot.Loaded());
        ApplyLayout(engine_->scene());
        const Rect text = Where(c.text);
        const auto lines = shot.Lines(text, Bright);
        ASSERT_EQ(lines.size(), 2u);
        const double centre = (text.x + text.width / 2) / 2;
        for (const auto& [first, last] : lines) {
            EXPECT_NEAR((first + last) / 2.0, centre, 6) << first << ".." << last;
        }
        EXPECT_NE(lines[0].second - lines[0].first, lines[1].second - lines[1].first);
        EXPECT_FALSE(Overlap(Where(c.popup), Where("ShopBalance")));
    }
}

double MeanLuma(const Screenshot& shot, const Rect& r) {
    double sum = 0;
    const double share = shot.Share(r, [&sum](const Pixel& p) {
        sum += p.Luma();
        return true;
    });
    return share == 0 ? 0 : sum / (r.width / 2) / (r.height / 2);
}

TEST_F(ScreenshotTest, HeaderCounterShowsTheBalance) {
    double drawn[2] = {0, 0};
    const char* balances[2] = {"7", "88888"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(balances[i]);
        const Screenshot shot = Take(std::string("counter") + balances[i],
                                     PastTutorials() + "frame 2\nprefs set BalanceCoins int " +
                                         balances[i] + "\nframe 2\nget BalanceUI\n",
                                     {}, std::string("save-") + balances[i]);
        ASSERT_TRUE(shot.Loaded());
        EXPECT_EQ(TextOf("BalanceUI"), balances[i]);
        EXPECT_GT(shot.Share(Where("CoinCounterIcon"), Yellow), 0.4);
        EXPECT_GT(shot.Share(Where("CoinCounter"), Violet), 0.2);
        drawn[i] = shot.Share(Where("BalanceUI"), Bright);
    }
    // Five digits are drawn where one was: the picture follows the balance.
    EXPECT_GT(drawn[0], 0.02);
    EXPECT_GT(drawn[1], 2.5 * drawn[0]);
}

// The shop opens over a dimmed game with its offer ready; once an advert is watched, the offer
// cools down: the time left on both calls to action and a shade over the tile and the row,
// in their own rounded shapes.
TEST_F(ScreenshotTest, ShopShowsItsOfferReadyThenCoolingDown) {
    const Screenshot board = Take("board", PastTutorials() + "frame 2\n", {}, "save-board");
    const Screenshot ready = Take("shop", PastTutorials() + kOpenShop);
    ASSERT_TRUE(ready.Loaded());
    ApplyLayout(engine_->scene());
    EXPECT_GT(ready.Share(Where("ShopTitle"), Bright), 0.05);
    EXPECT_GT(ready.Share(Where("BalanceShopUI"), Bright), 0.05);
    EXPECT_GT(ready.Share(Where("ShopRewardSquareCoins"), Yellow), 0.2);
    EXPECT_GT(ready.Share(Where("ShopRewardSquareButton"), Yellow), 0.2);
    EXPECT_GT(ready.Share(Where("Plus50Title"), Bright), 0.05);
    // The header behind the shop is dimmed.
    EXPECT_GT(board.Share(Where("CoinCounterIcon"), Yellow), 0.4);
    EXPECT_LT(ready.Share(Where("CoinCounterIcon"), Yellow), 0.05);

    const Screenshot cooling =
        Take("cooling",
             PastTutorials() + kOpenShop +
                 "tap ShopRewardSquareButton\nframe 2\nads watch\nframe 120\n"
                 "tap ShopRewardSquareButton\ntap Plus50Free\n"
                 "get ShopReawardSquareCTA\nget Plus50FreeCTA\n",
             {}, "save-cooling");
    ASSERT_TRUE(cooling.Loaded());
    // The shades take the taps on both calls to action.
    ASSERT_GE(replies_.size(), 4u);
    for (size_t i = replies_.size() - 4; i < replies_.size() - 2; ++i) {
        EXPECT_TRUE(replies_[i].at("hit").is_null()) << replies_[i].dump();
    }
    const std::regex timeLeft("   14:5[0-9]   ");
    EXPECT_TRUE(std::regex_match(TextOf("ShopReawardSquareCTA"), timeLeft))
        << TextOf("ShopReawardSquareCTA");
    EXPECT_TRUE(std::regex_match(TextOf("Plus50FreeCTA"), timeLeft)) << TextOf("Plus50FreeCTA");
    const Rect button = Where("ShopRewardSquareButton");
    EXPECT_LT(cooling.Share(button, Yellow), ready.Share(button, Yellow) / 4);
    EXPECT_LT(MeanLuma(cooling, Where("Plus50Title")), MeanLuma(ready, Where("Plus50Title")) * 0.7);
    // A corner of the tile's rectangle lies outside its rounded shape: the shade leaves it be.
    const Rect tile = Where("ShopRewardSquare");
    const Rect corner{tile.x, tile.y + tile.height - 16, 16, 16};
    EXPECT_NEAR(MeanLuma(cooling, corner), MeanLuma(ready, corner),
                MeanLuma(ready, corner) * 0.15 + 2);
}

// Level 16 of the shipped pack is hard: its win screen offers the advert's reward beside the
// yellow continue, names the difficulty clear of the word, and the counter stays on top.
TEST_F(ScreenshotTest, HardLevelWinScreenShowsBothButtons) {
    const fs::path legacy = root_ / "level123.json";  // the first hard level
    std::ofstream(legacy) << R"({"LevelNumberSaved": 123})";
    std::string probe = "frame 2\nprefs get RightWord\n";
    for (int n = 1; n <= 12; ++n) {
        probe += "prefs get Letter" + std::to_string(n) + "Saved\n";
    }
    Take("probe16", probe, {"--legacy", legacy.string()}, "save16");
    // The saved board is restored on the next run: tap the tiles that spell the word.
    std::string solve = "frame 2\n";
    std::vector<bool> used(13, false);
    for (const std::string& letter : SplitLetters(PrefOf("RightWord"))) {
        for (int n = 1; n <= 12; ++n) {
            if (!used[n] && PrefOf("Letter" + std::to_string(n) + "Saved") == letter) {
                used[n] = true;
                solve += "tap Letter" + std::to_string(n) + "Saved\n";
                break;
            }
        }
    }
    const Screenshot win =
        Take("win16", solve + "frame 90\n", {"--legacy", legacy.string()}, "save16");
    ASSERT_TRUE(win.Loaded());
    for (const char* name :
         {"WinButtonBoxAnim", "WinButtonReward", "WinButtonNoReward", "WinScreenBackground",
          "WinPicsBox", "WinCongratsHardLevel", "WinAnswerLettersButtonsLayout"}) {
        engine_->scene().Find(name)->SetActive(true);
    }
    ApplyLayout(engine_->scene());
    EXPECT_GT(win.Share(Where("WinButtonReward"), Violet), 0.3);
    EXPECT_GT(win.Share(Where("WinButtonNoReward"), Yellow), 0.4);
    EXPECT_GT(win.Share(Where("WinTxtContinue"), Bright), 0.05);
    EXPECT_GT(win.Share(Where("BalanceUI"), Bright), 0.02);
    const Rect banner = Where("WinCongratsHardLevel");
    const auto orange = [](const Pixel& p) {
        return p.r > 180 && p.g > 60 && p.g < 150 && p.b < 90;
    };
    EXPECT_GT(win.Share(banner, orange), 0.04);
    EXPECT_FALSE(Overlap(banner, Where("WinRightWord")));
    EXPECT_FALSE(Overlap(banner, Where("WinAnswerGridPosition")));
}

}  // namespace
}  // namespace lumika
