// Coins the player can see and earn: the balance texts, the shop and its advert offer with
// its cool-down, the problem popups, rewarded adverts and the win screen's reward button, on
// the shipped scene with the simulated advert service steered by hand.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/shop/Core_UI.h"
#include "platform/Calendar.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

class EconomyTest : public GameFixture {
protected:
    EconomyTest() { adsMode_ = AdsMode::Manual; }

    // A fresh game at `level` of a pack of three-letter words (7 hard, 11 very hard), analytics
    // ready and the first advert load still waiting.
    void Start(int level = 2, int32_t balance = 100, const std::string& localNow = "") {
        levels_ = WriteLevels({"КОТ", "ДОМ", "ЛЕС", "СЫР", "МЯЧ", "ШАР", "КИТ", "ЛУК", "ЖУК", "СОК",
                               "ЛЕВ", "ЧАЙ", "ДУБ", "РАК"});
        Seed([&](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", level);
            p.SetString("LevelVariablesSet", "false");
            p.SetInt("BalanceCoins", balance);
            p.SetInt("NextClassicLevelNumRewardButton", 100);
            p.SetString("IsLevelCompleted", "false");
        });
        EngineOptions options = Options();
        options.fieldOverrides.emplace_back("WinScreenLogic.HardLevels", nlohmann::json{7});
        options.fieldOverrides.emplace_back("WinScreenLogic.SuperHardLevels", nlohmann::json{11});
        if (!localNow.empty()) {
            options.startUtcTicks = *ParseIsoLocal(localNow) - 180 * kTicksPerMinute;
        }
        Launch(std::move(options));
        Frames(2);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Frame(kFrame);
        }
    }
    void Wait(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    SimRewardedAds& ads() { return *services_->rewardedAds(); }
    void AdvertReady() {
        ASSERT_TRUE(ads().CompleteLoad(true));
        ASSERT_TRUE(level().adverts.isRewardLoaded);
    }
    int32_t Balance() { return prefs().GetInt("BalanceCoins"); }
    bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }

    // How often each report went out since the last call.
    int Reported(const std::string& event) {
        int count = 0;
        const auto& all = engine_->effects().Recorded();
        for (size_t i = seen_; i < all.size(); ++i) {
            count += all[i].kind == "analytics.json" && all[i].fields.value("name", "") == event;
        }
        return count;
    }
    void Forget() { seen_ = engine_->effects().Recorded().size(); }

    // Runs frames and notes each change of the balance: frames from now, and the step.
    std::vector<std::pair<int, int32_t>> BalanceSteps(int frames) {
        std::vector<std::pair<int, int32_t>> steps;
        int32_t last = Balance();
        for (int f = 1; f <= frames; ++f) {
            engine_->Frame(kFrame);
            if (Balance() != last) {
                steps.emplace_back(f, Balance() - last);
                last = Balance();
            }
        }
        return steps;
    }

    void SolveLevel() {
        for (const std::string& letter : SplitLetters(prefs().GetString("RightWord"))) {
            for (int n = 1; n <= keys::kOptionSlots; ++n) {
                if (prefs().GetString(keys::OptionState(n).name) == "active" &&
                    prefs().GetString(keys::OptionLetter(n).name) == letter) {
                    level().answer.OptionLetterClick(n);
                    break;
                }
            }
        }
        ASSERT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    }

    void OpenShop() { engine_->scene().FindComponent<Core_UI>()->OpenShop(); }

    size_t seen_ = 0;
};

TEST_F(EconomyTest, BalanceTextsFollowTheBalanceEveryFrame) {
    Start();
    prefs().SetInt("BalanceCoins", 4321);
    Frames(1);
    for (const char* text :
         {"BalanceUI", "BalanceShopUI", "BalanceComingSoon", "BalanceWelcomeBackUI"}) {
        EXPECT_EQ(Object(text).text->text, "4321") << text;
    }
}

TEST_F(EconomyTest, StartUpBlockerLiftsOnceALevelIsDealtOrThePopupShows) {
    levels_ = WriteLevels({"КОТ"});
    Seed([](Prefs& p) {
        p.SetString("NoCodeDataMigrated", "true");
        p.SetInt("LevelNumberSaved", 2);  // past the pack: the no-new-levels popup
    });
    Launch();
    Frames(1);
    EXPECT_TRUE(Shown("PopUpComingSoon"));
    EXPECT_FALSE(Shown("BlockBeforeStart"));

    Close();
    std::filesystem::remove_all(root_ / "save");
    Boot(Options());
    EXPECT_TRUE(Shown("BlockBeforeStart"));  // nothing dealt before the first frame
    Frames(2);
    EXPECT_FALSE(Shown("BlockBeforeStart"));
}

// A shop advert watched to the end pays 50 as 12, 12, 12, 12 at 0.1 s intervals and then 2,
// and the offer cools down.
TEST_F(EconomyTest, ShopAdvertPaysItsCoinsInStepsAndCoolsTheOfferDown) {
    Start();
    AdvertReady();
    OpenShop();
    EXPECT_TRUE(Shown("ShopFullScreenBox"));
    EXPECT_TRUE(Shown("ShopBackgroundFull"));
    EXPECT_EQ(Reported("coins_icon_tap"), 1);
    EXPECT_EQ(Reported("shop_popup"), 1);
    level().shop.RewardBtnCkickShop();
    EXPECT_EQ(prefs().GetString("ad_rewarded_viewed_placement"), "Shop");
    ASSERT_TRUE(ads().Showing());
    const int32_t before = Balance();
    ASSERT_TRUE(ads().Watch());
    EXPECT_EQ(Balance(), before + 12);  // the first step comes with the reward
    const auto steps = BalanceSteps(40);
    const std::vector<std::pair<int, int32_t>> expected = {{6, 12}, {12, 12}, {18, 12}, {24, 2}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(prefs().GetInt("ad_rewarded_viewed"), 1);
    EXPECT_TRUE(Object("ShopRewardSquareInactive").ActiveSelf());
    EXPECT_TRUE(Object("Plus50Inactive").ActiveSelf());
    EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "true");
    // A new advert is asked for at once.
    EXPECT_TRUE(ads().LoadPending());

    // Tapped while cooling down: nothing, not even a report.
    Forget();
    AdvertReady();
    level().shop.RewardBtnCkickShop();
    EXPECT_FALSE(ads().Showing());
    EXPECT_EQ(Reported("shop_popup_rewarded_ad_tap"), 0);
}

// The remaining time is always the clock's: "   MM:SS   " across midnight, over a restart,
// and over at once when the clock has passed the end.
TEST_F(EconomyTest, CoolDownTimeComesFromTheClock) {
    Start(2, 100, "2024-03-01T23:55:30");
    level().shop.ShopRewardBlock();  // 15 minutes, to 00:10:30
    EXPECT_EQ(prefs().GetString("ShopRewordTimeBlockFinish"), "2024-03-02 00:10:30");
    // The clock is a few frames past 23:55:30, and seconds are whole seconds left.
    EXPECT_EQ(Object("ShopReawardSquareCTA").text->text, "   14:59   ");
    Wait(61);
    EXPECT_EQ(Object("Plus50FreeCTA").text->text, "   13:58   ");

    // Closed during the cool-down, back before its end: it resumes with the time left.
    Close();
    auto options = Options();
    options.startUtcTicks = *ParseIsoLocal("2024-03-02T00:05:00") - 180 * kTicksPerMinute;
    Launch(options);
    EXPECT_EQ(Object("ShopReawardSquareCTA").text->text, "   05:29   ");
    EXPECT_TRUE(Object("ShopRewardSquareInactive").ActiveSelf());

    // The device clock set past the end: over at the next tick.
    engine_->wallClock().SetLocal(*ParseIsoLocal("2024-03-02T00:11:00"));
    Wait(1.1);
    EXPECT_FALSE(Object("ShopRewardSquareInactive").ActiveSelf());
    EXPECT_FALSE(Object("Plus50Inactive").ActiveSelf());
    EXPECT_EQ(Object("ShopReawardSquareCTA").text->text, "Смотреть сейчас");
    EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "false");
    EXPECT_EQ(prefs().GetString("ShopRewordTimeBlockFinish"), "2000-01-01 01:00:00");

    // Closed during a cool-down and back after its end: available at once, and cleared as the
    // timer clears it, so a clock set back before the old end does not lock it again.
    level().shop.ShopRewardBlock();
    Close();
    options.startUtcTicks = *ParseIsoLocal("2024-03-02T01:00:00") - 180 * kTicksPerMinute;
    Launch(options);
    EXPECT_FALSE(Object("ShopRewardSquareInactive").ActiveSelf());
    EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "false");
    EXPECT_EQ(prefs().GetString("ShopRewordTimeBlockFinish"), "2000-01-01 01:00:00");
    Close();
    options.startUtcTicks = *ParseIsoLocal("2024-03-02T00:20:00") - 180 * kTicksPerMinute;
    Launch(options);
    EXPECT_FALSE(Object("ShopRewardSquareInactive").ActiveSelf());
    EXPECT_EQ(prefs().GetString("Event_rewarded_ad_timer"), "false");
}

// No internet or no advert: a popup over the shop, nothing paid, the offer still there;
// closing it keeps the shop's dimmed background.
TEST_F(EconomyTest, ShopOfferWithoutAnAdvertShowsAPopupOverTheShop) {
    struct Case {
        const char* label;
        bool online;
        const char* popup;
        const char* report;
        void (ProblemPopups::*close)();
    };
    const Case cases[] = {
        {"offline", false, "PopUpNoInternetConnection", "no_internet_popup",
         &ProblemPopups::NoInternetClose},
        {"no advert", true, "PopUpNoRewardAds", "no_loaded_ad_popup",
         &ProblemPopups::NoRewardClose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start();
        engine_->application().internetReachability =
            c.online ? Reachability::Wifi : Reachability::None;
        OpenShop();
        Forget();
        level().shop.RewardBtnCkickShop();
        EXPECT_TRUE(Shown(c.popup));
        EXPECT_EQ(Reported(c.report), 1);
        EXPECT_FALSE(ads().Showing());
        (level().popups.*c.close)();
        EXPECT_FALSE(Shown(c.popup));
        EXPECT_TRUE(Shown("ShopBackgroundFull"));
        EXPECT_FALSE(Object("ShopRewardSquareInactive").ActiveSelf());
        EXPECT_EQ(Balance(), 100);
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// The reward pays R in six equal steps 0.2 s apart and the rest, after the advert.
TEST_F(EconomyTest, WinScreenRewardPaysTheLargerAmountThenTheNextLevel) {
    struct Case {
        int level;
        const char* label;
        std::vector<int32_t> steps;
    };
    const Case cases[] = {
        {12, "+20", {3, 3, 3, 3, 3, 3, 2}},
        {7, "+36", {6, 6, 6, 6, 6, 6}},  // the last step of 0 changes nothing
        {11, "+60", {10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.level);
        if (c.level == 12) {
            prefs().SetInt("NextClassicLevelNumRewardButton", 12);
        }
        AdvertReady();
        SolveLevel();
        EXPECT_TRUE(Shown("WinButtonReward"));
        EXPECT_EQ(Object("WinButtonRewordTxt").text->text, c.label);
        level().winReward.RewardBtnCkickWinScreen();
        EXPECT_EQ(prefs().GetString("ad_rewarded_viewed_placement"), "Winscreen");
        ASSERT_TRUE(ads().Watch());
        const auto steps = BalanceSteps(300);
        std::vector<int32_t> amounts;
        for (const auto& [frame, step] : steps) {
            amounts.push_back(step);
        }
        EXPECT_EQ(amounts, c.steps);
        ASSERT_FALSE(steps.empty());
        EXPECT_NEAR(steps[0].first, 90, 1);  // 1.5 s after the advert
        EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), c.level + 1);
        EXPECT_FALSE(Object("ShopRewardSquareInactive").ActiveSelf());  // no shop cool-down
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// A reward reported after its advert closed still makes the level worth the reward, once:
// the reward sequence while the win screen waits, else a top-up of what the continue paid —
// also when the next level has chosen its own payout since.
TEST_F(EconomyTest, LateRewardMakesItsLevelWorthTheReward) {
    enum class Before { Nothing, Continue, NextLevelsContinue };
    struct Case {
        const char* label;
        Before before;
        int32_t balance;  // from 100: 36 for level 7, hard, and 4 for level 8 when it was played
        int32_t level;
    };
    const Case cases[] = {
        {"while the win screen waits", Before::Nothing, 136, 8},
        {"after the continue", Before::Continue, 136, 8},
        {"after the next level's continue", Before::NextLevelsContinue, 140, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(7);
        AdvertReady();
        SolveLevel();
        level().winReward.RewardBtnCkickWinScreen();
        ASSERT_TRUE(ads().Watch(RewardReport::Late));
        Frames(1);
        if (c.before != Before::Nothing) {
            level().winScreen.YellowBtnWinScreenClick();
            EXPECT_EQ(Balance() + prefs().GetInt("CoinsOwed"), 112);
        }
        if (c.before == Before::NextLevelsContinue) {
            Wait(6);
            ASSERT_EQ(prefs().GetInt("LevelNumberSaved"), 8);
            SolveLevel();
            Frames(1);
            level().winScreen.YellowBtnWinScreenClick();
            Frames(1);
        }
        ASSERT_TRUE(ads().DeliverLateReward());
        Wait(6);
        EXPECT_EQ(Balance(), c.balance);
        EXPECT_EQ(prefs().GetInt("CoinsOwed"), 0);
        EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), c.level);
        EXPECT_EQ(prefs().GetInt("ad_rewarded_viewed"), 1);
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

TEST_F(EconomyTest, RewardButtonWithoutAnAdvertShowsAPopupOverTheWinScreen) {
    Start(7);
    SolveLevel();
    Frames(30);
    engine_->application().internetReachability = Reachability::None;
    Forget();
    level().winReward.RewardBtnCkickWinScreen();
    EXPECT_TRUE(Shown("PopUpNoInternetConnection"));
    EXPECT_TRUE(Shown("ShopBackgroundFull"));
    EXPECT_FALSE(Shown("WinScreenPicsEffects"));
    EXPECT_FALSE(Object("WinCongratsImageBox").canvas->overrideSorting);
    EXPECT_EQ(Reported("no_internet_popup"), 1);
    level().winReward.RewardBtnCkickWinScreen();  // blocked until the next pass
    EXPECT_EQ(Reported("win_screen_plus_x_coins_tap"), 1);

    Frames(1);
    level().popups.NoInternetClose();
    // Opened from the win screen: the dimmed background goes with the popup.
    EXPECT_FALSE(Shown("ShopBackgroundFull"));
    EXPECT_TRUE(Shown("WinScreenPicsEffects"));
    EXPECT_TRUE(Object("WinCongratsImageBox").canvas->overrideSorting);

    engine_->application().internetReachability = Reachability::Wifi;
    level().winReward.RewardBtnCkickWinScreen();  // no advert loaded yet
    EXPECT_TRUE(Shown("PopUpNoRewardAds"));
    EXPECT_EQ(Balance(), 100);
    EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 7);
}

// An advert closed before its end or failing to show pays nothing; a new one is asked for.
TEST_F(EconomyTest, AdvertEndedEarlyPaysNothing) {
    for (const auto end : {&SimRewardedAds::Close, &SimRewardedAds::FailShow}) {
        Start(7);
        AdvertReady();
        SolveLevel();
        level().winReward.RewardBtnCkickWinScreen();
        ASSERT_TRUE((ads().*end)());
        Wait(4);
        EXPECT_EQ(Balance(), 100);
        EXPECT_EQ(prefs().GetInt("LevelNumberSaved"), 7);
        EXPECT_FALSE(prefs().HasKey("ad_rewarded_viewed"));
        EXPECT_TRUE(ads().LoadPending());
        EXPECT_TRUE(Shown("WinButtonNoReward"));  // the continue button still pays the base
        Close();
        std::filesystem::remove_all(root_ / "save");
    }
}

// Failed loads are retried after 2, 4, 8, 16, 32 and then every 64 s; a success in between
// starts the delays over.
TEST_F(EconomyTest, FailedLoadsAreRetriedWithAGrowingDelay) {
    Start();
    std::vector<int> waits;
    const auto retryAfterFailure = [&] {
        EXPECT_TRUE(ads().CompleteLoad(false));
        int frames = 0;
        while (!ads().LoadPending() && frames < 70 * 60) {
            engine_->Frame(kFrame);
            ++frames;
        }
        waits.push_back(static_cast<int>(frames * kFrame + 0.5));
    };
    for (int i = 0; i < 7; ++i) {
        retryAfterFailure();
    }
    EXPECT_EQ(waits, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_FALSE(level().adverts.isRewardLoaded);

    ASSERT_TRUE(ads().CompleteLoad(true));
    EXPECT_FLOAT_EQ(level().adverts.RewardTimeToNextLoading, 2);
    ads().Close();  // nothing on screen: refused
    level().shop.RewardBtnCkickShop();
    ASSERT_TRUE(ads().FailShow());
    waits.clear();
    retryAfterFailure();
    EXPECT_EQ(waits, std::vector<int>{2});
}

TEST_F(EconomyTest, WatchedAdvertsCountAndMilestonesReportOnce) {
    Start();
    const std::vector<std::pair<int32_t, const char*>> rows = {
        {1, "ad_rewarded_viewed_1"},   {5, "ad_rewarded_viewed_5"},   {6, nullptr},
        {10, "ad_rewarded_viewed_10"}, {20, "ad_rewarded_viewed_20"}, {21, nullptr}};
    for (const auto& [count, milestone] : rows) {
        SCOPED_TRACE(count);
        prefs().SetInt("ad_rewarded_viewed", count - 1);
        prefs().SetString("ad_rewarded_viewed_placement", "Winscreen");
        Forget();
        level().adverts.RewardClosed();
        level().adverts.RewardFinished();
        EXPECT_EQ(prefs().GetInt("ad_rewarded_viewed"), count);
        EXPECT_EQ(Reported("ad_rewarded_viewed"), 1);
        for (const char* event : {"ad_rewarded_viewed_1", "ad_rewarded_viewed_5",
                                  "ad_rewarded_viewed_10", "ad_rewarded_viewed_20"}) {
            EXPECT_EQ(Reported(event), milestone != nullptr && std::string(milestone) == event)
                << event;
        }
    }
}

}  // namespace
}  // namespace lumika::testing
