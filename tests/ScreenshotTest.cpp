// The desktop game really draws the board and the win screen: off-screen screenshots of the
// shipped scene, checked where a player would look.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/LevelVariables.h"
#include "hosts/sim/SimServices.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"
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

    Screenshot Take(const std::string& name, const std::string& script) {
        const fs::path scriptFile = root_ / (name + ".txt");
        std::ofstream(scriptFile) << script;
        const fs::path png = root_ / (name + ".png");
        const testing::ChildRun run = testing::RunChild(
            LUMIKA_DESKTOP_BINARY,
            {"--save", (root_ / "save").string(), "--seed", "3", "--size", "645x1398", "--script",
             scriptFile.string(), "--screenshot", png.string()});
        EXPECT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.out << run.err;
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
    Rect Where(const std::string& name) {
        return engine_->scene().Find(name)->rectTransform().WorldRect();
    }

    testing::TempFolder folder_{"lumika-shot"};
    const std::filesystem::path root_ = folder_.path();
    std::unique_ptr<Engine> engine_;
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

}  // namespace
}  // namespace lumika
