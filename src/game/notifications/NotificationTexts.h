#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumika {

// What one notification says, and whether it carries the game's accent colour.
struct NotificationText {
    std::string title;
    std::string body;
    bool accent = false;
};

// The template tables, numbered from 1 as the game draws them. A number outside a table
// gives nothing.
inline constexpr int kHintTemplates = 7;
inline constexpr int kReminderTemplates = 17;
inline constexpr int k96HourTemplates = 4;
inline constexpr int k120HourTemplates = 3;

// A hint: `shown` is the letter text with `letters` letters ("К О _ _ _"); `level` is the
// current level.
std::optional<NotificationText> HintText(int number, int letters, std::string_view shown,
                                         int32_t level);
std::optional<NotificationText> ReminderText(int number);
std::optional<NotificationText> Reminder96Text(int number);
std::optional<NotificationText> Reminder120Text(int number);

// Hint template 3 with two letters is short enough for the default style; every other
// notification uses the big-text style.
bool UsesBigText(int hintNumber, int letters);

// The first `opened` letters of the answer, then one underscore per remaining letter, each
// separated from the next by one space: "К О _ _ _".
std::string OpenedLetters(const std::vector<std::string>& word, int opened);

}  // namespace lumika
