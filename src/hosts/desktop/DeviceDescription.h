#pragma once

#include <string>

namespace lumika {

// The system as uname tells it ("Linux 6.1.0-18-amd64 #1 SMP PREEMPT_DYNAMIC Debian …"), for
// the support mail.
std::string OperatingSystemDescription();
// The computer's model as its firmware names it, else its machine type ("x86_64").
std::string DeviceModel();

}  // namespace lumika
