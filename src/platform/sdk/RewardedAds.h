#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lumika {

// One rewarded advert the service has loaded. Its handlers run on the main thread.
class RewardedAd {
public:
    struct Handlers {
        std::function<void()> clicked;
        std::function<void()> shown;
        std::function<void(const std::string& error)> failedToShow;
        std::function<void()> impression;
        std::function<void()> dismissed;
        std::function<void()> rewarded;  // the player watched it to the end
    };

    virtual ~RewardedAd() = default;
    virtual void SetHandlers(Handlers handlers) = 0;
    virtual void Show() = 0;
    // Nothing of it shows or calls back afterwards.
    virtual void Destroy() = 0;
};

// Loads rewarded adverts, one per request, for an ad unit of the build's settings.
class RewardedAdLoader {
public:
    using Loaded = std::function<void(std::shared_ptr<RewardedAd> ad)>;
    using Failed = std::function<void(const std::string& error)>;

    virtual ~RewardedAdLoader() = default;
    virtual void SetHandlers(Loaded loaded, Failed failed) = 0;
    // Completes later, on the main thread, through one of the handlers.
    virtual void Load(const std::string& adUnitId) = 0;
};

// The rewarded-advert service.
class RewardedAds {
public:
    virtual ~RewardedAds() = default;
    virtual std::unique_ptr<RewardedAdLoader> CreateLoader() = 0;
};

}  // namespace lumika
