#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace lumika {

class SimNotifications;

// The game's notifications on the desktop's own notification service (the freedesktop
// interface over D-Bus, through libnotify). The desktop keeps the simulated service's
// schedule; each notification it displays when its time comes is shown here with its title,
// body and the game's icons, and closed again when the game cancels it. Activating one makes
// it the notification that opened the game and brings the game back. Without a session bus or
// a notification service one log line says so and nothing is shown.
class DesktopNotifications {
public:
    DesktopNotifications(SimNotifications& service, std::filesystem::path smallIcon,
                         std::filesystem::path largeIcon, std::function<void()> bringBack);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Once a frame: takes the desktop's answers, shows what has come, closes what has gone.
    void Update();

private:
    struct Shown;
    // Connects on the first notification to show, so a game that shows none asks nothing.
    bool Connected();
    void Show(int id);
    void Activated(int id);
    // Lets go of a notification (null: one never shown), closing it on the desktop if asked.
    static void Forget(Shown* shown, bool close);

    SimNotifications& service_;
    std::string smallIconUri_;
    std::string largeIconUri_;
    std::function<void()> bringBack_;
    enum class Link { Unknown, Up, None } link_ = Link::Unknown;
    std::map<int, Shown*> shown_;
};

}  // namespace lumika
