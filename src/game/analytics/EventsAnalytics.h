#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class AnalyticsSetup;
struct EventParam;
struct EventRow;

// Every reporting operation of EventsAnalytics. Each has a row in EventCatalogue.cpp saying
// what it sends; a name here without a row (or the other way round) stops registration.
#define LUMIKA_ANALYTICS_EVENTS(X)                 \
    X(Event_launch)                                \
    X(Event_word_formed)                           \
    X(Event_win_screen)                            \
    X(Event_level_finish)                          \
    X(Event_level_finish_1)                        \
    X(Event_level_finish_5)                        \
    X(Event_level_finish_10)                       \
    X(Event_level_finish_20)                       \
    X(Event_level_finish_50)                       \
    X(Event_win_screen_continue_yellow_tap)        \
    X(Event_win_screen_continue_white_tap)         \
    X(Event_win_screen_plus_x_coins_tap)           \
    X(Event_coming_soon_popup)                     \
    X(Event_coming_soon_popup_rate_us_tap)         \
    X(Event_reveal_booster_locked_info_toast)      \
    X(Event_remove_booster_locked_info_toast)      \
    X(Event_tutorial_input_letter_start)           \
    X(Event_tutorial_input_letter_finish)          \
    X(Event_tutorial_remove_letter_start)          \
    X(Event_tutorial_remove_letter_finish)         \
    X(Event_tutorial_reveal_booster_start)         \
    X(Event_tutorial_reveal_booster_finish)        \
    X(Event_tutorial_remove_booster_start)         \
    X(Event_tutorial_remove_booster_finish)        \
    X(Event_coins_icon_tap)                        \
    X(Event_shop_popup_rewarded_ad_tap)            \
    X(Event_no_internet_popup)                     \
    X(Event_no_internet_popup_close_tap)           \
    X(Event_no_loaded_ad_popup)                    \
    X(Event_no_loaded_ad_popup_close_tap)          \
    X(Event_ad_rewarded_viewed_1)                  \
    X(Event_ad_rewarded_viewed_5)                  \
    X(Event_ad_rewarded_viewed_10)                 \
    X(Event_ad_rewarded_viewed_20)                 \
    X(Event_settings_icon_tap)                     \
    X(Event_settings_popup)                        \
    X(Event_settings_popup_close_tap)              \
    X(Event_settings_support_tap)                  \
    X(Event_settings_rate_us_tap)                  \
    X(Event_settings_share_app_tap)                \
    X(Event_rate_us_popup)                         \
    X(Event_rate_us_popup_yes_tap)                 \
    X(Event_rate_us_positive_popup)                \
    X(Event_rate_us_positive_popup_close_tap)      \
    X(Event_rate_us_popup_no_tap)                  \
    X(Event_rate_us_negative_popup)                \
    X(Event_rate_us_negative_popup_contact_us_tap) \
    X(Event_rate_us_negative_popup_close_tap)      \
    X(Event_level_start)                           \
    X(Event_reveal_booster_tap)                    \
    X(Event_remove_booster_tap)                    \
    X(Event_shop_popup)                            \
    X(Event_shop_popup_close_tap)                  \
    X(Event_ad_loaded_reward)                      \
    X(Event_ad_fail_reward)                        \
    X(Event_ad_request_reward)                     \
    X(Event_ad_rewarded_viewed)                    \
    X(Event_welcome_back_popup)                    \
    X(Event_welcome_back_popup_collect_tap)        \
    X(Event_local_notification_open)               \
    X(Event_free_hint_reveal_letter)               \
    X(Event_picture_zoom_in_1)                     \
    X(Event_picture_zoom_in_2)                     \
    X(Event_picture_zoom_in_3)                     \
    X(Event_picture_zoom_in_4)                     \
    X(Event_picture_zoom_out)                      \
    X(Event_settings_sound_tap)                    \
    X(Event_ask_friends_tap)

// Reports the game's analytics events. Each Event_ operation refreshes the four global
// parameters and sends the event once analytics is ready; until then both steps wait, and
// every held event goes out with the globals of the moment readiness came.
class EventsAnalytics : public Component {
public:
    // Held before readiness at most; later reports are dropped until then.
    static constexpr size_t kMaxHeldEvents = 1000;

    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

#define LUMIKA_DECLARE_EVENT(operation) void operation();
    LUMIKA_ANALYTICS_EVENTS(LUMIKA_DECLARE_EVENT)
#undef LUMIKA_DECLARE_EVENT

    // The globals as last refreshed; empty until analytics is first ready.
    std::string level_number;
    std::string is_online;
    std::string coins_balance;
    std::string app_version;
    bool AnalyticsIsReady = false;

    // Bound at load, so reports made in other components' Awake already find it.
    AnalyticsSetup* analyticsSetup = nullptr;

private:
    void Report(std::string_view operation);
    Sequence RefreshGlobals();
    Sequence Send(const EventRow* row);
    std::string ReadValue(const EventParam& param) const;

    size_t heldEvents_ = 0;
    bool dropLogged_ = false;
};

}  // namespace lumika
