#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumika {

// Below this balance a player is short of coins: hint notifications, and free letters on
// coming back.
inline constexpr int32_t kMinCoinsBalanceForRevealHint = 150;

// The board as the schedule and the free letters read it.
struct BoardAtPause {
    int32_t level = 0;
    int32_t coins = 0;
    bool winScreenShowing = false;
    bool tutorRevealFinished = false;
    bool tutorRemoveBoosterFinished = false;
    std::vector<std::string> word;       // the letters of the answer
    std::array<std::string, 4> slots{};  // answer slots 1..4, empty when free
};

// How many of the first answer slots hints and free letters may fill: 2, 3 or 4 for answers
// of 3, 4, or more letters.
int HintSlots(size_t wordLength);
// The first slot among 1..m whose letter is not the answer's (a free slot counts); 0 for none.
int FirstWrongSlot(const BoardAtPause& board);
// Whether the level's tutorial still holds back its hints and free letters.
bool TutorialHoldsHints(const BoardAtPause& board);

struct PlannedNotification {
    enum class Kind { Hint, Reminder };
    Kind kind = Kind::Reminder;
    int letters = 0;  // a hint's letters, 1..4
    int delayMinutes = 0;
    std::string_view group;

    bool operator==(const PlannedNotification&) const = default;
};

// What a pause schedules before the two long-absence reminders: the reminder block, or one
// entry per hint checkpoint (none where the tutorial drops its hint). Exactly one of the two
// is filled for a level of 1 or more.
struct NotificationPlan {
    std::vector<PlannedNotification> reminders;
    std::vector<std::optional<PlannedNotification>> checkpoints;
};

NotificationPlan PlanNotifications(const BoardAtPause& board);

// The free letters a player gets on coming back after `minutes` (and `hours`) away.
int FreeLetters(const BoardAtPause& board, int32_t minutes, int32_t hours);

}  // namespace lumika
