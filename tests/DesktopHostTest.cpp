// The desktop host's own parts, in process: the system's internet and the --net override.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/sdl/SdlApp.h"
#include "hosts/sdl/SystemReachability.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

// A hand-made interface list, as getifaddrs gives one: one entry per address.
class Interfaces {
public:
    Interfaces& Add(const char* name, unsigned flags, const char* address) {
        auto entry = std::make_unique<Entry>();
        entry->name = name;
        entry->node.ifa_name = entry->name.data();
        entry->node.ifa_flags = flags;
        if (address != nullptr) {
            const std::string text = address;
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
    const ifaddrs* List() const { return entries_.empty() ? nullptr : &entries_[0]->node; }

private:
    struct Entry {
        std::string name;
        ifaddrs node{};
        sockaddr_storage address{};
    };
    std::vector<std::unique_ptr<Entry>> entries_;
};

constexpr unsigned kUp = IFF_UP | IFF_RUNNING;

TEST(SystemReachabilityTest, InterfacesSayWhatInternetTheDeviceHas) {
    struct Case {
        const char* label;
        Interfaces interfaces;
        Reachability expected;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing at all", Interfaces(), Reachability::None});
    cases.push_back({"the loopback alone",
                     std::move(Interfaces()
                                   .Add("lo", kUp | IFF_LOOPBACK, "127.0.0.1")
                                   .Add("lo", kUp | IFF_LOOPBACK, "::1")),
                     Reachability::None});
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
    cases.push_back(
        {"wifi beats the modem",
         std::move(Interfaces().Add("wwan0", kUp, "10.64.12.9").Add("wlan0", kUp, "192.168.1.23")),
         Reachability::Wifi});
    cases.push_back({"up but no link (cable out)",
                     std::move(Interfaces().Add("eth0", IFF_UP, "192.168.1.23")),
                     Reachability::None});
    cases.push_back({"switched off", std::move(Interfaces().Add("wlan0", IFF_RUNNING, "10.0.0.2")),
                     Reachability::None});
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
        args.insert(args.begin(), {"--save", folder.path().string()});
        return ParseDesktopArguments(args);
    };
    EXPECT_EQ(parse({}).net, std::nullopt);
    EXPECT_EQ(parse({"--net", "none"}).net, Reachability::None);
    EXPECT_EQ(parse({"--net", "mobile"}).net, Reachability::Mobile);
    EXPECT_EQ(parse({"--net", "wifi", "--screenshot", "x.png"}).net, Reachability::Wifi);
    for (const char* bad : {"cable", "", "Wifi"}) {
        SCOPED_TRACE(bad);
        try {
            parse({"--net", bad});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("--net needs none, mobile or wifi, not ") + bad);
        }
    }
}

}  // namespace
}  // namespace lumika
