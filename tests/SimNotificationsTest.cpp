// The simulated notification service: what is displayed when its time comes, what each cancel
// takes, the permission request, and the notification that opened the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Effects.h"
#include "platform/Time.h"
#include "services/sim/SimNotifications.h"

namespace lumika {
namespace {

using Permission = NotificationService::Permission;

// A fixed local time in ticks from which the tests count, so that no result depends on the
// machine's clock.
constexpr int64_t kStart = 638448804000000000;

// Sends notifications due 1, 2 and 3 minutes from the start, groups g1..g3, titles N1..N3.
void SendThree(SimNotifications& service) {
    for (int minutes = 1; minutes <= 3; ++minutes) {
        NotificationService::Notification n;
        n.title = "N" + std::to_string(minutes);
        n.group = "g" + std::to_string(minutes);
        n.fireLocalTicks = kStart + minutes * kTicksPerMinute;
        // The number matches only on a service that has sent nothing before, so call this once for
        // each new service.
        EXPECT_EQ(service.Send(n, "default_channel"), minutes) << "identifiers count from 1";
    }
}

// The entries as "id:displayed" or "id:scheduled".
std::vector<std::string> Listed(const SimNotifications& service) {
    std::vector<std::string> out;
    // The entries keep the service's order, and the tests compare whole lists, so a change of
    // order fails them as well.
    for (const auto& e : service.Entries()) {
        out.push_back(std::to_string(e.id) + (e.displayed ? ":displayed" : ":scheduled"));
    }
    return out;
}

// Each test builds its own service on this recorder and clock. The clock moves only when a test
// moves it, and due notifications are dealt with in FrameEnded(), so a test sends, advances the
// clock and then ends a frame before it looks at the list.
class SimNotificationsTest : public ::testing::Test {
protected:
    SimNotificationsTest() { clock_.SetLocal(kStart); }

    EffectRecorder effects_;
    WallClock clock_;
};

TEST_F(SimNotificationsTest, DueNotificationsAreDisplayedOnlyWhileAllowed) {
    struct Case {
        const char* label;
        bool answer;
        Permission permission;
        std::vector<std::string> after;  // two and a half minutes on
    };
    const Case cases[] = {
        {"allowed", true, Permission::Allowed, {"1:displayed", "2:displayed", "3:scheduled"}},
        {"denied: taken, then dropped", true, Permission::Denied, {"3:scheduled"}},
        {"never answered", false, Permission::Pending, {"3:scheduled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimNotifications service(effects_, clock_, NotificationsMode::Manual);
        // The case before left the clock 150 s on. Without this step all the times up to two and a
        // half minutes would be past before the frame ends, whatever the test advances.
        clock_.SetLocal(kStart);
        // Pending doubles as "the callback hasn't run", which is what the case without an answer
        // expects to find.
        Permission answered = Permission::Pending;
        service.RequestPermission([&answered](Permission p) { answered = p; });
        if (c.answer) {
            EXPECT_TRUE(service.AnswerPermission(c.permission));
        }
        EXPECT_EQ(answered, c.permission);
        std::vector<std::string> received;
        service.SetReceivedHandler([&received](const NotificationService::Notification& n) {
            received.push_back(n.title);
        });
        SendThree(service);
        // 150 s are two and a half minutes, so the notifications of minutes 1 and 2 are due and
        // that of minute 3 is not.
        clock_.AdvanceSeconds(150);
        service.FrameEnded();
        // Without permission the due ones leave the list and aren't kept for a later yes, while
        // the one still ahead stays scheduled.
        EXPECT_EQ(Listed(service), c.after);
        EXPECT_EQ(received.size(), c.permission == Permission::Allowed ? 2u : 0u);
    }
}

TEST_F(SimNotificationsTest, EachCancelTakesItsShare) {
    struct Case {
        const char* label;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*cancel)(SimNotifications&);
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"displayed", [](SimNotifications& s) { s.CancelAllDisplayed(); }, {"3:scheduled"}},
        {"scheduled",
         [](SimNotifications& s) { s.CancelAllScheduled(); },
         {"1:displayed", "2:displayed"}},
        {"all", [](SimNotifications& s) { s.CancelAll(); }, {}},
        {"one", [](SimNotifications& s) { s.Cancel(2); }, {"1:displayed", "3:scheduled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimNotifications service(effects_, clock_, NotificationsMode::Manual);
        clock_.SetLocal(kStart);
        // The test has no use for the answer, so it passes an empty callback.
        service.RequestPermission({});
        service.AnswerPermission(Permission::Allowed);
        SendThree(service);
        clock_.AdvanceSeconds(150);
        service.FrameEnded();
        // By now 1 and 2 are displayed and 3 is scheduled, so each cancel but the full one has
        // something to take and something to leave. Cancel(2) shows that a single identifier works
        // on a displayed one.
        c.cancel(service);
        EXPECT_EQ(Listed(service), c.left);
    }
}

TEST_F(SimNotificationsTest, AnOpenedNotificationLeavesTheListAndStaysTheOneThatOpenedTheGame) {
    SimNotifications service(effects_, clock_, NotificationsMode::Manual);
    SendThree(service);
    EXPECT_FALSE(service.LastOpened());
    EXPECT_FALSE(service.Open(9));
    // Opened before its time: no frame has ended, so 2 is still scheduled, and opening takes it
    // off the list all the same.
    ASSERT_TRUE(service.Open(2));
    EXPECT_EQ(Listed(service), (std::vector<std::string>{"1:scheduled", "3:scheduled"}));
    // Empties the list, to show that LastOpened() doesn't depend on the entry still being there.
    service.CancelAll();
    const auto opened = service.LastOpened();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->id, 2);
    EXPECT_EQ(opened->group, "g2");
    EXPECT_EQ(opened->title, "N2");
    EXPECT_FALSE(service.Open(2)) << "tapped once, it is gone";
}

TEST_F(SimNotificationsTest, AutomaticPermissionIsAllowedAtTheEndOfTheFrameThatAsked) {
    SimNotifications service(effects_, clock_, NotificationsMode::Auto);
    Permission answered = Permission::Pending;
    service.RequestPermission([&answered](Permission p) { answered = p; });
    // The request itself must not call back; the answer waits for the end of the frame even in
    // automatic mode.
    EXPECT_EQ(answered, Permission::Pending);
    service.FrameEnded();
    EXPECT_EQ(answered, Permission::Allowed);
    EXPECT_FALSE(service.AnswerPermission(Permission::Denied)) << "nothing pending any more";
}

}  // namespace
}  // namespace lumika
