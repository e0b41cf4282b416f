#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Effects.h"
#include "platform/InputListener.h"
#include "platform/LegacyStore.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/Screen.h"
#include "platform/Sequence.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "platform/Workers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace lumika {

// Everything a run of the game is started with. The hosts (desktop, driver, tests) fill it.
struct EngineOptions {
    std::filesystem::path dataDir = LUMIKA_SOURCE_DATA_DIR;
    std::optional<std::filesystem::path> sceneFile;     // default: dataDir/scene.json
    std::optional<std::filesystem::path> manifestFile;  // default: dataDir/resources.json
    std::optional<std::filesystem::path> legacyFile;    // default: none (a never-played player)
    // The game's own data files that are not in dataDir, by their names there (a tester's
    // level pack for "levels.json").
    std::map<std::string, std::filesystem::path, std::less<>> dataFiles;
    std::optional<std::filesystem::path> saveDir;  // default: no file, Prefs in memory
    // The app's temporary cache folder; default: "cache" in the save folder, else
    // "lumika-cache" in the system's temporary folder.
    std::optional<std::filesystem::path> cacheDir;
    uint64_t seed = 0;
    std::optional<int64_t> startUtcTicks;  // none: the system clock
    std::optional<int> utcOffsetMinutes;
    // The device's screen; none: the default phone, on the scene's own canvas size.
    std::optional<Screen> screen;
    // The share card is drawn at half the layout's canvas, not half the screen's pixels: the
    // desktop's screen is its window, and a small window made a card too small to read.
    bool captureAtLayoutSize = false;
    // "Component.field" = value, over the scene's values and checked as they are.
    std::vector<std::pair<std::string, nlohmann::json>> fieldOverrides;
    std::function<void(ComponentRegistry&)> registerComponents;
    // What a key press taps (the game's keyboard play): the object's name, "" when the key has
    // nothing to tap, none when it is no key of the game. Null: the game takes no keys.
    std::function<std::optional<std::string>(const Scene&, const Prefs&, std::string_view key)>
        keyTarget;
    std::string deviceUniqueIdentifier = "lumika-sim-device";
    // What the support mail says the player runs the game on; the headless game says itself.
    std::string operatingSystem = "lumika-sim";
    std::string deviceModel = "lumika-sim";
    // Plays the scene's sounds; null: the silent backend (sounds exist only as effects).
    std::shared_ptr<AudioBackend> audioBackend;
    // Makes the outside services (analytics, adverts, notifications...); null, or a slot
    // left empty: that service is absent.
    ServiceFactory services;
    // True: every job handed to a worker has finished before the next frame runs its
    // sequences, so a run repeats frame for frame (the headless game, tests). The desktop
    // lets its workers take the time they take.
    bool awaitWorkersEachFrame = true;
};

// Where the game's data file `name` is for a run with these options.
std::filesystem::path DataFilePath(const EngineOptions& options, std::string_view name);

// The engine layer of one run: the loaded scene with its components, the clocks, the random
// generator, the scheduler of timed sequences, the saved state and the outward effects.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads the data, binds every component to its elements and runs every Awake. Load errors
    // throw DataError (bad data files) or StartupError (no usable save store).
    void Boot();

    // One frame: clocks, first-frame Starts, Updates, the sequence pass, layout, drawing,
    // end-of-frame waits, and the commit of the frame's saved state.
    void Frame(double deltaSeconds, const std::function<void()>& draw = {});

    void Pause(bool paused);
    void Focus(bool focused);
    void Quit();
    // Asks the host to end the game as the player would (it then calls Quit): for a tool
    // that leaves the running game unable to go on.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // A root object made while the game runs, carrying one component of a registered type:
    // the component is bound and woken at once and starts on the next frame pass. Null (with a
    // log line) when the name is taken or the type is unknown.
    GameObject* Instantiate(const std::string& objectName, std::string_view componentType);
    // Takes an object out of the game at once: it is no longer found, drawn, tapped or called,
    // and its timed sequences stop. It is freed at the end of the frame, so a call that runs
    // inside one of its own components returns safely.
    void Destroy(GameObject& object);

    // A tap at a point in layout units; returns the object whose binding ran, or null. `key`:
    // the key of the keyboard play that made it, for a recording of the run.
    GameObject* Tap(Vec2 point, std::string_view key = {});

    // Where the engine is: between frames, in a frame's components and sequences, in its
    // drawing, or in the services' end of frame. A recording places host answers by it.
    enum class Phase { BetweenFrames, Running, Drawing, EndOfFrame };
    Phase phase() const { return phase_; }

    // Sees every input from now on, the store's opening included when set before Boot; null:
    // none. Not owned.
    void SetInputListener(InputListener* listener) { inputListener_ = listener; }

    // Called after every commit of the save store that wrote something (end of frame, pause,
    // quit); kept for a store opened later. Null: none.
    void SetCommitListener(std::function<void()> listener);

    const EngineOptions& Options() const { return options_; }
    // A data file of the game: dataDir/name, unless the host put it elsewhere.
    std::filesystem::path DataFile(std::string_view name) const;
    Scene& scene() { return scene_; }
    const ComponentRegistry& registry() const { return registry_; }
    Prefs& prefs() { return *prefs_; }
    GraphVariables& graphVariables() { return graphVariables_; }
    // Whether the host gave the earlier version's store (else graphVariables() is empty).
    bool HasLegacyStore() const { return options_.legacyFile.has_value(); }
    FrameClock& frameClock() { return frameClock_; }
    WallClock& wallClock() { return wallClock_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    EffectRecorder& effects() { return effects_; }
    Resources& resources() { return resources_; }
    const Settings& settings() const { return settings_; }
    Application& application() { return application_; }
    const Screen& screen() const { return screen_; }
    JsonAnalytics& jsonAnalytics() { return *services_.jsonAnalytics; }
    ParamAnalytics& paramAnalytics() { return *services_.paramAnalytics; }
    RewardedAds& rewardedAds() { return *services_.rewardedAds; }
    NotificationService& notifications() { return *services_.notifications; }
    ShareSheet& shareSheet() { return *services_.shareSheet; }
    StoreReview& storeReview() { return *services_.storeReview; }
    OffscreenCapture& capture() { return *services_.capture; }
    AudioOutput& audio() { return audio_; }
    Workers& workers() { return workers_; }

private:
    void OpenSaveState();
    void ChooseCacheFolder();
    void LoadScene();
    void ForEachComponent(const std::function<void(Component&)>& fn);
    void FreeDestroyed();
    void ListenToStore();

    EngineOptions options_;
    EffectRecorder effects_;
    // Before the scene, so they go after it: a late answer finds no component gone.
    EngineServices services_;
    Settings settings_;
    Application application_;
    Screen screen_;
    ComponentRegistry registry_;
    Resources resources_;
    AudioOutput audio_;
    std::unique_ptr<Prefs> prefs_;
    GraphVariables graphVariables_;  // the host's file, else one that declares nothing
    FrameClock frameClock_;
    WallClock wallClock_;
    Random random_;
    Workers workers_;  // before the scheduler: a sequence polling a job goes first
    Scheduler scheduler_;
    std::function<void()> commitListener_;
    InputListener* inputListener_ = nullptr;
    Phase phase_ = Phase::BetweenFrames;
    bool quitRequested_ = false;
    // The scene's, in hierarchy order, then those made at run time; a destroyed one is null
    // until the end of the frame.
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<GameObject>> destroyed_;  // freed at the end of the frame
    std::vector<GameObject*> bursts_;  // objects whose particles play once, into an attractor
    Scene scene_;  // last: components (and their sequences) go before the scheduler they use
};

}  // namespace lumika
