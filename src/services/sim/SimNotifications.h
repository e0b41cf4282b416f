#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/NotificationService.h"
#include "services/sim/OutcomeListener.h"

namespace lumika {

class EffectRecorder;
class WallClock;

// How the simulated service answers the game's permission request. Auto: allowed, at the end
// of the frame that asked. Manual: when the host says (the driver's `notifications permission
// allowed|denied`).
enum class NotificationsMode { Auto, Manual };

// The device's local notifications, simulated. What the game sends waits in a list until its
// fire time; at the end of the first frame after it, it is displayed while notifications are
// allowed and dropped otherwise. Cancels take displayed ones, waiting ones, all, or one.
// Every call is a "notification.…" effect. Identifiers count from 1.
class SimNotifications final : public NotificationService {
public:
    struct Entry {
        int id = 0;
        Notification notification;
        std::string channel;
        bool displayed = false;
    };

    SimNotifications(EffectRecorder& effects, const WallClock& clock, NotificationsMode mode);

    void RegisterChannel(const Channel& channel) override;
    void RequestPermission(std::function<void(Permission)> done) override;
    void SetReceivedHandler(std::function<void(const Notification&)> received) override;
    int Send(const Notification& notification, const std::string& channelId) override;
    std::optional<Opened> LastOpened() override;
    void CancelAllDisplayed() override;
    void CancelAllScheduled() override;
    void CancelAll() override;
    void Cancel(int id) override;

    // The end of a frame: an automatic permission answer, and the notifications that are due.
    void FrameEnded();
    // Displays what is due by the clock; the host calls it while the app is in the background
    // too, when no frames run, as a phone's notification centre goes on.
    void ShowDue();
    // Answers the pending permission request; false when none is pending.
    bool AnswerPermission(Permission permission);
    // The player tapped notification `id`: it leaves the list and is the one that opened the
    // game from now on. False when no notification in the list has that identifier.
    bool Open(int id);

    const std::vector<Entry>& Entries() const { return entries_; }
    Permission permission() const { return permission_; }
    NotificationsMode mode() const { return mode_; }
    // Hears every permission answer and every notification the player opens.
    void SetOutcomeListener(OutcomeListener listener) { outcomes_ = std::move(listener); }

private:
    void RemoveIf(const char* which, const std::function<bool(const Entry&)>& gone);

    EffectRecorder& effects_;
    const WallClock& clock_;
    NotificationsMode mode_;
    Permission permission_ = Permission::Pending;
    std::function<void(Permission)> permissionDone_;
    bool requestPending_ = false;
    std::function<void(const Notification&)> received_;
    std::vector<Entry> entries_;
    std::optional<Opened> opened_;
    int nextId_ = 1;
    OutcomeListener outcomes_;
};

// Texts of the service's values as the driver prints them.
const char* PermissionText(NotificationService::Permission permission);
// One notification as the send event and the driver's listing show it.
nlohmann::json NotificationJson(const SimNotifications::Entry& entry);

}  // namespace lumika
