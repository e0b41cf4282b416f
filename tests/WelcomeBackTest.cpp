// Welcome-back gifts and the absence they are measured by, on the shipped scene: which
// absence shows which gift, what the collect button pays and when, and how pause and resume
// keep the last-seen moment and the absence for the hint letters.
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/welcomeback/WelcomeBack.h"
#include "platform/Errors.h"
#include "state/GameDates.h"

namespace lumika::testing {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int64_t kSecond = kTicksPerSecond;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = 24 * kHour;
constexpr int kOffset = 180;  // the fixture's clock: 2024-03-01 12:00 at UTC+3
// Local time in ticks: the large number is 09:00 UTC and the 180 minutes bring it to noon. The
// tests subtract absences from it and pass the result to EncodeLastSeen with the same offset.
const int64_t kNow = 638448804000000000 + kOffset * kTicksPerMinute;

// Tests that loop over cases repeat one order: close the running game, delete the save folder,
// seed the prefs where needed, then start, so nothing carries over from the previous case. Where
// the first frame itself is under test they use Boot and run that frame by hand.
class WelcomeBackTest : public GameFixture {
protected:
    // Two levels, so a player seeded on level 3 has run out of them; that is how one case gets the
    // no-new-levels popup up. The win-screen test taps the letters of the first.
    WelcomeBackTest() { levels_ = WriteLevels({"КОТ", "ДОМ"}); }

    // A player on `level` with `collected` gifts, last seen `away` before the game starts
    // (none: never seen), or with the last-seen text `lastSeen`.
    void SeedPlayer(std::optional<int> collected, std::optional<int64_t> away, int level = 1,
                    const std::string& lastSeen = "") {
        Seed([&](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", level);
            p.SetString("LevelVariablesSet", "false");
            // Expected balances below start from these 300 coins: 400 after a gift of 100, 450
            // after one of 150.
            p.SetInt("BalanceCoins", 300);
            p.SetString("Sounds", "true");
            p.SetString("IsLevelCompleted", "false");
            // Without a value the key stays out of the save, and the tests expect it to read back
            // as 0.
            if (collected) {
                p.SetInt("NumWelcomeBack", *collected);
            }
            // `away` wins over `lastSeen`. A negative one puts the last visit after kNow, as a
            // clock set back would.
            if (away) {
                p.SetString("sysString", EncodeLastSeen(kNow - *away, kOffset));
            } else if (!lastSeen.empty()) {
                p.SetString("sysString", lastSeen);
            }
        });
    }

    WelcomeBack& welcome() { return *engine_->scene().FindComponent<WelcomeBack>(); }
    bool Shown(const std::string& name) { return Object(name).ActiveInHierarchy(); }
    int32_t Balance() { return prefs().GetInt("BalanceCoins"); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_->Frame(kFrame);
        }
    }
    // Taps by position, so whatever lies on top at the button's centre gets the tap. The result
    // tells who took it: the button, or null when the blocker covers it.
    GameObject* TapCollect() {
        return engine_->Tap(
            Object("WelcomeBackCollectButton").rectTransform().WorldRect().Center());
    }
    // The effects of `kind` named `name` (an analytics event or a sound's operation).
    std::vector<Effect> Sent(const std::string& kind, const std::string& name) {
        // A missing field reads as an empty string and cannot match a real name, so effects that
        // carry just one of the two fields compare correctly.
        std::vector<Effect> out;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == kind &&
                (e.fields.value("name", "") == name || e.fields.value("op", "") == name)) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::optional<int64_t> LastSeen() {
        return DecodeLastSeen(prefs().GetString("sysString"), kOffset);
    }
};

TEST_F(WelcomeBackTest, AbsenceOnTheFirstFrameShowsTheGiftDueOrNone) {
    struct Case {
        const char* label;
        std::optional<int> collected;  // none: no key
        std::optional<int64_t> away;   // none: never seen
        const char* gift;              // the amount shown; null: no popup
        bool refreshed;                // "sysString" holds the start afterwards
        int days;
        int level = 1;
        const char* lastSeen = "";
    };
    // The gifts need 3, 5 and 7 whole days in turn, and the count of collected gifts picks which
    // one is due. So 2 days 23 hours is cut to 2 and shows nothing, and 4 days after one gift
    // shows nothing although it would have earned the first.
    const Case cases[] = {
        {"fresh install", std::nullopt, std::nullopt, nullptr, true, 0},
        {"2 days 23 hours, no gift yet", 0, 2 * kDay + 23 * kHour, nullptr, true, 2},
        {"exactly 3 days", 0, 3 * kDay, "100", true, 3},
        {"one gift, 4 days", 1, 4 * kDay, nullptr, true, 4},
        {"one gift, 5 days", 1, 5 * kDay, "150", true, 5},
        {"two gifts, 6 days", 2, 6 * kDay + 23 * kHour, nullptr, true, 6},
        {"two gifts, 7 days: the third, and the old moment stays", 2, 7 * kDay, "200", false, 7},
        {"a fourth absence after three gifts", 3, 40 * kDay, nullptr, false, 40},
        {"a count past three", 4, 40 * kDay, nullptr, false, 40},
        {"clock gone back two days and an hour", 0, -2 * kDay - kHour, nullptr, true, -2},
        {"the no-new-levels popup up", 0, 5 * kDay, nullptr, false, 5, 3},
        {"a last-seen that names no moment", 0, std::nullopt, nullptr, true, 0, 1, "вчера"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Close();
        std::filesystem::remove_all(root_ / "save");
        SeedPlayer(c.collected, c.away, c.level, c.lastSeen);
        Boot(Options());
        // Read between Boot and the first frame, since that frame may replace the text.
        const std::string before = prefs().GetString("sysString");
        engine_->Frame(kFrame);
        // Taken before two more frames move the clock on: a "sysString" equal to this moment was
        // written in the first frame.
        const int64_t start = engine_->wallClock().LocalTicks();
        Frames(2);  // analytics is ready from the second frame

        const bool popup = c.gift != nullptr;
        EXPECT_EQ(Shown("WelcomeBackObject"), popup);
        EXPECT_EQ(Shown("WelcomeBackBackground"), popup);
        EXPECT_EQ(Sent("analytics.json", "welcome_back_popup").size(), popup ? 1u : 0u);
        EXPECT_EQ(Sent("sound", "Play_WelcomeBack").size(), popup ? 1u : 0u);
        if (popup) {
            EXPECT_EQ(Object("TextCoins").text->text, c.gift);
            EXPECT_EQ(welcome().PopUpCoinsFinal, std::stoi(c.gift));
            // The popup reports the number of the gift on offer, not of those collected: after two
            // gifts it is "3".
            const std::string count = std::to_string(c.collected.value_or(0) + 1);
            // The payload is JSON text inside a field, so dump() escapes its quotes and the search
            // text needs the backslashes too.
            EXPECT_NE(Sent("analytics.json", "welcome_back_popup")[0].fields.dump().find(
                          "\\\"count\\\":\\\"" + count + "\\\""),
                      std::string::npos);
        }
        EXPECT_EQ(welcome().DaysDifferenceInt, c.days);
        // Set with or without a gift, and also when there was no moment to measure from; the
        // difference is then 0.
        EXPECT_TRUE(welcome().IsDatesUpdated);
        if (c.refreshed) {
            EXPECT_EQ(LastSeen(), start);
        } else {
            EXPECT_EQ(prefs().GetString("sysString"), before);
        }
        // Showing a gift does not count it; the number goes up on the collect tap.
        EXPECT_EQ(prefs().GetInt("NumWelcomeBack"), c.collected.value_or(0));
    }
}

TEST_F(WelcomeBackTest, CollectPaysFiveEqualPartsAndTheRestThenThePopupGoes) {
    struct Case {
        int32_t gift;
        // Balance changes in order. A part is a fifth in whole coins: 102 gives five of 20, then
        // the rest of 2. A gift of 3 has parts of 0, which change nothing, so just the rest shows.
        std::vector<int32_t> steps;
        // With parts of 0 the first visible change is the rest, five waits of 0.1 later: 2.13 +
        // 0.5 = 2.63.
        double firstAt;  // seconds after the tap
    };
    // The rest of five parts comes when the fifth part's wait is over: all of what was shown.
    const Case cases[] = {
        {100, {20, 20, 20, 20, 20}, 2.13},
        {102, {20, 20, 20, 20, 20, 2}, 2.13},
        {3, {3}, 2.63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gift);
        Close();
        std::filesystem::remove_all(root_ / "save");
        SeedPlayer(0, 3 * kDay);
        EngineOptions options = Options();
        // Must be set before launch. With no gift collected and 3 days away the first gift is due,
        // so this field sets the amount.
        options.fieldOverrides.emplace_back("WelcomeBack.PopUp1Coins", c.gift);
        Launch(std::move(options));
        // 59 frames turn the rays 29.5 degrees and a frame is half a degree, so the tolerance of
        // 0.6 allows one frame more.
        Frames(59);
        EXPECT_EQ(Object("TextCoins").text->text, std::to_string(c.gift));
        // The rays turn clockwise, 30 degrees a second.
        EXPECT_NEAR(Object("Carusel").rectTransform().rotationZ, -30.0f, 0.6f);

        ASSERT_EQ(TapCollect(), &Object("WelcomeBackCollectButton"));
        const double tapped = engine_->frameClock().Time();
        EXPECT_TRUE(Shown("BlockAfterButtonClick"));
        EXPECT_TRUE(Object("WelcomeBackObject").animator->GetBool("Disappear"));
        EXPECT_EQ(prefs().GetInt("NumWelcomeBack"), 1);
        EXPECT_EQ(Sent("sound", "Play_OdinaryClick").size(), 1u);

        std::vector<int32_t> steps;
        std::vector<double> at;
        std::optional<double> backgroundGone;
        std::optional<double> popupGone;
        // Four seconds outlast the popup. `last` follows the balance, so a frame adds to `steps`
        // when the coins changed in it.
        for (int32_t last = Balance(); engine_->frameClock().Time() < tapped + 4;) {
            engine_->Frame(kFrame);
            const double since = engine_->frameClock().Time() - tapped;
            if (Balance() != last) {
                steps.push_back(Balance() - last);
                at.push_back(since);
                last = Balance();
            }
            // The popup's own image goes off together with the background, but its object stays
            // active for over two seconds more while the coins are paid.
            if (!backgroundGone && !Shown("WelcomeBackBackground")) {
                backgroundGone = since;
                EXPECT_FALSE(Object("WelcomeBackObject").image->enabled);
            }
            if (!popupGone && !Shown("WelcomeBackObject")) {
                popupGone = since;
            }
        }
        EXPECT_EQ(steps, c.steps);
        ASSERT_FALSE(at.empty());
        EXPECT_NEAR(at.front(), c.firstAt, 0.02);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_NEAR(at[i] - at[i - 1], 0.1, 0.02) << i;
        }
        EXPECT_EQ(Balance(), 300 + c.gift);
        // If the background stayed up, value_or(0) gives 0 and the check fails.
        EXPECT_NEAR(backgroundGone.value_or(0), 0.833, 0.02);
        // The end does not depend on the amount, though the last coins land at about 2.53 for a
        // gift of 100 and 2.63 for the others.
        EXPECT_NEAR(popupGone.value_or(0), 3.13, 0.03);
        EXPECT_FALSE(Shown("BlockAfterButtonClick"));
        EXPECT_TRUE(Object("WelcomeBackObject").image->enabled);
        EXPECT_EQ(Sent("sound", "Play_PlusCoinsNoDealy").size(), 1u);
        // at(0) throws when the event was not sent, which fails the test instead of reading past
        // the end.
        EXPECT_NE(Sent("analytics.json", "welcome_back_popup_collect_tap")
                      .at(0)
                      .fields.dump()
                      .find("\\\"count\\\":\\\"1\\\""),
                  std::string::npos);
        // Quitting clears the animator flag that the tap set.
        engine_->Quit();
        EXPECT_FALSE(Object("WelcomeBackObject").animator->GetBool("Disappear"));
    }
}

TEST_F(WelcomeBackTest, CollectTappedTwiceOrCalledAgainPaysOnce) {
    SeedPlayer(1, 5 * kDay);
    Launch();
    Frames(2);
    EXPECT_EQ(TapCollect(), &Object("WelcomeBackCollectButton"));
    Frames(1);
    EXPECT_EQ(TapCollect(), nullptr);  // the blocker takes it
    // Calls the handler directly, past the blocker, while the payout is still running: the handler
    // itself has to refuse.
    welcome().WelcomeBackTapCollectButton();
    Frames(4 * 60);
    welcome().WelcomeBackTapCollectButton();  // the popup is gone
    // Waits as long again, because a second payout would take about two seconds to reach the
    // balance.
    Frames(4 * 60);

    EXPECT_EQ(Balance(), 450);
    EXPECT_EQ(prefs().GetInt("NumWelcomeBack"), 2);
    EXPECT_EQ(Sent("analytics.json", "welcome_back_popup_collect_tap").size(), 1u);
}

// A won level comes back with its win screen; the gift draws over it and gives it back after.
TEST_F(WelcomeBackTest, GiftOverTheWinScreenTakesItsEffectsAwayUntilPaid) {
    // No last-seen moment, so the first launch shows no gift and the level can be played.
    SeedPlayer(0, std::nullopt);
    Launch();
    Frames(2);
    for (const std::string letter : {"К", "О", "Т"}) {
        for (int n = 1; n <= 12; ++n) {
            const std::string tile = "Letter" + std::to_string(n) + "Saved";
            // Taps the first tile that is still active and holds the letter, then stops, so a
            // letter found on several tiles is used once.
            if (prefs().GetString(tile + "State") == "active" &&
                prefs().GetString(tile) == letter) {
                level().answer.OptionLetterClick(n);
                break;
            }
        }
    }
    ASSERT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    // The save folder is kept this time, because the next launch needs the won level; only the
    // last-seen moment is moved back.
    Close();
    Seed([](Prefs& p) { p.SetString("sysString", EncodeLastSeen(kNow - 3 * kDay, kOffset)); });

    Launch();
    ASSERT_TRUE(Shown("WinScreenBackground"));
    ASSERT_TRUE(Shown("WelcomeBackObject"));
    // With overrideSorting on, the box sorts apart from its parent canvas and could draw over the
    // gift.
    EXPECT_FALSE(Object("WinCongratsImageBox").canvas->overrideSorting);
    EXPECT_FALSE(Shown("WinScreenPicsEffects"));
    Frames(2);
    ASSERT_EQ(TapCollect(), &Object("WelcomeBackCollectButton"));
    // 192 frames, just past the 3.13 seconds at which the popup goes.
    Frames(static_cast<int>(3.2 * 60));
    EXPECT_FALSE(Shown("WelcomeBackObject"));
    EXPECT_TRUE(Object("WinCongratsImageBox").canvas->overrideSorting);
    EXPECT_TRUE(Shown("WinScreenPicsEffects"));
    EXPECT_EQ(Balance(), 400);
}

// The hint letters read the absence after every resume; "sysString" holds the pause.
TEST_F(WelcomeBackTest, ResumeMeasuresTheTimeInTheBackground) {
    struct Case {
        const char* label;
        double away;  // seconds the clock moves between pause and resume
        int minutes;
        int hours;
        int days;
    };
    const Case cases[] = {
        {"10 minutes", 600, 10, 0, 0},
        {"30 hours", 30 * 3600, 1800, 30, 1},
        {"3 days: measured, but no gift on a resume", 3 * 86400 + 59, 4320, 72, 3},
        {"the clock set back 90 seconds", -90, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Close();
        std::filesystem::remove_all(root_ / "save");
        SeedPlayer(0, std::nullopt);
        Boot(Options());
        engine_->Pause(true);  // before the first frame: nothing measured, nothing written
        EXPECT_FALSE(prefs().HasKey("sysString"));
        engine_->Pause(false);
        EXPECT_FALSE(welcome().IsDatesUpdated);
        Frames(90);

        engine_->Pause(true);
        EXPECT_EQ(LastSeen(), engine_->wallClock().LocalTicks());
        // The pause drops the first frame's result, so the old absence cannot be taken for the new
        // one.
        EXPECT_FALSE(welcome().IsDatesUpdated);
        // Moves the wall clock without running frames, as time in the background does.
        engine_->wallClock().AdvanceSeconds(c.away);
        // The resume measures by itself: the checks below come before another frame runs.
        engine_->Pause(false);

        EXPECT_TRUE(welcome().IsDatesUpdated);
        EXPECT_EQ(welcome().MinutesDifferenceInt, c.minutes);
        EXPECT_EQ(welcome().HoursDifferenceInt, c.hours);
        EXPECT_EQ(welcome().DaysDifferenceInt, c.days);
        Frames(2);
        // At a start, 3 days with no gift collected would show the first one.
        EXPECT_FALSE(Shown("WelcomeBackObject"));
    }
}

TEST(AbsenceSpanTest, CutsDaysHoursAndMinutesTowardZero) {
    struct Case {
        const char* label;
        int64_t ticks;
        int days;
        int hours;
        int minutes;
    };
    // Each unit is cut from the whole span, not from what the larger unit leaves: one tick short
    // of 3 days is 2 days, 71 hours and 4319 minutes. Going back, 90 seconds is -1 minute, not -2.
    const Case cases[] = {
        {"none", 0, 0, 0, 0},
        {"59.9 seconds", 599 * kSecond / 10, 0, 0, 0},
        {"just short of 3 days", 3 * kDay - 1, 2, 71, 4319},
        {"back 90 seconds", -90 * kSecond, 0, 0, -1},
        {"back 3 days and an hour", -(3 * kDay + kHour), -3, -73, -4380},
        // Minutes would pass 2^31 after some 4000 years; they stop there.
        {"the whole calendar", kMaxTicks, 3652058, 87649415, INT_MAX},
        {"the whole calendar back", -kMaxTicks, -3652058, -87649415, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts well after tick 0, so the result has to come from the difference and not from the
        // end moment alone.
        const AbsenceSpan span = AbsenceSpan::Between(1000 * kDay, 1000 * kDay + c.ticks);
        EXPECT_EQ(span.ticks, c.ticks);
        EXPECT_EQ(span.days, c.days);
        EXPECT_EQ(span.hours, c.hours);
        EXPECT_EQ(span.minutes, c.minutes);
    }
}

TEST_F(WelcomeBackTest, DescriptionIsOneOfTheListDrawnEachRun) {
    std::set<int32_t> drawn;
    // Fixed seeds make the draws repeatable, and these twenty are expected to bring up all three
    // texts.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Close();
        std::filesystem::remove_all(root_ / "save");
        Launch(Options(seed));
        const WelcomeBack& w = welcome();
        ASSERT_EQ(w.TextDescriptionList.size(), 3u);
        // ASSERT, not EXPECT, because the index is used to read the list right after.
        ASSERT_GE(w.randomvalueindex, 0);
        ASSERT_LT(w.randomvalueindex, 3);
        EXPECT_EQ(Object("TextDescription").text->text,
                  w.TextDescriptionList[static_cast<size_t>(w.randomvalueindex)]);
        drawn.insert(w.randomvalueindex);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{0, 1, 2}));
}

TEST_F(WelcomeBackTest, TooFewDescriptionsOrAGiftThatTakesCoinsIsALoadError) {
    // Two faults go into one scene and the message must name both, so loading may not stop at the
    // first.
    const std::string message = SceneErrorWithGameManager([](nlohmann::json& manager) {
        manager["components"]["WelcomeBack"]["TextDescriptionList"] = {"Привет!",
                                                                       "С возвращением!"};
        manager["components"]["WelcomeBack"]["PopUp2Coins"] = -5;
    });
    for (const char* item :
         {"WelcomeBack.TextDescriptionList", "has 2", "WelcomeBack.PopUp2Coins"}) {
        EXPECT_NE(message.find(item), std::string::npos) << item << " in: " << message;
    }
}

}  // namespace
}  // namespace lumika::testing
