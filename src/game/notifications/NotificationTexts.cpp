/*
 * Holds the wording of the notifications and turns a template number into a title, a body and an
 * accent flag. Reminder texts come from three constant tables through FromTable, while HintText
 * builds its texts from the letter text and the level. OpenedLetters makes that letter text from
 * the answer, so it runs before HintText. Template numbers start at 1, and one that is out of
 * range yields an empty optional, which the caller has to check.
 */
#include "game/notifications/NotificationTexts.h"

namespace lumika {

namespace {

// Plain pointers to literals let the tables be constexpr; FromTable copies them into the strings
// of a NotificationText.
struct Row {
    const char* title;
    const char* body;
    bool accent;
};

// The size comes from the header constant, so the rows and the constant must change together. One
// row too many does not compile, but one too few leaves a last row with null pointers, from which
// no std::string may be built.
constexpr Row kReminders[kReminderTemplates] = {
    {"Новые испытания", "☝🤩Новые вызовы ждут тебя…", true},
    {"⏰Время играть!⏰", "Вернись и прими новый вызов!🌟", true},
    {"🚨 SOS 🚨", "Нужны твои навыки, чтобы пройти этот уровень!💪", true},
    {"⚡Срочно!⚡",
     "Нужна помощь для решения головоломок!🧩 Готов?", true},
    {"⚠️Нужна помощь?⚠️",
     "Используй подсказки, чтобы проходить сложные "
     "уровни!🗑🔍",
     true},
    {"🔠 Эксперт головоломок!", "Овладей следующим уровнем!✨", true},
    {// The man-detective sequence is written out: its zero-width joiner is easy to lose.
     "\U0001F575\uFE0F\u200D\u2642\uFE0F"
     "Профи в загадках!",
     "Вернись в мир Лумика - играй сейчас!🎮", true},
    {"🧠Проверь свой ум!🧠", "Попробуй решить следующую загадку!", true},
    {"Искатель слов!", "🚀✨Исследуй новый уровень!", true},
    {"🆘 Помоги, пожалуйста! 🆘", "Сможешь помочь мне пройти этот уровень?😭", false},
    {"👀 Эй...", "Тебя ждет новая головоломка!🧠⚠️", false},
    {"Ты знаток слов? 🔤", "🧠Найди ответ прямо сейчас!", false},
    {"Время прокачаться!💪", "⏰Пора идти вперед! Сделаем это?", false},
    {"🚀Готов к испытанию?", "Погрузись в мир Лумика 🎮", false},
    {"🚨 Нужна помощь!", "Сможешь помочь мне решить эту загадку?", false},
    {"🌍Тебя ждут приключения…", "Сделай свой день лучше с Лумика!🤩",
     false},
    {"⚡Награды ждут тебя!⚡", "Пройди уровни и получи награды!💰", false},
};

constexpr Row k96Hours[k96HourTemplates] = {
    {"Мы давно тебя не видели 😥", "🎮🌟Еще немного и ты откроешь новые уровни!", true},
    {"Игра скучает по тебе...", "🚀Вернись и продолжи своё путешествие!", false},
    {"⏳Время расслабиться~", "🍀Удача на твоей стороне🍀Заходи!", false},
    {"💬 Внимание экспертам слов!",
     "Реши следующую загадку и подтверди свои навыки!🧩",
     false},
};

constexpr Row k120Hours[k120HourTemplates] = {
    {"Профи в головоломках!", "Вернись! Нам нужны твои навыки!🎯", true},
    {"Твое путешествие начинается!", "🚀🏞️ Погружайся в приключения!",
     false},
    {"\U0001F575\uFE0F\u200D\u2642\uFE0F"
     "Стань экспертом загадок!",
     "Докажи это на следующем уровне!🏆", false},
};

template <size_t N>
std::optional<NotificationText> FromTable(const Row (&table)[N], int number) {
    // The range is tested before 1 is subtracted, so 0 cannot turn into index -1. N is deduced
    // from the table: for the 17 reminders, number 17 reads index 16 and 18 gives nothing.
    if (number < 1 || number > static_cast<int>(N)) {
        return std::nullopt;
    }
    const Row& row = table[number - 1];
    return NotificationText{row.title, row.body, row.accent};
}

constexpr const char* kFreeHints = "⭐Подсказки бесплатно⭐";

}  // namespace

std::optional<NotificationText> HintText(int number, int letters, std::string_view shown,
                                         int32_t level) {
    // Copied into a string so that the cases below can join it with +.
    const std::string w(shown);
    switch (number) {
        case 1:
            // Four letters make the longest text; the title gives up a letter for it.
            return NotificationText{letters == 4 ? "⭐Подсказки бесплатн⭐" : kFreeHints,
                                    w + " – часть ответа 😉", true};
        case 2:
            return NotificationText{"⭐Нужна помощь?⭐", "Первые буквы: " + w, false};
        case 3:
            return NotificationText{kFreeHints, w, false};
        case 4:
            // Names the level after the current one: at level 12 the title says 13. The sum is
            // done in 64 bits, so the largest int32_t level does not overflow.
            return NotificationText{
                "⭐Перейди на уровень " + std::to_string(int64_t{level} + 1) + "!⭐",
                "Используй буквы: " + w, false};
        case 5:
            return NotificationText{kFreeHints, "Слово начинается с " + w, false};
        case 6:
            return NotificationText{"⭐Слово начинается с букв⭐", w, false};
        case 7:
            // Unlike template 4, this one names the current level itself, with nothing added.
            return NotificationText{"⭐Хочешь пройти " + std::to_string(level) + " уровень?⭐",
                                    "Бесплатные буквы: " + w, false};
        default:
            return std::nullopt;
    }
}

std::optional<NotificationText> ReminderText(int number) {
    return FromTable(kReminders, number);
}

std::optional<NotificationText> Reminder96Text(int number) {
    return FromTable(k96Hours, number);
}

std::optional<NotificationText> Reminder120Text(int number) {
    return FromTable(k120Hours, number);
}

bool UsesBigText(int hintNumber, int letters) {
    // Tests only this one pair and does not check the range: template 3 with three letters gives
    // true, and so does a number that is no hint template at all.
    return !(hintNumber == 3 && letters == 2);
}

std::string OpenedLetters(const std::vector<std::string>& word, int opened) {
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        // The space goes before each letter but the first, so the text has none at its end and an
        // empty answer gives an empty string.
        if (i > 0) {
            out += ' ';
        }
        // Counts elements, not bytes, because a Cyrillic letter takes two bytes in UTF-8. The
        // index is cast to int so that a negative count compares as signed and opens nothing; a
        // count above the length opens the whole word without reading past it.
        out += static_cast<int>(i) < opened ? word[i] : "_";
    }
    return out;
}

}  // namespace lumika
