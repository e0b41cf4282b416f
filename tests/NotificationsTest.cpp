// Local notifications on boards laid out by hand: what a pause schedules (groups, delays,
// letters, texts, style), the free letters a resume gives, and the report of the notification
// that opened the game.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/notifications/LocalNotifications.h"
#include "game/notifications/NotificationTexts.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

// One frame in seconds, as Frame takes it.
constexpr double kFrame = 1.0 / 60;
// Delays and absences here are counted in minutes, so 24 * kHour is 1440.
constexpr int kHour = 60;

// Letters no answer below uses, for the tiles the word does not fill.
const std::vector<std::string> kFill = {"Щ", "Ъ", "Ы", "Э", "Ю", "Ж", "Ф", "Х", "Ц", "Ч", "Ш"};

// The board of a level: its answer and answer slots 1..n ("" free; a letter other than the
// answer's stands on a filler tile).
struct Board {
    // The tables fill this struct by position, so the order of the fields matters. The two flags
    // at the end are both bool: swapping them would still compile and turn the tutorial cases
    // around.
    int32_t level = 7;
    int32_t coins = 0;
    std::string word;
    // Index 0 is answer slot 1. A short list leaves the remaining slots free, and "" keeps a gap:
    // {"К", "", "Т"} has slot 2 open. A letter may not stand beyond the end of the word.
    std::vector<std::string> slots;
    bool revealTutorialDone = true;
    bool removeTutorialDone = true;
};

// An absence as the welcome-back measurement hands it over.
class FakeAbsence final : public Absence {
public:
    // The values are handed out as they stand, and hours are not worked out from minutes. A test
    // has to set both so that they agree.
    bool IsDatesUpdated() const override { return fresh; }
    int32_t MinutesDifferenceInt() const override { return minutes; }
    int32_t HoursDifferenceInt() const override { return hours; }

    // False stands for an absence that has not been measured yet; the game then has to hold the
    // free letters back.
    bool fresh = true;
    int32_t minutes = 0;
    int32_t hours = 0;
};

class NotificationsTest : public GameFixture {
protected:
    // Starts the game on the board and runs it until analytics is ready.
    void Start(const Board& board) {
        // The word is repeated up to the board's level, so level 7 gets seven copies and the
        // catalogue's word at that level is the board's. Otherwise the start would drop the saved
        // board for a changed word.
        levels_ = WriteLevels(std::vector<std::string>(std::max(board.level, 1), board.word));
        Seed([&](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", board.level);
            // Together with the matching "RightWord" this makes the game restore the board instead
            // of generating one.
            p.SetString("LevelVariablesSet", "true");
            p.SetString("IsLevelCompleted", "false");
            p.SetString("RightWord", board.word);
            p.SetInt("BalanceCoins", board.coins);
            p.SetInt("FreeRevealBoosterLeft", 2);
            p.SetString("IsTutorRevealCompleted", board.revealTutorialDone ? "true" : "false");
            p.SetString("IsTutorRemoveBoosterCompleted",
                        board.removeTutorialDone ? "true" : "false");
            // The word is split into letters because a Cyrillic letter takes more than one byte in
            // UTF-8; indexing the string itself would cut it apart.
            const std::vector<std::string> word = SplitLetters(board.word);
            for (int n = 1; n <= 12; ++n) {
                const size_t at = static_cast<size_t>(n - 1);
                // The word fills the first tiles in order and kFill the rest: "КОШКА" takes tiles
                // 1-5, and tile 6 gets kFill[0]. The eleven fill letters are enough for a word of
                // a single letter, which needs kFill[0] to kFill[10].
                p.SetString(keys::OptionLetter(n).name,
                            at < word.size() ? word[at] : kFill[at - word.size()]);
                p.SetString(keys::OptionState(n).name, "active");
            }
            std::string full;
            // Wrong letters take tiles from the end, 12 and then 11, to stay clear of the tiles
            // that hold the word.
            int filler = 12;
            for (int k = 1; k <= 8; ++k) {
                const size_t at = static_cast<size_t>(k - 1);
                const std::string letter = at < board.slots.size() ? board.slots[at] : "";
                p.SetString(keys::AnswerLetter(k).name, letter);
                p.SetString(keys::AnswerColor(k).name, "white");
                // A free slot keeps its empty letter and white colour but gets no position and
                // uses up no tile.
                if (letter.empty()) {
                    continue;
                }
                // A right letter comes from the tile of the same number, a wrong one from the next
                // filler tile. With "КОШКА" and {"К", "Ж"}, slot 1 uses tile 1; Ж is not О, so
                // slot 2 uses tile 12. word[at] has to exist, hence no letters past the end of the
                // word.
                const int tile = letter == word[at] ? k : filler--;
                // For a wrong letter this overwrites the fill letter, so that the tile and the
                // answer slot agree. For a right one it writes the same letter again.
                p.SetString(keys::OptionLetter(tile).name, letter);
                p.SetString(keys::OptionState(tile).name, "inactive");
                p.SetString(keys::AnswerPosition(k).name, std::to_string(tile));
                full += letter;
            }
            // The joined answer skips free slots: {"К", "", "Т"} gives "КТ".
            p.SetString("UserFullAnswer", full);
        });
        Launch(Options());
        engine_->Frame(kFrame);
        // The reports made during the start are counted here so that Reports() can leave them out.
        // The line has to stay after the extra frame.
        heard_ = engine_->effects().Recorded().size();
    }

    LocalNotifications& Notifications() {
        // The result is dereferenced at once, so the scene must be running and hold the component.
        return *engine_->scene().FindComponent<LocalNotifications>();
    }
    const std::vector<SimNotifications::Entry>& Scheduled() {
        // A reference to the live list: a later pause or focus changes what it shows, so texts
        // needed afterwards have to be copied first.
        return services_->notifications()->Entries();
    }

    // The answer slots of the word: letters, "_" free, "*" green.
    std::string Answer() {
        std::string out;
        // The length comes from the stored word, so the unused slots among the eight do not
        // appear. "КОШКА" with К and О placed and a green Ш reads "К О Ш* _ _".
        const size_t length = SplitLetters(prefs().GetString("RightWord")).size();
        for (size_t k = 1; k <= length; ++k) {
            const std::string letter = prefs().GetString(keys::AnswerLetter(k).name);
            out += (k > 1 ? " " : "") + (letter.empty() ? "_" : letter) +
                   (prefs().GetString(keys::AnswerColor(k).name) == "green" ? "*" : "");
        }
        return out;
    }

    // The JSON texts of the analytics reports `name` since the start.
    std::vector<std::string> Reports(const std::string& name) {
        std::vector<std::string> out;
        const auto& all = engine_->effects().Recorded();
        // Starting at heard_ skips what the start of the game reported, so the tests can compare
        // exact counts.
        for (size_t i = heard_; i < all.size(); ++i) {
            if (all[i].kind == "analytics.json" && all[i].fields.value("name", "") == name) {
                out.push_back(all[i].fields["json"]);
            }
        }
        return out;
    }

    size_t heard_ = 0;
};

// What a pause scheduled: group, minutes from the pause, and for a hint its letter text.
struct Sent {
    std::string group;
    // Counted from the pause and not from the start of the game.
    int minutes;
    std::string letters = "";  // a hint's "К О _ _ _"; empty for a reminder

    // Compares all three fields, so a hint with the right group and time but one letter too many
    // fails.
    bool operator==(const Sent&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Sent& s) {
    // Lets GoogleTest print a readable entry such as "24hours +1440min" when two schedules differ.
    return out << s.group << " +" << s.minutes << "min " << s.letters;
}

// The group names a hint, else a reminder; a hint's body shows its letter text.
std::vector<Sent> Describe(const std::vector<SimNotifications::Entry>& entries, int64_t pausedAt,
                           const std::string& word) {
    std::vector<Sent> out;
    for (const auto& e : entries) {
        const auto& n = e.notification;
        // Integer division drops a part of a minute. letters keeps its default "" here and is
        // filled in below for hints.
        Sent s{n.group, static_cast<int>((n.fireLocalTicks - pausedAt) / kTicksPerMinute)};
        if (n.group.ends_with("FreeHint")) {
            const std::vector<std::string> letters = SplitLetters(word);
            // Tries one to four opened letters and keeps the text that fits. With "КОШКА", a body
            // ending in "К О Ш _ _" fits at three. When none fits, letters stays empty and the
            // comparison with the expected hint fails.
            for (int opened = 1; opened <= 4; ++opened) {
                const std::string shown = OpenedLetters(letters, opened);
                // Both ends are tried because the templates differ: most put the letters last, and
                // one starts with them and goes on with words.
                if (n.body.ends_with(shown) || n.body.starts_with(shown)) {
                    s.letters = shown;
                }
            }
        }
        out.push_back(s);
    }
    return out;
}

TEST_F(NotificationsTest, PauseSchedulesHintsForPlayersShortOfCoinsAndRemindersForTheRest) {
    const Sent long96{"96hours", 96 * kHour};
    const Sent long120{"120hours", 120 * kHour};
    const Sent day1{"24hours", 24 * kHour};
    const Sent day2{"48hours", 48 * kHour};
    const Sent day3{"72hours", 72 * kHour};
    struct Case {
        const char* label;
        Board board;
        std::vector<Sent> sent;
        // The last two fields have defaults, so a case names them only when it departs from a
        // normal level in play.
        bool winScreen = false;
        bool levelSetUp = true;
    };
    // A hint opens one letter more than stands right, and each later checkpoint one more, up to
    // four and never the last letter of the word. "КОШКА" with two right shows three letters, then
    // four; the 48-hour checkpoint would need the fifth, so it reminds. The group of the first
    // entry carries the delay of the level's band.
    const Case cases[] = {
        {"five letters, slots 1-2 right, 3 free: three letters, then four, then reminders",
         {7, 120, "КОШКА", {"К", "О"}},
         {{"5minsFreeHint", 5, "К О Ш _ _"},
          {"24hoursFreeHint", 24 * kHour, "К О Ш К _"},
          day2,
          day3,
          long96,
          long120}},
        {"three letters, slot 1 right: two letters, then reminders",
         {7, 120, "КОТ", {"К"}},
         {{"5minsFreeHint", 5, "К О _"}, day1, day2, day3, long96, long120}},
        {"150 coins: reminders only",
         {30, 150, "КОШКА", {}},
         {{"2hours", 2 * kHour}, day1, day2, day3, long96, long120}},
        {"the win screen showing: reminders, the first by the level's band",
         {120, 50, "КОШКА", {"К", "О", "Ш", "К", "А"}},
         {{"6hours", 6 * kHour}, day1, day2, day3, long96, long120},
         true},
        {"slots 1-4 right on six letters: every checkpoint reminds",
         {20, 0, "ЯБЛОКО", {"Я", "Б", "Л", "О"}},
         {{"2hours", 2 * kHour}, day1, day2, day3, long96, long120}},
        {"a wrong letter counts as wrong; levels 16-50 hint after 2 hours",
         {16, 0, "КОШКА", {"К", "Ж"}},
         {{"2hoursFreeHint", 2 * kHour, "К О _ _ _"},
          {"24hoursFreeHint", 24 * kHour, "К О Ш _ _"},
          {"48hoursFreeHint", 48 * kHour, "К О Ш К _"},
          day3,
          long96,
          long120}},
        {"levels 51-100 hint after 4 hours",
         {86, 0, "ТАКСИ", {"Т", "А"}},
         {{"4hoursFreeHint", 4 * kHour, "Т А К _ _"},
          {"24hoursFreeHint", 24 * kHour, "Т А К С _"},
          day2,
          day3,
          long96,
          long120}},
        {"levels from 101 hint after 6 hours, one letter more each day",
         {150, 0, "КОШКА", {}},
         {{"6hoursFreeHint", 6 * kHour, "К _ _ _ _"},
          {"24hoursFreeHint", 24 * kHour, "К О _ _ _"},
          {"48hoursFreeHint", 48 * kHour, "К О Ш _ _"},
          {"72hoursFreeHint", 72 * kHour, "К О Ш К _"},
          long96,
          long120}},
        {"level 4 before the reveal tutorial: the hints are dropped, the first reminds",
         {4, 0, "КОШКА", {}, false},
         {{"2hours", 2 * kHour}, long96, long120}},
        {"level 4 after the reveal tutorial hints as any level",
         {4, 0, "КОТ", {}, true},
         {{"5minsFreeHint", 5, "К _ _"},
          {"24hoursFreeHint", 24 * kHour, "К О _"},
          day2,
          day3,
          long96,
          long120}},
        {"level 9 before the remove tutorial, six letters: reminders whatever the letters",
         {9, 0, "ЯБЛОКО", {"Я"}, true, false},
         {{"2hours", 2 * kHour}, day1, day2, day3, long96, long120}},
        {"level 9 before the remove tutorial, four letters: a reminder at 24 and 72 hours",
         {9, 0, "ЛАМА", {}, true, false},
         {day1, day3, long96, long120}},
        {"no level set up: nothing, not even the long-absence reminders",
         {7, 0, "КОТ", {}},
         {},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.board);
        // The win screen is switched on in the running scene after Start, because Start lays out a
        // level still in play.
        Object("WinScreenBackground").SetActive(c.winScreen);
        // Changed only after the launch: with "false" in the save the game would generate a new
        // board instead of restoring the one laid out.
        prefs().SetString("LevelVariablesSet", c.levelSetUp ? "true" : "false");
        // Read just before the pause with no frame in between, so the delays come out as the
        // expected whole minutes.
        const int64_t pausedAt = engine_->wallClock().LocalTicks();
        engine_->Pause(true);
        // Comparing the whole lists also checks their number and order. The wording is not
        // compared, so the check holds for any template that shows the letters at either end.
        EXPECT_EQ(Describe(Scheduled(), pausedAt, c.board.word), c.sent);
        // Ends the game before the next case seeds its own board.
        Close();
    }
}

TEST_F(NotificationsTest, EveryNotificationGoesOnTheChannelWithTheIconsStyleAndAccent) {
    // One right letter on level 7 gives a schedule that contains both hints and reminders, so the
    // loop below sees both kinds.
    Start({7, 0, "КОШКА", {"К"}});
    engine_->Pause(true);
    for (const auto& e : Scheduled()) {
        SCOPED_TRACE(e.notification.group);
        EXPECT_EQ(e.channel, "default_channel");
        EXPECT_EQ(e.notification.smallIcon, "icon_0");
        EXPECT_EQ(e.notification.largeIcon, "icon_1");
    }
    // One template at a time, through the operations the schedule uses.
    struct Case {
        const char* operation;
        // The number of the text template. The operation is chosen separately, and its name ends
        // in the number of letters it opens: "SendNotification_id_3" shows "К О Ш _ _".
        int32_t number;
        // Big text hangs on the pair of operation and template, not on one of them: template 3 has
        // it from "SendNotification_id_3" but not from "SendNotification_id_2", which in turn has
        // it with template 7.
        bool bigText;
        bool accent;
        std::string title;
        std::string body;
    };
    // The accent is given in bytes, 120, 22 and 172 out of 255. In the cases below it goes with
    // template 1.
    const Color purple{120.0f / 255, 22.0f / 255, 172.0f / 255, 1};
    const Case cases[] = {
        {"SendNotification_id_2", 3, false, false, "⭐Подсказки бесплатно⭐", "К О _ _ _"},
        {"SendNotification_id_3", 3, true, false, "⭐Подсказки бесплатно⭐", "К О Ш _ _"},
        {"SendNotification_id_1", 1, true, true, "⭐Подсказки бесплатно⭐",
         "К _ _ _ _ – часть ответа 😉"},
        {"SendNotification_id_4", 1, true, true, "⭐Подсказки бесплатн⭐",
         "К О Ш К _ – часть ответа 😉"},
        {"SendNotification_id_4", 4, true, false, "⭐Перейди на уровень 8!⭐",
         "Используй буквы: К О Ш К _"},
        {"SendNotification_id_2", 7, true, false, "⭐Хочешь пройти 7 уровень?⭐",
         "Бесплатные буквы: К О _ _ _"},
    };
    LocalNotifications& n = Notifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " template " + std::to_string(c.number));
        // Template and group are fields that the operation reads, so both must be set before the
        // call. The made-up group "probe" shows that the group is passed on unchanged.
        n.RandomIntNotification = c.number;
        n.NotificationGroup = "probe";
        // The operation is found by its name at run time and the result is used at once, so a
        // renamed operation breaks this line while running, not while compiling.
        n.Type().FindOperation(c.operation)->call(n, 0);
        // The new notification is the last in the list; those from the pause above are still in
        // front of it.
        const auto& sent = Scheduled().back().notification;
        EXPECT_EQ(sent.bigTextStyle, c.bigText);
        // A template without an accent must leave the colour unset, which is not the same as
        // setting some default colour.
        EXPECT_EQ(sent.accentColor, c.accent ? std::optional<Color>(purple) : std::nullopt);
        EXPECT_EQ(sent.title, c.title);
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.group, "probe");
    }
}

TEST_F(NotificationsTest, ResumeGivesTheFreeLettersTheHintsPromised) {
    struct Case {
        const char* label;
        Board board;
        int32_t minutes;
        std::string answer;  // after the resume
        // One report is expected for each letter given, so the count equals the number of "*"
        // marks in the answer.
        int reports;
    };
    // Two of five letters are right, so two can still be given before only the last one is open.
    // The cases with this board differ only in the time away.
    const Board five{12, 100, "КОШКА", {"К", "О"}};
    // The letters follow the checkpoints that passed: 20 minutes passes the first, 30 hours also
    // the one at 24. 80 hours passes four, but two letters already make slots 1-4 right and the
    // last letter is not given. A wrong letter is replaced: "КОТ" with Ж in slot 2 becomes "К О*
    // _".
    const Case cases[] = {
        {"away 20 minutes: one letter", five, 20, "К О Ш* _ _", 1},
        {"away 30 hours: two letters", five, 30 * kHour, "К О Ш* К* _", 2},
        {"away 80 hours: slots 1-4 right after two, so two of four", five, 80 * kHour,
         "К О Ш* К* _", 2},
        {"away 3 minutes: nothing", five, 3, "К О _ _ _", 0},
        {"level 30 away 90 minutes: its band needs 2 hours",
         {30, 100, "КОШКА", {"К", "О"}},
         90,
         "К О _ _ _",
         0},
        {"level 30 away 3 hours: one letter",
         {30, 100, "КОШКА", {"К", "О"}},
         3 * kHour,
         "К О Ш* _ _",
         1},
        {"150 coins: nothing", {12, 150, "КОШКА", {"К", "О"}}, 30 * kHour, "К О _ _ _", 0},
        {"level 4 before the reveal tutorial: nothing",
         {4, 100, "КОШКА", {}, false},
         30 * kHour,
         "_ _ _ _ _",
         0},
        {"three letters, slot 2 wrong, 50 hours: slot 2 only, never the last letter",
         {20, 100, "КОТ", {"К", "Ж"}},
         50 * kHour,
         "К О* _",
         1},
        {"a clock that went back: nothing", five, -2 * 24 * kHour, "К О _ _ _", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Start(c.board);
        // The game goes on reading this object after SetAbsence, so it must live until Close at
        // the end of the pass.
        FakeAbsence away;
        away.minutes = c.minutes;
        // Whole hours, cut toward zero: 20 minutes give 0, 90 give 1, and the clock set back two
        // days gives -48.
        away.hours = c.minutes / kHour;
        Notifications().SetAbsence(away);
        // The pause has to come first, because a resume without one does not count as coming back.
        engine_->Pause(true);
        engine_->Pause(false);
        EXPECT_EQ(Answer(), c.answer);
        const std::vector<std::string> reports = Reports("free_hint_reveal_letter");
        EXPECT_EQ(reports.size(), static_cast<size_t>(c.reports));
        for (const std::string& json : reports) {
            // The search text includes the exact order, quotes and spaces of the JSON. For 30
            // hours it looks for 1800 minutes and 30 hours, and both reports of that case must
            // carry the same times.
            EXPECT_NE(json.find("\"time_since_last_open_min\":\"" + std::to_string(c.minutes) +
                                "\", \"time_since_last_open_hour\":\"" +
                                std::to_string(c.minutes / kHour) +
                                "\", \"word_correct_meaning\":\"" + c.board.word + "\""),
                      std::string::npos)
                << json;
        }
        Close();
    }
}

TEST_F(NotificationsTest, AFreeLetterThatCompletesTheAnswerOpensTheWinScreen) {
    // The gap is in slot 2 and the last letter is already placed, so a single free letter
    // completes the word.
    Start({20, 100, "КОТ", {"К", "", "Т"}});
    FakeAbsence away;
    // Three hours pass the 2-hour checkpoint of level 20 but not the one at 24 hours, so one
    // letter is due.
    away.minutes = 3 * kHour;
    away.hours = 3;
    Notifications().SetAbsence(away);
    engine_->Pause(true);
    engine_->Pause(false);
    EXPECT_EQ(Answer(), "К О* Т");
    EXPECT_EQ(prefs().GetString("IsLevelCompleted"), "true");
    // Both the saved flag and the visible screen are checked: the win has to reach the store and
    // the scene.
    EXPECT_TRUE(Object("WinScreenBackground").ActiveSelf());
    // The tap that places the letter wins the level; the free step's own judgement after it
    // does not win it again.
    for (const char* report : {"word_formed", "win_screen", "level_finish"}) {
        EXPECT_EQ(Reports(report).size(), 1u) << report;
    }
    EXPECT_FALSE(Object("WinscreenBack").animator->GetBool("WinScreenAppearAppOpen"));
}

// In the shipped game the welcome-back gifts measure the absence: the time from the pause's
// last-seen moment to the resume, on the game's own clock.
TEST_F(NotificationsTest, TheShippedGameGivesTheLettersForTheTimeSpentAway) {
    Start({30, 100, "КОШКА", {"К", "О"}});
    engine_->Frame(kFrame);
    engine_->Pause(true);
    // Three hours and 30 s are 180.5 minutes. The report below says 180, so the half minute is
    // dropped and not rounded up.
    engine_->wallClock().AdvanceSeconds(3 * 3600 + 30);
    engine_->Pause(false);
    // The letters are looked for after one more frame, as the absence is measured by the game here
    // and not set by the test.
    engine_->Frame(kFrame);
    EXPECT_EQ(Answer(), "К О Ш* _ _");
    const std::vector<std::string> reports = Reports("free_hint_reveal_letter");
    // ASSERT ends the test when the count is wrong, so reports[0] is not read from an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"time_since_last_open_min\":\"180\""), std::string::npos)
        << reports[0];
}

TEST_F(NotificationsTest, FreeLettersWaitForTheAbsenceAndComeOncePerComingBack) {
    Start({12, 100, "КОШКА", {"К", "О"}});
    FakeAbsence away;
    // Set before the first resume, so that the game finds the absence unmeasured when it comes
    // back.
    away.fresh = false;
    away.minutes = 30 * kHour;
    away.hours = 30;
    Notifications().SetAbsence(away);
    engine_->Pause(true);
    engine_->Pause(false);
    EXPECT_EQ(Answer(), "К О _ _ _") << "before the absence is measured";
    // Gone again and back before it was: the later coming back gives the letters.
    engine_->Pause(true);
    engine_->Pause(false);
    // The game sees the change through the object it was given, with no second SetAbsence. The
    // next frame, not another resume, then gives the letters.
    away.fresh = true;
    engine_->Frame(kFrame);
    EXPECT_EQ(Answer(), "К О Ш* К* _");
    // Two letters for 30 hours, reported twice: the two returns that were waiting count as one.
    EXPECT_EQ(Reports("free_hint_reveal_letter").size(), 2u);
    // A resume with no pause before it is no coming back.
    engine_->Pause(false);
    engine_->Frame(kFrame);
    // The absence is still marked as measured and long enough, so the count stays at 2 only
    // because no pause came before.
    EXPECT_EQ(Reports("free_hint_reveal_letter").size(), 2u);
}

TEST_F(NotificationsTest, TheNotificationThatOpenedTheGameIsReportedOnceAndAllAreCancelled) {
    Start({12, 100, "КОШКА", {"К", "О"}});
    engine_->Pause(true);
    const auto& entries = Scheduled();
    // The iterator points into the live list, so it has to be used before the focus below empties
    // that list.
    const auto day = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.notification.group == "24hoursFreeHint";
    });
    // Checked before the iterator is dereferenced.
    ASSERT_NE(day, entries.end());
    // A copy, because the entry is gone by the time the report is compared.
    const std::string title = day->notification.title;
    // Stands for the player's tap on that notification while the game is paused; its id tells the
    // game which one it was.
    ASSERT_TRUE(services_->notifications()->Open(day->id));
    engine_->Pause(false);
    engine_->Focus(true);
    // Coming back cancels the whole schedule, the opened notification and those still waiting
    // alike.
    EXPECT_TRUE(Scheduled().empty());
    // Losing and regaining focus a second time must not report the same opening again, so one
    // report is still expected below.
    engine_->Focus(false);
    engine_->Focus(true);
    const std::vector<std::string> reports = Reports("local_notification_open");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("\"trigger\":\"24hoursFreeHint\", \"title\":\"" + title + "\""),
              std::string::npos)
        << reports[0];
}

// Plain TEST without the fixture: the text functions depend only on their arguments and need no
// running game.
TEST(NotificationTextsTest, TitlesAndBodiesAreExact) {
    struct Case {
        std::optional<NotificationText> text;
        NotificationText expected;
    };
    // The letter text is passed in ready-made and put into the template as it is, whatever number
    // of opened letters the call names.
    const std::string w = "К О _ _ _";
    // HintText takes the template, the number of opened letters, the letter text and the level.
    // With level 7, template 4 invites to level 8 and template 7 names level 7 itself. The bool at
    // the end of each expected text is the accent.
    const Case cases[] = {
        {HintText(1, 2, w, 7), {"⭐Подсказки бесплатно⭐", "К О _ _ _ – часть ответа 😉", true}},
        {HintText(1, 4, w, 7), {"⭐Подсказки бесплатн⭐", "К О _ _ _ – часть ответа 😉", true}},
        {HintText(2, 2, w, 7), {"⭐Нужна помощь?⭐", "Первые буквы: К О _ _ _", false}},
        {HintText(3, 2, w, 7), {"⭐Подсказки бесплатно⭐", "К О _ _ _", false}},
        {HintText(4, 2, w, 7), {"⭐Перейди на уровень 8!⭐", "Используй буквы: К О _ _ _", false}},
        {HintText(5, 2, w, 7), {"⭐Подсказки бесплатно⭐", "Слово начинается с К О _ _ _", false}},
        {HintText(6, 2, w, 7), {"⭐Слово начинается с букв⭐", "К О _ _ _", false}},
        {HintText(7, 2, w, 7),
         {"⭐Хочешь пройти 7 уровень?⭐", "Бесплатные буквы: К О _ _ _", false}},
        {ReminderText(1),
         {"Новые испытания", "☝🤩Новые вызовы ждут тебя…", true}},
        {ReminderText(2), {"⏰Время играть!⏰", "Вернись и прими новый вызов!🌟", true}},
        {ReminderText(3), {"🚨 SOS 🚨", "Нужны твои навыки, чтобы пройти этот уровень!💪", true}},
        {ReminderText(4),
         {"⚡Срочно!⚡",
          "Нужна помощь для решения головоломок!🧩 Готов?",
          true}},
        // Warning signs with their emoji variation selector.
        {ReminderText(5),
         {"\u26A0\uFE0FНужна помощь?\u26A0\uFE0F",
          "Используй подсказки, чтобы проходить сложные "
          "уровни!🗑🔍",
          true}},
        {ReminderText(6), {"🔠 Эксперт головоломок!", "Овладей следующим уровнем!✨", true}},
        // The man detective: U+1F575 U+FE0F U+200D U+2642 U+FE0F.
        {ReminderText(7),
         {"\U0001F575\uFE0F\u200D\u2642\uFE0F"
          "Профи в загадках!",
          "Вернись в мир Лумика - играй сейчас!🎮", true}},
        {ReminderText(8),
         {"🧠Проверь свой ум!🧠", "Попробуй решить следующую загадку!", true}},
        {ReminderText(9), {"Искатель слов!", "🚀✨Исследуй новый уровень!", true}},
        {ReminderText(10),
         {"🆘 Помоги, пожалуйста! 🆘", "Сможешь помочь мне пройти этот уровень?😭", false}},
        {ReminderText(11),
         {"👀 Эй...", "Тебя ждет новая головоломка!🧠\u26A0\uFE0F",
          false}},
        {ReminderText(12),
         {"Ты знаток слов? 🔤", "🧠Найди ответ прямо сейчас!", false}},
        {ReminderText(13), {"Время прокачаться!💪", "⏰Пора идти вперед! Сделаем это?", false}},
        {ReminderText(14), {"🚀Готов к испытанию?", "Погрузись в мир Лумика 🎮", false}},
        {ReminderText(15), {"🚨 Нужна помощь!", "Сможешь помочь мне решить эту загадку?", false}},
        {ReminderText(16),
         {"🌍Тебя ждут приключения…",
          "Сделай свой день лучше с Лумика!🤩", false}},
        {ReminderText(17), {"⚡Награды ждут тебя!⚡", "Пройди уровни и получи награды!💰", false}},
        {Reminder96Text(1),
         {"Мы давно тебя не видели 😥", "🎮🌟Еще немного и ты откроешь новые уровни!", true}},
        {Reminder96Text(2),
         {"Игра скучает по тебе...", "🚀Вернись и продолжи своё путешествие!", false}},
        {Reminder96Text(3), {"⏳Время расслабиться~", "🍀Удача на твоей стороне🍀Заходи!", false}},
        {Reminder96Text(4),
         {"💬 Внимание экспертам слов!",
          "Реши следующую загадку и подтверди свои "
          "навыки!🧩",
          false}},
        {Reminder120Text(1), {"Профи в головоломках!", "Вернись! Нам нужны твои навыки!🎯", true}},
        {Reminder120Text(2),
         {"Твое путешествие начинается!", "🚀\U0001F3DE\uFE0F Погружайся в приключения!", false}},
        {Reminder120Text(3),
         {"\U0001F575\uFE0F\u200D\u2642\uFE0F"
          "Стань экспертом загадок!",
          "Докажи это на следующем уровне!🏆", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.title);
        // The optional must hold a text before it is dereferenced below; an empty one ends the
        // test here, with the expected title in the trace.
        ASSERT_TRUE(c.text.has_value());
        EXPECT_EQ(c.text->title, c.expected.title);
        EXPECT_EQ(c.text->body, c.expected.body);
        EXPECT_EQ(c.text->accent, c.expected.accent);
    }
    // Past the ends of the tables there is nothing to send.
    EXPECT_FALSE(HintText(8, 1, w, 7));
    // Template numbers start at 1, so 0 is empty just like a number past the end. The 96-hour
    // table has four texts and the 120-hour one three, so 5 and 4 are the first numbers beyond
    // them.
    EXPECT_FALSE(ReminderText(0));
    EXPECT_FALSE(Reminder96Text(5));
    EXPECT_FALSE(Reminder120Text(4));
}

}  // namespace
}  // namespace lumika::testing
