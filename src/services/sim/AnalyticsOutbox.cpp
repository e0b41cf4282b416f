/*
 * Appends simulated analytics reports to a file as JSON lines and passes them on to the effect
 * recorder. Send drives it: the first report with a file set opens it through Open, a line that
 * would pass the limit goes through Rotate, and trouble opening or writing ends in Fail. These
 * share the descriptor, where -1 means closed, and the running size. Recording the effect does not
 * depend on the file.
 */
#include "services/sim/AnalyticsOutbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Log.h"

namespace lumika {

namespace {

constexpr mode_t kOwnerOnly = 0600;

}  // namespace

AnalyticsOutbox::~AnalyticsOutbox() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Sticky: Send skips the file from here on, so a broken disk logs one line rather than one per
// report.
void AnalyticsOutbox::Fail(const std::string& what) {
    failed_ = true;
    Log::Line("analytics outbox " + file_->string() + " cannot be written: " + what);
}

// Created owner-only, and an outbox left readable by an older build is tightened.
bool AnalyticsOutbox::Open() {
    std::error_code ec;
    // An error here is not checked, because the open below then fails and reports it.
    std::filesystem::create_directories(file_->parent_path(), ec);
    fd_ = ::open(file_->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kOwnerOnly);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        // The error text is taken before the close below, which could overwrite errno.
        Fail(std::strerror(errno));
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
        return false;
    }
    // The mode given to open counts only when the file is created, so an existing 0644 file is
    // narrowed here.
    if ((info.st_mode & 0777) != kOwnerOnly && ::fchmod(fd_, kOwnerOnly) != 0) {
        Log::Line("analytics outbox " + file_->string() +
                  " cannot be made private: " + std::strerror(errno));
    }
    // Lines left by an earlier run count towards the limit too.
    size_ = static_cast<uintmax_t>(info.st_size);
    return true;
}

void AnalyticsOutbox::Rotate() {
    ::close(fd_);
    fd_ = -1;
    std::filesystem::path old = *file_;
    old += ".1";
    std::error_code ec;
    std::filesystem::rename(*file_, old, ec);
    if (ec) {
        // Better an outbox that grows than one that loses reports.
        Log::Line("analytics outbox " + file_->string() + " cannot be moved to " + old.string() +
                  ": " + ec.message());
    }
    Open();
}

void AnalyticsOutbox::Send(Effect effect) {
    if (file_ && !failed_ && (fd_ >= 0 || Open())) {
        nlohmann::json json = effect.fields;
        // Set on a copy, so the recorded effect keeps its own fields without this key.
        json["event"] = effect.kind;
        const std::string line =
            json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
        // With a limit of 524288, a file of 524000 bytes still takes a 288-byte line, while 289
        // rotates first. An empty file is not rotated, so a line longer than the limit is still
        // written.
        if (size_ > 0 && size_ + line.size() > maxBytes_) {
            Rotate();
        }
        // One write per line, unbuffered: a killed process keeps everything it reported.
        size_t done = 0;
        // A failed reopen in Rotate leaves the descriptor at -1, which skips the loop. A short
        // write continues from the bytes already done.
        while (fd_ >= 0 && done < line.size()) {
            const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                Fail(std::strerror(errno));
                break;
            }
            done += static_cast<size_t>(n);
        }
        size_ += done;
    }
    effects_.Record(std::move(effect));
}

}  // namespace lumika
