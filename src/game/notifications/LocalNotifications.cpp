/*
 * Plans reminder notifications when the app is paused, cancels them when it has focus again, and
 * gives free letters after a resume. On a pause the saved board is copied into fields, the letter
 * texts are built, and the plan made from them is sent. The sending methods take the template
 * number, time and group from fields, so those have to be set before a send. On a resume a
 * sequence waits for the start flow and a fresh absence measurement, then has the RevealBooster
 * place letters one by one.
 */
#include "game/notifications/LocalNotifications.h"

#include <algorithm>
#include <memory>

#include "game/analytics/EventsAnalytics.h"
#include "game/boosters/RevealBooster.h"
#include "platform/Calendar.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

using Service = NotificationService;

// The purple the accent colour names (120, 22, 172) on the service's 0..1 scale.
constexpr Color kAccent{120.0f / 255, 22.0f / 255, 172.0f / 255, 1};

// NotApplicable leaves the switch for the last return. With no default case, a compiler can warn
// when a new permission is not handled.
const char* PermissionName(Service::Permission p) {
    switch (p) {
        case Service::Permission::Pending:
            return "pending";
        case Service::Permission::Allowed:
            return "allowed";
        case Service::Permission::Denied:
            return "denied";
        case Service::Permission::NotApplicable:
            break;
    }
    return "not applicable";
}

}  // namespace

ComponentType LocalNotifications::Describe() {
    using L = LocalNotifications;
    ComponentTypeBuilder<L> b("LocalNotifications");
    b.Operation("CheckUserUnswerLetters", &L::CheckUserUnswerLetters)
        .Operation("SendNotification_id_1", &L::SendNotification_id_1)
        .Operation("SendNotification_id_2", &L::SendNotification_id_2)
        .Operation("SendNotification_id_3", &L::SendNotification_id_3)
        .Operation("SendNotification_id_4", &L::SendNotification_id_4)
        .Operation("SendNotification_id_additional", &L::SendNotification_id_additional)
        .Operation("SendNotification_id_96h", &L::SendNotification_id_96h)
        .Operation("SendNotification_id_120h", &L::SendNotification_id_120h)
        .Operation("RevealLocalNotificationLetters", &L::RevealLocalNotificationLetters)
        .ReadOnlyField("mincoinsbalanceforrevealhint",
                       [](const L&) { return kMinCoinsBalanceForRevealHint; })
        .ReadOnlyField("start_flow_finished", [](const L& l) { return l.start_flow_finished; })
        .Field("currentlevel", &L::currentlevel)
        .Field("currentlevelplusone", &L::currentlevelplusone)
        .Field("coinsbalance", &L::coinsbalance)
        .Field("TutorRevealFinished", &L::TutorRevealFinished)
        .Field("TutorRemoveBoosterFinished", &L::TutorRemoveBoosterFinished)
        .Field("rightword", &L::rightword)
        .Field("RightWordUnderscores", &L::RightWordUnderscores)
        .Field("RandomIntNotification", &L::RandomIntNotification)
        .ReadOnlyField("WhenSendLocalNotification",
                       [](const L& l) { return FormatIsoLocal(l.WhenSendLocalNotification); })
        .Field("NotificationGroup", &L::NotificationGroup)
        .Field("TappedNotificationGroup", &L::TappedNotificationGroup)
        .Field("TappedNotificationTitle", &L::TappedNotificationTitle)
        .Field("TappedNotificationID", &L::TappedNotificationID)
        .ReadOnlyField("Word3CanOpenLetter", [](const L& l) { return l.Word3CanOpenLetter; })
        .ReadOnlyField("Word4CanOpenLetter", [](const L& l) { return l.Word4CanOpenLetter; })
        .ReadOnlyField("Word5AndMoreCanOpenLetter",
                       [](const L& l) { return l.Word5AndMoreCanOpenLetter; })
        .Field("time_since_last_open_min", &L::time_since_last_open_min)
        .Field("time_since_last_open_hour", &L::time_since_last_open_hour);
    static constexpr const char* kOpened[] = {"WordOpened1Letter", "WordOpened2Letters",
                                              "WordOpened3Letters", "WordOpened4Letters"};
    // Names count from 1 and arrays from 0, so "UserAnswerLetter1" reads UserAnswerLetter[0]. Each
    // getter copies i, because the loop's variable is gone by the time the field is read.
    for (size_t i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        b.ReadOnlyField("UserAnswerLetter" + n, [i](const L& l) { return l.UserAnswerLetter[i]; })
            .ReadOnlyField("RightLetter" + n, [i](const L& l) { return l.RightLetter[i]; })
            .ReadOnlyField(kOpened[i], [i](const L& l) { return l.WordOpened[i]; });
    }
    return b.Build();
}

void LocalNotifications::Bind(SceneBinder& binder) {
    // The scene's "WinScreen" only holds the win screen's parts; its background is what
    // shows while the win screen is up.
    WinScreen = binder.Object("WinScreenBackground");
    // The analytics component is looked up on this component's own object. It is later called
    // without a null check, so Bind has to come first.
    eventsanalytics = binder.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
}

// Only a pointer is kept, so the booster has to live as long as letters may be given. Before this
// call GiveFreeLetter logs a line and gives none.
void LocalNotifications::ConnectBoard(RevealBooster& reveal) {
    reveal_ = &reveal;
}

void LocalNotifications::Start() {
    ReadBoard();
    Service& service = engine().notifications();
    service.RegisterChannel(
        {.id = kChannelId, .name = "Default Channel", .description = "For Generi Notifications"});
    // The handler captures nothing, so it does not depend on this component staying alive.
    service.SetReceivedHandler([](const Service::Notification& n) {
        Log::Line("LocalNotifications: received \"" + n.title + "\" (" + n.group + ")");
    });
    StartSequence(RequestNotificationPermission());
    // Set once the permission request has been started, not once it is answered, so an open
    // question does not hold back the free letters or the open event.
    start_flow_finished = true;
}

Sequence LocalNotifications::RequestNotificationPermission() {
    // The answer changes nothing: a refused service still takes the notifications and
    // shows none of them.
    auto answer = std::make_shared<Service::Permission>(Service::Permission::Pending);
    // The callback holds its own share of the answer, so a reply that comes after the sequence is
    // gone still writes to live memory.
    engine().notifications().RequestPermission(
        [answer](Service::Permission permission) { *answer = permission; });
    // The frame keeps the answer alive while it waits; the condition only looks. (A capture
    // that owns something would be destroyed twice by GCC 12 inside a co_await.)
    const Service::Permission* seen = answer.get();
    co_await WaitUntil([seen] { return *seen != Service::Permission::Pending; });
    Log::Line(std::string("LocalNotifications: notifications ") + PermissionName(*answer));
}

// A pause sets the mark and a resume takes it away, so one pause leads to one round of letters at
// most, however many resumes follow.
void LocalNotifications::OnApplicationPause(bool paused) {
    if (paused) {
        paused_ = true;
        Schedule();
        return;
    }
    // Free letters are for coming back; a resume without a pause in between has no absence.
    if (!std::exchange(paused_, false)) {
        return;
    }
    RevealLocalNotificationLetters();
}

void LocalNotifications::OnApplicationFocus(bool focused) {
    if (!focused) {
        return;
    }
    Service& service = engine().notifications();
    // The stored ID keeps one tap from being logged again at a later focus when the service still
    // names the same notification.
    if (const auto opened = service.LastOpened(); opened && opened->id != TappedNotificationID) {
        TappedNotificationGroup = opened->group;
        TappedNotificationTitle = opened->title;
        TappedNotificationID = opened->id;
        StartSequence(LogOpenEventSequence(opened->id));
    }
    // The player is back, so the reminders planned at the pause no longer apply; the next pause
    // plans new ones. This comes after LastOpened has been read.
    CancelEverything();
}

// The id is taken by value, so the sequence keeps its own copy while it waits. The wait is needed
// because focus can arrive before Start has run.
Sequence LocalNotifications::LogOpenEventSequence(int id) {
    co_await WaitUntil([this] { return start_flow_finished; });
    CancelEverything();
    engine().notifications().Cancel(id);
    eventsanalytics->Event_local_notification_open();
}

void LocalNotifications::CancelEverything() {
    Service& service = engine().notifications();
    service.CancelAllDisplayed();
    service.CancelAllScheduled();
    service.CancelAll();
}

// ------------------------------------------------------------------ reading the board

void LocalNotifications::CheckUserUnswerLetters() {
    // Board() below works from the fields, so the saved slots and the word have to be copied
    // first. Slot keys count from 1, the array from 0.
    const Prefs& prefs = engine().prefs();
    for (int k = 1; k <= 4; ++k) {
        UserAnswerLetter[k - 1] = keys::AnswerLetter(k).Get(prefs);
    }
    rightword = keys::RightWord.Get(prefs);
    const BoardAtPause board = Board();
    // FirstWrongSlot counts from 1, and 0 means that no slot is wrong.
    const bool wrong = FirstWrongSlot(board) != 0;
    // At most one of the three flags is true: "КОТ" with a wrong slot sets only
    // Word3CanOpenLetter. A word under 3 letters sets none.
    Word3CanOpenLetter = board.word.size() == 3 && wrong;
    Word4CanOpenLetter = board.word.size() == 4 && wrong;
    Word5AndMoreCanOpenLetter = board.word.size() >= 5 && wrong;
}

// Refreshes the fields that Board() packs together. Board() reads no prefs itself, so without this
// call it would describe an earlier state.
void LocalNotifications::ReadBoard() {
    const Prefs& prefs = engine().prefs();
    CheckUserUnswerLetters();
    currentlevel = keys::LevelNumberSaved.Get(prefs);
    TutorRevealFinished = keys::IsTutorRevealCompleted.IsTrue(prefs);
    TutorRemoveBoosterFinished = keys::IsTutorRemoveBoosterCompleted.IsTrue(prefs);
    coinsbalance = keys::BalanceCoins.Get(prefs);
}

BoardAtPause LocalNotifications::Board() const {
    BoardAtPause board;
    board.level = currentlevel;
    board.coins = coinsbalance;
    // The one value taken live from the scene; the others are as old as the last read.
    board.winScreenShowing = WinScreenShowing();
    board.tutorRevealFinished = TutorRevealFinished;
    board.tutorRemoveBoosterFinished = TutorRemoveBoosterFinished;
    board.word = SplitLetters(rightword);
    board.slots = UserAnswerLetter;
    return board;
}

bool LocalNotifications::WinScreenShowing() const {
    // A missing object counts as not showing. ActiveInHierarchy also takes the parents into
    // account, so a background under a hidden parent does not count either.
    return WinScreen != nullptr && WinScreen->ActiveInHierarchy();
}

void LocalNotifications::BuildLetterTexts() {
    const std::vector<std::string> word = SplitLetters(rightword);
    RightWordUnderscores = OpenedLetters(word, 0);
    for (size_t i = 0; i < 4; ++i) {
        // Places past the end of a short word become empty, so a letter of an earlier, longer word
        // cannot remain.
        RightLetter[i] = i < word.size() ? word[i] : "";
    }
    // The four-letter text only exists for answers that can show four letters and more.
    const size_t texts = word.size() > 3 ? 4 : 3;
    // A word of 3 letters fills WordOpened[0] to [2], one of 5 fills all four.
    for (size_t n = 1; n <= texts; ++n) {
        WordOpened[n - 1] = OpenedLetters(word, static_cast<int>(n));
    }
    // The sum is made in 64 bits and capped, so level 2147483647 stays as it is instead of
    // overflowing.
    currentlevelplusone =
        static_cast<int32_t>(std::min<int64_t>(int64_t{currentlevel} + 1, INT32_MAX));
}

// ------------------------------------------------------------------ the schedule

void LocalNotifications::Schedule() {
    // Without a prepared level there is no word to hint at, and nothing is sent then, not even the
    // 96 and 120 hour reminders.
    if (!keys::LevelVariablesSet.IsTrue(engine().prefs())) {
        return;
    }
    // ReadBoard has to come first: BuildLetterTexts works from the word and level it stores, and
    // SendHint later uses those texts.
    ReadBoard();
    BuildLetterTexts();
    const NotificationPlan plan = PlanNotifications(Board());
    for (const PlannedNotification& reminder : plan.reminders) {
        SendPlanned(reminder);
    }
    for (const auto& checkpoint : plan.checkpoints) {
        // The number is drawn before the send because SendHint reads it from the field. An empty
        // checkpoint uses up a draw as well.
        RandomIntNotification = engine().random().Range(1, kHintTemplates + 1);
        if (checkpoint) {
            SendPlanned(*checkpoint);
        }
    }
    SendNotification_id_96h();
    SendNotification_id_120h();
}

void LocalNotifications::SendPlanned(const PlannedNotification& planned) {
    // The delay becomes an absolute local time, widened to 64 bits before the multiplication so
    // that a long delay in ticks does not overflow. Time and group are stored before either
    // branch, since Send reads both.
    WhenSendLocalNotification =
        engine().wallClock().LocalTicks() + int64_t{planned.delayMinutes} * kTicksPerMinute;
    NotificationGroup = std::string(planned.group);
    if (planned.kind == PlannedNotification::Kind::Hint) {
        SendHint(planned.letters);
    } else {
        SendNotification_id_additional();
    }
}

// The four numbered operations differ only in how many letters they show. Called on their own,
// they use whatever template number, time and group the fields hold at that moment.
void LocalNotifications::SendNotification_id_1() {
    SendHint(1);
}
void LocalNotifications::SendNotification_id_2() {
    SendHint(2);
}
void LocalNotifications::SendNotification_id_3() {
    SendHint(3);
}
void LocalNotifications::SendNotification_id_4() {
    SendHint(4);
}

// letters has to be 1 to 4, as it picks WordOpened[letters - 1].
void LocalNotifications::SendHint(int letters) {
    const auto text =
        HintText(RandomIntNotification, letters, WordOpened[letters - 1], currentlevel);
    // RandomIntNotification is also open to change as a registered field, so it may hold a number
    // that has no template.
    if (!text) {
        Log::Line("LocalNotifications: no hint template " + std::to_string(RandomIntNotification) +
                  "; nothing sent");
        return;
    }
    Send(*text, UsesBigText(RandomIntNotification, letters));
}

void LocalNotifications::SendNotification_id_additional() {
    // This draw replaces the one made for the checkpoint, because reminders have their own set of
    // templates.
    RandomIntNotification = engine().random().Range(1, kReminderTemplates + 1);
    // The number was drawn within the template range just above, so the text is used without the
    // test SendHint makes.
    Send(*ReminderText(RandomIntNotification), true);
}

void LocalNotifications::SendNotification_id_96h() {
    RandomIntNotification = engine().random().Range(1, k96HourTemplates + 1);
    // 96 * 60 is 5760 minutes, four days after the pause. SendAt has to come before Send, which
    // reads the time and group it stores.
    SendAt(96 * 60, "96hours");
    Send(*Reminder96Text(RandomIntNotification), true);
}

void LocalNotifications::SendNotification_id_120h() {
    RandomIntNotification = engine().random().Range(1, k120HourTemplates + 1);
    // 7200 minutes, five days after the pause.
    SendAt(120 * 60, "120hours");
    Send(*Reminder120Text(RandomIntNotification), true);
}

// Sends nothing itself: it only sets the time and group for the Send that follows.
void LocalNotifications::SendAt(int64_t delayMinutes, std::string_view group) {
    WhenSendLocalNotification = engine().wallClock().LocalTicks() + delayMinutes * kTicksPerMinute;
    NotificationGroup = std::string(group);
}

void LocalNotifications::Send(const NotificationText& text, bool bigText) {
    Service::Notification n;
    n.title = text.title;
    n.body = text.body;
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireLocalTicks = WhenSendLocalNotification;
    n.bigTextStyle = bigText;
    n.group = NotificationGroup;
    // Only texts marked for it get the accent; for the others the notification keeps its default
    // colour.
    if (text.accent) {
        n.accentColor = kAccent;
    }
    engine().notifications().Send(n, kChannelId);
}

// ------------------------------------------------------------------ free letters

void LocalNotifications::RevealLocalNotificationLetters() {
    // With no source for the time away, the wait in FreeLettersOfResume would have nothing to ask.
    if (absence_ == nullptr) {
        return;
    }
    // Each resume gets its own number. If a second one comes while number 1 still waits, resumes_
    // is 2 when number 1 wakes, and it stops.
    StartSequence(FreeLettersOfResume(++resumes_));
}

Sequence LocalNotifications::FreeLettersOfResume(uint64_t resume) {
    // Without the wait for the measurement, the minutes and hours of an earlier absence could be
    // read.
    co_await WaitUntil([this] { return start_flow_finished && absence_->IsDatesUpdated(); });
    // A pause and a resume while this one waited: the later resume gives the letters.
    if (resume != resumes_) {
        co_return;
    }
    const Prefs& prefs = engine().prefs();
    rightword = keys::RightWord.Get(prefs);
    // Tested after the wait, not before it, because the win screen or a level change may have come
    // up in the meantime.
    if (WinScreenShowing() || !keys::LevelVariablesSet.IsTrue(prefs)) {
        co_return;
    }
    ReadBoard();
    const int32_t minutes = absence_->MinutesDifferenceInt();
    const int32_t hours = absence_->HoursDifferenceInt();
    const int letters = FreeLetters(Board(), minutes, hours);
    // The work is done in the condition. With 3 letters due and 2 wrong slots, the third call
    // finds nothing to open and ends the loop.
    for (int i = 0; i < letters && GiveFreeLetter(minutes, hours); ++i) {
    }
}

bool LocalNotifications::GiveFreeLetter(int32_t minutes, int32_t hours) {
    // Read anew for each letter, since the one before has changed the saved slots.
    CheckUserUnswerLetters();
    if (!Word3CanOpenLetter && !Word4CanOpenLetter && !Word5AndMoreCanOpenLetter) {
        return false;
    }
    // Tested before the event, so no free letter is reported when there is nothing to place it
    // with.
    if (reveal_ == nullptr) {
        Log::Line("LocalNotifications: no board to put free letters on");
        return false;
    }
    time_since_last_open_min = std::to_string(minutes);
    time_since_last_open_hour = std::to_string(hours);
    eventsanalytics->Event_free_hint_reveal_letter();
    // Taken before the reveal, so the check at the end compares with the word as it was, whatever
    // the steps change.
    const BoardAtPause before = Board();
    // One of the flags was true, so a wrong slot exists: slot is at least 1 and slot - 1 is a
    // valid index.
    const int slot = FirstWrongSlot(before);
    reveal_->RevealBoosterClicked();
    reveal_->RevealBoosterUI();
    reveal_->JudgeAfterStep();
    Prefs& prefs = engine().prefs();
    // The reveal step finds the letter on a tile or elsewhere in the answer; should it find
    // neither, more reports would promise letters that never come.
    if (keys::AnswerLetter(slot).Get(prefs) != before.word[slot - 1]) {
        Log::Line("LocalNotifications: the free letter for slot " + std::to_string(slot) +
                  " could not be placed; no more are given");
        return false;
    }
    return true;
}

}  // namespace lumika
