/*
 * Turns a link the game opens into a child process running the system's opener, and learns
 * afterwards whether that worked. Opening either waits for the child at once or leaves it in a
 * list that the failure query reaps without blocking. Both paths judge the exit status in one
 * place, which sets a shared flag that the query returns and clears. The last function wraps the
 * engine's service factory so that only its link opener is replaced.
 */
#include "hosts/desktop/DesktopLinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/Effects.h"
#include "platform/Engine.h"
#include "platform/Log.h"

extern char** environ;

namespace lumika {

std::string DesktopLinkTarget(const std::string& url,
                              const std::function<std::string(const std::string&)>& storePage) {
    constexpr std::string_view kStoreApp = "market://details?id=";
    // The size check leaves a bare prefix with no identifier unchanged, as does a missing
    // storePage; otherwise everything after "id=" is passed on.
    if (storePage && url.starts_with(kStoreApp) && url.size() > kStoreApp.size()) {
        return storePage(url.substr(kStoreApp.size()));
    }
    return url;
}

std::string SystemOpener() {
    const char* opener = std::getenv("LUMIKA_URL_OPENER");
    return opener != nullptr && *opener != '\0' ? opener : "xdg-open";
}

void DesktopUrlOpener::Open(const std::string& url) {
    effects_.Record({"url", {{"url", url}}});
    const std::string target = DesktopLinkTarget(url, storePage_);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The link is one argument of its own; no shell ever sees it.
    std::string program = opener_;
    // posix_spawnp takes mutable char pointers, so argv points into local copies that live until
    // the call returns.
    std::string link = target;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, opener_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number rather than setting errno; no child is left to wait
    // for here.
    if (error != 0) {
        failed_ = true;
        Log::Line("the system could not open " + target + ": no " + opener_ + " (" +
                  std::strerror(error) + ")");
        return;
    }
    if (wait_) {
        int status = 0;
        // A signal can interrupt the wait before the child ends, so EINTR tries again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        Answered(target, status);
        return;
    }
    // The child stays listed, and unreaped once it ends, until Failed() collects it.
    running_.push_back({pid, target});
}

bool DesktopUrlOpener::Failed() {
    for (auto it = running_.begin(); it != running_.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        // Zero means the child is still running; a finished child is judged below, and one that
        // waitpid cannot report on is dropped without a verdict.
        if (done == 0) {
            ++it;
            continue;
        }
        if (done == it->pid) {
            Answered(it->target, status);
        }
        it = running_.erase(it);
    }
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

void DesktopUrlOpener::Answered(const std::string& target, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return;
    }
    failed_ = true;
    // A child ended by a signal has no exit status, so it gets other words than, say, "exited with
    // status 3".
    const std::string how = WIFEXITED(status)
                                ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                : "was killed";
    Log::Line("the system could not open " + target + ": " + opener_ + " " + how);
}

void OpenLinksOnDesktop(EngineOptions& options, std::shared_ptr<DesktopUrlOpener>& links,
                        bool waitForOpener) {
    // The capture copies the old factory before the assignment replaces it. `links` is held by
    // reference, so it must still exist when the engine calls this.
    options.services = [simulated = options.services, &links, waitForOpener](
                           EffectRecorder& effects, const WallClock& wallClock) {
        EngineServices made = simulated(effects, wallClock);
        links = std::make_shared<DesktopUrlOpener>(effects, SystemOpener(), waitForOpener);
        made.urls = links;
        return made;
    };
}

}  // namespace lumika
