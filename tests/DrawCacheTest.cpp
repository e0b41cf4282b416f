// The desktop game draws only what changed since its last picture. Every frame drawn that way
// must be, pixel for pixel, the frame drawn whole: a wrong "nothing changed here" would leave a
// stale piece of an earlier frame on screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "hosts/desktop/SdlSceneRenderer.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Utf8.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Tween.h"
#include "services/sim/SimServices.h"
#include "state/SavedKeys.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

// Two scene renderers draw the same scene at the same moment onto two memory surfaces, one with
// caching on and one with it turned off, and the surfaces are then compared pixel by pixel. The
// cached surface keeps its pixels between frames, so a piece left stale in one frame can still
// show up in a later comparison. ShippedGame does this from inside the engine's frame callback
// while a test plays the game through its components. The later tests skip the engine: they load
// small JSON scenes, change them by hand and pass in their own time.
constexpr double kFrame = 1.0 / 60;

// An off-screen output as screenshots have: a surface and SDL's software renderer on it.
class Output {
public:
    // RGBA32 is four bytes a pixel, which At and Difference count on when they read pixels as
    // Uint32.
    Output(int width, int height)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    // The renderer draws into the surface, so it has to go before the surface is freed.
    ~Output() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // A copy would hold the same two pointers, and both destructors would free them.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    Uint32 format() const { return surface_->format->format; }
    // SDL may hold draw calls back in a batch. Without the flush, the surface could still lack the
    // latest drawing when its pixels are read or written directly.
    SDL_Surface& Pixels() {
        SDL_RenderFlush(renderer_);
        return *surface_;
    }
    // The offset is counted in bytes, because a row is pitch bytes long, and turned into a pixel
    // pointer last. With a pitch of 2580, pixel (2, 1) is at byte 2588. The position is not
    // checked, so it must lie on the surface. The reference can be written through, which lets a
    // test plant a pixel.
    Uint32& At(int x, int y) {
        return *reinterpret_cast<Uint32*>(static_cast<Uint8*>(Pixels().pixels) +
                                          y * surface_->pitch + x * 4);
    }

private:
    // Members are built in the order declared, and the renderer is created on this surface, so the
    // surface must stay first.
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

// How two pictures differ: the number of pixels, and where the first one is.
std::string Difference(SDL_Surface& a, SDL_Surface& b) {
    long count = 0;
    int firstX = -1;
    int firstY = -1;
    // The loops run over the size of the first picture, so the second must be at least as large;
    // TwoRenderers gives both outputs the same size.
    for (int y = 0; y < a.h; ++y) {
        const auto* rowA =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a.pixels) + y * a.pitch);
        const auto* rowB =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b.pixels) + y * b.pitch);
        for (int x = 0; x < a.w; ++x) {
            if (rowA[x] != rowB[x]) {
                // The count is still 0 only at the first mismatch. Rows are walked from the top
                // and pixels from the left, so the place kept is the leftmost one in the topmost
                // differing row.
                if (count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    }
    // The empty string is what callers test for to learn that the pictures match.
    if (count == 0) {
        return {};
    }
    std::ostringstream out;
    out << count << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
    return out.str();
}

// One scene drawn by two renderers at once: the game's, which draws what changed, and one that
// draws every frame whole.
class TwoRenderers {
public:
    // Size, pixel format and resources are the same on both sides, so caching is the one setting
    // that differs.
    TwoRenderers(const Resources& resources, int width, int height)
        : cachedOut_(width, height),
          wholeOut_(width, height),
          cached_(cachedOut_.renderer(), resources, cachedOut_.format()),
          whole_(wholeOut_.renderer(), resources, wholeOut_.format()) {
        whole_.SetCaching(false);
    }

    // Draws the frame on both; empty when the pictures are the same, else how they differ.
    std::string Draw(const Scene& scene, double now) {
        // The tweens observe the scene once, before either renderer draws, so both see the same
        // animation state at the same time. Observing between the two draws could make them differ
        // for reasons that have nothing to do with the cache.
        tweens_.Observe(scene, now);
        // Only the caching renderer's answer is kept, since it tells whether that frame needed
        // drawing at all.
        drew_ = cached_.Draw(scene, tweens_, now);
        whole_.Draw(scene, tweens_, now);
        return Difference(cachedOut_.Pixels(), wholeOut_.Pixels());
    }
    bool Drew() const { return drew_; }
    SdlSceneRenderer& cached() { return cached_; }
    Output& cachedOutput() { return cachedOut_; }

private:
    // The outputs are declared before the renderers that draw on them, so they are built first and
    // destroyed last.
    Output cachedOut_;
    Output wholeOut_;
    SdlSceneRenderer cached_;
    SdlSceneRenderer whole_;
    TweenPlayer tweens_;
    bool drew_ = false;
};

class DrawCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The dummy driver lets the tests run without a display. SDL reads the hint while starting
        // video, so it has to be set before SDL_Init.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_Init(SDL_INIT_VIDEO);
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// The shipped game on the screenshots' size, played through level 1.
class ShippedGame {
public:
    ShippedGame() {
        EngineOptions options;
        options.registerComponents = RegisterGameComponents;
        // A fixed seed keeps the random choices the same from run to run, so a difference found
        // once can be found again.
        options.seed = 3;
        // The options must be filled in before the next line moves them into the engine.
        SimServices().Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->Boot();
        testing::MarkTutorialsPlayed(engine_->prefs());  // a still board, no pointing hand
        // This points into the scene that engine_ owns, so it is good only as long as the engine
        // lives.
        level_ = engine_->scene().FindComponent<LevelVariables>();
        renderers_ = std::make_unique<TwoRenderers>(engine_->resources(), 645, 1398);
    }

    // Runs frames, each drawn on both renderers, and keeps the first that differs (unless told
    // the output carries marks of its own).
    void Frames(int count, const std::string& moment, bool compare = true) {
        // The first difference ends the loop, and failure_ is not cleared afterwards, so later
        // calls run no frames and the message keeps the earliest moment.
        for (int i = 0; i < count && failure_.empty(); ++i) {
            // Drawing happens in the engine's own frame callback and takes the time from its
            // clock, so both pictures show the state of that very frame.
            engine_->Frame(kFrame, [&] {
                const std::string difference =
                    renderers_->Draw(engine_->scene(), engine_->frameClock().Time());
                // With compare off, both renderers still draw and idle frames are still counted;
                // only the verdict is left out.
                if (compare && !difference.empty()) {
                    failure_ = moment + ", frame " + std::to_string(i + 1) + ": " + difference;
                }
                idleFrames_ += renderers_->Drew() ? 0 : 1;
            });
        }
    }
    // A tile with this letter still on offer, 0 when none is.
    int TileOf(const std::string& letter) const {
        Prefs& prefs = engine_->prefs();
        // Slots are numbered from 1, which leaves 0 free to mean that no tile was found. When two
        // active tiles carry the same letter, the lower number wins.
        for (int n = 1; n <= keys::kOptionSlots; ++n) {
            if (prefs.GetString(keys::OptionState(n).name) == "active" &&
                prefs.GetString(keys::OptionLetter(n).name) == letter) {
                return n;
            }
        }
        return 0;
    }
    std::vector<std::string> Word() const {
        return SplitLetters(keys::RightWord.Get(engine_->prefs()));
    }

    Engine& engine() { return *engine_; }
    LevelVariables& level() { return *level_; }
    TwoRenderers& renderers() { return *renderers_; }
    const std::string& failure() const { return failure_; }
    int idleFrames() const { return idleFrames_; }

private:
    std::unique_ptr<Engine> engine_;
    LevelVariables* level_ = nullptr;
    std::unique_ptr<TwoRenderers> renderers_;
    std::string failure_;
    int idleFrames_ = 0;
};

TEST_F(DrawCacheTest, ShippedGameDrawsEachFrameAsDrawingItWhole) {
    ShippedGame game;
    game.Frames(5, "the board dealt");
    // A full wrong answer shakes the answer box over the board, then the letters go back.
    const std::vector<std::string> word = game.Word();
    // The taps below assume a three-letter word: three wrong letters fill the answer, and slots 1
    // to 3 are emptied again.
    ASSERT_EQ(word.size(), 3u);
    int wrongTaps = 0;
    for (int n = 1; n <= keys::kOptionSlots && wrongTaps < 3; ++n) {
        const std::string letter = keys::OptionLetter(n).Get(game.engine().prefs());
        // Only letters that appear nowhere in the word are tapped, so the filled answer cannot be
        // right by chance.
        if (std::find(word.begin(), word.end(), letter) == word.end()) {
            game.level().answer.OptionLetterClick(n);
            game.Frames(2, "a wrong letter placed");
            ++wrongTaps;
        }
    }
    game.Frames(30, "the answer box shaking");
    for (int k = 1; k <= 3; ++k) {
        game.level().answer.AnswerLetterClick(k);
        game.Frames(2, "a letter taken back");
    }
    game.Frames(20, "the board again");
    for (const std::string& letter : word) {
        // The tile is looked up afresh for each letter, because earlier taps may have changed
        // which tiles are active.
        const int tile = game.TileOf(letter);
        ASSERT_NE(tile, 0) << letter;
        game.level().answer.OptionLetterClick(tile);
        game.Frames(1, "the word's letters placed");
    }
    // 80 frames at 60 a second are about 1.3 seconds of play, and the 200 below about 3.3.
    game.Frames(80, "the win screen coming in");
    game.level().winScreen.YellowBtnWinScreenClick();
    game.Frames(200, "the coins flying and the next level coming");
    EXPECT_EQ(game.failure(), "");
    // Reaching level 2 proves that the taps really won the level; otherwise the comparisons could
    // pass on a board where little happened.
    EXPECT_EQ(keys::LevelNumberSaved.Get(game.engine().prefs()), 2);
    EXPECT_GT(game.idleFrames(), 20) << "a board where nothing moves draws nothing";
}

TEST_F(DrawCacheTest, StillFrameDrawsNothingAndAChangeDrawsOnlyWhereItIs) {
    ShippedGame game;
    game.Frames(20, "the board dealt and settled");
    Output& out = game.renderers().cachedOutput();
    // A mark the renderer did not draw shows what it draws over.
    constexpr Uint32 kMark = 0x12345678;
    // The mark goes straight into the cached surface, behind the renderer's back. It makes the two
    // pictures differ, so the next two calls turn comparing off.
    out.At(0, 0) = kMark;
    game.Frames(1, "a still board", false);
    EXPECT_FALSE(game.renderers().Drew());
    EXPECT_EQ(out.At(0, 0), kMark);

    game.level().answer.OptionLetterClick(game.TileOf(game.Word()[0]));
    game.Frames(1, "a tile tapped", false);
    EXPECT_TRUE(game.renderers().Drew());
    EXPECT_EQ(out.At(0, 0), kMark) << "the corner, far from the tile, was drawn again";

    // After this the renderer may not rely on the old picture. Comparing is on again, so the mark
    // in the corner would be reported if the whole output were not redrawn.
    game.renderers().cached().Invalidate();
    game.Frames(1, "the output lost its picture");
    EXPECT_TRUE(game.renderers().Drew());
    EXPECT_EQ(game.failure(), "");
}

// Small scenes that each make one kind of change the cache must see, while sparks fly over
// everything. Drawn at a third of the canvas, so every sprite is scaled.
constexpr const char* kFixtureScene = R"({"objects": [
  {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "image": {"sprite": "backgroundpurple"}},
  {"name": "Wheel", "rect": {"pos": [0, 700], "size": [1000, 1000]},
   "image": {"sprite": "WheelNew7"}},
  {"name": "Under", "rect": {"pos": [-420, 0], "size": [230, 230]}, "image": {"sprite": "coin"}},
  {"name": "Blink", "rect": {"pos": [-520, 1250], "size": [120, 120]},
   "image": {"color": [1, 0, 0, 1]}},
  {"name": "Lift", "rect": {"pos": [200, 120], "size": [420, 300]},
   "image": {"sprite": "btn_yellow"}, "canvas": {"sortingOrder": 5}},
  {"name": "Card", "rect": {"pos": [0, 0], "size": [700, 500]},
   "image": {"sprite": "picsframe", "color": [1, 1, 1, 0.8]}},
  {"name": "Tint", "rect": {"pos": [0, 650], "size": [500, 300]},
   "image": {"color": [0.2, 0.6, 1, 0.5]}},
  {"name": "Over", "rect": {"pos": [-420, -180], "size": [170, 170]},
   "image": {"sprite": "spark"}},
  {"name": "Label", "rect": {"pos": [0, -500], "size": [900, 220]},
   "text": {"text": "КОТ", "font": "ru_Rubik_Bold", "size": 140}},
  {"name": "Appear", "active": false, "rect": {"pos": [-150, -250], "size": [500, 500]},
   "image": {"sprite": "flash"},
   "animator": {"tweens": [{"kind": "fade", "from": 0, "to": 1, "duration": 0.3}]}},
  {"name": "Sparks", "rect": {"pos": [0, -950], "size": [700, 700]},
   "particles": {"sprite": "spark", "count": 6, "duration": 1.3}}
]})";

TEST_F(DrawCacheTest, EachKindOfChangeDrawsAsDrawingTheFrameWhole) {
    // The step runs before each draw with the frame number, 0 to 59, and changes the scene in
    // place.
    struct Case {
        const char* name;
        std::function<void(Scene&, int frame)> step;
    };
    const auto find = [](Scene& scene, const char* name) { return scene.Find(name); };
    const Case cases[] = {
        {"a sprite slides under a scaled picture it partly covers",
         [&](Scene& s, int) { find(s, "Under")->rectTransform().anchoredPosition.x += 13; }},
        {"a sprite slides over it",
         [&](Scene& s, int) { find(s, "Over")->rectTransform().anchoredPosition.x += 13; }},
        {"the wheel turns under still pictures",
         [&](Scene& s, int) { find(s, "Wheel")->rectTransform().rotationZ -= 0.5f; }},
        {"a picture with corners turns among others",
         [&](Scene& s, int) { find(s, "Card")->rectTransform().rotationZ += 1.5f; }},
        {"a picture goes from under a moving one",
         [&](Scene& s, int frame) {
             find(s, "Over")->rectTransform().anchoredPosition.x += 13;
             // The card shows in frames 0 to 11 and is gone from 12 on, while the sprite above it
             // keeps moving.
             find(s, "Card")->SetActive(frame < 12);
         }},
        {"the picture at the bottom changes colour while one above moves",
         [&](Scene& s, int frame) {
             find(s, "Over")->rectTransform().anchoredPosition.x += 13;
             // Back is stretched over the whole canvas, so its new colour reaches under everything
             // else in one frame.
             if (frame == 25) {
                 find(s, "Back")->image->color = {0.7f, 0.9f, 0.8f, 1};
             }
         }},
        {"a picture goes on top and back again, above the first that changes",
         [&](Scene& s, int frame) {
             find(s, "Blink")->image->color.g = static_cast<float>(frame % 2);
             // The override flips every 8 frames: off for 0 to 7, on for 8 to 15, and so on. Blink
             // comes before Lift in the scene and changes colour each frame, so the order changes
             // above an item that has changed too.
             find(s, "Lift")->canvas->overrideSorting = (frame / 8) % 2 == 1;
         }},
        {"a text changes",
         [&](Scene& s, int frame) {
             if (frame == 5 || frame == 30) {
                 find(s, "Label")->text->text = frame == 5 ? "КИТ" : "ЛЕС";
             }
         }},
        {"a picture fades in, settles, and changes once settled",
         [&](Scene& s, int frame) {
             find(s, "Appear")->SetActive(frame >= 3);
             find(s, "Wheel")->rectTransform().rotationZ -= 0.5f;
             // Shown from frame 3, the fade of 0.3 seconds takes about 18 frames, so by frame 45
             // it is long over.
             if (frame == 45) {
                 find(s, "Appear")->image->color = {1, 0.5f, 0.5f, 1};
             }
         }},
    };
    const Resources resources =
        Resources::LoadManifest(std::filesystem::path(LUMIKA_SOURCE_DATA_DIR) / "resources.json");
    ComponentRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and new renderers for each case keep one case's changes and cached pictures
        // out of the next.
        Scene scene;
        SceneLoader(registry, [&](std::string_view name) {
            return resources.HasSprite(name);
        }).LoadJson(nlohmann::json::parse(kFixtureScene), "fixture.json", scene);
        TwoRenderers renderers(resources, 430, 932);
        for (int frame = 0; frame < 60; ++frame) {
            c.step(scene, frame);
            const std::string difference = renderers.Draw(scene, 10 + frame * kFrame);
            ASSERT_EQ(difference, "") << "frame " << frame;
        }
    }
}

// Each level brings its own pictures and words: the renderer lets go of the textures no frame
// has drawn for a while, and makes them again, the same, when they come back.
TEST_F(DrawCacheTest, TexturesNoLongerDrawnGoAndComeBackTheSame) {
    const Resources resources =
        Resources::LoadManifest(std::filesystem::path(LUMIKA_SOURCE_DATA_DIR) / "resources.json");
    ComponentRegistry registry;
    Scene scene;
    SceneLoader(registry, [&](std::string_view name) { return resources.HasSprite(name); })
        .LoadJson(nlohmann::json::parse(R"({"objects": [
  {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "image": {"sprite": "backgroundpurple"}},
  {"name": "Card", "rect": {"pos": [0, 300], "size": [700, 500]},
   "image": {"sprite": "picsframe"}},
  {"name": "Over", "rect": {"pos": [-300, 300], "size": [170, 170]},
   "image": {"sprite": "spark"}},
  {"name": "Label", "rect": {"pos": [0, -500], "size": [900, 220]},
   "text": {"text": "КОТ", "font": "ru_Rubik_Bold", "size": 140}}
]})"),
                  "fixture.json", scene);
    TwoRenderers renderers(resources, 215, 466);
    double now = 10;
    const auto frames = [&](std::uint64_t count, const std::function<void(int)>& step) {
        for (std::uint64_t i = 0; i < count; ++i) {
            // The step comes before the draw, and now lives outside the lambda, so time keeps
            // moving forward from one call to the next. A failed ASSERT here leaves only the
            // lambda, not the test.
            step(static_cast<int>(i));
            now += kFrame;
            ASSERT_EQ(renderers.Draw(scene, now), "") << "frame " << i;
        }
    };
    // Long enough for an undrawn texture to pass its keeping time and for a sweep to come round
    // after that.
    const std::uint64_t forgotten = SdlTextures::kKeepFrames + SdlTextures::kSweepFrames;
    GameObject& card = *scene.Find("Card");
    GameObject& over = *scene.Find("Over");
    Text& label = *scene.Find("Label")->text;

    frames(3, [](int) {});
    const size_t held = renderers.cached().CachedTextures();
    // Three sprites and the label's text make four.
    ASSERT_EQ(held, 4u);
    // A count-up makes a text for every number it shows; only the last stays.
    {
        SCOPED_TRACE("a count-up");
        frames(60, [&](int i) { label.text = std::to_string(100 + i); });
    }
    // The 60 numbers from 100 to 159 each have a texture by now, beside those of the sprites.
    EXPECT_GT(renderers.cached().CachedTextures(), 60u);
    frames(forgotten, [](int) {});
    // The text "159" has taken the place of the first word, so the count is four again. Textures
    // still on show must stay, even though a still picture needs no drawing.
    EXPECT_EQ(renderers.cached().CachedTextures(), held);

    {
        SCOPED_TRACE("the card hidden while a spark moves");
        card.SetActive(false);
        // The moving spark makes every frame differ, so textures are let go while drawing goes on,
        // not just on a still picture.
        frames(forgotten, [&](int) { over.rectTransform().anchoredPosition.x += 1; });
    }
    EXPECT_EQ(renderers.cached().CachedTextures(), held - 1);
    {
        SCOPED_TRACE("the card back under the moving spark, and settled");
        card.SetActive(true);
        // The spark moves for 15 frames, 195 units in all, and then rests for 15, so the returned
        // card is compared both beside movement and in a settled picture.
        frames(30, [&](int i) { over.rectTransform().anchoredPosition.x += i < 15 ? 13 : 0; });
    }
    EXPECT_EQ(renderers.cached().CachedTextures(), held);
}

}  // namespace
}  // namespace lumika
