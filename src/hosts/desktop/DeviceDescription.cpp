/*
 * Describes the machine from uname and the firmware's product name, falling back to "unknown" when
 * uname fails.
 */
#include "hosts/desktop/DeviceDescription.h"

#include <sys/utsname.h>

#include <fstream>

namespace lumika {

std::string OperatingSystemDescription() {
    utsname name{};
    if (uname(&name) != 0) {
        return "unknown";
    }
    return std::string(name.sysname) + " " + name.release + " " + name.version;
}

std::string DeviceModel() {
    std::string model;
    std::getline(std::ifstream("/sys/class/dmi/id/product_name"), model);
    // A missing or unreadable file also leaves the string empty, leading to the machine type.
    if (!model.empty()) {
        return model;
    }
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : "unknown";
}

}  // namespace lumika
