#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/notifications/Absence.h"
#include "game/notifications/NotificationPlan.h"
#include "game/notifications/NotificationTexts.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class EventsAnalytics;
class GameObject;
class RevealBooster;
struct PlannedNotification;

// Local notifications that bring the player back. On pause it schedules a fresh set: hint
// notifications showing the first letters of the answer to a player short of coins and stuck,
// reminders for everybody else, and always the 96- and 120-hour reminders. On resume it keeps
// the hints' promise with free letters; on focus it cancels everything and reports the
// notification that opened the game, once.
class LocalNotifications : public Component {
public:
    static constexpr const char* kChannelId = "default_channel";

    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    // The level controller hands in its reveal step, which judges the board it changes, when it
    // binds.
    void ConnectBoard(RevealBooster& reveal);
    // Who measures the absence on resume: the keeper of the last-seen time. With none
    // handed in, a resume gives no free letters.
    void SetAbsence(Absence& absence) { absence_ = &absence; }
    // The same, for an absence kept in another component's fields.
    void ReadAbsence(const bool& updated, const int32_t& minutes, const int32_t& hours) {
        fields_.emplace(updated, minutes, hours);
        absence_ = &*fields_;
    }

    // Re-reads answer slots 1..4 and the answer, and whether a free letter can still be given.
    void CheckUserUnswerLetters();
    // A hint with 1..4 letters, at WhenSendLocalNotification in NotificationGroup, from
    // template RandomIntNotification.
    void SendNotification_id_1();
    void SendNotification_id_2();
    void SendNotification_id_3();
    void SendNotification_id_4();
    // A reminder at WhenSendLocalNotification in NotificationGroup; draws its own template.
    void SendNotification_id_additional();
    void SendNotification_id_96h();
    void SendNotification_id_120h();
    // Starts this resume's free letters; they wait until the absence has been measured.
    void RevealLocalNotificationLetters();

    bool start_flow_finished = false;
    int32_t currentlevel = 0;
    int32_t currentlevelplusone = 0;
    int32_t coinsbalance = 0;
    bool TutorRevealFinished = false;
    bool TutorRemoveBoosterFinished = false;
    std::string rightword;
    std::array<std::string, 4> UserAnswerLetter{};  // answer slots 1..4
    std::array<std::string, 4> RightLetter{};       // letters 1..4 of the answer
    std::string RightWordUnderscores;
    // WordOpened[n - 1]: the letter text with n letters ("К О _ _ _").
    std::array<std::string, 4> WordOpened{};
    int32_t RandomIntNotification = 0;
    int64_t WhenSendLocalNotification = 0;  // local ticks
    std::string NotificationGroup;
    std::string TappedNotificationGroup;
    std::string TappedNotificationTitle;
    int32_t TappedNotificationID = 0;
    bool Word3CanOpenLetter = false;
    bool Word4CanOpenLetter = false;
    bool Word5AndMoreCanOpenLetter = false;
    std::string time_since_last_open_min;
    std::string time_since_last_open_hour;

    GameObject* WinScreen = nullptr;
    EventsAnalytics* eventsanalytics = nullptr;

private:
    // The level, tutorial flags, answer slots, balance and answer, from the save store.
    void ReadBoard();
    BoardAtPause Board() const;
    void BuildLetterTexts();
    void Schedule();
    void SendPlanned(const PlannedNotification& planned);
    void SendHint(int letters);
    void SendAt(int64_t delayMinutes, std::string_view group);
    void Send(const NotificationText& text, bool bigText);
    void CancelEverything();
    bool WinScreenShowing() const;
    Sequence RequestNotificationPermission();
    Sequence LogOpenEventSequence(int id);
    Sequence FreeLettersOfResume(uint64_t resume);
    // One free letter; false when none could be given.
    bool GiveFreeLetter(int32_t minutes, int32_t hours);

    RevealBooster* reveal_ = nullptr;
    std::optional<FieldAbsence> fields_;
    Absence* absence_ = nullptr;
    bool paused_ = false;
    uint64_t resumes_ = 0;
};

}  // namespace lumika
