/*
 * Builds the game from its options and runs it frame by frame. The constructor makes the services
 * and sets the clock; Boot then loads the data and the scene, opens the store and wakes the
 * components. Boot must come before Frame, Pause or Quit, which use the store without checking
 * that it is open. Components are called through one shared list, in which destroyed entries
 * become null until the end of a frame. An input listener, when set, hears of each frame, tap and
 * lifecycle call before the engine acts on it.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/scene/Layout.h"
#include "platform/scene/SceneLoader.h"

namespace lumika {

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      screen_(options_.screen.value_or(kDefaultPhone)),
      audio_(effects_, resources_, options_.audioBackend),
      random_(options_.seed) {
    // The factory gets references it may keep, but the wall clock is only set further down, so it
    // should not read the time yet.
    if (options_.services) {
        services_ = options_.services(effects_, wallClock_);
    }
    services_.FillAbsent();
    application_.SetUrlOpener(services_.urls);
    if (options_.startUtcTicks) {
        wallClock_.SetUtc(*options_.startUtcTicks);
    } else {
        wallClock_ = WallClock::FromSystem();
    }
    // Must follow the choice of clock: FromSystem replaces the whole clock and would discard an
    // offset set earlier.
    if (options_.utcOffsetMinutes) {
        wallClock_.SetUtcOffsetMinutes(*options_.utcOffsetMinutes);
    }
    Log::SetRecorder(&effects_);
}

Engine::~Engine() {
    // The log would otherwise keep a pointer to this engine's recorder after it is gone.
    Log::SetRecorder(nullptr);
}

// A file named in dataFiles replaces the one of that name in the data folder.
std::filesystem::path DataFilePath(const EngineOptions& options, std::string_view name) {
    const auto given = options.dataFiles.find(name);
    return given != options.dataFiles.end() ? given->second : options.dataDir / name;
}

std::filesystem::path Engine::DataFile(std::string_view name) const {
    return DataFilePath(options_, name);
}

// The order matters: component types must be registered and the manifest loaded before the scene,
// which looks up both. Settings and legacy variables are also in place by then for components that
// read them in Bind. The store opens only after the scene, so Awake is the first call that can use
// it.
void Engine::Boot() {
    if (options_.registerComponents) {
        options_.registerComponents(registry_);
    }
    resources_ = Resources::LoadManifest(
        options_.manifestFile.value_or(options_.dataDir / "resources.json"));
    settings_ = Settings::LoadFile(options_.dataDir / "settings.json");
    application_.version = settings_.appVersion;
    application_.deviceUniqueIdentifier = options_.deviceUniqueIdentifier;
    application_.operatingSystem = options_.operatingSystem;
    application_.deviceModel = options_.deviceModel;
    ChooseCacheFolder();
    if (options_.legacyFile) {
        graphVariables_ = GraphVariables::LoadFile(*options_.legacyFile);
    }
    LoadScene();
    OpenSaveState();
    ForEachComponent([](Component& c) { c.Awake(); });
}

void Engine::ChooseCacheFolder() {
    std::error_code error;
    std::filesystem::path folder = options_.cacheDir.value_or(std::filesystem::path());
    // An empty cacheDir counts as none given. The choice then falls to the save folder, and
    // without one to the system's temporary folder.
    if (folder.empty()) {
        folder = options_.saveDir ? *options_.saveDir / "cache"
                                  : std::filesystem::temp_directory_path(error) / "lumika-cache";
    }
    // Made by whoever first writes there: a game that stops at start-up leaves no trace.
    application_.temporaryCachePath = folder;
}

void Engine::OpenSaveState() {
    // Without a save folder the store lives in memory and nothing outlasts the engine.
    prefs_ = options_.saveDir ? Prefs::Open(*options_.saveDir / "prefs.db") : Prefs::InMemory();
    if (inputListener_ != nullptr) {
        inputListener_->StoreOpened(*prefs_);
    }
    ListenToStore();
}

void Engine::SetCommitListener(std::function<void()> listener) {
    commitListener_ = std::move(listener);
    // Before Boot there is no store to listen to; OpenSaveState makes the connection later.
    if (prefs_) {
        ListenToStore();
    }
}

// The input listener first: a recording holds a commit before the host reports it, and an
// import before its commit.
void Engine::ListenToStore() {
    // Both callbacks read the listener members when they fire, so a listener exchanged later is
    // picked up.
    prefs_->SetReplaceListener([this] {
        if (inputListener_ != nullptr) {
            inputListener_->StoreReplacing();
        }
    });
    prefs_->SetCommitListener([this] {
        if (inputListener_ != nullptr) {
            inputListener_->Committed();
        }
        if (commitListener_) {
            commitListener_();
        }
    });
}

// Loading binds the components too (some read engine data in Bind), so every missing element
// is reported together with the scene's other problems, and the --set values are set before
// the components check their values.
void Engine::LoadScene() {
    SceneLoader loader(
        registry_, [this](std::string_view sprite) { return resources_.HasSprite(sprite); },
        [this](Component& c) { c.AttachEngine(*this); });
    loader.Load(options_.sceneFile.value_or(options_.dataDir / "scene.json"), scene_,
                options_.fieldOverrides);
    // Without a screen option the scene's own root size stands, although screen_ holds the default
    // phone.
    if (options_.screen) {
        // The canvas scaler keeps the scene's height and takes its width from the screen.
        RectTransform::SetRootSize(screen_.CanvasSize(RectTransform::RootSize().y));
    }
    // Laid out once before any component runs, so the rects read on creation and on the first
    // frame are those the first frame draws.
    ApplyLayout(scene_);
    components_ = scene_.AllComponents();
    for (GameObject* object : scene_.Objects()) {
        if (object->particleEffect && object->particleEffect->attractor != nullptr) {
            bursts_.push_back(object);
        }
    }
    for (GameObject* object : scene_.Objects()) {
        if (object->audioSource) {
            object->audioSource->Connect(&audio_);
        }
    }
}

// By index: a component may make or destroy objects while it is called.
void Engine::ForEachComponent(const std::function<void(Component&)>& fn) {
    // The size is read on every turn, so components added during the pass are reached by it too.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (Component* c = components_[i]) {
            fn(*c);
        }
    }
}

// Returns null, after a log line, for an unknown type or a name in use. Elements missing in Bind
// are only logged: the object is still made and returned.
GameObject* Engine::Instantiate(const std::string& objectName, std::string_view componentType) {
    const ComponentType* type = registry_.Find(componentType);
    if (type == nullptr || scene_.Find(objectName) != nullptr) {
        Log::Line("Engine: cannot make \"" + objectName + "\" with " + std::string(componentType) +
                  (type == nullptr ? ": no such component type" : ": the name is taken"));
        return nullptr;
    }
    GameObject* object = scene_.Create(objectName, nullptr);
    auto made = type->create();
    made->type_ = type;
    Component& component = object->AddComponent(std::move(made));
    // Comes before Bind because some components read engine data there.
    component.AttachEngine(*this);
    SceneBinder binder(scene_);
    binder.SetOwner(type->name);
    component.Bind(binder);
    for (const std::string& missing : binder.Missing()) {
        Log::Line("Engine: \"" + objectName + "\" misses " + missing);
    }
    // An active object made during Frame's Start pass is started in that same pass. One made
    // during the Update pass is skipped there, being unstarted, and starts in the next frame.
    components_.push_back(&component);
    component.Awake();
    return object;
}

void Engine::Destroy(GameObject& object) {
    // Compares addresses as well as the name, since another object may have taken the name since.
    if (scene_.Find(object.Name()) != &object) {
        return;  // already gone
    }
    for (auto& gone : scene_.Remove(object)) {
        for (const auto& c : gone->Components()) {
            c->StopAllSequences();
            // Set to null rather than erased: erasing would shift the indexes under a running
            // ForEachComponent and make it skip a component.
            std::replace(components_.begin(), components_.end(), c.get(),
                         static_cast<Component*>(nullptr));
        }
        // Kept alive until the frame ends, because the component that asked for this may belong to
        // the object and still be running.
        destroyed_.push_back(std::move(gone));
    }
}

// Erasing shifts the list, so this must not run inside a pass over the components.
void Engine::FreeDestroyed() {
    std::erase(components_, nullptr);
    destroyed_.clear();
}

void Engine::Frame(double deltaSeconds, const std::function<void()>& draw) {
    if (inputListener_ != nullptr) {
        inputListener_->FrameStarting();
    }
    phase_ = Phase::Running;
    // Time moves first, so Start, Update and the sequences of this frame all see the new time.
    frameClock_.Advance(deltaSeconds);
    wallClock_.AdvanceSeconds(deltaSeconds);
    scheduler_.BeginFrame(frameClock_.Time(), frameClock_.FrameCount());
    if (options_.awaitWorkersEachFrame) {
        workers_.AwaitAll();
    }
    // Every Start of this pass comes before the first Update. A component on an inactive object
    // waits for the first frame that finds it active.
    ForEachComponent([](Component& c) {
        if (!c.started_ && c.gameObject().ActiveInHierarchy()) {
            c.started_ = true;
            c.Start();
        }
    });
    ForEachComponent([](Component& c) {
        if (c.started_ && c.gameObject().ActiveInHierarchy()) {
            c.Update();
        }
    });
    scheduler_.RunPass();
    AdvanceParticleBursts(bursts_, frameClock_.Time());
    // Follows the updates, sequences and particle bursts so that drawing uses the positions they
    // left.
    ApplyLayout(scene_);
    if (draw) {
        phase_ = Phase::Drawing;
        draw();
        phase_ = Phase::Running;
    }
    scheduler_.RunEndOfFrame();
    // Saves what the frame changed, end-of-frame work included. Anything written later, in
    // afterFrame, waits for the next commit.
    prefs_->Commit();
    phase_ = Phase::EndOfFrame;
    if (services_.afterFrame) {
        services_.afterFrame();
    }
    // Last among the steps that run game code, so objects destroyed anywhere in the frame stay
    // valid until here.
    FreeDestroyed();
    phase_ = Phase::BetweenFrames;
    if (inputListener_ != nullptr) {
        inputListener_->FrameEnded();
    }
}

void Engine::Pause(bool paused) {
    if (inputListener_ != nullptr) {
        inputListener_->LifecycleCalled(Lifecycle::Pause, paused);
    }
    ForEachComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    // A phone may end a paused app without another call, so changes are saved now rather than at
    // the next frame. Focus does not commit.
    prefs_->Commit();
}

void Engine::Focus(bool focused) {
    if (inputListener_ != nullptr) {
        inputListener_->LifecycleCalled(Lifecycle::Focus, focused);
    }
    ForEachComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Quit() {
    if (inputListener_ != nullptr) {
        inputListener_->LifecycleCalled(Lifecycle::Quit, true);
    }
    ForEachComponent([](Component& c) { c.OnApplicationQuit(); });
    prefs_->Commit();
}

GameObject* Engine::Tap(Vec2 point, std::string_view key) {
    if (inputListener_ != nullptr) {
        inputListener_->Tapped(point, key);
    }
    // Objects may have moved or changed since the last frame's layout, and the tap must be tested
    // against current rects. Only the point decides what is hit; the key goes to the listener
    // alone.
    ApplyLayout(scene_);
    return DispatchTap(scene_, point);
}

}  // namespace lumika
