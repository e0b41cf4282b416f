/*
 * Simulates the system's notifications with a list of entries that Send fills and FrameEnded
 * checks against the wall clock. An entry waits until its time, then is either marked displayed or
 * dropped, depending on the permission at that moment; cancelling or opening removes it. A
 * permission request stays pending until AnswerPermission is called, which automatic mode does at
 * the end of the frame. Steps are recorded as effects, and permission answers and opens also go to
 * the outcome listener when one is set.
 */
#include "services/sim/SimNotifications.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/Calendar.h"
#include "platform/Effects.h"
#include "platform/Time.h"

namespace lumika {

namespace {

using nlohmann::json;

// Colour parts in their own shortest form (0.47058824, not 0.47058823704719543).
json Part(float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the text goes through a string before strtod reads
    // it.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? json(std::strtod(std::string(buffer, end).c_str(), nullptr))
                             : json(static_cast<double>(value));
}

// High shares the final return, so the function returns a text even for a value outside the enum.
const char* ImportanceText(NotificationService::Importance importance) {
    switch (importance) {
        case NotificationService::Importance::Low:
            return "low";
        case NotificationService::Importance::Default:
            return "default";
        case NotificationService::Importance::High:
            break;
    }
    return "high";
}

}  // namespace

const char* PermissionText(NotificationService::Permission permission) {
    switch (permission) {
        case NotificationService::Permission::Pending:
            return "pending";
        case NotificationService::Permission::Allowed:
            return "allowed";
        case NotificationService::Permission::Denied:
            return "denied";
        case NotificationService::Permission::NotApplicable:
            break;
    }
    return "not-applicable";
}

SimNotifications::SimNotifications(EffectRecorder& effects, const WallClock& clock,
                                   NotificationsMode mode)
    : effects_(effects), clock_(clock), mode_(mode) {}

// Only recorded, not kept: Send takes a channel id without looking it up.
void SimNotifications::RegisterChannel(const Channel& c) {
    effects_.Record({"notification.channel",
                     {{"id", c.id},
                      {"name", c.name},
                      {"description", c.description},
                      {"importance", ImportanceText(c.importance)},
                      {"bypassDoNotDisturb", c.canBypassDoNotDisturb},
                      {"badge", c.canShowBadge},
                      {"lights", c.enableLights},
                      {"vibration", c.enableVibration}}});
}

void SimNotifications::RequestPermission(std::function<void(Permission)> done) {
    effects_.Record({"notification.permission", {{"step", "request"}}});
    // Here the callback runs inside this call, whereas a first request is answered later, from
    // AnswerPermission.
    if (permission_ != Permission::Pending) {
        // Asked before: the device answers at once, as it does not ask the player twice.
        if (done) {
            done(permission_);
        }
        return;
    }
    permissionDone_ = std::move(done);
    requestPending_ = true;
}

void SimNotifications::SetReceivedHandler(std::function<void(const Notification&)> received) {
    received_ = std::move(received);
}

// Permission is not checked here but when the entry falls due. A time already past is accepted and
// falls due at the next check.
int SimNotifications::Send(const Notification& n, const std::string& channelId) {
    const int id = nextId_++;
    entries_.push_back({id, n, channelId, false});
    effects_.Record({"notification.send", NotificationJson(entries_.back())});
    return id;
}

// Reading does not clear it, so the same answer comes back until another notification is opened.
std::optional<NotificationService::Opened> SimNotifications::LastOpened() {
    return opened_;
}

void SimNotifications::CancelAllDisplayed() {
    RemoveIf("displayed", [](const Entry& e) { return e.displayed; });
}

void SimNotifications::CancelAllScheduled() {
    RemoveIf("scheduled", [](const Entry& e) { return !e.displayed; });
}

void SimNotifications::CancelAll() {
    RemoveIf("all", [](const Entry&) { return true; });
}

// The effect is recorded even when no entry has this id.
void SimNotifications::Cancel(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    effects_.Record({"notification.cancel", {{"which", "one"}, {"id", id}}});
}

// Recorded once per call, however many entries went, including none.
void SimNotifications::RemoveIf(const char* which, const std::function<bool(const Entry&)>& gone) {
    std::erase_if(entries_, gone);
    effects_.Record({"notification.cancel", {{"which", which}}});
}

void SimNotifications::FrameEnded() {
    // Answered before the due check, so a notification falling due in the same frame already
    // counts as allowed.
    if (mode_ == NotificationsMode::Auto && requestPending_) {
        AnswerPermission(Permission::Allowed);
    }
    ShowDue();
}

void SimNotifications::ShowDue() {
    const int64_t now = clock_.LocalTicks();
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Due means a fire time at or before now: with now at 1000, an entry for 1000 is handled
        // and one for 1001 waits.
        if (it->displayed || it->notification.fireLocalTicks > now) {
            ++it;
            continue;
        }
        const bool shown = permission_ == Permission::Allowed;
        effects_.Record({"notification.due", {{"id", it->id}, {"shown", shown}}});
        // Dropped for good: permission granted later does not bring it back.
        if (!shown) {
            it = entries_.erase(it);
            continue;
        }
        // Marked before the handler runs, so a later check passes over it and CancelAllDisplayed
        // can find it.
        it->displayed = true;
        // The handler may cancel this very entry, so it gets a copy that outlives it.
        const Notification copy = it->notification;
        ++it;
        if (received_) {
            received_(copy);
        }
    }
}

// Returns false and records nothing when no request is waiting, so one request takes one answer.
bool SimNotifications::AnswerPermission(Permission permission) {
    if (!requestPending_) {
        return false;
    }
    if (outcomes_) {
        outcomes_({{"notifications", PermissionText(permission)}});
    }
    // The new state is in place before the callback runs, so a callback that asks again sees the
    // answer just given.
    requestPending_ = false;
    permission_ = permission;
    effects_.Record(
        {"notification.permission", {{"step", "answer"}, {"status", PermissionText(permission)}}});
    // The member is emptied before the call, so the callback cannot run twice and may store a new
    // one.
    if (auto done = std::exchange(permissionDone_, nullptr)) {
        done(permission);
    }
    return true;
}

// An unknown id, or one already opened, returns false and leaves the last opened notification as
// it was.
bool SimNotifications::Open(int id) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) {
        return false;
    }
    if (outcomes_) {
        outcomes_({{"notifications", "opened"}, {"id", id}});
    }
    // Group and title are copied out before the erase destroys the entry.
    opened_ = Opened{id, it->notification.group, it->notification.title};
    entries_.erase(it);
    effects_.Record({"notification.open", {{"id", id}}});
    return true;
}

json NotificationJson(const SimNotifications::Entry& e) {
    const auto& n = e.notification;
    // Stays null without an accent colour, otherwise becomes [r, g, b, a], so a reader can tell no
    // colour from black.
    json color = nullptr;
    if (n.accentColor) {
        color = json::array({Part(n.accentColor->r), Part(n.accentColor->g), Part(n.accentColor->b),
                             Part(n.accentColor->a)});
    }
    return {{"id", e.id},
            {"channel", e.channel},
            {"fireTime", FormatIsoLocal(n.fireLocalTicks)},
            {"group", n.group},
            {"title", n.title},
            {"body", n.body},
            {"style", n.bigTextStyle ? "bigtext" : "default"},
            {"color", color},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon}};
}

}  // namespace lumika
