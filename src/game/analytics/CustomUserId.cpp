/*
 * Makes sure the player has a stored analytics identifier, and registers a newly made one with
 * both services. Start runs a sequence that waits for AnalyticsSetup's flag, then looks in Prefs,
 * then in the legacy store, and generates an identifier only when both lack one. Bind has to come
 * before Start, since the sequence reads AnalyticsObject at once.
 */
#include "game/analytics/CustomUserId.h"

#include <cctype>

#include "game/analytics/AnalyticsSetup.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/LegacyStoreOf.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {
constexpr std::string_view kLatinAlphabet[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                               "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                               "S", "T", "U", "V", "W", "X", "Y", "Z"};
}  // namespace

CustomUserId::CustomUserId(Component& owner)
    : FeatureUnit(owner), AlphabetEN(std::begin(kLatinAlphabet), std::end(kLatinAlphabet)) {}

void CustomUserId::Describe(UnitTable<CustomUserId>& table) {
    table.Operation("Generate_custom_user_id", &CustomUserId::Generate_custom_user_id)
        .ReadOnlyField("AlphabetEN", [](const CustomUserId& c) { return c.AlphabetEN; });
}

void CustomUserId::Bind(SceneBinder& binder) {
    AnalyticsObject = binder.Object("AnalyticsObject");
}

void CustomUserId::Start() {
    StartSequence(SetCustomUserIdSequence());
}

Sequence CustomUserId::SetCustomUserIdSequence() {
    const AnalyticsSetup* setup = AnalyticsObject->GetComponent<AnalyticsSetup>();
    if (setup == nullptr) {
        Log::Line("SetCustomUserIdSequence: AnalyticsObject has no AnalyticsSetup");
        co_return;
    }
    // A failed dependency check leaves the flag false, so the sequence stays here and no
    // identifier is made in that run.
    co_await WaitUntil([setup] { return setup->AnalyticsIsReadyNew.load(); });
    Prefs& store = prefs();
    if (!keys::Custom_user_id.Exists(store)) {
        // A player of the earlier version keeps the identifier it already registered.
        if (const auto legacy = LegacyStoreOf(engine()).GetText(keys::Custom_user_id.name)) {
            // Copied into Prefs, so the next run stops at the Exists test above. This path makes
            // no report to either service.
            keys::Custom_user_id.Set(store, *legacy);
        } else {
            Generate_custom_user_id();
        }
    }
    co_await WaitSeconds(1);
}

void CustomUserId::Generate_custom_user_id() {
    Prefs& store = prefs();
    Random& random = engine().random();
    const TextKey& key = keys::Custom_user_id;
    // The loop below appends to the stored text, so it has to start empty. Calling this again
    // therefore replaces the old identifier instead of lengthening it.
    key.Set(store, "");
    for (int i = 0; i < 6; ++i) {
        const bool upper = random.Range(0, 2) == 0;
        // The upper bound has to be exclusive: 26 letters give indexes 0 to 25, just as Range(0,
        // 2) above gives 0 or 1.
        std::string letter = AlphabetEN[random.Range(0, static_cast<int32_t>(AlphabetEN.size()))];
        for (char& c : letter) {
            c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                        : std::tolower(static_cast<unsigned char>(c)));
        }
        key.Set(store, key.Get(store) + letter);
    }
    const int64_t unixTicks = engine().wallClock().UtcTicks() - kUnixEpochTicks;
    // The tick count follows the letters with no separator: letters kRbZqA and a difference of
    // 1234 would give kRbZqA1234.
    key.Set(store, key.Get(store) + std::to_string(unixTicks));

    const std::string id = key.Get(store);
    const std::string& deviceId = engine().application().deviceUniqueIdentifier;
    ParamAnalytics& params = engine().paramAnalytics();
    params.SetCrashReportingUserId(id);
    params.SetUserProperty("custom_user_id", id);
    params.SetUserProperty("device_id", deviceId);
    JsonAnalytics::Attributes profile = {{"device_id", deviceId}};
    engine().jsonAnalytics().ReportUserProfile(profile);
    // The first report carried device_id alone; this one carries device_id and custom_user_id
    // together.
    profile.emplace_back("custom_user_id", id);
    engine().jsonAnalytics().ReportUserProfile(profile);
}

}  // namespace lumika
