// The answers of the simulated services: analytics, adverts, store review, notifications
// and the share sheet.

#include "hosts/headless/Driver.h"

#include <functional>
#include <utility>

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

namespace {

// The reply to `notifications`: what is still waiting or displayed, in the order sent.
json NotificationsReply(SimNotifications& service) {
    // Started as an explicit array so that an empty list is reported as [] and not as null.
    json list = json::array();
    for (const SimNotifications::Entry& entry : service.Entries()) {
        json item = NotificationJson(entry);
        item["state"] = entry.displayed ? "displayed" : "scheduled";
        list.push_back(std::move(item));
    }
    json reply = Ok();
    reply["notifications"] = std::move(list);
    reply["permission"] = PermissionText(service.permission());
    const auto opened = service.LastOpened();
    // Null until the service has an opened notification to report; otherwise its id.
    reply["opened"] = opened ? json(opened->id) : json(nullptr);
    return reply;
}

json AnswerPermission(SimNotifications& service, bool allowed) {
    // Outside manual mode the simulation gives the answer itself, so a command is refused with the
    // option that would allow it.
    if (service.mode() != NotificationsMode::Manual) {
        return Fail("the permission is answered by itself; start with --notifications manual");
    }
    const auto answer = allowed ? NotificationService::Permission::Allowed
                                : NotificationService::Permission::Denied;
    // The service returns false when nobody has asked for the permission, and that becomes an
    // error rather than a silent success.
    return service.AnswerPermission(answer) ? Ok() : Fail("no permission request is pending");
}

}  // namespace

json Driver::RunAnalytics(std::string_view args) {
    if (args != "ready" && args != "fail") {
        return Fail("usage: analytics ready|fail");
    }
    // There may be no simulated services at all, or a set of them without this one. Both are
    // tested before the service is used, here and in the commands below.
    if (services_ == nullptr || services_->paramAnalytics() == nullptr) {
        return Fail("this game runs on no simulated analytics");
    }
    if (services_->analyticsMode() != AnalyticsMode::Manual) {
        return Fail("the analytics check answers by itself; start with --analytics manual");
    }
    // Complete returns how many checks it ended, so one command may answer several; zero means
    // that none was waiting.
    const size_t ended = services_->paramAnalytics()->Complete(
        args == "ready" ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    if (ended == 0) {
        return Fail("no analytics dependency check is pending");
    }
    return Ok();
}

json Driver::RunAds(std::string_view args) {
    SimRewardedAds* ads = services_ != nullptr ? services_->rewardedAds() : nullptr;
    if (ads == nullptr) {
        return Fail("this game runs on no simulated adverts");
    }
    // The whole argument text is compared, not its words, so "load ok" needs exactly one space.
    // The manual mode is required for loads only: the reward and the ways to end an advert below
    // work in any mode.
    if (args == "load ok" || args == "load fail") {
        if (ads->mode() != AdsMode::Manual) {
            return Fail("advert loads complete by themselves; start with --ads manual");
        }
        return ads->CompleteLoad(args == "load ok") ? Ok() : Fail("no advert load is pending");
    }
    // Delivers the reward held back by an earlier "watch late"; false means that none is held.
    if (args == "reward") {
        return ads->DeliverLateReward() ? Ok() : Fail("no late reward is waiting");
    }
    using End = std::function<bool(SimRewardedAds&)>;
    // Maps each way of ending a shown advert to a call that returns false when no advert is
    // showing. std::function takes both the lambdas and the member function pointers, calling the
    // latter on the advert object passed in. Plain "watch" leaves the report to Watch's default.
    static const std::pair<std::string_view, End> kEnds[] = {
        {"watch", [](SimRewardedAds& a) { return a.Watch(); }},
        {"watch once", [](SimRewardedAds& a) { return a.Watch(RewardReport::Once); }},
        {"watch twice", [](SimRewardedAds& a) { return a.Watch(RewardReport::Twice); }},
        {"watch late", [](SimRewardedAds& a) { return a.Watch(RewardReport::Late); }},
        {"close", &SimRewardedAds::Close},
        {"fail-show", &SimRewardedAds::FailShow}};
    for (const auto& [name, end] : kEnds) {
        // Names are matched in full, so "watch" does not take "watch once", and the order of the
        // table does not matter.
        if (args == name) {
            return end(*ads) ? Ok() : Fail("no advert is on screen");
        }
    }
    return Fail("usage: ads load ok|load fail|watch [once|twice|late]|reward|close|fail-show");
}

json Driver::RunReview(std::string_view args) {
    SimStoreReview* review = services_ != nullptr ? services_->storeReview() : nullptr;
    if (review == nullptr) {
        return Fail("this game runs on no simulated store review");
    }
    if (review->mode() != ReviewMode::Manual) {
        return Fail("the store answers by itself; start with --review manual");
    }
    const auto [verb, rest] = SplitFirst(args);
    int error = 0;
    // Both forms end in one call, with 0 standing for success: "ticket" leaves error at 0, and
    // "error 5" passes 5. That is why "error 0" is refused, as it would otherwise act as a ticket.
    if (args == "ticket" || (verb == "error" && ParseNumber(rest, error) && error != 0)) {
        return review->CompleteRequest(error) ? Ok() : Fail("no review request is pending");
    }
    // The launch is a separate step from the request, with its own pending state, so it has its
    // own command and error.
    if (args == "done") {
        return review->CompleteLaunch() ? Ok() : Fail("no review launch is pending");
    }
    return Fail("usage: review ticket | review error N (N not 0) | review done");
}

json Driver::RunNotifications(std::string_view args) {
    SimNotifications* service = services_ != nullptr ? services_->notifications() : nullptr;
    if (service == nullptr) {
        return Fail("this game runs on no simulated notifications");
    }
    const auto [verb, rest] = SplitFirst(args);
    if (verb.empty()) {
        return NotificationsReply(*service);
    }
    int id = 0;
    // An id that is not a whole integer makes this test fail and falls through to the usage text.
    if (verb == "open" && ParseNumber(rest, id)) {
        return service->Open(id) ? Ok() : Fail("no notification " + std::string(rest));
    }
    if (verb == "permission" && (rest == "allowed" || rest == "denied")) {
        return AnswerPermission(*service, rest == "allowed");
    }
    return Fail(
        "usage: notifications | notifications open ID | notifications permission "
        "allowed|denied");
}

json Driver::RunShare(std::string_view args) {
    SimShareSheet* sheet = services_ != nullptr ? services_->shareSheet() : nullptr;
    if (sheet == nullptr) {
        return Fail("this game runs on no simulated share sheet");
    }
    const auto [verb, rest] = SplitFirst(args);
    // Without a verb the command only reports whether a sheet is open and changes nothing.
    if (verb.empty()) {
        json reply = Ok();
        reply["open"] = sheet->Open().has_value();
        return reply;
    }
    // Only the first word is split off, so an app name may contain spaces: "completed My App"
    // passes "My App".
    if (verb == "completed" && !rest.empty()) {
        return sheet->End({"completed", std::string(rest)}) ? Ok() : Fail("no share sheet is open");
    }
    // A dismissal has no app, so extra words are refused rather than dropped.
    if (verb == "dismissed" && rest.empty()) {
        return sheet->End({"dismissed", ""}) ? Ok() : Fail("no share sheet is open");
    }
    return Fail("usage: share | share completed APP | share dismissed");
}

}  // namespace lumika
