// The desktop game's notifications on the desktop's notification service: against a stand-in
// of that service on a private session bus, and with no service at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts a private session bus, runs the command given after "--" on it, and exits with that
// command's status, so Exited(0) on such a run speaks for the game itself.
constexpr const char* kRunSession = "/usr/bin/dbus-run-session";

// A level-1 player short of coins leaves the board and is away past the five-minute hint.
constexpr const char* kScript =
    "prefs set BalanceCoins int 100\n"
    "frame 2\n"
    "pause\n"
    "clock +301\n"
    "frame 2\n"
    "frame 2\n"
    "resume\n"
    "focus true\n"
    "notifications\n";

class DesktopNotificationsTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before a test starts the game.
    void SetUp() override { std::ofstream(root_ / "script.txt") << kScript; }

    // A session bus of its own whose only service is the stand-in (none when `server` is
    // false), writing its calls to calls.jsonl.
    fs::path BusConfig(bool server, bool activate) {
        // Created even without a server, since the bus configuration names this folder in both
        // cases.
        const fs::path services = root_ / "services";
        fs::create_directories(services);
        if (server) {
            std::ofstream(services / "org.freedesktop.Notifications.service")
                << "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec="
                << LUMIKA_FAKE_NOTIFICATIONS_BINARY << " " << (root_ / "calls.jsonl").string()
                << (activate ? " --activate" : "") << "\n";
        }
        const fs::path config = root_ / "bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
               "<servicedir>"
            << services.string()
            << "</servicedir><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
               "<allow own=\"*\"/></policy></busconfig>\n";
        return config;
    }

    // The seed and the start time are fixed so that runs repeat. The save folder is the same on
    // every call, so a second run within one test goes on from the first unless the folder is
    // removed.
    std::vector<std::string> Game() const {
        return {LUMIKA_DESKTOP_BINARY,
                "--save",
                (root_ / "save").string(),
                "--seed",
                "7",
                "--now",
                "2024-03-01T12:00:00",
                "--size",
                "129x280",
                "--events",
                "--script",
                (root_ / "script.txt").string(),
                "--screenshot",
                (root_ / "shot.png").string()};
    }

    // The game on a bus of its own.
    testing::ChildRun OnBus(bool server, bool activate) {
        // "--" ends the options of dbus-run-session; what follows is the game's program path and
        // its own arguments.
        std::vector<std::string> args = {"--config-file=" + BusConfig(server, activate).string(),
                                         "--"};
        // Kept in a variable because begin and end must come from the same vector; two calls of
        // Game() would give iterators into different ones.
        const auto game = Game();
        args.insert(args.end(), game.begin(), game.end());
        return testing::RunChild(kRunSession, args, {}, 120);
    }

    std::vector<json> Calls() const {
        std::vector<json> out;
        std::ifstream in(root_ / "calls.jsonl");
        for (std::string line; std::getline(in, line);) {
            out.push_back(json::parse(line));
        }
        return out;
    }

    // The game's output lines of one event kind.
    static std::vector<json> Events(const testing::ChildRun& run, const std::string& kind) {
        std::vector<json> out;
        for (const std::string& line : testing::Lines(run.out)) {
            // With exceptions off, a line that is not JSON becomes a discarded value, which
            // is_object rejects. That check must come first, because value() throws on anything
            // but an object.
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.value("event", "") == kind) {
                out.push_back(parsed);
            }
        }
        return out;
    }
    static std::vector<std::string> DesktopLogLines(const testing::ChildRun& run) {
        std::vector<std::string> out;
        for (const json& log : Events(run, "log")) {
            const std::string text = log["text"];
            if (text.starts_with("desktop notifications: ")) {
                out.push_back(text);
            }
        }
        return out;
    }

    // Must stay declared before root_, which is initialised from it.
    testing::TempFolder folder_{"lumika-desktop-notify"};
    const fs::path root_ = folder_.path();
};

TEST_F(DesktopNotificationsTest, ADueHintIsShownWithItsIconsAndItsClickOpensTheGame) {
    ASSERT_TRUE(fs::exists(kRunSession)) << "dbus-run-session comes with the dbus-daemon package";
    const testing::ChildRun run = OnBus(true, true);
    ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
    const std::vector<json> calls = Calls();
    ASSERT_FALSE(calls.empty()) << run.out;
    const json& shown = calls[0];
    EXPECT_EQ(shown["call"], "Notify");
    EXPECT_EQ(shown["app"], "Лумика");
    const std::vector<json> sent = Events(run, "notification.send");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["group"], "5minsFreeHint");
    EXPECT_EQ(shown["summary"], sent[0]["title"]);
    EXPECT_EQ(shown["body"], sent[0]["body"]);
    EXPECT_TRUE(shown["icon"].get<std::string>().ends_with("/assets/sprites/icon_0.svg"))
        << shown["icon"];
    EXPECT_TRUE(shown["image"].get<std::string>().ends_with("/assets/sprites/icon_1.svg"))
        << shown["image"];
    EXPECT_TRUE(shown["icon"].get<std::string>().starts_with("file:///"));
    EXPECT_EQ(shown["actions"][0], "default");
    // A clicked notification gets no CloseNotification call; the unclicked one in the next test
    // does, as a second call.
    EXPECT_EQ(calls.size(), 1u) << "only the hint was due";

    // The click made it the notification that opened the game.
    std::vector<json> opened;
    for (const json& report : Events(run, "analytics.json")) {
        if (report["name"] == "local_notification_open") {
            // The event carries the report as JSON text inside a string, so it is parsed a second
            // time.
            opened.push_back(json::parse(report["json"].get<std::string>()));
        }
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["trigger"], "5minsFreeHint");
    EXPECT_EQ(opened[0]["title"], sent[0]["title"]);
    const std::vector<std::string> lines = DesktopLogLines(run);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "desktop notifications: shown by lumika-fake-notifications 1");
}

TEST_F(DesktopNotificationsTest, CancelledNotificationsLeaveTheDesktop) {
    ASSERT_TRUE(fs::exists(kRunSession));
    const testing::ChildRun run = OnBus(true, false);
    ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
    const std::vector<json> calls = Calls();
    ASSERT_EQ(calls.size(), 2u) << run.out;
    EXPECT_EQ(calls[0]["call"], "Notify");
    // Not clicked: the focus cancels it, and it is closed on the desktop.
    EXPECT_EQ(calls[1], (json{{"call", "CloseNotification"}, {"id", calls[0]["id"]}}));
}

TEST_F(DesktopNotificationsTest, WithoutANotificationServiceOneLineSaysSoAndTheGameGoesOn) {
    struct Case {
        const char* label;
        bool bus;
        std::string line;
    };
    const Case cases[] = {
        {"a bus without the service", true,
         "desktop notifications: no notification service on the session bus; the game goes on "
         "without showing them"},
        {"no session bus", false, "desktop notifications: no session bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases use the same save path; without this the second would start from the first
        // one's progress.
        fs::remove_all(root_ / "save");
        testing::ChildRun run;
        if (c.bus) {
            ASSERT_TRUE(fs::exists(kRunSession));
            run = OnBus(false, false);
        } else {
            // env changes the environment of this child alone. Nothing creates the socket
            // "no-bus", so connecting to the session bus fails.
            std::vector<std::string> args = {
                "-u", "DISPLAY",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (root_ / "no-bus").string()};
            const auto game = Game();
            args.insert(args.end(), game.begin(), game.end());
            run = testing::RunChild("/usr/bin/env", args, {}, 120);
        }
        ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
        EXPECT_TRUE(fs::exists(root_ / "shot.png"));
        const std::vector<std::string> lines = DesktopLogLines(run);
        ASSERT_EQ(lines.size(), 1u) << run.out;
        // Only the beginning is compared, so the line may go on with further detail.
        EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
        // The game's own schedule is untouched: the hint came and the focus cancelled it.
        const std::vector<json> due = Events(run, "notification.due");
        // Exactly one due event, marked as shown, is expected even though no desktop service
        // displayed it.
        ASSERT_EQ(due.size(), 1u);
        EXPECT_EQ(due[0]["shown"], true);
    }
}

}  // namespace
}  // namespace lumika
