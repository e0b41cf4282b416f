// The desktop host's own parts, in process: the advert stand-in over the simulated advert
// service, the share dialog's stand-in over the simulated share sheet, the desktop's slow advert
// loads, the system's internet and the --net override, the window's changes as the game's pause and
// focus, the window's clock, and how the window game tells what stopped it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/desktop/AdvertStandIn.h"
#include "hosts/desktop/SdlApp.h"
#include "hosts/desktop/ShareStandIn.h"
#include "hosts/desktop/StartupFailure.h"
#include "hosts/desktop/SystemReachability.h"
#include "hosts/desktop/WindowClock.h"
#include "hosts/desktop/WindowLifecycle.h"
#include "hosts/desktop/WindowPlacement.h"
#include "hosts/replay/Recording.h"
#include "platform/Effects.h"
#include "platform/Errors.h"
#include "platform/Time.h"
#include "services/sim/SimRewardedAds.h"
#include "services/sim/SimShareSheet.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

// One simulated advert service with its loader asking as the game does, and the advert steps
// it printed.
class Adverts {
public:
    explicit Adverts(AdsMode mode = AdsMode::Manual) : ads_(effects_, mode) {
        loader_ = ads_.CreateLoader();
        // The handler captures this, so the object must stay where it was built. A failed load is
        // ignored here, which leaves ad_ null.
        loader_->SetHandlers([this](std::shared_ptr<RewardedAd> ad) { ad_ = std::move(ad); },
                             [](const std::string&) {});
    }
    SimRewardedAds& ads() { return ads_; }
    void Request() { loader_->Load("unit"); }
    // Loads an advert and puts it on screen.
    void Show() {
        // Works in Manual mode, the constructor's default, where the load is completed by hand. A
        // failed ASSERT leaves only this function; the calling test carries on.
        Request();
        ASSERT_TRUE(ads_.CompleteLoad(true));
        ASSERT_TRUE(ad_);
        ad_->Show();
        ASSERT_TRUE(ads_.Showing());
    }
    // Nothing clears ad_, so this stays true from the first successful load on.
    bool Loaded() const { return ad_ != nullptr; }
    // The steps recorded since the last call.
    std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        // Draining empties the recorder, which is why tests also call Steps() and drop the result:
        // it discards the request and load steps before the part they check.
        for (const Effect& e : effects_.Drain()) {
            steps.push_back(e.fields.value("step", ""));
        }
        return steps;
    }

private:
    // Members are built in the order declared: ads_ is constructed from effects_, so effects_ has
    // to come first.
    EffectRecorder effects_;
    SimRewardedAds ads_;
    std::unique_ptr<RewardedAdLoader> loader_;
    std::shared_ptr<RewardedAd> ad_;
};

using Steps = std::vector<std::string>;

// Closing the card after its countdown is watching the advert to the end; before, it ends the
// advert unrewarded. Escape is the close control.
TEST(AdvertStandInTest, ClosingRewardsOnlyOnceTheCountdownHasRunOut) {
    struct Case {
        const char* label;
        double closedAfter;  // seconds from the card's first frame
        bool byTap;          // the close control, else Escape
        int secondsShown;
        Steps steps;
    };
    // The seconds shown are rounded up: 4.2 seconds in, 0.8 remain and the card says 1. At exactly
    // 5.0 the countdown counts as finished, and long after it the display stays at 0. The reward
    // is reported before the dismissal.
    const Case cases[] = {
        {"tapped at once", 0, true, 5, {"dismissed"}},
        {"tapped with a second to go", 4.2, true, 1, {"dismissed"}},
        {"tapped as it runs out", 5.0, true, 0, {"rewarded", "dismissed"}},
        {"Escape early", 2, false, 3, {"dismissed"}},
        {"Escape late", 30, false, 0, {"rewarded", "dismissed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Adverts adverts;
        AdvertStandIn standIn(adverts.ads());
        EXPECT_FALSE(standIn.Up());
        adverts.Show();
        adverts.Steps();
        // The first Observe that finds the advert showing starts the countdown, here at 100 rather
        // than 0, so that times are seen to be measured from the card's start.
        standIn.Observe(100);
        EXPECT_TRUE(standIn.Up());
        const double now = 100 + c.closedAfter;
        standIn.Observe(now);
        EXPECT_EQ(standIn.SecondsLeft(now), c.secondsShown);
        if (c.byTap) {
            // A tap answers with the name of what it hit; Escape has no position and goes straight
            // to Close. Both must apply the same reward rule.
            EXPECT_EQ(standIn.Tap(AdvertStandIn::kCloseCentre, now), "AdvertClose");
        } else {
            standIn.Close(now);
        }
        EXPECT_EQ(adverts.Steps(), c.steps);
        EXPECT_FALSE(standIn.Up());
    }
}

// While the card is up every tap is the card's; without one, taps are the game's.
TEST(AdvertStandInTest, TapsGoToTheCardWhileItIsUp) {
    Adverts adverts;
    AdvertStandIn standIn(adverts.ads());
    const Vec2 tile{215, 1000};
    EXPECT_EQ(standIn.Tap(tile, 0), std::nullopt);
    adverts.Show();
    adverts.Steps();
    // Shown between two frames: the tap reaches the card before it is drawn.
    EXPECT_EQ(standIn.Tap(tile, 1), "AdvertCard");
    // Two units inside the reach of the close control and two units outside it, so the pair
    // brackets the edge.
    const Vec2 edgeOfClose{AdvertStandIn::kCloseCentre.x - AdvertStandIn::kCloseReach + 2,
                           AdvertStandIn::kCloseCentre.y};
    const Vec2 pastClose{AdvertStandIn::kCloseCentre.x - AdvertStandIn::kCloseReach - 2,
                         AdvertStandIn::kCloseCentre.y};
    EXPECT_EQ(standIn.Tap(pastClose, 9), "AdvertCard");
    EXPECT_TRUE(adverts.Steps().empty());
    // Observe is not called in this test, so the reward shows that the tap at 1 started the
    // countdown: by 9, eight seconds have passed. Had it started at 9, the advert would end
    // unrewarded.
    EXPECT_EQ(standIn.Tap(edgeOfClose, 9), "AdvertClose");
    EXPECT_EQ(adverts.Steps(), (Steps{"rewarded", "dismissed"}));
    EXPECT_EQ(standIn.Tap(tile, 10), std::nullopt);
}

// The countdown starts when the card first shows, and a later advert counts down afresh.
TEST(AdvertStandInTest, EachAdvertCountsDownFromItsOwnStart) {
    Adverts adverts;
    AdvertStandIn standIn(adverts.ads());
    adverts.Show();
    standIn.Observe(10);
    // At 10.5 there are 4.5 seconds left, shown as 5; at 11.01 there are 3.99, shown as 4.
    EXPECT_EQ(standIn.SecondsLeft(10.5), 5);
    EXPECT_EQ(standIn.SecondsLeft(11.01), 4);
    EXPECT_EQ(standIn.SecondsLeft(15), 0);
    adverts.ads().Close();  // ended from elsewhere (the driver's `ads close`)
    standIn.Observe(20);
    EXPECT_FALSE(standIn.Up());
    adverts.Show();
    standIn.Observe(60);
    // Had the first advert's start at 10 been kept, this would read 0.
    EXPECT_EQ(standIn.SecondsLeft(60), 5);
}

// With a load delay, a load completes at the end of the first frame a delay after it was
// asked for, however many frames that takes; in fail mode it fails then.
TEST(SimRewardedAdsTest, LoadsWaitOutTheirDelay) {
    for (const AdsMode mode : {AdsMode::Auto, AdsMode::Fail}) {
        SCOPED_TRACE(mode == AdsMode::Auto ? "auto" : "fail");
        Adverts adverts(mode);
        double now = 0;
        // The service reads time through this function, which refers to the local variable, so the
        // test moves the clock by changing now.
        adverts.ads().SetLoadDelay(1.0, [&now] { return now; });
        now = 0.5;
        adverts.Request();
        int frames = 0;
        // The limit of 1000 frames turns a load that never completes into a failed check instead
        // of a hang.
        while (adverts.ads().LoadPending() && frames < 1000) {
            now += 1.0 / 60;
            adverts.ads().FrameEnded();
            ++frames;
        }
        // Asked at 0.5 with a delay of 1, the load is due at 1.5, which is 60 frames on. Adding
        // 1/60 repeatedly is not exact, hence the tolerance of one frame.
        EXPECT_NEAR(frames, 60, 1);
        EXPECT_EQ(adverts.Loaded(), mode == AdsMode::Auto);
        EXPECT_EQ(adverts.Steps(),
                  (Steps{"request", mode == AdsMode::Auto ? "loaded" : "load-failed"}));
    }
}

// A fast machine's frames are still frames: a delay shorter than a frame still waits for
// the end of the frame after the one that asked.
TEST(SimRewardedAdsTest, AShortDelayStillWaitsAFrame) {
    Adverts adverts(AdsMode::Auto);
    // The clock stands still and the delay is zero, so time never holds the load back. What is
    // left is the frame rule: the first FrameEnded closes the frame that asked, the second
    // completes the load.
    adverts.ads().SetLoadDelay(0, [] { return 0.0; });
    adverts.Request();
    adverts.ads().FrameEnded();
    EXPECT_TRUE(adverts.ads().LoadPending());
    adverts.ads().FrameEnded();
    EXPECT_TRUE(adverts.Loaded());
}

// A hand-made interface list, as getifaddrs gives one: one entry per address.
class Interfaces {
public:
    // Appends one entry and links it to the one before; returning the object lets calls be
    // chained. The entry is put on the heap before any pointer into it is taken, because ifa_name
    // and ifa_addr point at the entry's own name and address.
    Interfaces& Add(const char* name, unsigned flags, const char* address) {
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->node.ifa_name = entry->name.data();
        entry->node.ifa_flags = flags;
        // A null address leaves ifa_addr null, as getifaddrs may report for an interface, so
        // readers of the list have to check for it.
        if (address != nullptr) {
            const std::string text = address;
            // A colon occurs in IPv6 text and not in dotted IPv4, so it is enough to pick the
            // family.
            if (text.find(':') != std::string::npos) {
                auto* in6 = reinterpret_cast<sockaddr_in6*>(&entry->address);
                in6->sin6_family = AF_INET6;
                inet_pton(AF_INET6, address, &in6->sin6_addr);
            } else {
                auto* in = reinterpret_cast<sockaddr_in*>(&entry->address);
                in->sin_family = AF_INET;
                inet_pton(AF_INET, address, &in->sin_addr);
            }
            entry->node.ifa_addr = reinterpret_cast<sockaddr*>(&entry->address);
        }
        if (!entries_.empty()) {
            entries_.back()->node.ifa_next = &entry->node;
        }
        entries_.push_back(std::move(entry));
        return *this;
    }
    // The list ends where ifa_next is still null from the entry's initialisation. No entries at
    // all gives a null list.
    const ifaddrs* List() const { return entries_.empty() ? nullptr : &entries_[0]->node; }

private:
    struct Entry {
        std::string name;
        ifaddrs node{};
        // Large enough and suitably aligned for an address of either family.
        sockaddr_storage address{};
    };
    // Held by pointer so that growing this vector, or moving the whole Interfaces into a case,
    // leaves the entries where they are and the links between them valid.
    std::vector<std::unique_ptr<Entry>> entries_;
};

// Both flags are needed for a usable interface: switched on, and with a working link. Cases below
// drop one at a time and expect no internet.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

TEST(SystemReachabilityTest, InterfacesSayWhatInternetTheDeviceHas) {
    struct Case {
        const char* label;
        Interfaces interfaces;
        Reachability expected;
    };
    // Filled by push_back because Interfaces can be moved but not copied, and a braced list would
    // copy its cases. Add returns a reference to a named object, so each chain needs std::move.
    std::vector<Case> cases;
    cases.push_back({"nothing at all", Interfaces(), Reachability::None});
    cases.push_back({"the loopback alone",
                     std::move(Interfaces()
                                   .Add("lo", kUp | IFF_LOOPBACK, "127.0.0.1")
                                   .Add("lo", kUp | IFF_LOOPBACK, "::1")),
                     Reachability::None});
    // The entry without an address comes first, so the search has to go on to a later entry of the
    // same interface.
    cases.push_back({"wifi with an address",
                     std::move(Interfaces()
                                   .Add("lo", kUp | IFF_LOOPBACK, "127.0.0.1")
                                   .Add("wlp2s0", kUp, nullptr)
                                   .Add("wlp2s0", kUp, "192.168.1.23")),
                     Reachability::Wifi});
    cases.push_back({"a cable counts as wifi",
                     std::move(Interfaces().Add("enp3s0", kUp, "2a01:4f8::7")),
                     Reachability::Wifi});
    cases.push_back({"a cellular modem alone",
                     std::move(Interfaces().Add("wwan0", kUp, "10.64.12.9")),
                     Reachability::Mobile});
    // The modem is listed first: the first usable interface must not settle the answer.
    cases.push_back(
        {"wifi beats the modem",
         std::move(Interfaces().Add("wwan0", kUp, "10.64.12.9").Add("wlan0", kUp, "192.168.1.23")),
         Reachability::Wifi});
    cases.push_back({"up but no link (cable out)",
                     std::move(Interfaces().Add("eth0", IFF_UP, "192.168.1.23")),
                     Reachability::None});
    cases.push_back({"switched off", std::move(Interfaces().Add("wlan0", IFF_RUNNING, "10.0.0.2")),
                     Reachability::None});
    // 169.254.x.x and fe80:: addresses are ones a machine gives itself without any network's help,
    // so they say nothing about internet.
    cases.push_back({"link-local addresses only (no network answered)",
                     std::move(Interfaces()
                                   .Add("eth0", kUp, "169.254.7.1")
                                   .Add("eth0", kUp, "fe80::1c2:3ff:fe4d:5e6f")),
                     Reachability::None});
    cases.push_back({"bridges of containers and machines",
                     std::move(Interfaces()
                                   .Add("docker0", kUp, "172.17.0.1")
                                   .Add("veth1a2b3c", kUp, "fe80::1")
                                   .Add("virbr0", kUp, "192.168.122.1")
                                   .Add("br-5f2e", kUp, "172.18.0.1")),
                     Reachability::None});
    cases.push_back({"an interface with no address yet",
                     std::move(Interfaces().Add("wlan0", kUp, nullptr)), Reachability::None});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReachabilityOf(c.interfaces.List()), c.expected);
    }
}

TEST(DesktopOptionsTest, NetFixesTheInternetTheGameSees) {
    testing::TempFolder folder("lumika-options");
    const auto parse = [&](std::vector<std::string> args) {
        // Each command line gets a save folder in front, so the arguments of the case are all that
        // varies.
        args.insert(args.begin(), {"--save", folder.path().string()});
        return ParseDesktopArguments(args);
    };
    EXPECT_EQ(parse({}).net, std::nullopt);
    EXPECT_EQ(parse({"--net", "none"}).net, Reachability::None);
    EXPECT_EQ(parse({"--net", "mobile"}).net, Reachability::Mobile);
    EXPECT_EQ(parse({"--net", "wifi", "--screenshot", "x.png"}).net, Reachability::Wifi);
    // The values are matched exactly, so a capital letter is refused, and an empty value is an
    // error rather than the same as leaving the option out.
    for (const char* bad : {"cable", "", "Wifi"}) {
        SCOPED_TRACE(bad);
        try {
            parse({"--net", bad});
            // Reached only if parse did not throw. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("--net needs none, mobile or wifi, not ") + bad);
        }
    }
}

TEST(DesktopOptionsTest, DevShowsTheTestersPanel) {
    testing::TempFolder folder("lumika-options");
    const auto overrides = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--save", folder.path().string()});
        return ParseDesktopArguments(args).engine.fieldOverrides;
    };
    EXPECT_TRUE(overrides({}).empty());
    // The panel is turned on through the engine's field overrides, and the option must add that
    // one override and nothing else.
    const auto dev = overrides({"--dev"});
    ASSERT_EQ(dev.size(), 1u);
    EXPECT_EQ(dev[0].first, "LevelCheat.PanelShown");
    EXPECT_EQ(dev[0].second, true);
}

TEST(WindowPlacementTest, TheLastWindowComesBackOnADisplayThatIsThere) {
    // Two displays side by side: the second begins at x 1920, where the first ends, and is less
    // tall.
    const std::vector<DisplayBounds> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* label;
        WindowPlacement saved;
        WindowPlacement opened;
    };
    // Half off the edge: 1920 - 500 gives x 1420, and 1080 - 1000 gives y 80. Unplugged: (1920 -
    // 500) / 2 is 710 and (1080 - 1000) / 2 is 40. With a frame of 20 above and 1 below, the
    // position is the frame's corner and the size is the inside: y becomes 1080 - 1000 - 21 = 59,
    // and a window too tall is cut to 1080 - 21 = 1059.
    const Case cases[] = {
        {"as it was",
         {100, 50, 500, 1000, false, false, {}},
         {100, 50, 500, 1000, false, false, {}}},
        {"on the second display",
         {2000, 10, 450, 900, true, false, {}},
         {2000, 10, 450, 900, true, false, {}}},
        {"taller than its display: shrunk",
         {100, 0, 500, 1600, false, false, {}},
         {100, 0, 500, 1080, false, false, {}}},
        {"half off the edge: moved on",
         {1600, 500, 500, 1000, false, false, {}},
         {1420, 80, 500, 1000, false, false, {}}},
        {"its display unplugged: centred on the first",
         {4000, 100, 500, 1000, false, false, {}},
         {710, 40, 500, 1000, false, false, {}}},
        {"too small to play in",
         {10, 10, 50, 60, false, false, {}},
         {10, 10, 240, 320, false, false, {}}},
        // The frame a window manager draws stays on the display too: the title bar above the
        // top, the borders beside.
        {"framed, below the bottom: moved up by its frame",
         {100, 100, 500, 1000, false, true, {20, 1, 1, 1}},
         {100, 59, 500, 1000, false, true, {20, 1, 1, 1}}},
        {"framed, taller than its display: shrunk by its frame",
         {100, 0, 500, 1600, false, false, {20, 1, 1, 1}},
         {100, 0, 500, 1059, false, false, {20, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FitOnDisplays(c.saved, two), c.opened);
    }
}

TEST(WindowPlacementTest, SavedWholeAndADamagedFileOpensTheDefault) {
    testing::TempFolder folder("lumika-window");
    const auto file = folder.path() / "window.json";
    // No file yet, as on a first start, is an ordinary answer and not an error.
    EXPECT_EQ(LoadWindowPlacement(file), std::nullopt);
    // Both flags are set and the four frame values differ, so a field lost or swapped on the way
    // through the file shows up.
    const WindowPlacement placed{300, 100, 500, 1000, true, true, {22, 2, 3, 4}};
    SaveWindowPlacement(file, placed);
    EXPECT_EQ(LoadWindowPlacement(file), placed);
    // Cut-off JSON, valid JSON that is not an object, and an object whose width of 0 cannot be a
    // window.
    for (const char* damaged : {"{\"x\": 1", "[]", R"({"x":1,"y":2,"width":0,"height":5})"}) {
        SCOPED_TRACE(damaged);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is read back.
        std::ofstream(file) << damaged;
        EXPECT_EQ(LoadWindowPlacement(file), std::nullopt);
    }
}

TEST(WindowLifecycleTest, MinimisedOrHiddenPausesShownAgainResumesEachOnce) {
    using W = WindowChange;
    struct Case {
        const char* label;
        std::vector<W> changes;
        std::vector<std::string> calls;
        bool pausedAfter = false;
    };
    // Losing the focus is told before a pause, and a resume before the focus returns, even when
    // the window sends no focus change of its own. A window that never had the focus gets no
    // "focus false". Repeated or overlapping changes, such as Minimized and then Hidden, make one
    // pause, and the first sign of being shown ends it.
    const Case cases[] = {
        {"minimised and restored",
         {W::FocusGained, W::FocusLost, W::Minimized, W::Restored, W::FocusGained},
         {"focus true", "focus false", "pause true", "pause false", "focus true"}},
        {"minimised with the focus still on it",
         {W::FocusGained, W::Minimized},
         {"focus true", "focus false", "pause true"},
         true},
        {"hidden and shown", {W::Hidden, W::Shown}, {"pause true", "pause false"}},
        {"told twice and in several words",
         {W::Minimized, W::Minimized, W::Hidden, W::Shown, W::Restored, W::Maximized},
         {"pause true", "pause false"}},
        {"unmaximised while on screen",
         {W::FocusGained, W::Maximized, W::Restored},
         {"focus true"}},
        {"the focus back before the window says it shows",
         {W::Minimized, W::FocusGained},
         {"pause true", "pause false", "focus true"}},
        {"the focus to another window and back",
         {W::FocusGained, W::FocusLost, W::FocusGained},
         {"focus true", "focus false", "focus true"}},
        {"a phone's background and back",
         {W::FocusGained, W::Background, W::Foreground, W::FocusGained},
         {"focus true", "focus false", "pause true", "pause false", "focus true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> calls;
        // Both callbacks write to one list, so the order between pause and focus calls is checked
        // along with their number.
        WindowLifecycle lifecycle(
            [&calls](bool paused) { calls.push_back(paused ? "pause true" : "pause false"); },
            [&calls](bool focused) { calls.push_back(focused ? "focus true" : "focus false"); });
        for (const W change : c.changes) {
            lifecycle.On(change);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(lifecycle.Paused(), c.pausedAfter);
    }
}

TEST(WindowClockTest, FollowsTheSystemFromTheMomentAndZoneTheCommandLineSet) {
    const int64_t start = *ParseIsoLocal("2024-03-01T09:00:00");
    WallClock system;
    system.SetUtcOffsetMinutes(180);
    system.SetUtc(start);
    // Three days after the system's moment, to tell a clock set by the command line from one that
    // follows the system.
    const int64_t later = start + 3 * 86400 * kTicksPerSecond;  // the --now of a tester
    struct Case {
        const char* label;
        std::optional<int64_t> startUtc;
        std::optional<int> offset;
        int64_t utcAfter10s;
        int offsetAfter;
    };
    // A start moment replaces the system's time but then runs at the system's pace. An offset
    // alone changes only the zone: the UTC moment remains the system's.
    const Case cases[] = {
        {"nothing set: the system's", std::nullopt, std::nullopt, start + 10 * kTicksPerSecond,
         180},
        {"--now: runs on from there", later, 0, later + 10 * kTicksPerSecond, 0},
        {"--utc-offset alone", std::nullopt, -300, start + 10 * kTicksPerSecond, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const WindowClock clock(c.startUtc, c.offset, system);
        // The system's later reading is a copy, so system itself stays at the start for the next
        // case. The game's clock is advanced by Sync alone.
        WallClock now = system;
        now.AdvanceSeconds(10);
        WallClock game;
        clock.Sync(game, now);
        EXPECT_EQ(game.UtcTicks(), c.utcAfter10s);
        EXPECT_EQ(game.UtcOffsetMinutes(), c.offsetAfter);
    }
}

// The centre of a dialog box, as a layout point (y up).
Vec2 TapOn(const ShareStandIn::Box& box) {
    // Boxes are measured from the top of a layout 2796 high, with y down, while taps have y up. A
    // box at y 1000 with height 100 has its centre at 1050 from the top, which is 1746 as a tap.
    return {box.x + box.w / 2, 2796 - (box.y + box.h / 2)};
}

// The dialog's buttons do their thing and leave it up; its close control ends the share with
// what was used. Without a picture there is no folder button: a tap there is the dialog's.
TEST(ShareStandInTest, ButtonsActAndCloseEndsTheShareWithWhatWasUsed) {
    using S = ShareStandIn;
    // This centre is measured from the top like the boxes and has to be flipped, whereas the
    // advert card's close centre is used as a tap directly.
    const Vec2 close{S::kCloseCentre.x, 2796 - S::kCloseCentre.y};
    struct Case {
        const char* name;
        bool picture;
        std::vector<Vec2> taps;
        std::vector<std::string> hits;
        std::string outcome;
        std::string target;
        std::vector<std::string> copied;
        std::vector<std::string> opened;
    };
    // The message and the link are passed to the sheet separately; copying joins them with a line
    // break.
    const std::string text = "Привет!\nhttps://store/page";
    // The target lists the clipboard before the folder although the folder was tapped first, so
    // its order does not follow the taps. The folder opened is the one holding the picture, as a
    // file address with the space written %20. The copy button sits in a different place with and
    // without a picture, hence two boxes.
    const std::vector<Case> cases = {
        {"closed at once", true, {close}, {"ShareClose"}, "dismissed", "", {}, {}},
        {"copied",
         true,
         {TapOn(S::kCopyWithPicture), close},
         {"ShareCopy", "ShareClose"},
         "completed",
         "clipboard",
         {text},
         {}},
        {"folder and copy",
         true,
         {TapOn(S::kFolder), TapOn(S::kCopyWithPicture), close},
         {"ShareFolder", "ShareCopy", "ShareClose"},
         "completed",
         "clipboard+folder",
         {text},
         {"file:///tmp/my%20cache"}},
        {"no picture",
         false,
         {TapOn(S::kFolder), TapOn(S::kCopyAlone), close},
         {"ShareDialog", "ShareCopy", "ShareClose"},
         "completed",
         "clipboard",
         {text},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectRecorder effects;
        SimShareSheet sheet(effects);
        std::vector<std::string> copied;
        std::vector<std::string> opened;
        ShareStandIn standIn(
            sheet, [&copied](const std::string& t) { copied.push_back(t); },
            [&opened](const std::string& l) { opened.push_back(l); });
        EXPECT_EQ(standIn.Tap(close), std::nullopt) << "no dialog: the tap is the game's";
        std::optional<ShareSheet::Result> result;
        ShareSheet::Request request{"", "Привет!", "https://store/page", std::nullopt};
        if (c.picture) {
            request.file = "/tmp/my cache/screenshot.png";
        }
        sheet.Share(request, [&result](const ShareSheet::Result& r) { result = r; });
        std::vector<std::string> hits;
        for (const Vec2 tap : c.taps) {
            // A tap the dialog lets through is recorded as "none", so it shows up in the list of
            // hits instead of vanishing.
            hits.push_back(standIn.Tap(tap).value_or("none"));
        }
        EXPECT_EQ(hits, c.hits);
        // The result is read below, so the test stops here if the close control did not deliver
        // one.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->outcome, c.outcome);
        EXPECT_EQ(result->target, c.target);
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(opened, c.opened);
        EXPECT_FALSE(standIn.Up());
    }
}

// A second share replaces the open one, which ends dismissed; what was used on the first
// dialog does not carry over to the next.
TEST(ShareStandInTest, NextShareStartsAFreshDialog) {
    EffectRecorder effects;
    SimShareSheet sheet(effects);
    ShareStandIn standIn(
        sheet, [](const std::string&) {}, [](const std::string&) {});
    std::vector<std::string> outcomes;
    const auto share = [&] {
        sheet.Share({"", "t", "u", std::nullopt},
                    [&outcomes](const ShareSheet::Result& r) { outcomes.push_back(r.outcome); });
    };
    share();
    standIn.Tap(TapOn(ShareStandIn::kCopyAlone));
    EXPECT_TRUE(standIn.Copied());
    share();
    // The first share ends dismissed even though its text was copied: being replaced is not the
    // same as being closed after use.
    EXPECT_EQ(outcomes, std::vector<std::string>{"dismissed"});
    EXPECT_FALSE(standIn.Copied());
    standIn.Close();
    // The second dialog was closed unused. A copy remembered from the first would have made this
    // outcome completed.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"dismissed", "dismissed"}));
    // An ASSERT, because the checks below index the first line and need it to exist.
    ASSERT_EQ(effects.Recorded().size(), 2u) << "one share line per share";
    // Without a file the line says so, as the settings' share of the game has none.
    EXPECT_TRUE(effects.Recorded()[0].fields["file"].is_null());
    EXPECT_TRUE(effects.Recorded()[0].fields["image"].is_null());
}

struct FailureCase {
    const char* label;
    // Holding the error as a pointer lets one table carry unrelated types, even a thrown int.
    std::exception_ptr error;
    int status;
    const char* lead;  // the box's first line
};

// Whatever stops the window game reaches the player who started it from the desktop, in a
// box, and a terminal the same one line and status as before. A store that could not be made
// (a save folder whose prefs.db is a folder) used to end the window with standard error only.
TEST(StartupFailureTest, EveryFailureIsALineAStatusAndInAWindowABox) {
    // The status tells the kinds apart for a terminal: 3 for a save folder in use, 2 for data or a
    // recording that cannot be used, 1 for the rest. An int carries no message, yet must still
    // give one line and a box.
    const FailureCase cases[] = {
        {"store", std::make_exception_ptr(StartupError("the store \"s/prefs.db\" is not a file")),
         1, "Не получилось открыть сохранения."},
        {"busy", std::make_exception_ptr(StoreBusyError("the save folder \"s\" is in use")), 3,
         "Эта папка сохранений уже открыта в другой игре."},
        {"data", std::make_exception_ptr(DataError("levels.json: is a folder")), 2,
         "Файлы игры повреждены или не читаются."},
        {"recording", std::make_exception_ptr(RecordingError("run.rec: line 3: bad")), 2,
         "Не удалось воспроизвести запись."},
        {"other", std::make_exception_ptr(std::runtime_error("out of textures")), 1,
         "Игра остановилась из-за ошибки."},
        {"not an exception", std::make_exception_ptr(42), 1, "Игра остановилась из-за ошибки."},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The same error is reported both ways: the status and the line must not depend on the
        // window, only the box does.
        for (const bool window : {true, false}) {
            std::ostringstream err;
            std::vector<std::string> boxes;
            const int status = ReportStartupFailure(
                c.error, window, err, [&](const std::string& text) { boxes.push_back(text); });
            EXPECT_EQ(status, c.status);
            const std::string line = err.str();
            ASSERT_TRUE(line.starts_with("lumika: ") && line.ends_with("\n")) << line;
            // A single line break, already known to be at the end, means the message did not
            // spread over several lines.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            if (!window) {
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            // Drops the 8 characters of "lumika: " at the front and the line break at the end, 9
            // in all, leaving the message that the box repeats under its first line.
            const std::string said = line.substr(8, line.size() - 9);
            EXPECT_EQ(boxes[0], c.lead + std::string("\n\n") + said);
        }
    }
}

}  // namespace
}  // namespace lumika
