// Analytics of the real game: readiness and held reports, the texts sent to both services,
// the attempts counter, the custom user identifier, the driver's analytics commands.
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "game/analytics/AnalyticsSetup.h"
#include "game/analytics/EventCatalogue.h"
#include "game/analytics/EventsAnalytics.h"
#include "hosts/common/HostOptions.h"
#include "hosts/headless/Driver.h"
#include "services/sim/AnalyticsOutbox.h"
#include "services/sim/SimParamAnalytics.h"

namespace lumika::testing {
namespace {

using nlohmann::json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Runs the game and judges analytics by the effects the engine recorded. A report shows up as
// "analytics.json", whose "json" field is a text to be parsed, and for many events also as
// "analytics.param", whose "params" field is a list of pairs. Tests start either with LaunchReady,
// where reports go out at once, or with Manual(), where they are held until the test answers the
// check.
class AnalyticsTest : public GameFixture {
protected:
    // Sets the mode before the options are built. In this mode the dependency check stays open
    // until a test calls Complete or uses the driver's "analytics" command.
    EngineOptions Manual() {
        analyticsMode_ = AnalyticsMode::Manual;
        return Options();
    }

    // Auto mode: the check comes back at the end of frame 1 and takes effect in frame 2.
    Engine& LaunchReady() {
        // Launch has already run frame 1, so the single Frame below is frame 2, in which the
        // answer is taken up. Reports held since the launch have gone out by the time this
        // returns.
        Engine& engine = Launch();
        engine.Frame(1.0 / 60);
        EXPECT_TRUE(Readiness().AnalyticsIsReadyNew);
        return engine;
    }

    // Looked up afresh on each call, because a test may close the game and launch another; a
    // reference kept across that would dangle. Both need a running engine whose scene has the
    // component.
    EventsAnalytics& Events() { return *engine_->scene().FindComponent<EventsAnalytics>(); }
    AnalyticsSetup& Readiness() { return *engine_->scene().FindComponent<AnalyticsSetup>(); }

    // Through the component's table, as buttons and the driver reach it.
    void Call(const std::string& operation) {
        // ASSERT_NE returns from this helper only: an unknown operation fails the test, but the
        // caller carries on with its next step.
        const OperationBinding* op = Events().Type().FindOperation(operation);
        ASSERT_NE(op, nullptr) << operation;
        op->call(Events(), 0);
    }

    // Copies the effects of exactly this kind, in the order they were recorded, so a result stays
    // valid while later calls record more.
    std::vector<Effect> Recorded(std::string_view kind) const {
        std::vector<Effect> out;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind == kind) {
                out.push_back(e);
            }
        }
        return out;
    }
    // Matches on the prefix, so crash, collection, user property and profile effects count as well
    // as reports. An empty result therefore means that no analytics service was told anything,
    // while "log" effects may still exist.
    std::vector<Effect> AnalyticsEffects() const {
        std::vector<Effect> out;
        for (const Effect& e : engine_->effects().Recorded()) {
            if (e.kind.starts_with("analytics.")) {
                out.push_back(e);
            }
        }
        return out;
    }
    std::optional<Effect> LastSent(std::string_view kind, const std::string& name) const {
        // Each later match replaces the earlier one, so after three word_formed reports this holds
        // the third. Effects without a "name" read as "" and are passed over.
        std::optional<Effect> last;
        for (const Effect& e : Recorded(kind)) {
            if (e.fields.value("name", "") == name) {
                last = e;
            }
        }
        return last;
    }
    // The members of the JSON text of the last `name` sent, in their order.
    Pairs JsonMembers(const std::string& name) const {
        const auto sent = LastSent("analytics.json", name);
        // ASSERT_* cannot be used in a function that returns a value, so the failure is added by
        // hand. The empty list then makes Value answer "<absent>" instead of stopping the test.
        if (!sent) {
            ADD_FAILURE() << "no analytics.json " << name;
            return {};
        }
        Pairs out;
        // ordered_json keeps the members as they were written; plain json would sort them by key
        // and put app_version before level_number, and the order checks would mean nothing.
        // get<std::string>() throws on a bare number or boolean, so each value must have been sent
        // as text.
        const auto parsed = nlohmann::ordered_json::parse(sent->fields["json"].get<std::string>());
        for (const auto& [key, value] : parsed.items()) {
            out.emplace_back(key, value.get<std::string>());
        }
        return out;
    }
    Pairs ParamList(const std::string& name) const {
        const auto sent = LastSent("analytics.param", name);
        if (!sent) {
            ADD_FAILURE() << "no analytics.param " << name;
            return {};
        }
        // Read as an array of two-text arrays, which keeps the sending order and would also keep a
        // key sent twice.
        return sent->fields["params"].get<Pairs>();
    }
    // Gives the first match. "<absent>" tells a parameter that was not sent from one sent with an
    // empty text.
    static std::string Value(const Pairs& pairs, const std::string& key) {
        for (const auto& [k, v] : pairs) {
            if (k == key) {
                return v;
            }
        }
        return "<absent>";
    }
    static std::vector<std::string> Keys(const Pairs& pairs) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : pairs) {
            keys.push_back(k);
        }
        return keys;
    }
    // Taken from the running engine's settings, so the expected texts need no change when the app
    // version does.
    std::string Version() const { return engine_->settings().appVersion; }
};

// The simulated service answers on a thread of its own, and Complete returns only once the
// callback has run there; a check never answered is abandoned when the service goes.
TEST(SimParamAnalyticsTest, CheckAnswersOnAnotherThreadBeforeCompleteReturns) {
    EffectRecorder effects;
    auto outbox = std::make_shared<AnalyticsOutbox>(effects, std::nullopt);
    auto analytics = std::make_unique<SimParamAnalytics>(outbox);
    std::thread::id answeredOn;
    std::optional<DependencyStatus> answer;
    // The callback writes the two locals from another thread without a lock. Reading them below
    // relies on Complete returning only after the callback has run.
    analytics->CheckAndFixDependencies([&](DependencyStatus status) {
        answeredOn = std::this_thread::get_id();
        answer = status;
    });
    EXPECT_TRUE(analytics->HasPendingCheck());
    EXPECT_EQ(analytics->Complete(DependencyStatus::UnavailableMissing), 1u);
    EXPECT_EQ(answer, DependencyStatus::UnavailableMissing);
    // A default-constructed id stands for no thread, so this shows that the callback stored one;
    // the next check shows that it was not the test's own.
    EXPECT_NE(answeredOn, std::thread::id());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    // Complete returns how many checks it answered: 1 above, and 0 here because an answered check
    // is no longer pending.
    EXPECT_EQ(analytics->Complete(DependencyStatus::Available), 0u);

    bool abandonedRan = false;
    analytics->CheckAndFixDependencies([&](DependencyStatus) { abandonedRan = true; });
    // Destroys the service while its check is still open. The callback refers to a local of this
    // test, so it must neither run during the destruction nor be left to run later.
    analytics.reset();
    EXPECT_FALSE(abandonedRan);
}

// An operation as the component's table names it, and the name its report carries. The two can
// differ by more than the prefix: Event_picture_zoom_in_2 is sent as picture_zoom_in.
struct HeldCall {
    const char* operation;
    const char* event;
};

// A catalogue value read from a component field that no component has would be an empty text
// in every report, silently.
TEST(EventCatalogueTest, ComponentFieldsMustExistOnceTheirComponentIsRegistered) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    // Comparing with an empty list, rather than asking empty(), makes a failure print the
    // offending entries.
    EXPECT_EQ(CheckComponentFields(EventCatalogue(), registry), std::vector<std::string>{});

    struct Case {
        const char* from;
        bool fine;
    };
    // The three bad sources fail in different ways: a known component without that field, a
    // component that is not registered, and a text with no dot to split at.
    const Case cases[] = {
        {"LevelVariables.Word", true},
        {"LocalNotifications.TappedNotificationTitle", true},
        {"PicsTap.TappedPicNum", true},
        {"LevelVariables.NoSuchField", false},
        {"LocalNotification.TappedNotificationTitle", false},  // a typo
        {"LevelVariablesWord", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // A catalogue of one row, so that a reported problem can come only from the source under
        // test; its text must name the operation, or nobody could find the row to mend.
        const std::vector<EventRow> rows = {{"Event_probe",
                                             "probe",
                                             EventChannels::Both,
                                             {{"x", ValueSource::ComponentField, c.from}}}};
        const auto problems = CheckComponentFields(rows, registry);
        EXPECT_EQ(problems.empty(), c.fine);
        if (!problems.empty()) {
            EXPECT_NE(problems[0].find("Event_probe"), std::string::npos) << problems[0];
        }
    }
}

// Held reports keep the order of the calls but not the values of that time: level 12 and 340 coins
// are stored after the calls, and still appear in each report, launch included.
TEST_F(AnalyticsTest, HeldReportsGoOutAtReadinessWithTheGlobalsOfThatMoment) {
    // launch (Awake) and level_start (frame 1) are held already
    LaunchPastTutorials(Manual());
    const HeldCall calls[] = {
        {"Event_coins_icon_tap", "coins_icon_tap"},
        {"Event_settings_icon_tap", "settings_icon_tap"},
        {"Event_shop_popup", "shop_popup"},
        {"Event_word_formed", "word_formed"},
        {"Event_rate_us_popup", "rate_us_popup"},
        {"Event_picture_zoom_in_2", "picture_zoom_in"},
        {"Event_tutorial_input_letter_start", "tutorial_input_letter_start"},
        {"Event_no_internet_popup", "no_internet_popup"},
        {"Event_ad_request_reward", "ad_request"},
        {"Event_level_finish_5", "level_finish_5"},
    };
    for (const HeldCall& c : calls) {
        Call(c.operation);
    }
    // Shows that a passing frame does not release the reports while the check is open. It also
    // fixes the expected order: the first advert loads at the end of this frame, after the ten
    // calls, so its report is held last.
    engine_->Frame(1.0 / 60);
    EXPECT_TRUE(AnalyticsEffects().empty());

    prefs().SetInt("LevelNumberSaved", 12);
    prefs().SetInt("BalanceCoins", 340);
    ASSERT_EQ(services_->paramAnalytics()->Complete(DependencyStatus::Available), 1u);
    // The answer came on the service's thread; the game takes it up on its next frame.
    EXPECT_TRUE(AnalyticsEffects().empty());
    EXPECT_FALSE(engine_->graphVariables().GetBool("AnalyticsIsReady").value_or(false));
    engine_->Frame(1.0 / 60);

    EXPECT_TRUE(engine_->graphVariables().GetBool("AnalyticsIsReady").value_or(false));
    const std::vector<Effect> all = AnalyticsEffects();
    ASSERT_GE(all.size(), 2u);
    // Crash reporting and collection are switched on before the first held report goes out.
    EXPECT_EQ(all[0].kind, "analytics.crash");
    EXPECT_EQ(all[0].fields, json({{"fatal", true}}));
    EXPECT_EQ(all[1].kind, "analytics.collection");
    EXPECT_EQ(all[1].fields, json({{"enabled", true}}));

    std::vector<std::string> expectedOrder = {"launch", "level_start"};
    for (const HeldCall& c : calls) {
        expectedOrder.push_back(c.event);
    }
    expectedOrder.push_back("ad_loaded");  // the first advert, loaded at the end of frame 2
    const std::vector<Effect> sent = Recorded("analytics.json");
    // Must stop the test on a mismatch, because the loop indexes both lists by the same i. Here
    // that is 2 reports from the launch, 10 from the calls and 1 for the advert, 13 in all.
    ASSERT_EQ(sent.size(), expectedOrder.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(expectedOrder[i]);
        EXPECT_EQ(sent[i].fields["name"], expectedOrder[i]);
        const auto members = json::parse(sent[i].fields["json"].get<std::string>());
        EXPECT_EQ(members["level_number"], "12");
        EXPECT_EQ(members["is_online"], "true");
        EXPECT_EQ(members["coins_balance"], "340");
        EXPECT_EQ(members["app_version"], Version());
    }
}

// One state of the store and the network, with the exact JSON text it must give. The text is
// compared character by character, so the ", " between members and the missing space after each
// colon count too.
struct GlobalsCase {
    const char* label;
    std::optional<int32_t> level;  // nullopt: no level saved at all
    std::optional<int32_t> coins;
    Reachability network;
    const char* expected;  // <version> stands for the app version
};

TEST_F(AnalyticsTest, EveryReportStartsWithTheFourGlobals) {
    const GlobalsCase cases[] = {
        {"online", 12, 340, Reachability::Wifi,
         R"({"level_number":"12", "is_online":"true", "coins_balance":"340", )"
         R"("app_version":"<version>"})"},
        {"mobile data is online", 12, 340, Reachability::Mobile,
         R"({"level_number":"12", "is_online":"true", "coins_balance":"340", )"
         R"("app_version":"<version>"})"},
        {"offline", 3, 0, Reachability::None,
         R"({"level_number":"3", "is_online":"false", "coins_balance":"0", )"
         R"("app_version":"<version>"})"},
        {"no level saved yet: the game starts at 1", std::nullopt, std::nullopt, Reachability::Wifi,
         R"({"level_number":"1", "is_online":"true", "coins_balance":"0", )"
         R"("app_version":"<version>"})"},
    };
    for (const GlobalsCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The game of the previous round is closed before its save folder is removed, so that no
        // running engine still works on those files and each case starts from nothing but the
        // seed.
        Close();
        std::filesystem::remove_all(root_ / "save");
        // A store that counts as migrated and holds nothing else: no coins, and level 1.
        Seed([](Prefs& p) { p.SetString("NoCodeDataMigrated", "true"); });
        LaunchReady();
        // Stored after the launch reports have gone out, so the values show only in the event sent
        // below. With nullopt nothing is stored and the report shows what the game itself starts
        // with.
        if (c.level) {
            prefs().SetInt("LevelNumberSaved", *c.level);
        }
        if (c.coins) {
            prefs().SetInt("BalanceCoins", *c.coins);
        }
        engine_->application().internetReachability = c.network;

        Events().Event_coins_icon_tap();  // ready: sent before the call returns

        std::string expected = c.expected;
        // 9 is the length of "<version>". If a case lacked the marker, find would give npos and
        // replace would throw.
        expected.replace(expected.find("<version>"), 9, Version());
        const auto sent = LastSent("analytics.json", "coins_icon_tap");
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->fields["json"], expected);
        // The same four pairs, in the same order, go to the other service.
        Pairs expectedList;
        const auto expectedMembers = nlohmann::ordered_json::parse(expected);
        for (const auto& [key, value] : expectedMembers.items()) {
            expectedList.emplace_back(key, value.get<std::string>());
        }
        EXPECT_EQ(ParamList("coins_icon_tap"), expectedList);
    }
}

TEST_F(AnalyticsTest, AttemptsCountUpOverFormedWordsAndStartAgainAfterTheLevel) {
    LaunchReady();
    prefs().SetString("UserFullAnswer", "КИТ");
    // The counter goes up before the report is built, so the first formed word already says 1. The
    // wrong word КИТ is reported beside the right one, КОТ, each under its own key.
    for (const char* expected : {"1", "2", "3"}) {
        Events().Event_word_formed();
        const Pairs members = JsonMembers("word_formed");
        EXPECT_EQ(Value(members, "attempts_used_count"), expected);
        EXPECT_EQ(Value(members, "word_formed_meaning"), "КИТ");
        EXPECT_EQ(Value(members, "word_correct_meaning"), "КОТ");
    }
    // These two report the count without raising it. level_finish still carries the 3 and only
    // then sets the counter back, so resetting before sending would lose the number.
    Events().Event_win_screen();
    EXPECT_EQ(Value(JsonMembers("win_screen"), "attempts_used_count"), "3");
    Events().Event_level_finish();
    EXPECT_EQ(Value(JsonMembers("level_finish"), "attempts_used_count"), "3");
    // The default of -1 tells a stored 0 from a key that was removed.
    EXPECT_EQ(prefs().GetInt("word_formed__attempts_used_count", -1), 0);

    Events().Event_word_formed();
    EXPECT_EQ(Value(JsonMembers("word_formed"), "attempts_used_count"), "1");
}

// Each case must reach the JSON service; the flag says whether the parameter service gets the
// event as well.
struct ChannelCase {
    const char* operation;
    const char* event;
    bool toParamAnalytics;
};

TEST_F(AnalyticsTest, JsonOnlyEventsNeverReachTheParameterService) {
    const ChannelCase cases[] = {
        {"Event_launch", "launch", false},
        {"Event_word_formed", "word_formed", false},
        {"Event_win_screen", "win_screen", false},
        {"Event_level_finish", "level_finish", false},
        {"Event_level_finish_1", "level_finish_1", false},
        {"Event_level_finish_5", "level_finish_5", false},
        {"Event_level_finish_10", "level_finish_10", false},
        {"Event_level_finish_20", "level_finish_20", false},
        {"Event_level_finish_50", "level_finish_50", false},
        {"Event_level_start", "level_start", true},
        {"Event_win_screen_continue_white_tap", "win_screen_continue_white_tap", true},
        {"Event_ad_fail_reward", "ad_fail", true},
    };
    LaunchReady();
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Counted as a difference because the launch has already sent reports. LastSent alone
        // would prove little for "launch" or "level_start", where it could find the copy sent at
        // startup; the count shows that this call added one.
        const size_t jsonBefore = Recorded("analytics.json").size();
        const size_t paramBefore = Recorded("analytics.param").size();
        Call(c.operation);
        EXPECT_EQ(Recorded("analytics.json").size(), jsonBefore + 1);
        EXPECT_TRUE(LastSent("analytics.json", c.event).has_value());
        EXPECT_EQ(Recorded("analytics.param").size(), paramBefore + (c.toParamAnalytics ? 1 : 0));
    }
}

TEST_F(AnalyticsTest, AskFriendsListsTheWordBeforeTheVersion) {
    LaunchReady();
    Events().Event_ask_friends_tap();
    Events().Event_reveal_booster_tap();
    // The JSON text puts the event's own parameter after the four globals, while the parameter
    // list has it between coins_balance and app_version.
    const std::vector<std::string> jsonOrder = {"level_number", "is_online", "coins_balance",
                                                "app_version", "word_correct_meaning"};
    EXPECT_EQ(Keys(JsonMembers("ask_friends_tap")), jsonOrder);
    EXPECT_EQ(Keys(ParamList("ask_friends_tap")),
              (std::vector<std::string>{"level_number", "is_online", "coins_balance",
                                        "word_correct_meaning", "app_version"}));
    EXPECT_EQ(Value(ParamList("ask_friends_tap"), "word_correct_meaning"), "КОТ");
    // Other events keep one order for both.
    EXPECT_EQ(Keys(ParamList("reveal_booster_tap")), Keys(JsonMembers("reveal_booster_tap")));
}

struct SourceCase {
    const char* operation;
    const char* event;
    const char* param;
    const char* expected;
};

// Values are read when the event goes out: here after the stores below, made while held.
TEST_F(AnalyticsTest, OwnParametersAreReadWhenTheEventIsSent) {
    // With NumWelcomeBack stored as 4, the popup reports 5, one more than the store, and the
    // collect tap reports the 4 itself. Sounds "false" is sent as "off", and the advert total is
    // "0" because nothing was stored for it. The picture number and advert type do not depend on
    // the stores below.
    const SourceCase cases[] = {
        {"Event_welcome_back_popup", "welcome_back_popup", "count", "5"},
        {"Event_welcome_back_popup_collect_tap", "welcome_back_popup_collect_tap", "count", "4"},
        {"Event_settings_sound_tap", "settings_sound_tap", "state", "off"},
        {"Event_shop_popup_close_tap", "shop_popup_close_tap", "rewarded_ad_timer", "true"},
        {"Event_ad_rewarded_viewed", "ad_rewarded_viewed", "ads_viewed_total", "0"},
        {"Event_ad_loaded_reward", "ad_loaded", "ad_type", "REWARDED"},
        {"Event_picture_zoom_in_3", "picture_zoom_in", "picture_number", "3"},
        {"Event_free_hint_reveal_letter", "free_hint_reveal_letter", "word_correct_meaning", "ДОМ"},
    };
    Launch(Manual());
    for (const SourceCase& c : cases) {
        Call(c.operation);
    }
    prefs().SetInt("NumWelcomeBack", 4);
    prefs().SetString("Sounds", "false");
    prefs().SetString("Event_rewarded_ad_timer", "true");
    prefs().SetString("RightWord", "ДОМ");
    services_->paramAnalytics()->Complete(DependencyStatus::Available);
    engine_->Frame(1.0 / 60);
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(Value(JsonMembers(c.event), c.param), c.expected);
        EXPECT_EQ(Value(ParamList(c.event), c.param), c.expected);
    }
}

struct EscapeCase {
    const char* label;
    std::string value;
    std::string sentAs;  // the value's literal in the JSON text
};

TEST_F(AnalyticsTest, ValuesAreEscapedSoTheTextIsAlwaysJson) {
    const EscapeCase cases[] = {
        {"plain Cyrillic, byte for byte", "ЁЛКА", "\"ЁЛКА\""},
        {"a quote", "ТРИ \"Т\"", R"("ТРИ \"Т\"")"},
        {"a backslash", "А\\Б", R"("А\\Б")"},
        {"a line break", "А\nБ", R"("А\nБ")"},
        {"another control character", std::string("А\x01Б"), R"("А\u0001Б")"},
        {"a byte that is not UTF-8", std::string("А\xffБ"), R"("А\ufffdБ")"},
    };
    LaunchReady();
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        prefs().SetString("RightWord", c.value);
        Events().Event_picture_zoom_in_1();
        const std::string text = LastSent("analytics.json", "picture_zoom_in")->fields["json"];
        EXPECT_NE(text.find("\"word_correct_meaning\":" + c.sentAs), std::string::npos) << text;
        // With exceptions off, a malformed text gives a discarded value instead of throwing, so
        // the failure can print the text.
        const json parsed = json::parse(text, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << text;
        // The byte 0xff was replaced by U+FFFD in the JSON text and cannot be read back, so that
        // case is left out of the round trip.
        if (c.sentAs.find("fffd") == std::string::npos) {
            EXPECT_EQ(parsed["word_correct_meaning"], c.value);
        }
        // The parameter service takes texts, not JSON: the value as it is.
        EXPECT_EQ(Value(ParamList("picture_zoom_in"), "word_correct_meaning"), c.value);
    }
}

TEST_F(AnalyticsTest, FailedCheckLogsAndNothingIsEverSent) {
    Launch(Manual());
    Driver driver(*engine_, std::cout, services_.get());
    EXPECT_EQ(driver.Run("analytics fail")["ok"], true);
    EXPECT_EQ(driver.Run("wait 1.5")["ok"], true);
    // Reports keep being held; past the bound they are dropped, with one line saying so.
    for (size_t i = 0; i < EventsAnalytics::kMaxHeldEvents + 5; ++i) {
        Events().Event_coins_icon_tap();
    }
    EXPECT_EQ(driver.Run("frame 3")["ok"], true);

    EXPECT_TRUE(AnalyticsEffects().empty());
    EXPECT_FALSE(Readiness().AnalyticsIsReadyNew);
    EXPECT_FALSE(Events().AnalyticsIsReady);
    // The identifier is made only once analytics is ready, so a failed check must leave the store
    // without one.
    EXPECT_FALSE(prefs().HasKey("Custom_user_id"));
    int failedLines = 0;
    int droppedLines = 0;
    for (const Effect& e : Recorded("log")) {
        const std::string text = e.fields["text"];
        // Each comparison gives a bool that adds 0 or 1, so a line counts once however often the
        // word occurs in it.
        failedLines += text.find("UnavailableOther") != std::string::npos;
        droppedLines += text.find("dropped") != std::string::npos;
    }
    EXPECT_EQ(failedLines, 1);
    EXPECT_EQ(droppedLines, 1);
    // Nothing retries: there is no check left to answer.
    EXPECT_EQ(driver.Run("analytics ready")["ok"], false);
}

TEST_F(AnalyticsTest, DriverAnswersTheCheckOnlyInManualMode) {
    LaunchReady();
    Driver automatic(*engine_, std::cout, services_.get());
    const json refused = automatic.Run("analytics ready");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("manual"), std::string::npos);

    // Boot leaves the first frame to the test, unlike Launch. That makes it possible to see the
    // command refused while the check has not been asked for yet.
    Boot(Manual());
    Driver manual(*engine_, std::cout, services_.get());
    EXPECT_EQ(manual.Run("analytics ready")["ok"], false);  // not asked before the first frame
    EXPECT_EQ(manual.Run("analytics maybe")["ok"], false);
    // 31 frames pass without an answer, to show that manual mode does not become ready by itself.
    EXPECT_EQ(manual.Run("frame")["ok"], true);
    EXPECT_EQ(manual.Run("frame 30")["ok"], true);
    EXPECT_FALSE(Readiness().AnalyticsIsReadyNew);
    // Left pending: closing the game must still end the check's thread.
}

TEST_F(AnalyticsTest, SimulatorOptionPicksTheMode) {
    EXPECT_EQ(ParseSimCommandLine({}).analyticsMode, AnalyticsMode::Auto);
    EXPECT_EQ(ParseSimCommandLine({"--analytics", "manual"}).analyticsMode, AnalyticsMode::Manual);
    EXPECT_EQ(ParseSimCommandLine({"--analytics", "auto"}).analyticsMode, AnalyticsMode::Auto);
    // An unknown mode is refused instead of falling back to auto, which is what a missing option
    // means.
    EXPECT_THROW(ParseSimCommandLine({"--analytics", "later"}), std::invalid_argument);
}

TEST_F(AnalyticsTest, OutboxHoldsEveryReportOfTheRun) {
    LaunchReady();
    Events().Event_settings_popup();
    // The file is read only after the game has closed, so that it holds the whole run.
    Close();
    std::ifstream in(root_ / "save" / "analytics.jsonl");
    std::vector<json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    // Recorded() went with the engine; the outbox must show the same reports on its own.
    ASSERT_FALSE(lines.empty());
    // An outbox line is the effect's fields with its kind added under "event", so this is the same
    // record that shows as {"fatal": true} in the effects.
    EXPECT_EQ(lines.front(), json({{"event", "analytics.crash"}, {"fatal", true}}));
    EXPECT_EQ(lines.back()["event"], "analytics.param");
    EXPECT_EQ(lines.back()["name"], "settings_popup");
    int launches = 0;
    for (const json& line : lines) {
        // The order of the two tests matters: crash lines have no "name", and reading a missing
        // key of a const json is undefined. && looks at the name only on analytics.json lines.
        launches += line["event"] == "analytics.json" && line["name"] == "launch";
    }
    EXPECT_EQ(launches, 1);
}

// The registrations of a new identifier, as kind plus fields, in the order made.
std::vector<json> Registrations(const std::vector<Effect>& effects) {
    std::vector<json> out;
    for (const Effect& e : effects) {
        // The crash service also gets the "fatal" record at readiness; only the one with a userId
        // belongs to an identifier.
        if ((e.kind == "analytics.crash" && e.fields.contains("userId")) ||
            e.kind == "analytics.userprop" || e.kind == "analytics.profile") {
            json entry = e.fields;
            entry["kind"] = e.kind;
            out.push_back(entry);
        }
    }
    return out;
}

TEST_F(AnalyticsTest, FreshIdentifierIsMadeRegisteredOnceAndKept) {
    LaunchReady();
    const std::string id = prefs().GetString("Custom_user_id");
    ASSERT_TRUE(std::regex_match(id, std::regex("[A-Za-z]{6}[0-9]{17}"))) << id;
    // After the six letters come the wall clock's ticks since the Unix epoch, taken when the
    // identifier was made. Compared here, before the further frames below are run.
    EXPECT_EQ(id.substr(6), std::to_string(engine_->wallClock().UtcTicks() - kUnixEpochTicks));

    const std::string device = engine_->application().deviceUniqueIdentifier;
    ASSERT_FALSE(device.empty());
    const std::vector<json> expected = {
        {{"kind", "analytics.crash"}, {"userId", id}},
        {{"kind", "analytics.userprop"}, {"name", "custom_user_id"}, {"value", id}},
        {{"kind", "analytics.userprop"}, {"name", "device_id"}, {"value", device}},
        {{"kind", "analytics.profile"}, {"attributes", json::array({{"device_id", device}})}},
        {{"kind", "analytics.profile"},
         {"attributes", json::array({{"device_id", device}, {"custom_user_id", id}})}},
    };
    // Gives later registrations time to come in. The whole list is compared, so a missing one, a
    // repeat or a changed order fails; the profile is expected twice, first with the device alone
    // and then with both identifiers.
    engine_->Frame(1.0 / 60);
    engine_->Frame(1.0);
    EXPECT_EQ(Registrations(engine_->effects().Recorded()), expected);

    Close();
    // A second run over the same save folder: the identifier is found in the store, so it is
    // neither replaced nor registered again.
    LaunchReady();
    engine_->Frame(2.0);
    EXPECT_EQ(prefs().GetString("Custom_user_id"), id);
    EXPECT_TRUE(Registrations(engine_->effects().Recorded()).empty());
}

TEST_F(AnalyticsTest, IdentifierOfTheEarlierVersionIsKeptWithoutRegistering) {
    auto options = Options();
    // The identifier has the same form as a new one, six letters and 17 digits, but comes in from
    // outside, so it must be kept without being announced.
    options.legacyFile = WriteFile("legacy.json", R"({"LevelNumberSaved": 4, "BalanceCoins": 90,
                                                      "Custom_user_id": "QwErTy63841234567890123"})");
    Launch(options);
    engine_->Frame(1.0 / 60);
    engine_->Frame(2.0);
    EXPECT_EQ(prefs().GetString("Custom_user_id"), "QwErTy63841234567890123");
    EXPECT_TRUE(Registrations(engine_->effects().Recorded()).empty());
    // Shows that the legacy file was really taken over: without it the launch report would not
    // give level 4.
    EXPECT_EQ(Value(JsonMembers("launch"), "level_number"), "4");
}

}  // namespace
}  // namespace lumika::testing
