/*
 * Boils the list getifaddrs gives down to one Reachability value. An entry is dropped unless its
 * flags, name and address all pass; what is left sets one of two marks by its name, and the marks
 * are weighed after the walk, so the order of the list doesn't matter. ReachabilityOf only reads
 * the list it is handed, while SystemReachability obtains it and frees it.
 */
#include "hosts/desktop/SystemReachability.h"

#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <string_view>

namespace lumika {

namespace {

bool Starts(std::string_view name, std::string_view prefix) {
    // substr stops at the end of a shorter name, so such a name simply compares unequal.
    return name.substr(0, prefix.size()) == prefix;
}

// Bridges and links of containers and virtual machines are up with addresses on a machine
// that has no internet at all.
bool Virtual(std::string_view name) {
    for (const std::string_view prefix :
         {"docker", "veth", "virbr", "br-", "lxcbr", "vboxnet", "vmnet"}) {
        if (Starts(name, prefix)) {
            return true;
        }
    }
    return false;
}

// An address other machines could reach beyond the local link.
bool Routable(const sockaddr* address) {
    if (address == nullptr) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        sockaddr_in in{};
        std::memcpy(&in, address, sizeof in);
        const uint32_t host = ntohl(in.sin_addr.s_addr);
        const bool loopback = (host >> 24) == 127;
        const bool linkLocal = (host >> 16) == 0xA9FE;  // 169.254.0.0/16
        return host != 0 && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 in6{};
        std::memcpy(&in6, address, sizeof in6);
        const in6_addr& a = in6.sin6_addr;
        return !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a) &&
               !IN6_IS_ADDR_LINKLOCAL(&a);
    }
    return false;  // the link-layer entries (AF_PACKET) carry no internet address
}

}  // namespace

Reachability ReachabilityOf(const ifaddrs* interfaces) {
    bool wifi = false;
    bool mobile = false;
    for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
        const std::string_view name = i->ifa_name != nullptr ? i->ifa_name : "";
        const unsigned flags = i->ifa_flags;
        if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0 ||
            Virtual(name) || !Routable(i->ifa_addr)) {
            continue;
        }
        (Starts(name, "ww") ? mobile : wifi) = true;
    }
    // Wifi wins when both marks are set, so a modem beside a cable still gives Wifi.
    return wifi ? Reachability::Wifi : mobile ? Reachability::Mobile : Reachability::None;
}

Reachability SystemReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return Reachability::None;
    }
    const Reachability reach = ReachabilityOf(list);
    freeifaddrs(list);
    return reach;
}

}  // namespace lumika
