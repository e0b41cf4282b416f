// Every analytics event of the game, one row each.
#include "game/analytics/EventCatalogue.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/scene/ComponentRegistry.h"

namespace lumika {

namespace {

using S = ValueSource;
// Used by the rows for launch, word_formed, win_screen and the level_finish family; every other
// row goes to both services.
constexpr auto kJson = EventChannels::JsonOnly;
constexpr auto kBoth = EventChannels::Both;

// The parameters several rows share are named once here and copied into each row. EventParam holds
// string views, not strings, so the text behind name and from has to live as long as the catalogue
// does.
const EventParam kRightWord{"word_correct_meaning", S::StoredText, keys::RightWord.name};
const EventParam kDifficulty{"difficulty", S::StoredText, keys::EventLevelDifficulty.name};
// Three rows use this count differently. With 2 stored, word_formed first raises it to 3 and sends
// 3, level_finish sends 3 and then sets it to 0, and win_screen only reads it. So win_screen
// reports 3 if sent before level_finish and 0 if sent after it.
const EventParam kAttempts{"attempts_used_count", S::StoredNumber,
                           keys::word_formed__attempts_used_count.name};
// Read as StoredText, so a missing key is sent as empty text, where a StoredNumber such as the
// attempts count would be sent as 0.
const EventParam kRewardedAdTimer{"rewarded_ad_timer", S::StoredText,
                                  keys::Event_rewarded_ad_timer.name};
const EventParam kRewardedAd{"ad_type", S::Constant, "REWARDED"};

// Builds the table in two parts: rows written out in full, then a loop for events that have no
// parameters of their own. The operation has to be unique because rows are looked up by it, but
// the event name need not be: the four picture_zoom_in operations share one name and differ only
// in picture_number.
std::vector<EventRow> BuildCatalogue() {
    // A row that leaves out its last members gets AttemptsCounter::Untouched and false for
    // listOwnBeforeAppVersion. The ask_friends_tap row spells out Untouched only because the flag
    // after it has to be given by position.
    std::vector<EventRow> rows = {
        {"Event_launch", "launch", kJson, {}},
        {"Event_word_formed",
         "word_formed",
         kJson,
         {kAttempts,
          {"word_formed_meaning", S::StoredText, keys::UserFullAnswer.name},
          kRightWord,
          kDifficulty},
         AttemptsCounter::AddOneFirst},
        {"Event_win_screen", "win_screen", kJson, {kAttempts, kDifficulty}},
        {"Event_level_finish",
         "level_finish",
         kJson,
         {kAttempts, kRightWord, kDifficulty},
         AttemptsCounter::ResetAfter},
        {"Event_level_finish_1", "level_finish_1", kJson, {}},
        {"Event_level_finish_5", "level_finish_5", kJson, {}},
        {"Event_level_finish_10", "level_finish_10", kJson, {}},
        {"Event_level_finish_20", "level_finish_20", kJson, {}},
        {"Event_level_finish_50", "level_finish_50", kJson, {}},

        {"Event_level_start", "level_start", kBoth, {kRightWord, kDifficulty}},
        {"Event_reveal_booster_tap", "reveal_booster_tap", kBoth, {kRightWord, kDifficulty}},
        {"Event_remove_booster_tap", "remove_booster_tap", kBoth, {kRightWord, kDifficulty}},
        {"Event_shop_popup", "shop_popup", kBoth, {kRewardedAdTimer}},
        {"Event_shop_popup_close_tap", "shop_popup_close_tap", kBoth, {kRewardedAdTimer}},
        {"Event_ad_loaded_reward", "ad_loaded", kBoth, {kRewardedAd}},
        {"Event_ad_fail_reward", "ad_fail", kBoth, {kRewardedAd}},
        {"Event_ad_request_reward", "ad_request", kBoth, {kRewardedAd}},
        {"Event_ad_rewarded_viewed",
         "ad_rewarded_viewed",
         kBoth,
         {{"ads_viewed_total", S::StoredNumber, keys::ad_rewarded_viewed.name},
          {"placement", S::StoredText, keys::ad_rewarded_viewed_placement.name}}},
        // Reported as the popup opens, before the count goes up.
        {"Event_welcome_back_popup",
         "welcome_back_popup",
         kBoth,
         {{"count", S::StoredNumberPlusOne, keys::NumWelcomeBack.name}}},
        {"Event_welcome_back_popup_collect_tap",
         "welcome_back_popup_collect_tap",
         kBoth,
         {{"count", S::StoredNumber, keys::NumWelcomeBack.name}}},
        {"Event_local_notification_open",
         "local_notification_open",
         kBoth,
         {{"trigger", S::ComponentField, "LocalNotifications.TappedNotificationGroup"},
          {"title", S::ComponentField, "LocalNotifications.TappedNotificationTitle"}}},
        {"Event_free_hint_reveal_letter",
         "free_hint_reveal_letter",
         kBoth,
         {{"time_since_last_open_min", S::ComponentField,
           "LocalNotifications.time_since_last_open_min"},
          {"time_since_last_open_hour", S::ComponentField,
           "LocalNotifications.time_since_last_open_hour"},
          kRightWord}},
        {"Event_picture_zoom_in_1",
         "picture_zoom_in",
         kBoth,
         {kRightWord, {"picture_number", S::Constant, "1"}}},
        {"Event_picture_zoom_in_2",
         "picture_zoom_in",
         kBoth,
         {kRightWord, {"picture_number", S::Constant, "2"}}},
        {"Event_picture_zoom_in_3",
         "picture_zoom_in",
         kBoth,
         {kRightWord, {"picture_number", S::Constant, "3"}}},
        {"Event_picture_zoom_in_4",
         "picture_zoom_in",
         kBoth,
         {kRightWord, {"picture_number", S::Constant, "4"}}},
        // PicsTap is not in the game yet; until it is, its field reads as empty text.
        {"Event_picture_zoom_out",
         "picture_zoom_out",
         kBoth,
         {kRightWord, {"picture_number", S::ComponentField, "PicsTap.TappedPicNum"}}},
        {"Event_settings_sound_tap",
         "settings_sound_tap",
         kBoth,
         {{"state", S::SoundState, keys::Sounds.name}}},
        {"Event_ask_friends_tap",
         "ask_friends_tap",
         kBoth,
         {kRightWord},
         AttemptsCounter::Untouched,
         true},
    };
    // The events with nothing of their own to say.
    for (const char* event : {
             "win_screen_continue_yellow_tap",
             "win_screen_continue_white_tap",
             "win_screen_plus_x_coins_tap",
             "coming_soon_popup",
             "coming_soon_popup_rate_us_tap",
             "reveal_booster_locked_info_toast",
             "remove_booster_locked_info_toast",
             "tutorial_input_letter_start",
             "tutorial_input_letter_finish",
             "tutorial_remove_letter_start",
             "tutorial_remove_letter_finish",
             "tutorial_reveal_booster_start",
             "tutorial_reveal_booster_finish",
             "tutorial_remove_booster_start",
             "tutorial_remove_booster_finish",
             "coins_icon_tap",
             "shop_popup_rewarded_ad_tap",
             "no_internet_popup",
             "no_internet_popup_close_tap",
             "no_loaded_ad_popup",
             "no_loaded_ad_popup_close_tap",
             "ad_rewarded_viewed_1",
             "ad_rewarded_viewed_5",
             "ad_rewarded_viewed_10",
             "ad_rewarded_viewed_20",
             "settings_icon_tap",
             "settings_popup",
             "settings_popup_close_tap",
             "settings_support_tap",
             "settings_rate_us_tap",
             "settings_share_app_tap",
             "rate_us_popup",
             "rate_us_popup_yes_tap",
             "rate_us_positive_popup",
             "rate_us_positive_popup_close_tap",
             "rate_us_popup_no_tap",
             "rate_us_negative_popup",
             "rate_us_negative_popup_contact_us_tap",
             "rate_us_negative_popup_close_tap",
         }) {
        // The operation is derived from the event name: coins_icon_tap becomes
        // Event_coins_icon_tap. An event whose operation does not follow that pattern, such as
        // ad_loaded with Event_ad_loaded_reward, needs a full row above, as does one that goes to
        // JsonAnalytics only. The row's event is a view of the literal in the list, which lasts
        // for the whole program; a view of a temporary string would dangle.
        rows.push_back({"Event_" + std::string(event), event, kBoth, {}});
    }
    return rows;
}

}  // namespace

const std::vector<EventRow>& EventCatalogue() {
    // Built on the first call and constant from then on. FindEventRow hands out pointers into this
    // vector and sequences keep them while they wait, so the rows must never move or change.
    static const std::vector<EventRow> rows = BuildCatalogue();
    return rows;
}

const EventRow* FindEventRow(std::string_view operation) {
    // The index is built once, on the first lookup. Its keys are views of the operation strings
    // inside the catalogue's rows, so it copies no text and depends on the catalogue staying in
    // place.
    static const auto byOperation = [] {
        std::unordered_map<std::string_view, const EventRow*> map;
        for (const EventRow& row : EventCatalogue()) {
            // With a repeated operation, emplace keeps the first row and ignores the later one.
            // The repeat still counts in the catalogue's size, so the comparison in
            // EventsAnalytics::Describe fails.
            map.emplace(row.operation, &row);
        }
        return map;
    }();
    const auto it = byOperation.find(operation);
    // Describe tests for null at registration, so that Report can pass the result on to Send,
    // which dereferences it without a test.
    return it == byOperation.end() ? nullptr : it->second;
}

// Checks names against the registered types only, so no component has to be in the scene. It goes
// through all the rows and returns one message for each parameter that fails; an empty result
// means every component field was found.
std::vector<std::string> CheckComponentFields(const std::vector<EventRow>& rows,
                                              const ComponentRegistry& registry) {
    std::vector<std::string> problems;
    for (const EventRow& row : rows) {
        for (const EventParam& param : row.params) {
            // For the other sources, from holds a Prefs key or a constant, which need not have the
            // Type.field form.
            if (param.source != ValueSource::ComponentField) {
                continue;
            }
            // Opens each message with the row and the parameter. If PicsTap is not registered, the
            // zoom-out row gives: Event_picture_zoom_out "picture_number": no component type
            // PicsTap.
            const std::string where = row.operation + " \"" + std::string(param.name) + "\": ";
            const auto name = MemberName::Parse(param.from);
            if (!name) {
                problems.push_back(where + "\"" + std::string(param.from) +
                                   "\" is not Component.field");
                // Without a parsed name there is no type to look up, so the check moves on to the
                // next parameter.
                continue;
            }
            // The type is tested before its field, so a missing type gives one message, not two,
            // and FindField is not called on null.
            const ComponentType* type = registry.Find(name->type);
            if (type == nullptr) {
                problems.push_back(where + "no component type " + name->type);
            } else if (type->FindField(name->member) == nullptr) {
                problems.push_back(where + name->type + " has no field " + name->member);
            }
        }
    }
    return problems;
}

}  // namespace lumika
