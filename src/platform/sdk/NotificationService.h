#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

// The operating system's local notifications.
class NotificationService {
public:
    enum class Importance { Low, Default, High };
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        Importance importance = Importance::Default;
        bool canBypassDoNotDisturb = false;
        bool canShowBadge = false;
        bool enableLights = false;
        bool enableVibration = false;
    };
    enum class Permission { Pending, Allowed, Denied, NotApplicable };
    struct Notification {
        std::string title;
        std::string body;
        std::string smallIcon;
        std::string largeIcon;
        int64_t fireLocalTicks = 0;  // local date and time (100 ns ticks, see Time.h)
        bool bigTextStyle = true;
        std::string group;
        std::optional<Color> accentColor;
    };
    struct Opened {
        int id = 0;
        std::string group;
        std::string title;
    };

    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    // Asks the player once; `done` gets the answer on the main thread.
    virtual void RequestPermission(std::function<void(Permission)> done) = 0;
    // Called for a notification that arrives while the game runs.
    virtual void SetReceivedHandler(std::function<void(const Notification&)> received) = 0;
    // Schedules it; returns the service's identifier for it.
    virtual int Send(const Notification& notification, const std::string& channelId) = 0;
    // The notification that opened the game, if one did.
    virtual std::optional<Opened> LastOpened() = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAll() = 0;
    virtual void Cancel(int id) = 0;
};

}  // namespace lumika
