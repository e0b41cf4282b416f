#pragma once

#include <ifaddrs.h>

#include "platform/Application.h"

namespace lumika {

// What the system's network interfaces say of the device's internet, as getifaddrs lists them.
// An interface counts when it is up and running, is not the loopback or a virtual bridge
// (docker0, veth…, virbr0, br-…, lxcbr0, vboxnet0, vmnet1), and has an address that is neither
// loopback nor link-local (169.254.x.x, fe80::). A counting wifi interface (wl…) or any other
// wired one means Wifi; a cellular modem (ww…) alone means Mobile; none means None. Wired counts
// as wifi because that is what the game asks: online, and not on metered data.
Reachability ReachabilityOf(const ifaddrs* interfaces);

// Asks the system now; None when it cannot say.
Reachability SystemReachability();

}  // namespace lumika
