// The shipped scene's buttons reach the right operation with the right argument: each button
// is tapped through hit testing, as a finger (or the driver's `tap`) would, on the real scene
// whose LevelVariables, Core_UI, WelcomeBack, SettingPopUp, RateUsManager and AskFriends
// operations only record that they were called.
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layout.h"

namespace lumika::testing {
namespace {

struct Called {
    std::string operation;
    std::optional<int> argument;  // none for an operation without one

    bool operator==(const Called&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Called& c) {
    out << c.operation;
    if (c.argument) {
        out << "(" << *c.argument << ")";
    }
    return out;
}

struct Row {
    std::string button;  // the object tapped
    Called expected;
};

std::vector<Row> ShippedButtons() {
    std::vector<Row> rows;
    for (int n = 1; n <= 12; ++n) {
        rows.push_back({"LetterElement" + std::to_string(n), {"OptionLetterClick", n}});
    }
    for (int k = 1; k <= 8; ++k) {
        rows.push_back({"ObjAnswerLetter" + std::to_string(k), {"AnswerLetterClick", k}});
    }
    rows.push_back({"WinButtonNoReward", {"YellowBtnWinScreenClick", std::nullopt}});
    rows.push_back({"WinTxtContinue", {"WhiteBtnWinScreenClick", std::nullopt}});
    rows.push_back({"ComingSoonRateButton", {"CoomingSoonRateUs_Click", std::nullopt}});
    rows.push_back({"WinButtonReward", {"RewardBtnCkickWinScreen", std::nullopt}});
    rows.push_back({"CoinCounter", {"OpenShop", std::nullopt}});
    rows.push_back({"ShopCloseButton", {"CloseShop", std::nullopt}});
    rows.push_back({"ShopRewardSquareButton", {"RewardBtnCkickShop", std::nullopt}});
    rows.push_back({"Plus50Free", {"RewardBtnCkickShop", std::nullopt}});
    rows.push_back({"NoInternetCloseButton", {"NoInternetClose", std::nullopt}});
    rows.push_back({"NoRewardCloseButton", {"NoRewardClose", std::nullopt}});
    rows.push_back({"ButtonReveal", {"ReveaButtonCoreClick", std::nullopt}});
    rows.push_back({"ButtonRemove", {"RemoveButtonCoreClick", std::nullopt}});
    rows.push_back({"ButtonAskFriends", {"CaptureScreenshot", std::nullopt}});
    for (int i = 1; i <= 4; ++i) {
        rows.push_back({"Pic" + std::to_string(i), {"Pic" + std::to_string(i) + "Tapped", {}}});
    }
    rows.push_back({"ExpandedPicBox", {"ExpandedPicTapped", std::nullopt}});
    // The one spot each tutorial leaves tappable.
    rows.push_back({"TutorInputClickBox", {"FinishTutorInput", std::nullopt}});
    rows.push_back({"TutorButtonRevealClickBox", {"FinishTutorReveal", std::nullopt}});
    rows.push_back({"TutorButtonRemoveClickBox", {"FinishTutorRemoveBooster", std::nullopt}});
    for (int k = 1; k <= 8; ++k) {
        rows.push_back({"TutorRemoveLetterClickBoxLetter" + std::to_string(k),
                        {"TutorRemoveWrongLetterClick", k}});
    }
    rows.push_back({"WelcomeBackCollectButton", {"WelcomeBackTapCollectButton", std::nullopt}});
    // The tester's panel, hidden from players.
    for (const char* step : {"Minus100", "Minus10", "Minus1", "Plus1", "Plus10", "Plus100"}) {
        std::string op = step;
        op[0] = static_cast<char>(op[0] - 'A' + 'a');
        rows.push_back({std::string("Dev") + step, {op, std::nullopt}});
    }
    rows.push_back({"DevPlusCoins", {"DEV_Plus1000Coins", std::nullopt}});
    rows.push_back({"DevExport", {"DEV_ExportSave", std::nullopt}});
    rows.push_back({"DevImport", {"DEV_ImportSave", std::nullopt}});
    const std::pair<const char*, const char*> settings[] = {
        {"SettingsIcon", "ShowSettings"},
        {"SettingsCloseButton", "CloseSettings"},
        {"SoundToggle", "SoundToggleClick"},
        {"SupportBtnSetting", "Support_Click"},
        {"RateUsBtnSetting", "SettingRateUs_Click"},
        {"ShareBtnSetting", "MakeSocialShare"},
        {"PolicyBtnSetting", "Policy_Click"},
        {"TermsBtnSetting", "Terms_Click"},
        {"RateUsYesButton", "RateUsYesClick"},
        {"RateUsNoButton", "RateUsNoClick"},
        {"RateUsWriteUsButton", "RateUsWriteUsClick"},
        {"PopUpRateUsCrossClickBox", "RateUsCrossClick"},
    };
    for (const auto& [button, operation] : settings) {
        rows.push_back({button, {operation, std::nullopt}});
    }
    return rows;
}

class SceneWiringTest : public GameFixture {
protected:
    // The game's own types, but every operation the scene's buttons reach records its call
    // instead of running: a tap changes nothing, so each row starts from the same board.
    EngineOptions RecordingOptions() {
        EngineOptions options = Options();
        options.registerComponents = [this](ComponentRegistry& registry) {
            for (ComponentType& type : GameComponentTypes()) {
                if (type.name == "LevelVariables" || type.name == "Core_UI" ||
                    type.name == "PicsTap" || type.name == "WelcomeBack" ||
                    type.name == "LevelCheat" || type.name == "SettingPopUp" ||
                    type.name == "RateUsManager" || type.name == "AskFriends") {
                    Record(type);
                }
                registry.Register(std::move(type));
            }
        };
        return options;
    }
    void Record(ComponentType& type) {
        for (OperationBinding& op : type.operations) {
            op.call = [this, name = op.name, takesInt = op.takesInt](Component&, int arg) {
                calls_.push_back({name, takesInt ? std::optional<int>(arg) : std::nullopt});
            };
        }
    }

    // Taps the centre of `name` with it and all its parents shown (the win screen and the
    // popup are hidden at the start), then hides again what was hidden.
    GameObject* TapShown(const std::string& name) {
        std::vector<std::pair<GameObject*, bool>> chain;
        for (GameObject* o = &Object(name); o != nullptr; o = o->Parent()) {
            chain.emplace_back(o, o->ActiveSelf());
            o->SetActive(true);
        }
        ApplyLayout(engine_->scene());
        GameObject* hit = engine_->Tap(Object(name).rectTransform().WorldRect().Center());
        for (const auto& [o, active] : chain) {
            o->SetActive(active);
        }
        return hit;
    }

    std::vector<Called> calls_;
};

TEST_F(SceneWiringTest, EveryButtonCallsItsOperationWithItsArgument) {
    LaunchPastTutorials(RecordingOptions());  // no overlay over the board's buttons
    engine_->Frame(1.0 / 60);                 // the start-up blocker lifts once the level is dealt
    const std::vector<Row> rows = ShippedButtons();
    ASSERT_TRUE(calls_.empty()) << "called before any tap: " << calls_.front();

    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        ASSERT_NE(engine_->scene().Find(row.button), nullptr);
        calls_.clear();
        GameObject* hit = TapShown(row.button);
        EXPECT_EQ(hit, &Object(row.button))
            << "the tap landed on " << (hit != nullptr ? hit->Name() : "nothing");
        EXPECT_EQ(calls_, std::vector<Called>{row.expected});
    }

    // A button the table does not know would go untested.
    std::set<std::string> listed;
    for (const Row& row : rows) {
        listed.insert(row.button);
    }
    for (GameObject* o : engine_->scene().Objects()) {
        if (o->button && !o->button->binding.empty()) {
            EXPECT_TRUE(listed.contains(o->Name())) << o->Name() << " has no row";
        }
    }
}

}  // namespace
}  // namespace lumika::testing
