/*
 * Turns analytics calls into named JSON messages for the outbox, and simulates the dependency
 * check with one thread per request. Each worker sleeps on `changed_` until Complete gives its
 * check a status or Shutdown raises `stopping_`; it then runs its callback, or leaves without it.
 * `mutex_` guards the list of checks, their statuses and `stopping_`, and is released while a
 * callback runs.
 */
#include "services/sim/SimParamAnalytics.h"

#include <algorithm>

namespace lumika {

std::optional<DependencyStatus> DependencyStatusNamed(std::string_view name) {
    // Relies on the enum running without gaps from 0 to UnavailableOther. The match is exact, and
    // an unknown name gives nullopt.
    for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i) {
        if (DependencyStatusName(static_cast<DependencyStatus>(i)) == name) {
            return static_cast<DependencyStatus>(i);
        }
    }
    return std::nullopt;
}

SimParamAnalytics::~SimParamAnalytics() {
    Shutdown();
}

void SimParamAnalytics::CheckAndFixDependencies(DependencyCallback done) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    auto check = std::make_unique<Check>();
    check->done = std::move(done);
    Check& started = *check;
    checks_.push_back(std::move(check));
    // Wait starts by taking `mutex_`, held here, so the worker gets no further until its handle is
    // stored. The check lives on the heap, so the reference survives the vector growing or being
    // swapped.
    started.worker = std::thread([this, &started] { Wait(started); });
}

void SimParamAnalytics::Wait(Check& check) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || check.status.has_value(); });
    if (!check.status) {
        return;
    }
    const DependencyStatus status = *check.status;
    DependencyCallback done = std::move(check.done);
    // Unlocked, so the callback may ask for another check without a deadlock.
    lock.unlock();
    if (done) {
        done(status);
    }
    lock.lock();
    check.finished = true;
    changed_.notify_all();
}

size_t SimParamAnalytics::Complete(DependencyStatus status) {
    if (outcomes_ && HasPendingCheck()) {
        outcomes_({{"analytics", DependencyStatusName(status)}});
    }
    std::vector<std::unique_ptr<Check>> ended;
    {
        std::unique_lock lock(mutex_);
        for (auto& check : checks_) {
            check->status = status;
        }
        // Taking the list first leaves a check asked by a callback for the next Complete. With no
        // checks the wait ends at once and the result is 0.
        ended.swap(checks_);
        changed_.notify_all();
        changed_.wait(lock, [&] {
            return std::all_of(ended.begin(), ended.end(),
                               [](const auto& check) { return check->finished; });
        });
    }
    for (auto& check : ended) {
        check->worker.join();
    }
    return ended.size();
}

bool SimParamAnalytics::HasPendingCheck() const {
    std::lock_guard lock(mutex_);
    return !checks_.empty();
}

void SimParamAnalytics::Shutdown() {
    std::vector<std::unique_ptr<Check>> abandoned;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        abandoned.swap(checks_);
        changed_.notify_all();
    }
    // Joined after the lock is released, because each worker needs it to wake and see `stopping_`.
    for (auto& check : abandoned) {
        check->worker.join();
    }
}

void SimParamAnalytics::SetReportUncaughtExceptionsAsFatal(bool fatal) {
    outbox_->Send({"analytics.crash", {{"fatal", fatal}}});
}

void SimParamAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    outbox_->Send({"analytics.collection", {{"enabled", enabled}}});
}

void SimParamAnalytics::LogEvent(const std::string& name, const Params& params) {
    // Each parameter becomes a [key, value] pair in an array, which keeps their order; no
    // parameters give [], not null.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, value] : params) {
        list.push_back({key, value});
    }
    outbox_->Send({"analytics.param", {{"name", name}, {"params", std::move(list)}}});
}

void SimParamAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    outbox_->Send({"analytics.userprop", {{"name", name}, {"value", value}}});
}

void SimParamAnalytics::SetCrashReportingUserId(const std::string& id) {
    outbox_->Send({"analytics.crash", {{"userId", id}}});
}

}  // namespace lumika
