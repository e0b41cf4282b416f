#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/GameComponents.h"
#include "game/level/LevelVariables.h"
#include "game/levels/LevelsDic.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "services/sim/SimServices.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika::testing {

// A save folder of its own per test, and launches of the real game on the shipped scene.
class GameFixture : public ::testing::Test {
protected:
    // The game goes before its folder.
    void TearDown() override { engine_.reset(); }

    std::filesystem::path WriteFile(const std::string& name, const std::string& content) {
        const auto path = root_ / name;
        std::ofstream(path) << content;
        return path;
    }

    // A level pack of the given words, numbered from 1.
    std::filesystem::path WriteLevels(const std::vector<std::string>& words,
                                      const std::string& name = "levels.json") {
        std::string json = R"({"NumOfItems":[)";
        for (size_t i = 0; i < words.size(); ++i) {
            json += (i ? "," : "") + std::string(R"({"num":)") + std::to_string(i + 1) +
                    R"(,"word":")" + words[i] + "\"}";
        }
        return WriteFile(name, json + "]}");
    }

    EngineOptions Options(uint64_t seed = 1) const {
        EngineOptions options;
        options.saveDir = root_ / "save";
        options.seed = seed;
        options.startUtcTicks = 638448804000000000;  // 2024-03-01 09:00 UTC
        options.utcOffsetMinutes = 180;
        options.dataFiles["levels.json"] = levels_;
        options.registerComponents = RegisterGameComponents;
        return options;
    }

    // Boots the game (creation of every component) without running a frame, on the
    // simulated services.
    Engine& Boot(EngineOptions options) {
        engine_.reset();
        services_ = std::make_unique<SimServices>(analyticsMode_, adsMode_);
        services_->UseCapture(capture_);
        services_->Provide(options);
        engine_ = std::make_unique<Engine>(std::move(options));
        engine_->Boot();
        return *engine_;
    }
    // Boots and runs the first frame, where the level is decided.
    Engine& Launch(EngineOptions options) {
        Engine& engine = Boot(std::move(options));
        engine.Frame(1.0 / 60);
        return engine;
    }
    Engine& Launch() { return Launch(Options()); }
    // The same for a player who has played every tutorial (support/TutorialsPlayed.h).
    Engine& LaunchPastTutorials(EngineOptions options) {
        Engine& engine = Boot(std::move(options));
        MarkTutorialsPlayed(engine.prefs());
        engine.Frame(1.0 / 60);
        return engine;
    }
    // Closes the running game the way the platform does, so the next launch sees its save.
    void Close() {
        if (engine_) {
            engine_->Quit();
            engine_.reset();
        }
    }

    // Boots the shipped scene with `edit` applied to GameManager's entry, expecting the scene to
    // be refused; returns the error's text ("" after a failure when it loads).
    std::string SceneErrorWithGameManager(const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json scene =
            nlohmann::json::parse(std::ifstream(LUMIKA_SOURCE_DATA_DIR "/scene.json"));
        for (nlohmann::json& object : scene["objects"]) {
            if (object["name"] == "GameManager") {
                edit(object);
            }
        }
        EngineOptions options = Options();
        options.sceneFile = WriteFile("scene.json", scene.dump());
        try {
            Boot(options);
        } catch (const DataError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the scene loaded";
        return {};
    }

    // Writes keys into the save store before the game starts.
    void Seed(const std::function<void(Prefs&)>& write) {
        auto prefs = Prefs::Open(root_ / "save" / "prefs.db");
        write(*prefs);
        prefs->Commit();
    }

    Prefs& prefs() { return engine_->prefs(); }
    LevelVariables& level() { return *engine_->scene().FindComponent<LevelVariables>(); }
    GameObject& Object(std::string_view name) { return *engine_->scene().Find(name); }

    TempFolder folder_{"lumika-game"};
    const std::filesystem::path root_ = folder_.path();
    std::filesystem::path levels_ = LUMIKA_SOURCE_DATA_DIR "/levels.json";
    AnalyticsMode analyticsMode_ = AnalyticsMode::Auto;  // of the next Boot
    AdsMode adsMode_ = AdsMode::Auto;
    std::shared_ptr<OffscreenCapture> capture_;  // of the next Boot; null: captures fail
    std::unique_ptr<SimServices> services_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lumika::testing
