#include "platform/Services.h"

namespace lumika {

namespace {

class AbsentJsonAnalytics final : public JsonAnalytics {
public:
    void ReportEvent(const std::string&, const std::string&) override {}
    void ReportUserProfile(const Attributes&) override {}
};

// Its dependency check never comes back, so nothing is ever sent.
class AbsentParamAnalytics final : public ParamAnalytics {
public:
    void CheckAndFixDependencies(DependencyCallback) override {}
    void SetReportUncaughtExceptionsAsFatal(bool) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string&, const Params&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetCrashReportingUserId(const std::string&) override {}
};

class AbsentUrlOpener final : public UrlOpener {
public:
    void Open(const std::string&) override {}
};

class AbsentAdLoader final : public RewardedAdLoader {
public:
    void SetHandlers(Loaded, Failed) override {}
    void Load(const std::string&) override {}
};

class AbsentRewardedAds final : public RewardedAds {
public:
    std::unique_ptr<RewardedAdLoader> CreateLoader() override {
        return std::make_unique<AbsentAdLoader>();
    }
};

class AbsentNotifications final : public NotificationService {
public:
    void RegisterChannel(const Channel&) override {}
    void RequestPermission(std::function<void(Permission)>) override {}
    void SetReceivedHandler(std::function<void(const Notification&)>) override {}
    // Zero is returned for each notification, so the results of two sends can't be told apart.
    int Send(const Notification&, const std::string&) override { return 0; }
    std::optional<Opened> LastOpened() override { return std::nullopt; }
    void CancelAllDisplayed() override {}
    void CancelAllScheduled() override {}
    void CancelAll() override {}
    void Cancel(int) override {}
};

class AbsentShareSheet final : public ShareSheet {
public:
    void Share(const Request&, std::function<void(const Result&)>) override {}
};

class AbsentReviewClient final : public ReviewClient {
public:
    void RequestReviewFlow(Requested) override {}
    // The ticket is released on return and the callback is never run, so no later step may depend
    // on it.
    void LaunchReviewFlow(std::shared_ptr<Ticket>, Launched) override {}
};

class AbsentStoreReview final : public StoreReview {
public:
    std::unique_ptr<ReviewClient> CreateClient() override {
        return std::make_unique<AbsentReviewClient>();
    }
};

class AbsentCapture final : public OffscreenCapture {
public:
    Picture Render(GameObject&, const Resources&) override { return {}; }
    std::vector<uint8_t> EncodePng(const Picture&) override { return {}; }
};

// Absent is named by the caller, while Service is deduced from the slot. The slot is taken by
// reference so that the host's own struct is changed.
template <class Absent, class Service>
void Fill(std::shared_ptr<Service>& slot) {
    if (!slot) {
        slot = std::make_shared<Absent>();
    }
}

}  // namespace

// Calling this again changes nothing, since each slot is then taken. A new service slot needs its
// own line here or it stays null; afterFrame is left alone because null is a valid value for it.
void EngineServices::FillAbsent() {
    Fill<AbsentJsonAnalytics>(jsonAnalytics);
    Fill<AbsentParamAnalytics>(paramAnalytics);
    Fill<AbsentUrlOpener>(urls);
    Fill<AbsentRewardedAds>(rewardedAds);
    Fill<AbsentNotifications>(notifications);
    Fill<AbsentShareSheet>(shareSheet);
    Fill<AbsentStoreReview>(storeReview);
    Fill<AbsentCapture>(capture);
}

}  // namespace lumika
