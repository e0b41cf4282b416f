/*
 * Turns each Event_ call into a report to one or both analytics services. The operations are
 * generated from LUMIKA_ANALYTICS_EVENTS and all go through Report, which starts RefreshGlobals
 * and then Send; both are sequences that wait until analytics is ready. Send takes the event's
 * catalogue row, reads its parameters through ReadValue and builds the JSON text and the parameter
 * list. Bind has to run before the first report, because readiness is read through analyticsSetup.
 */
#include "game/analytics/EventsAnalytics.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "game/analytics/AnalyticsSetup.h"
#include "game/analytics/EventCatalogue.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A JSON string literal of the value. Values come from the save store and the level pack, so a
// quote, a backslash or a control character must not break the text; anything else, Cyrillic
// included, goes through byte for byte. A byte that is not UTF-8 becomes U+FFFD.
void AppendQuoted(std::string& out, std::string_view value) {
    out += '"';
    for (const std::string& letter : SplitLetters(value)) {
        const char c = letter[0];
        // In UTF-8 a byte below 0x80 is a whole character, so the first byte is enough to
        // recognise a quote, a backslash or a control character.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else if (IsWellFormedLetter(letter)) {
            out += letter;
        } else {
            // Each byte of a malformed piece stands for one unknown character.
            for (size_t i = 0; i < letter.size(); ++i) {
                out += "\\ufffd";
            }
        }
    }
    out += '"';
}

// {"name":"value", "name":"value"}: the members joined by a comma and a space.
std::string JsonText(const Pairs& members) {
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        AppendQuoted(out, members[i].first);
        out += ':';
        AppendQuoted(out, members[i].second);
    }
    return out + "}";
}

std::string StoredText(const Prefs& prefs, std::string_view key, std::string_view missing) {
    // The getter follows the type actually stored, so an int 12 is returned as the text 12. The
    // fallback is for a missing key only: a stored empty text stays empty even where missing is
    // "0".
    switch (prefs.TypeOf(key)) {
        case Prefs::ValueType::Text:
            return prefs.GetString(key);
        case Prefs::ValueType::Int:
            return std::to_string(prefs.GetInt(key));
        case Prefs::ValueType::Missing:
            break;
    }
    return std::string(missing);
}

// "Type.field" of the first such component in the scene, read through its table; empty while
// the scene has none.
std::string ComponentFieldText(const Scene& scene, std::string_view target) {
    const FieldRef ref = ResolveField(scene, target);
    if (!ref) {
        return "";
    }
    const nlohmann::json value = ref.field->get(*ref.component);
    // A string is taken as it is, because dump() would wrap it in quotes that AppendQuoted would
    // then escape. Other values use their JSON form, such as 15 or true, and null becomes empty
    // text.
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return value.is_null() ? "" : value.dump();
}

}  // namespace

ComponentType EventsAnalytics::Describe() {
    ComponentTypeBuilder<EventsAnalytics> builder("EventsAnalytics");
    size_t operations = 0;
// Expands to a lookup, a registration and a count for each name in the list, so a name without a
// catalogue row throws here and not when the event is first reported.
#define LUMIKA_DESCRIBE_EVENT(operation)                                                \
    if (FindEventRow(#operation) == nullptr) {                                          \
        throw std::logic_error("EventsAnalytics::" #operation " has no catalogue row"); \
    }                                                                                   \
    builder.Operation(#operation, &EventsAnalytics::operation);                         \
    ++operations;
    LUMIKA_ANALYTICS_EVENTS(LUMIKA_DESCRIBE_EVENT)
#undef LUMIKA_DESCRIBE_EVENT
    if (operations != EventCatalogue().size()) {
        throw std::logic_error("the event catalogue has rows no EventsAnalytics operation sends");
    }
    return builder.Field("level_number", &EventsAnalytics::level_number)
        .Field("is_online", &EventsAnalytics::is_online)
        .Field("coins_balance", &EventsAnalytics::coins_balance)
        .Field("app_version", &EventsAnalytics::app_version)
        .Field("AnalyticsIsReady", &EventsAnalytics::AnalyticsIsReady)
        .Build();
}

void EventsAnalytics::Bind(SceneBinder& binder) {
    analyticsSetup = binder.ComponentOf<AnalyticsSetup>("AnalyticsObject", "AnalyticsSetup");
    // A bad component field is passed to the binder as a problem and does not throw, unlike a
    // missing row in Describe.
    for (const std::string& problem : CheckComponentFields(EventCatalogue(), engine().registry())) {
        binder.Problem("catalogue", problem);
    }
}

// The method's own name is the lookup key: Event_launch() calls Report("Event_launch"). Renaming
// an operation means renaming its catalogue row too.
#define LUMIKA_DEFINE_EVENT(operation)  \
    void EventsAnalytics::operation() { \
        Report(#operation);             \
    }
LUMIKA_ANALYTICS_EVENTS(LUMIKA_DEFINE_EVENT)
#undef LUMIKA_DEFINE_EVENT

void EventsAnalytics::Report(std::string_view operation) {
    // Both flags count, because AnalyticsIsReadyNew can rise before RefreshGlobals has set
    // AnalyticsIsReady. An event reported in that gap is not dropped, even with the hold full.
    const bool ready = AnalyticsIsReady || analyticsSetup->AnalyticsIsReadyNew;
    if (!ready && heldEvents_ >= kMaxHeldEvents) {
        // Nothing resets this flag, so the message is logged once however many events are dropped.
        if (!dropLogged_) {
            dropLogged_ = true;
            Log::Line("analytics: " + std::to_string(kMaxHeldEvents) +
                      " events wait for readiness already; later ones are dropped");
        }
        return;
    }
    // A wait that already holds goes on at once: once ready, both steps finish in this call.
    StartSequence(RefreshGlobals());
    // Started after RefreshGlobals, so that a ready event finds AnalyticsIsReady set and the
    // globals fresh. The row pointer leads into the static catalogue and stays valid however long
    // Send waits.
    StartSequence(Send(FindEventRow(operation)));
}

Sequence EventsAnalytics::RefreshGlobals() {
    co_await WaitUntil([this] { return analyticsSetup->AnalyticsIsReadyNew.load(); });
    // This releases the waiting Send sequences. No co_await follows, so the four globals are
    // filled in the same step.
    AnalyticsIsReady = true;
    const Prefs& prefs = engine().prefs();
    level_number = std::to_string(keys::LevelNumberSaved.Get(prefs));
    coins_balance = std::to_string(keys::BalanceCoins.Get(prefs));
    const Application& device = engine().application();
    app_version = device.version;
    is_online = device.internetReachability == Reachability::None ? "false" : "true";
}

Sequence EventsAnalytics::Send(const EventRow* row) {
    // Remembered before the wait, since afterwards the flag is true for every event. Only events
    // that raised heldEvents_ may lower it again.
    const bool held = !AnalyticsIsReady;
    if (held) {
        ++heldEvents_;
    }
    co_await WaitUntil([this] { return AnalyticsIsReady; });
    if (held) {
        --heldEvents_;
    }

    Prefs& prefs = engine().prefs();
    if (row->attempts == AttemptsCounter::AddOneFirst) {
        // A damaged count at the top of the range stays there instead of wrapping round.
        const int32_t used = keys::word_formed__attempts_used_count.Get(prefs);
        keys::word_formed__attempts_used_count.Set(
            prefs, used == std::numeric_limits<int32_t>::max() ? used : used + 1);
    }
    // Read after the wait and after the counter step, so a word_formed event with 2 attempts
    // stored sends 3.
    Pairs own;
    for (const EventParam& param : row->params) {
        own.emplace_back(param.name, ReadValue(param));
    }
    Pairs members = {{"level_number", level_number},
                     {"is_online", is_online},
                     {"coins_balance", coins_balance},
                     {"app_version", app_version}};
    members.insert(members.end(), own.begin(), own.end());
    const std::string event(row->event);
    engine().jsonAnalytics().ReportEvent(event, JsonText(members));

    if (row->channels == EventChannels::Both) {
        if (row->listOwnBeforeAppVersion) {
            // This event's list has always carried its own parameters before the version.
            members.erase(members.begin() + 4, members.end());
            // Index 3 is the place of app_version, so the order becomes level_number, is_online,
            // coins_balance, word_correct_meaning, app_version. The JSON text was built earlier
            // and keeps the globals first.
            members.insert(members.begin() + 3, own.begin(), own.end());
        }
        engine().paramAnalytics().LogEvent(event, members);
    }
    if (row->attempts == AttemptsCounter::ResetAfter) {
        // The parameters were copied as text earlier, so the event just sent keeps its count.
        keys::word_formed__attempts_used_count.Set(prefs, 0);
    }
}

std::string EventsAnalytics::ReadValue(const EventParam& param) const {
    const Prefs& prefs = engine().prefs();
    switch (param.source) {
        case ValueSource::StoredText:
            return StoredText(prefs, param.from, "");
        case ValueSource::StoredNumber:
            return StoredText(prefs, param.from, "0");
        case ValueSource::StoredNumberPlusOne:
            // Widened before adding, so a stored 2147483647 gives 2147483648 instead of
            // overflowing.
            return std::to_string(int64_t{prefs.GetInt(param.from)} + 1);
        case ValueSource::Constant:
            return std::string(param.from);
        case ValueSource::SoundState:
            // Only the exact text true counts as on; any other text gives off.
            return prefs.GetString(param.from) == "true" ? "on" : "off";
        case ValueSource::ComponentField:
            return ComponentFieldText(engine().scene(), param.from);
    }
    return "";
}

}  // namespace lumika
