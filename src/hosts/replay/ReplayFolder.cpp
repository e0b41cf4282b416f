/*
 * Makes a uniquely named temporary folder on construction and removes it with its contents on
 * destruction.
 */
#include "hosts/replay/ReplayFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace lumika {

ReplayFolder::ReplayFolder() {
    std::error_code error;
    std::string pattern =
        (std::filesystem::temp_directory_path(error) / "lumika-replay-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real name.
    if (error || mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder to replay in: " + pattern);
    }
    path_ = pattern;
}

ReplayFolder::~ReplayFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumika
