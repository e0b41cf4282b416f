/*
 * Mirrors the simulated notification service onto the desktop through libnotify. Each update first
 * runs GLib's waiting callbacks, then shows entries newly marked as displayed, then drops those
 * the service no longer lists. A map from id to a heap record ties the two sides together, and a
 * null record marks a notification that could not be shown because no service was reached. The
 * connection is tried once, on the first notification, and its outcome is kept.
 */
#include "hosts/desktop/DesktopNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <memory>

#include "platform/Log.h"
#include "services/sim/SimNotifications.h"

namespace lumika {

namespace {

constexpr const char* kAppName = "Лумика";

// Gives an empty string for an empty path or a failed conversion, which Show() takes as no icon.
// The path is made absolute because g_filename_to_uri refuses relative ones.
std::string FileUri(const std::filesystem::path& file) {
    if (file.empty()) {
        return {};
    }
    std::unique_ptr<gchar, decltype(&g_free)> uri(
        g_filename_to_uri(std::filesystem::absolute(file).c_str(), nullptr, nullptr), g_free);
    return uri ? std::string(uri.get()) : std::string();
}

// Why no notification service can be reached: no session bus, or none on it.
std::string Unreachable() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::string why = "no session bus";
        if (error != nullptr) {
            why += std::string(" (") + error->message + ")";
            g_error_free(error);
        }
        return why;
    }
    // g_bus_get_sync hands the caller a reference, which is released here; the connection was
    // wanted only to tell the two reasons apart.
    g_object_unref(bus);
    return "no notification service on the session bus";
}

}  // namespace

// One notification on the desktop; the service's signals reach it until it is closed.
struct DesktopNotifications::Shown {
    DesktopNotifications* owner;
    int id;
    NotifyNotification* notification;
    bool activated = false;  // the desktop closes a clicked notification itself
};

DesktopNotifications::DesktopNotifications(SimNotifications& service,
                                           std::filesystem::path smallIcon,
                                           std::filesystem::path largeIcon,
                                           std::function<void()> bringBack)
    : service_(service),
      smallIconUri_(FileUri(smallIcon)),
      largeIconUri_(FileUri(largeIcon)),
      bringBack_(std::move(bringBack)) {}

DesktopNotifications::~DesktopNotifications() {
    // What is still on the desktop stays there; the game no longer answers for it.
    for (auto& [id, shown] : shown_) {
        Forget(shown, false);
    }
    // Connected() has already undone a failed start, so only a working link is shut down here.
    if (link_ == Link::Up) {
        notify_uninit();
    }
}

bool DesktopNotifications::Connected() {
    // Either outcome is final for this object, so a missing service is looked for and logged only
    // once.
    if (link_ == Link::Unknown) {
        char* name = nullptr;
        char* version = nullptr;
        if (notify_init(kAppName) && notify_get_server_info(&name, nullptr, &version, nullptr)) {
            link_ = Link::Up;
            Log::Line(std::string("desktop notifications: shown by ") + name + " " + version);
        } else {
            link_ = Link::None;
            Log::Line("desktop notifications: " + Unreachable() +
                      "; the game goes on without showing them");
            // notify_init can succeed and the server query still fail, in which case the library
            // has to be shut down again.
            if (notify_is_initted()) {
                notify_uninit();
            }
        }
        g_free(name);
        g_free(version);
    }
    return link_ == Link::Up;
}

// Runs on the thread that iterates GLib's default context, so a click's callback, and through it
// Activated(), happens inside the first loop, before the entries are read.
void DesktopNotifications::Update() {
    // The service's answers wait in GLib's main context until the game takes them.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    for (const SimNotifications::Entry& entry : service_.Entries()) {
        // Null records count as contained too, so an entry is tried once and not again on every
        // frame.
        if (entry.displayed && !shown_.contains(entry.id)) {
            Show(entry.id);
        }
    }
    const auto& entries = service_.Entries();
    for (auto it = shown_.begin(); it != shown_.end();) {
        const int id = it->first;
        // Only the id's presence counts: a notification stays up as long as its entry exists in
        // the service.
        const bool kept =
            std::any_of(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
        if (kept) {
            ++it;
            continue;
        }
        // Cancelled by the game: off the desktop too.
        Forget(it->second, it->second != nullptr && !it->second->activated);
        // The record was freed just above, so its pointer must leave the map now; erase gives the
        // next valid iterator.
        it = shown_.erase(it);
    }
}

// The id must be in the service's entries, since the search result is used unchecked; Update()
// takes it from there.
void DesktopNotifications::Show(int id) {
    const auto& entries = service_.Entries();
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
    if (!Connected()) {
        shown_.emplace(id, nullptr);  // asked once; never shown
        return;
    }
    const auto& n = entry->notification;
    NotifyNotification* notification = notify_notification_new(
        n.title.c_str(), n.body.c_str(), smallIconUri_.empty() ? nullptr : smallIconUri_.c_str());
    if (!largeIconUri_.empty()) {
        // The new variant is floating and the hint takes it over, so it needs no unref here.
        notify_notification_set_hint(notification, "image-path",
                                     g_variant_new_string(largeIconUri_.c_str()));
    }
    // The action below keeps this raw pointer as its data, with no destroy function, so the record
    // must live until Forget() deletes it.
    auto* shown = new Shown{this, id, notification};
    notify_notification_add_action(
        notification, "default", "Открыть",
        [](NotifyNotification*, char*, gpointer data) {
            auto* s = static_cast<Shown*>(data);
            s->activated = true;
            s->owner->Activated(s->id);
        },
        shown, nullptr);
    GError* error = nullptr;
    // A failed show is only logged; the record is still stored below, so the next update does not
    // try again.
    if (!notify_notification_show(notification, &error)) {
        Log::Line(std::string("desktop notifications: \"") + n.title +
                  "\" was not shown: " + (error != nullptr ? error->message : "no answer"));
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    shown_.emplace(id, shown);
}

// Frees the record, so the caller must drop its pointer. The notification's reference goes first,
// because its action still points at the record.
void DesktopNotifications::Forget(Shown* shown, bool close) {
    if (shown == nullptr) {
        return;
    }
    if (close) {
        notify_notification_close(shown->notification, nullptr);
    }
    g_object_unref(shown->notification);
    delete shown;
}

void DesktopNotifications::Activated(int id) {
    // The window comes back only if the service accepts the id; an empty bringBack_ is allowed.
    if (service_.Open(id) && bringBack_) {
        bringBack_();
    }
}

}  // namespace lumika
