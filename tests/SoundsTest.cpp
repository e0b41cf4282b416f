// Sound: SoundsManager's operations on the shipped scene, the "Sounds" setting, the timed
// sounds, and the audio source part with its backend.
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/sound/SoundsManager.h"
#include "hosts/headless/Driver.h"
#include "platform/Errors.h"
#include "platform/scene/SceneLoader.h"

namespace lumika::testing {
namespace {

using nlohmann::json;

// What the game asked the backend to do, one line per call.
class RecordingBackend : public AudioBackend {
public:
    void PlayOneShot(const AudioSource&, const std::string& clip, const std::filesystem::path& file,
                     float volume) override {
        // std::to_string writes six decimals, so 0.5 is logged as "0.500000", and the float
        // nearest 0.7 is rounded to "0.700000".
        calls.push_back("play " + clip + " " + std::to_string(volume));
        files.push_back(file);
    }
    void StopAll(const AudioSource&) override { calls.push_back("stop"); }

    // Plays and stops in the order they came. The list below gets an entry for plays only, so the
    // two no longer run in step after a stop.
    std::vector<std::string> calls;
    std::vector<std::filesystem::path> files;
};

// The fields a sound effect must have, no more and no fewer, because the json objects are compared
// whole. Volumes compare as exact doubles: 0.7 passed through a float would come back as about
// 0.699999988 and not match.
json Sound(const std::string& op, const std::string& clip, double volume) {
    return {{"op", op}, {"clip", clip}, {"volume", volume}};
}

// A test can look at a sound in two places: the effects the engine records, read with Played(),
// and the calls that reach the backend. The backend is shared by all launches of one test, so its
// lists carry over until the test clears them.
class SoundsTest : public GameFixture {
protected:
    // The shipped game, at the first frame, on a backend the test reads. `sounds` is the text
    // of the setting, or nullopt to leave the key unwritten.
    void Start(std::optional<std::string> sounds = "true") {
        EngineOptions options = Options();
        options.audioBackend = backend_;
        // Each launch gets a directory of its own, save0, save1 and so on, so no setting carries
        // over from an earlier case.
        options.saveDir = root_ / ("save" + std::to_string(launches_++));
        if (!sounds) {
            // The fresh-install migration would write the key; this store is past it.
            auto store = Prefs::Open(*options.saveDir / "prefs.db");
            store->SetString("NoCodeDataMigrated", "true");
            store->SetInt("LevelNumberSaved", 1);
            store->SetString("LevelVariablesSet", "false");
            // The store is written before the launch and goes out of scope with this block, so the
            // game then opens a finished one.
            store->Commit();
        }
        Launch(options);
        if (sounds) {
            // Written after the launch, so the test's value replaces whatever the start of the
            // game saved.
            prefs().SetString("Sounds", *sounds);
        }
        // Makes sure the case is what it claims to be, above all that a key left unwritten is
        // still missing after the launch.
        ASSERT_EQ(prefs().HasKey("Sounds"), sounds.has_value());
        // Drops what the launch recorded, so the first Played() holds only the test's own sounds.
        engine_->effects().Drain();
    }

    SoundsManager& sounds() { return *engine_->scene().FindComponent<SoundsManager>(); }

    // Through the operation table, as a button or the driver's `call` does.
    void Call(const std::string& op) {
        const OperationBinding* binding = sounds().Type().FindOperation(op);
        // A failed ASSERT leaves only this helper, which is enough to keep a null binding from
        // being used; the test itself goes on.
        ASSERT_NE(binding, nullptr) << op;
        ASSERT_FALSE(binding->takesInt) << op;
        binding->call(sounds(), 0);
    }

    // The sound effects recorded since the last look.
    std::vector<json> Played() {
        std::vector<json> out;
        // Drain() empties the whole record, so effects of other kinds are gone too after this
        // call.
        for (const Effect& e : engine_->effects().Drain()) {
            if (e.kind == "sound") {
                out.push_back(e.fields);
            }
        }
        return out;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Frame(1.0 / 60);
        }
    }

    std::shared_ptr<RecordingBackend> backend_ = std::make_shared<RecordingBackend>();
    int launches_ = 0;
};

struct OperationCase {
    const char* op;
    const char* clip;
    double volume;
};

TEST_F(SoundsTest, EachOperationPlaysItsClipOnceAtItsVolume) {
    const OperationCase cases[] = {
        {"Play_OptionLetterClick", "OptionLetterClick", 1.0},
        {"Play_AnswerLetterClick", "AnswerLetterClick", 0.7},
        {"Play_RevealBoosterUsed", "RevealBoosterUsed", 0.7},
        {"Play_RemovelBoosterUsed", "RemovelBoosterUsed", 1.0},
        {"Play_WrongWordEntered", "WrongWordEntered", 1.0},
        {"Play_WinScreenOpening", "WinScreenOpening", 1.0},
        {"Play_OdinaryClick", "OdinaryClick", 0.5},
        {"Play_PlusCoins", "PlusCoins", 1.0},
        {"Play_PlusCoinsNoDealy", "PlusCoinsNoDealy", 1.0},
        {"Play_ShowPopupShop", "ShowPopupShop", 1.0},
        {"Play_ShowPopupConnection", "ShowPopupConnection", 1.0},
        {"Play_RewardIncreasedNumber", "RewardIncreasedNumber", 1.0},
        {"Play_WelcomeBack", "WelcomeBack", 1.0},
    };
    Start();
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.op);
        // Cleared for each operation, so that a size of 1 below means this call played exactly one
        // file.
        backend_->files.clear();
        Call(c.op);
        EXPECT_EQ(Played(), std::vector<json>{Sound(c.op, c.clip, c.volume)});
        ASSERT_EQ(backend_->files.size(), 1u);
        EXPECT_EQ(backend_->files[0].filename(), std::string(c.clip) + ".wav");
        EXPECT_EQ(backend_->files[0].parent_path().filename(), "sounds");
        // The manager plays through the source of its own object, the one the settings toggle
        // switches on and off.
        EXPECT_EQ(sounds().audioSource, Object("GameManager").audioSource.get());
    }
}

TEST_F(SoundsTest, SilentUnlessTheSettingIsExactlyTrue) {
    // Only the exact text "true" turns sounds on. Other capitals, a space before or after, "1",
    // the empty text and a missing key all count as off.
    const std::optional<std::string> settings[] = {"True",  "TRUE",  "1",     "",
                                                   "false", " true", "true ", std::nullopt};
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.value_or("<missing>"));
        backend_->calls.clear();
        Start(setting);
        // Goes through the operation table itself, so a new operation is covered without being
        // listed here. It must take no number, or Call() fails.
        for (const OperationBinding& op : sounds().Type().operations) {
            Call(op.name);
        }
        // Three frames cover the sound that waits for the next frame. They must stay well below
        // the 57 that Play_PlusCoinsDelayed needs, since that one plays even with sounds off.
        Frames(3);
        EXPECT_EQ(Played(), std::vector<json>{});
        EXPECT_EQ(backend_->calls, std::vector<std::string>{});
    }
}

struct CoinsCase {
    const char* atCall;
    const char* atNextFrame;
    bool plays;
};

// The setting is read when the operation is called, never again when the clip plays.
TEST_F(SoundsTest, CoinsAppearedLittlePlaysOnTheNextFrameIfSoundsWereOnAtTheCall) {
    // The two mixed rows decide it: switched off after the call the clip still plays, switched on
    // after the call it stays silent.
    const CoinsCase cases[] = {
        {"true", "true", true},
        {"true", "false", true},
        {"false", "true", false},
        {"false", "false", false},
    };
    for (const CoinsCase& c : cases) {
        SCOPED_TRACE(std::string(c.atCall) + " then " + c.atNextFrame);
        Start(c.atCall);
        Call("Play_CoinsAppeared_little");
        EXPECT_EQ(Played(), std::vector<json>{});
        // Changed between the call and the frame that plays the clip, the only moment that can
        // tell the two ways of reading the setting apart.
        prefs().SetString("Sounds", c.atNextFrame);
        Frames(1);
        const auto expected =
            c.plays
                ? std::vector<json>{Sound("Play_CoinsAppeared_little", "CoinsAppearedLittle", 1.0)}
                : std::vector<json>{};
        EXPECT_EQ(Played(), expected);
        // Further frames must bring nothing: one call gives one sound.
        Frames(3);
        EXPECT_EQ(Played(), std::vector<json>{});
    }
}

TEST_F(SoundsTest, OneShotsOverlapWithoutCuttingEachOther) {
    Start();
    Call("Play_AnswerLetterClick");
    Call("Play_AnswerLetterClick");
    Call("Play_CoinsAppeared_little");
    Call("Play_CoinsAppeared_little");
    // One frame brings both waiting coin sounds; the two calls don't merge into one.
    Frames(1);
    const json answer = Sound("Play_AnswerLetterClick", "AnswerLetterClick", 0.7);
    const json coins = Sound("Play_CoinsAppeared_little", "CoinsAppearedLittle", 1.0);
    EXPECT_EQ(Played(), (std::vector<json>{answer, answer, coins, coins}));
    // No "stop" stands between the plays, so a second clip leaves the first one running.
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{
                                   "play AnswerLetterClick 0.700000",
                                   "play AnswerLetterClick 0.700000",
                                   "play CoinsAppearedLittle 1.000000",
                                   "play CoinsAppearedLittle 1.000000",
                               }));
}

TEST_F(SoundsTest, DisabledSourcePlaysNothingAndDisablingCutsWhatPlays) {
    Start();
    AudioSource& source = *Object("GameManager").audioSource;
    ASSERT_TRUE(source.Enabled());
    Call("Play_OdinaryClick");
    Call("Play_CoinsAppeared_little");  // due next frame, when the source is off
    source.SetEnabled(false);
    // Switching off sends the stop at once, without waiting for a frame, and the coin sound isn't
    // there because it was still waiting.
    EXPECT_EQ(backend_->calls, (std::vector<std::string>{"play OdinaryClick 0.500000", "stop"}));
    // Throws away the click's effect, so the next look covers only the time the source was off.
    Played();

    Call("Play_WelcomeBack");
    Frames(2);
    source.SetEnabled(false);  // already off: nothing left to cut
    EXPECT_EQ(Played(), std::vector<json>{});
    // Still the one play and the one stop: neither the call on the disabled source nor the second
    // switch-off reached the backend.
    EXPECT_EQ(backend_->calls.size(), 2u);

    source.SetEnabled(true);
    Call("Play_OdinaryClick");
    // Only the new click is heard. What was asked for while the source was off is lost, not saved
    // up.
    EXPECT_EQ(Played(), std::vector<json>{Sound("Play_OdinaryClick", "OdinaryClick", 0.5)});
    EXPECT_EQ(backend_->calls.back(), "play OdinaryClick 0.500000");
}

// No component starts it; the driver's call (as a scene animation's) and code that starts the
// sequence hear PlusCoins 0.95 s later, not before, whatever the setting is.
TEST_F(SoundsTest, PlusCoinsDelayedPlaysAfterItsDelayEvenWithSoundsOff) {
    const std::pair<const char*, std::function<void()>> starts[] = {
        {"driver call",
         [this] {
             std::ostringstream out;
             Driver driver(*engine_, out);
             EXPECT_EQ(driver.Run("call SoundsManager.Play_PlusCoinsDelayed"),
                       json({{"ok", true}}));
         }},
        {"sequence", [this] { sounds().StartSequence(sounds().PlusCoinsDelayed()); }},
    };
    for (const auto& [how, start] : starts) {
        SCOPED_TRACE(how);
        // Sounds are off from the start, so hearing the clip later shows that this sequence
        // doesn't ask the setting.
        Start("false");
        start();
        EXPECT_EQ(Played(), std::vector<json>{});
        // 56 frames are about 0.933 s, just short of the delay; the next one makes 57 / 60 = 0.95
        // s, when the clip is due.
        Frames(56);
        EXPECT_EQ(Played(), std::vector<json>{});
        Frames(1);
        EXPECT_EQ(Played(), std::vector<json>{Sound("Play_PlusCoinsDelayed", "PlusCoins", 1.0)});
        // One more second, longer than the delay, to show that the sequence doesn't repeat.
        Frames(60);
        EXPECT_EQ(Played(), std::vector<json>{});
    }
}

// Clip names outside the manifest and a manager without an audio source stop the load, with
// the scene's other problems.
TEST_F(SoundsTest, SceneWithUnknownClipsOrNoAudioSourceIsALoadError) {
    // Three faults go into one scene and all must be in the same message, so the loader has to
    // collect problems and not stop at the first. An empty clip name counts as unknown too.
    const std::string message = SceneErrorWithGameManager([](json& manager) {
        manager.erase("audioSource");
        manager["components"]["SoundsManager"]["OdinaryClick"] = "NoSuchClip";
        manager["components"]["SoundsManager"]["WelcomeBack"] = "";
    });
    for (const char* item : {"SoundsManager.OdinaryClick", "\"NoSuchClip\"",
                             "SoundsManager.WelcomeBack", "GameManager (audioSource)"}) {
        EXPECT_NE(message.find(item), std::string::npos) << item << " in: " << message;
    }
    // A field with a valid clip must not be named, so the message points only at what is wrong.
    EXPECT_EQ(message.find("SoundsManager.PlusCoins:"), std::string::npos) << message;
}

TEST(AudioSourcePartTest, LoadsItsEnabledFlagAndRefusesUnknownKeys) {
    ComponentRegistry registry;
    Scene scene;
    // The registry is empty, which will do because these objects have no components, only the
    // audio source part.
    SceneLoader(registry, {})
        .LoadJson({{"objects",
                    {{{"name", "On"}, {"audioSource", json::object()}},
                     {{"name", "Off"}, {"audioSource", {{"enabled", false}}}},
                     {{"name", "None"}}}}},
                  "test-scene.json", scene);
    ASSERT_NE(scene.Find("On")->audioSource, nullptr);
    // An empty audioSource object gives an enabled source: the flag is on unless the scene says
    // otherwise. An object without the part, like "None", has a null pointer.
    EXPECT_TRUE(scene.Find("On")->audioSource->Enabled());
    ASSERT_NE(scene.Find("Off")->audioSource, nullptr);
    EXPECT_FALSE(scene.Find("Off")->audioSource->Enabled());
    EXPECT_EQ(scene.Find("None")->audioSource, nullptr);

    Scene broken;
    try {
        SceneLoader(registry, {})
            .LoadJson({{"objects", {{{"name", "Loud"}, {"audioSource", {{"volume", 2}}}}}}},
                      "test-scene.json", broken);
        // Reached only if the load didn't throw. FAIL() returns from the test and isn't an
        // exception, so the handler below can't swallow it.
        FAIL() << "the scene loaded";
    } catch (const DataError& error) {
        // The message has to name both the part and the key, so that a misspelt key in a scene can
        // be found and isn't silently ignored.
        EXPECT_NE(std::string(error.what()).find("audioSource: unknown key \"volume\""),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace lumika::testing
