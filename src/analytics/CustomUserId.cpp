// The player's own analytics identifier: six Latin letters and the moment it was made.
#include <cctype>

#include "analytics/AnalyticsSetup.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumika {

namespace {
constexpr std::string_view kCustomUserIdKey = "Custom_user_id";
}

// Runs as a coroutine: it ends at once when the component is absent, otherwise it suspends until
// analytics is ready and then settles the identifier under the key. The setup pointer is held
// across that wait, so the component must outlive it.
Sequence LevelVariables::SetCustomUserIdSequence() {
    const AnalyticsSetup* setup = AnalyticsObject->GetComponent<AnalyticsSetup>();
    if (setup == nullptr) {
        Log::Line("SetCustomUserIdSequence: AnalyticsObject has no AnalyticsSetup");
        co_return;
    }
    // Comes before the key is looked at because Generate_custom_user_id reports the new identifier
    // to both analytics services straight away.
    co_await WaitUntil([setup] { return setup->AnalyticsIsReadyNew.load(); });
    Prefs& store = prefs();
    // A stored key skips this block, so later runs neither replace the identifier nor report it
    // from here.
    if (!store.HasKey(kCustomUserIdKey)) {
        // A player of the earlier version keeps the identifier it already registered.
        if (const auto legacy = engine().graphVariables().GetText(kCustomUserIdKey)) {
            store.SetString(kCustomUserIdKey, *legacy);
        } else {
            Generate_custom_user_id();
        }
    }
    co_await WaitSeconds(1);
}

void LevelVariables::Generate_custom_user_id() {
    Prefs& store = prefs();
    Random& random = engine().random();
    // The loop below appends to the stored text, so the key must start empty or an older value
    // would stay in front.
    store.SetString(kCustomUserIdKey, "");
    for (int i = 0; i < 6; ++i) {
        const bool upper = random.Range(0, 2) == 0;
        // Relies on Range leaving out its upper bound, since an index equal to the size would be
        // past the end.
        std::string letter = AlphabetEN[random.Range(0, static_cast<int32_t>(AlphabetEN.size()))];
        for (char& c : letter) {
            c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
        }
        store.SetString(kCustomUserIdKey, store.GetString(kCustomUserIdKey) + letter);
    }
    // The number follows the letters with no separator: "aBcDeF" and 123 would give "aBcDeF123".
    const int64_t unixTicks = engine().wallClock().UtcTicks() - kUnixEpochTicks;
    store.SetString(kCustomUserIdKey,
                    store.GetString(kCustomUserIdKey) + std::to_string(unixTicks));

    const std::string id = store.GetString(kCustomUserIdKey);
    const std::string& deviceId = engine().application().deviceUniqueIdentifier;
    ParamAnalytics& params = engine().paramAnalytics();
    params.SetCrashReportingUserId(id);
    params.SetUserProperty("custom_user_id", id);
    params.SetUserProperty("device_id", deviceId);
    JsonAnalytics::Attributes profile = {{"device_id", deviceId}};
    engine().jsonAnalytics().ReportUserProfile(profile);
    profile.emplace_back("custom_user_id", id);
    engine().jsonAnalytics().ReportUserProfile(profile);
}

}  // namespace lumika
