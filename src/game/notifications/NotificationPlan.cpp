/*
 * Decides, from a snapshot of the board, what a pause should schedule and how many free letters a
 * return earns; it sends nothing and keeps no state between calls. PlanNotifications picks the
 * reminder block or the hint checkpoints by balance and win screen, and passes each checkpoint
 * through Checkpoint, which yields a hint, a reminder or a gap. FreeLetters uses a table of its
 * own, whose thresholds equal the hint delays: 5 minutes or 2, 4 or 6 hours by level band, then
 * 24, 48 and 72 hours. A delay changed in one table must change in the other, or a hint promises
 * letters that the return does not give.
 */
#include "game/notifications/NotificationPlan.h"

#include <algorithm>
#include <limits>

namespace lumika {

namespace {

constexpr int32_t kAnyLevel = std::numeric_limits<int32_t>::max();
constexpr int kHour = 60;

struct Delay {
    int minutes;
    // Views a string literal, so the group stays valid in a plan after the planning call has
    // returned.
    std::string_view group;
};

// The first checkpoint and the reminder block's first reminder, by level band.
struct ShortBand {
    int32_t maxLevel;
    Delay hint;
    Delay reminder;
};

// Rows must stay in rising maxLevel order, because the first one that reaches the level wins:
// level 15 gets its hint after 5 minutes, level 16 after 120. The last row accepts any int32_t, so
// the search in ShortBandOf always finds a row and its result can be dereferenced.
constexpr ShortBand kShortBands[] = {
    {15, {5, "5minsFreeHint"}, {2 * kHour, "2hours"}},
    {50, {2 * kHour, "2hoursFreeHint"}, {2 * kHour, "2hours"}},
    {100, {4 * kHour, "4hoursFreeHint"}, {4 * kHour, "4hours"}},
    {kAnyLevel, {6 * kHour, "6hoursFreeHint"}, {6 * kHour, "6hours"}},
};

// The day checkpoints: each promises `extra` letters more than the first.
struct DayCheckpoint {
    int extra;
    Delay hint;
    Delay reminder;
};

constexpr DayCheckpoint kDayCheckpoints[] = {
    {1, {24 * kHour, "24hoursFreeHint"}, {24 * kHour, "24hours"}},
    {2, {48 * kHour, "48hoursFreeHint"}, {48 * kHour, "48hours"}},
    {3, {72 * kHour, "72hoursFreeHint"}, {72 * kHour, "72hours"}},
};

// Free letters on coming back: the first row that holds gives its letters.
struct FreeLetterRow {
    int32_t minLevel;
    int32_t maxLevel;
    int32_t minMinutes;
    int32_t minHours;
    int32_t maxHours;
    int letters;
};

constexpr int32_t kAnyTime = std::numeric_limits<int32_t>::max();

// Both ends of the hour ranges are inclusive, so 23 hours still gives 1 letter and 24 gives 2.
// Level 30 with hours at 1 fits no row and gets nothing.
constexpr FreeLetterRow kFreeLetterRows[] = {
    {1, 15, 5, 0, 23, 1},
    {16, 50, 0, 2, 23, 1},
    {51, 100, 0, 4, 23, 1},
    {101, kAnyLevel, 0, 6, 23, 1},
    {1, kAnyLevel, 0, 24, 47, 2},
    {1, kAnyLevel, 0, 48, 71, 3},
    {1, kAnyLevel, 0, 72, kAnyTime, 4},
};

const ShortBand& ShortBandOf(int32_t level) {
    return *std::find_if(std::begin(kShortBands), std::end(kShortBands),
                         [level](const ShortBand& b) { return level <= b.maxLevel; });
}

PlannedNotification Reminder(const Delay& d) {
    return {PlannedNotification::Kind::Reminder, 0, d.minutes, d.group};
}

// On level 9 before its tutorial the letters of longer answers are not looked at: those
// checkpoints remind.
bool LettersUntested(const BoardAtPause& board, int extra) {
    if (board.level != 9 || board.tutorRemoveBoosterFinished) {
        return false;
    }
    // Sizes count letters, not bytes, as word holds one string per letter. A four-letter answer is
    // turned into a reminder here only at the 24-hour checkpoint; its other checkpoints go on to
    // the slot check.
    return board.word.size() >= 5 || (board.word.size() == 4 && extra == 1);
}

std::optional<PlannedNotification> Checkpoint(const BoardAtPause& board, int extra,
                                              const Delay& hint, const Delay& reminder,
                                              bool first) {
    const int m = HintSlots(board.word.size());
    const int k = FirstWrongSlot(board);
    // A hint shows everything up to the first wrong slot plus the extra letters. With five letters
    // and only slot 1 right, m is 4 and k is 2: the first three checkpoints show 2, 3 and 4
    // letters, while the 72-hour one would need 5 and becomes a reminder. A k of 0 means there is
    // no slot left to hint at.
    if (LettersUntested(board, extra) || k == 0 || k + extra > m) {
        return Reminder(reminder);
    }
    if (!TutorialHoldsHints(board)) {
        return PlannedNotification{PlannedNotification::Kind::Hint, k + extra, hint.minutes,
                                   hint.group};
    }
    // A held-back hint leaves a gap, except that a long answer not begun still gets the
    // first reminder.
    if (first && board.word.size() >= 5 && k == 1) {
        // Only level 4 gets here, since LettersUntested has already answered for long words on
        // level 9. The delay is fixed at 120 minutes, whatever the level band says.
        return Reminder({2 * kHour, "2hours"});
    }
    return std::nullopt;
}

}  // namespace

int HintSlots(size_t wordLength) {
    // The last letter is never given away. The zero test keeps the unsigned subtraction from
    // wrapping: an empty answer would otherwise report 4 slots and FirstWrongSlot would read past
    // its end.
    return static_cast<int>(std::min<size_t>(4, wordLength > 0 ? wordLength - 1 : 0));
}

int FirstWrongSlot(const BoardAtPause& board) {
    const int m = HintSlots(board.word.size());
    for (int k = 1; k <= m; ++k) {
        if (board.slots[k - 1] != board.word[k - 1]) {
            return k;
        }
    }
    return 0;
}

bool TutorialHoldsHints(const BoardAtPause& board) {
    return (board.level == 4 && !board.tutorRevealFinished) ||
           (board.level == 9 && !board.tutorRemoveBoosterFinished);
}

NotificationPlan PlanNotifications(const BoardAtPause& board) {
    NotificationPlan plan;
    const bool shortOfCoins = board.coins < kMinCoinsBalanceForRevealHint;
    // A balance of exactly 150 counts as enough. The win screen sends even a player short of coins
    // to the reminders.
    if (!shortOfCoins || board.winScreenShowing) {
        if (board.level >= 1) {
            plan.reminders.push_back(Reminder(ShortBandOf(board.level).reminder));
        }
        for (const DayCheckpoint& day : kDayCheckpoints) {
            plan.reminders.push_back(Reminder(day.reminder));
        }
    } else if (board.level >= 1) {
        const ShortBand& band = ShortBandOf(board.level);
        plan.checkpoints.push_back(Checkpoint(board, 0, band.hint, band.reminder, true));
        for (const DayCheckpoint& day : kDayCheckpoints) {
            plan.checkpoints.push_back(Checkpoint(board, day.extra, day.hint, day.reminder, false));
        }
    }
    return plan;
}

int FreeLetters(const BoardAtPause& board, int32_t minutes, int32_t hours) {
    // Repeats the coin, level and tutorial conditions under which hints are planned, so a
    // held-back hint has no letters waiting behind it either.
    if (board.coins >= kMinCoinsBalanceForRevealHint || board.level < 1 ||
        TutorialHoldsHints(board)) {
        return 0;
    }
    for (const FreeLetterRow& row : kFreeLetterRows) {
        if (board.level >= row.minLevel && board.level <= row.maxLevel &&
            minutes >= row.minMinutes && hours >= row.minHours && hours <= row.maxHours) {
            return row.letters;
        }
    }
    return 0;
}

}  // namespace lumika
