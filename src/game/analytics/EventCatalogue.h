#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/SavedKeys.h"

namespace lumika {

class ComponentRegistry;

// Where a parameter's value comes from. Every value is read when the event is sent, not when
// it is reported: a report held until analytics is ready carries the values of that moment.
enum class ValueSource {
    StoredText,           // a Prefs key as stored (an int as decimal); "" when missing
    StoredNumber,         // a Prefs key as stored; "0" when missing
    StoredNumberPlusOne,  // a Prefs int plus one
    Constant,             // the text itself
    SoundState,           // "on" when Prefs "Sounds" is "true", else "off"
    ComponentField,       // "Type.field" of a component in the scene; "" while there is none
};

struct EventParam {
    std::string_view name;
    ValueSource source;
    std::string_view from;  // the key, the constant or the component field
};

enum class EventChannels {
    JsonOnly,  // JsonAnalytics only
    Both,      // JsonAnalytics and ParamAnalytics
};

// The word_formed attempts counter, kept in Prefs across restarts.
enum class AttemptsCounter {
    Untouched,
    AddOneFirst,  // before the parameters are read
    ResetAfter,   // to 0 once the event is sent
};

// One reporting operation of EventsAnalytics: what it sends under which name.
struct EventRow {
    std::string operation;  // the member of EventsAnalytics
    std::string_view event;
    EventChannels channels;
    std::vector<EventParam> params;  // in the order they are sent, after the four globals
    AttemptsCounter attempts = AttemptsCounter::Untouched;
    // The parameter list (not the JSON) puts the event's own parameters before app_version.
    bool listOwnBeforeAppVersion = false;
};

const std::vector<EventRow>& EventCatalogue();
// Null when no row has that operation.
const EventRow* FindEventRow(std::string_view operation);

// What is wrong with the component fields the rows read: a name that is not "Type.field", a
// type that is not registered, a registered type without the field.
std::vector<std::string> CheckComponentFields(const std::vector<EventRow>& rows,
                                              const ComponentRegistry& registry);

}  // namespace lumika
