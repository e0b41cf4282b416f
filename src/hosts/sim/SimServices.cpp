#include "hosts/sim/SimServices.h"

#include "hosts/sim/AnalyticsOutbox.h"
#include "hosts/sim/SimJsonAnalytics.h"
#include "platform/Effects.h"

namespace lumika {

namespace {

class SimUrlOpener final : public UrlOpener {
public:
    explicit SimUrlOpener(EffectRecorder& effects) : effects_(effects) {}
    void Open(const std::string& url) override { effects_.Record({"url", {{"url", url}}}); }

private:
    EffectRecorder& effects_;
};

}  // namespace

// Shared with the factory the engine calls, so neither outlives what the other needs.
struct SimServices::State {
    AnalyticsMode mode = AnalyticsMode::Auto;
    std::shared_ptr<SimParamAnalytics> paramAnalytics;
};

SimServices::SimServices(AnalyticsMode mode) : state_(std::make_shared<State>()) {
    state_->mode = mode;
}

void SimServices::Provide(EngineOptions& options) {
    std::optional<std::filesystem::path> outboxFile;
    if (options.saveDir) {
        outboxFile = *options.saveDir / "analytics.jsonl";
    }
    options.services = [state = state_, outboxFile](EffectRecorder& effects) {
        auto outbox = std::make_shared<AnalyticsOutbox>(effects, outboxFile);
        state->paramAnalytics = std::make_shared<SimParamAnalytics>(outbox);
        EngineServices services;
        services.jsonAnalytics = std::make_shared<SimJsonAnalytics>(outbox);
        services.paramAnalytics = state->paramAnalytics;
        services.urls = std::make_shared<SimUrlOpener>(effects);
        if (state->mode == AnalyticsMode::Auto) {
            services.afterFrame = [analytics = state->paramAnalytics.get()] {
                analytics->Complete(DependencyStatus::Available);
            };
        }
        return services;
    };
}

AnalyticsMode SimServices::analyticsMode() const {
    return state_->mode;
}

SimParamAnalytics* SimServices::paramAnalytics() const {
    return state_->paramAnalytics.get();
}

}  // namespace lumika
