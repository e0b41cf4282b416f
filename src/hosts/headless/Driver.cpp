#include "hosts/headless/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Layout.h"
#include "services/sim/SimServices.h"

namespace lumika {

using nlohmann::json;

namespace {

constexpr const char* kInUtcAndLocal = ", in UTC or in local time";

json Ok() {
    return {{"ok", true}};
}
json Fail(std::string error) {
    return {{"ok", false}, {"error", std::move(error)}};
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Floats printed with their own shortest form (0.235, not 0.23499999940395355).
json Number(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? json(std::strtod(std::string(buffer, end).c_str(), nullptr))
                             : json(static_cast<double>(value));
}

json Pair(float a, float b) {
    return json::array({Number(a), Number(b)});
}

json ColorJson(const Color& c) {
    return json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

// Splits "name rest of line" at the first space.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view line) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {{}, {}};
    }
    line = line.substr(start);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    const auto rest = line.substr(space + 1);
    const auto restStart = rest.find_first_not_of(' ');
    return {line.substr(0, space),
            restStart == std::string_view::npos ? std::string_view{} : rest.substr(restStart)};
}

}  // namespace

json DescribeObject(const GameObject& object) {
    const RectTransform& rt = object.rectTransform();
    const Rect r = rt.rect();
    const Vec2 world = rt.WorldPosition();
    const Vec2 worldScale = rt.WorldScale();
    json state = {{"name", object.Name()},
                  {"active", object.ActiveSelf()},
                  {"activeInHierarchy", object.ActiveInHierarchy()},
                  {"size", Pair(r.width, r.height)},
                  {"anchoredPosition", Pair(rt.anchoredPosition.x, rt.anchoredPosition.y)},
                  {"anchorMin", Pair(rt.anchorMin.x, rt.anchorMin.y)},
                  {"anchorMax", Pair(rt.anchorMax.x, rt.anchorMax.y)},
                  {"pivot", Pair(rt.pivot.x, rt.pivot.y)},
                  {"worldPosition", Pair(world.x, world.y)},
                  {"worldScale", Pair(worldScale.x, worldScale.y)}};
    if (object.image) {
        state["sprite"] = object.image->sprite.empty() ? json(nullptr) : json(object.image->sprite);
        state["imageColor"] = ColorJson(object.image->color);
        state["imageEnabled"] = object.image->enabled;
        state["raycastTarget"] = object.image->raycastTarget;
    }
    if (object.text) {
        state["text"] = object.text->text;
        state["textColor"] = ColorJson(object.text->color);
        state["font"] = object.text->font;
    }
    if (object.grid) {
        const GridLayoutGroup& grid = *object.grid;
        state["cellSize"] = Pair(grid.cellSize.x, grid.cellSize.y);
        state["spacing"] = Pair(grid.spacing.x, grid.spacing.y);
        state["padding"] = json::array(
            {grid.padding.left, grid.padding.right, grid.padding.top, grid.padding.bottom});
    }
    if (object.particleEffect) {
        state["startColor"] = ColorJson(object.particleEffect->startColor);
    }
    if (object.animator) {
        state["flags"] = json::object();
        for (const auto& [flag, value] : object.animator->flags) {
            state["flags"][flag] = value;
        }
        state["state"] = object.animator->state;
    }
    return state;
}

Driver::Driver(Engine& engine, std::ostream& out, SimServices* services)
    : engine_(engine), out_(out), services_(services) {}

Driver::~Driver() {
    if (commitEvents_) {
        engine_.SetCommitListener(nullptr);
    }
}

void Driver::EnableCommitEvents() {
    commitEvents_ = true;
    engine_.SetCommitListener([this] { PrintCommit(); });
}

// Printed and flushed as the commit happens, so a reader knows which frames reached the disk
// even when the process dies in the middle of a long `wait`.
void Driver::PrintCommit() {
    PrintEffects();
    const Prefs& prefs = engine_.prefs();
    Print({{"event", "commit"},
           {"frame", engine_.frameClock().FrameCount()},
           {"digest", Prefs::DigestText(prefs.Digest())},
           {"keys", prefs.KeyCount()}});
    out_.flush();
}

void Driver::Print(const json& line) {
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
}

void Driver::FlushEvents() {
    PrintEffects();
    out_.flush();
}

void Driver::PrintEffects() {
    for (const Effect& effect : engine_.effects().Drain()) {
        json line = {{"event", effect.kind}};
        for (const auto& [key, value] : effect.fields.items()) {
            line[key] = value;
        }
        Print(line);
    }
}

// One command of the protocol: adding a command is adding its row.
struct Driver::Command {
    std::string_view name;
    json (Driver::*run)(std::string_view args);
    // Whether the command listener hears the line, so that a recording writes it down as it
    // stands (an export as its commit): what it changes, no input of the engine's shows.
    bool recorded = false;
    // When not empty, only the lines whose arguments begin with this word are recorded.
    std::string_view recordedVerb = {};

    bool RecordedAsItStands(std::string_view args) const {
        if (!recorded || recordedVerb.empty()) {
            return recorded;
        }
        return args.starts_with(recordedVerb) && args.substr(recordedVerb.size()).starts_with(' ');
    }
};

const Driver::Command* Driver::FindCommand(std::string_view name) {
    // A tester's call, a laid-out size, a saved key written by hand, the commit of an export.
    constexpr bool kAsItStands = true;
    static constexpr Command kCommands[] = {
        {"frame", &Driver::RunFrames},
        {"wait", &Driver::RunWait},
        {"tap", &Driver::RunTap},
        {"tapat", &Driver::RunTapAt},
        {"key", &Driver::RunKey},
        {"call", &Driver::RunCall, kAsItStands},
        {"clock", &Driver::RunClock},
        {"tz", &Driver::RunTimeZone},
        {"prefs", &Driver::RunPrefs, kAsItStands, "set"},
        {"save", &Driver::RunSave, kAsItStands, "export"},
        {"get", &Driver::RunGet},
        {"size", &Driver::RunSize, kAsItStands},
        {"field", &Driver::RunField},
        {"analytics", &Driver::RunAnalytics},
        {"net", &Driver::RunNet},
        {"ads", &Driver::RunAds},
        {"notifications", &Driver::RunNotifications},
        {"share", &Driver::RunShare},
        {"review", &Driver::RunReview},
        {"pause", &Driver::RunPause},
        {"resume", &Driver::RunResume},
        {"focus", &Driver::RunFocus},
        {"quit", &Driver::RunQuit},
    };
    for (const Command& row : kCommands) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

bool Driver::Execute(std::string_view line) {
    lastReply_ = Run(line);
    if (!quit_ && engine_.QuitRequested()) {
        // A tap or call that ended the game (the panel's import) ends the run with it.
        engine_.Quit();
        quit_ = true;
    }
    FlushEvents();
    Print(lastReply_);
    out_.flush();
    return !quit_;
}

json Driver::Run(std::string_view line) {
    const auto [command, args] = SplitFirst(line);
    if (command.empty()) {
        return Fail("empty command");
    }
    if (quit_) {
        return Fail("the game has quit");
    }
    // A stop that lands between two commands still answers the next one, so a script's
    // reader sees where the run was cut.
    if (stop_ && stop_()) {
        return Fail("not run: the game is ending");
    }
    const Command* found = FindCommand(command);
    if (found == nullptr) {
        return Fail("unknown command: " + std::string(command));
    }
    // Told before it runs, so what the command commits comes after it in a recording.
    if (commandListener_ && found->RecordedAsItStands(args)) {
        commandListener_(command, line);
    }
    return (this->*found->run)(args);
}

json Driver::RunPause(std::string_view) {
    engine_.Pause(true);
    return Ok();
}

json Driver::RunResume(std::string_view) {
    engine_.Pause(false);
    return Ok();
}

json Driver::RunFocus(std::string_view args) {
    if (args != "true" && args != "false") {
        return Fail("usage: focus true|false");
    }
    engine_.Focus(args == "true");
    return Ok();
}

json Driver::RunQuit(std::string_view) {
    engine_.Quit();
    quit_ = true;
    return Ok();
}

bool Driver::FramesWhile(const std::function<bool()>& more) {
    while (more()) {
        if (stop_ && stop_()) {
            return false;
        }
        engine_.Frame(kFrameSeconds, drawHook_);
    }
    return true;
}

json Driver::RunFrames(std::string_view args) {
    long count = 1;
    if (!args.empty() && (!ParseNumber(args, count) || count < 0 || count > kMaxFrames)) {
        return Fail("usage: frame [N], N from 0 to " + std::to_string(kMaxFrames));
    }
    long ran = 0;
    if (!FramesWhile([&] { return ran++ < count; })) {
        return Fail("stopped after " + std::to_string(ran - 1) + " of " + std::to_string(count) +
                    " frames: the game is ending");
    }
    return Ok();
}

json Driver::RunWait(std::string_view args) {
    double seconds = 0;
    // Written as !(<=) so that NaN fails too.
    if (!ParseNumber(args, seconds) || seconds < 0 || !(seconds <= kMaxWaitSeconds)) {
        return Fail("usage: wait SECONDS, from 0 to " +
                    std::to_string(static_cast<long>(kMaxWaitSeconds)));
    }
    const double until = engine_.frameClock().Time() + seconds - 1e-9;
    if (!FramesWhile([&] { return engine_.frameClock().Time() < until; })) {
        return Fail("stopped in the middle of the wait: the game is ending");
    }
    return Ok();
}

json Driver::RunTap(std::string_view args) {
    GameObject* target = engine_.scene().Find(args);
    if (target == nullptr) {
        return Fail("no object named " + std::string(args));
    }
    if (!target->ActiveInHierarchy()) {
        // A finger cannot touch what is not shown; its old rectangle may lie over another
        // button.
        return Fail(std::string(args) + " is not active in the hierarchy; nothing was tapped");
    }
    ApplyLayout(engine_.scene());
    return TapAt(target->rectTransform().WorldRect().Center());
}

std::optional<KeyTap> KeyTapOf(Engine& engine, std::string_view key) {
    const auto& keyTarget = engine.Options().keyTarget;
    const auto target = keyTarget ? keyTarget(engine.scene(), engine.prefs(), key) : std::nullopt;
    if (!target || target->empty()) {
        return target ? std::optional<KeyTap>(KeyTap{}) : std::nullopt;
    }
    ApplyLayout(engine.scene());
    return KeyTap{*target, engine.scene().Find(*target)->rectTransform().WorldRect().Center()};
}

json Driver::RunKey(std::string_view args) {
    if (!engine_.Options().keyTarget) {
        return Fail("this game takes no keys");
    }
    const auto tap = KeyTapOf(engine_, args);
    if (!tap) {
        return Fail("usage: key LETTER|backspace|enter|escape, LETTER one of the Russian alphabet");
    }
    if (tap->target.empty()) {
        json reply = Ok();
        reply["hit"] = nullptr;  // nothing for the key to tap
        return reply;
    }
    json reply = TapAt(tap->point, args);
    reply["key"] = tap->target;
    return reply;
}

json Driver::RunTapAt(std::string_view args) {
    const auto words = Words(args);
    float x = 0;
    float y = 0;
    if (words.size() != 2 || !ParseNumber(std::string_view(words[0]), x) ||
        !ParseNumber(std::string_view(words[1]), y) || !(std::abs(x) <= kMaxTapCoordinate) ||
        !(std::abs(y) <= kMaxTapCoordinate)) {
        return Fail("usage: tapat X Y, each from -1000000 to 1000000 layout units");
    }
    return TapAt({x, y});
}

json Driver::TapAt(Vec2 point, std::string_view key) {
    json reply = Ok();
    if (tapCover_) {
        if (const auto covered = tapCover_(point)) {
            reply["hit"] = *covered;
            return reply;
        }
    }
    // A phone shows an advert over the whole screen: the game sees no tap until it ends.
    if (services_ != nullptr && services_->rewardedAds() != nullptr &&
        services_->rewardedAds()->Showing()) {
        reply["hit"] = "advert";
        return reply;
    }
    GameObject* hit = engine_.Tap(point, key);
    reply["hit"] = hit != nullptr ? json(hit->Name()) : json(nullptr);
    return reply;
}

json Driver::RunCall(std::string_view args) {
    const auto words = Words(args);
    if (words.empty() || words.size() > 2) {
        return Fail("usage: call Component.Method [INT]");
    }
    const OperationRef ref = ResolveOperation(engine_.scene(), words[0], false);
    if (!ref) {
        return Fail((ref.miss == MemberMiss::NoMember ? "no operation " : "no component for ") +
                    words[0]);
    }
    int argument = 0;
    if (ref.operation->takesInt != (words.size() == 2) ||
        (words.size() == 2 && !ParseNumber(std::string_view(words[1]), argument))) {
        return Fail(words[0] +
                    (ref.operation->takesInt ? " takes one integer" : " takes no argument"));
    }
    ref.operation->call(*ref.component, argument);
    return Ok();
}

json Driver::RunClock(std::string_view args) {
    WallClock& clock = engine_.wallClock();
    if (!args.empty() && (args[0] == '+' || args[0] == '-')) {
        double seconds = 0;
        const std::string_view number = args[0] == '+' ? args.substr(1) : args;
        if (!ParseNumber(number, seconds) || !std::isfinite(seconds)) {
            return Fail("usage: clock +SECONDS");
        }
        if (!clock.TryAdvanceSeconds(seconds)) {
            return Fail("clock " + std::string(args) + " would leave 0001-01-01 … 9999-12-31" +
                        kInUtcAndLocal);
        }
        return Ok();
    }
    const auto [verb, value] = SplitFirst(args);
    if (verb == "set") {
        const auto local = ParseIsoLocal(value);
        if (!local) {
            return Fail("usage: clock set YYYY-MM-DDTHH:MM:SS");
        }
        const int offset = clock.UtcOffsetMinutes();
        if (!WallClock::Holds(*local - int64_t{offset} * kTicksPerMinute, offset)) {
            return Fail("clock set " + std::string(value) + " is outside 0001-01-01 … 9999-12-31" +
                        kInUtcAndLocal);
        }
        clock.SetLocal(*local);
        return Ok();
    }
    return Fail("usage: clock +S | clock set ISO");
}

json Driver::RunTimeZone(std::string_view args) {
    int offset = 0;
    try {
        offset = ParseUtcOffset(args);
    } catch (const std::invalid_argument&) {
        return Fail("usage: tz +HH:MM or -HH:MM, from -23:59 to +23:59");
    }
    WallClock& clock = engine_.wallClock();
    if (!WallClock::Holds(clock.UtcTicks(), offset)) {
        return Fail("tz " + std::string(args) + " would take the local time outside " +
                    "0001-01-01 … 9999-12-31");
    }
    clock.SetUtcOffsetMinutes(offset);
    return Ok();
}

json Driver::RunSave(std::string_view args) {
    const auto [verb, file] = SplitFirst(args);
    const bool exporting = verb == "export";
    if ((!exporting && verb != "import") || file.empty()) {
        return Fail("usage: save export FILE | save import FILE");
    }
    const auto& run = exporting ? saveCommands_.exportTo : saveCommands_.importFrom;
    if (!run) {
        return Fail("this game cannot move saves");
    }
    json reply = Ok();
    try {
        reply.update(run(std::filesystem::path(std::string(file))));
    } catch (const std::runtime_error& e) {
        return Fail(e.what());
    }
    if (!exporting) {
        // Everything in the game's memory is the old save's: it ends here, and the store,
        // frozen by the import, takes none of its last writes.
        engine_.Quit();
        quit_ = true;
    }
    return reply;
}

json Driver::RunPrefs(std::string_view args) {
    const auto [verb, rest] = SplitFirst(args);
    Prefs& prefs = engine_.prefs();
    if (verb == "get") {
        const std::string key(rest);
        if (key.empty()) {
            return Fail("usage: prefs get KEY");
        }
        json reply = Ok();
        reply["key"] = key;
        switch (prefs.TypeOf(key)) {
            case Prefs::ValueType::Text:
                reply["type"] = "text";
                reply["value"] = prefs.GetString(key);
                break;
            case Prefs::ValueType::Int:
                reply["type"] = "int";
                reply["value"] = prefs.GetInt(key);
                break;
            case Prefs::ValueType::Missing:
                reply["type"] = "missing";
                reply["value"] = nullptr;
                break;
        }
        return reply;
    }
    if (verb == "set") {
        const auto [key, typed] = SplitFirst(rest);
        const auto [type, value] = SplitFirst(typed);
        int32_t number = 0;
        if (!key.empty() && type == "text") {
            prefs.SetString(key, value);
            return Ok();
        }
        if (!key.empty() && type == "int" && ParseNumber(value, number)) {
            prefs.SetInt(key, number);
            return Ok();
        }
    }
    return Fail("usage: prefs get KEY | prefs set KEY text VALUE | prefs set KEY int N");
}

json Driver::RunGet(std::string_view args) {
    const GameObject* object = engine_.scene().Find(args);
    if (object == nullptr) {
        return Fail("no object named " + std::string(args));
    }
    ApplyLayout(engine_.scene());
    json reply = Ok();
    reply.update(DescribeObject(*object));
    return reply;
}

json Driver::RunSize(std::string_view args) {
    const auto words = Words(args);
    Vec2 size;
    if (words.size() != 3 || !ParseNumber(std::string_view(words[1]), size.x) ||
        !ParseNumber(std::string_view(words[2]), size.y) || !(size.x >= 0) ||
        !(size.x <= kMaxSize) || !(size.y >= 0) || !(size.y <= kMaxSize)) {
        return Fail("usage: size NAME W H, W and H from 0 to 1000000 layout units");
    }
    GameObject* object = engine_.scene().Find(words[0]);
    if (object == nullptr) {
        return Fail("no object named " + words[0]);
    }
    object->rectTransform().SetSize(size);
    return Ok();
}

json Driver::RunAnalytics(std::string_view args) {
    if (args != "ready" && args != "fail") {
        return Fail("usage: analytics ready|fail");
    }
    if (services_ == nullptr || services_->paramAnalytics() == nullptr) {
        return Fail("this game runs on no simulated analytics");
    }
    if (services_->analyticsMode() != AnalyticsMode::Manual) {
        return Fail("the analytics check answers by itself; start with --analytics manual");
    }
    const size_t ended = services_->paramAnalytics()->Complete(
        args == "ready" ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    if (ended == 0) {
        return Fail("no analytics dependency check is pending");
    }
    return Ok();
}

json Driver::RunNet(std::string_view args) {
    const auto kind = ReachabilityNamed(args);
    if (!kind) {
        return Fail("usage: net none|mobile|wifi");
    }
    engine_.application().internetReachability = *kind;
    return Ok();
}

json Driver::RunAds(std::string_view args) {
    SimRewardedAds* ads = services_ != nullptr ? services_->rewardedAds() : nullptr;
    if (ads == nullptr) {
        return Fail("this game runs on no simulated adverts");
    }
    if (args == "load ok" || args == "load fail") {
        if (ads->mode() != AdsMode::Manual) {
            return Fail("advert loads complete by themselves; start with --ads manual");
        }
        return ads->CompleteLoad(args == "load ok") ? Ok() : Fail("no advert load is pending");
    }
    static constexpr std::pair<std::string_view, bool (SimRewardedAds::*)()> kEnds[] = {
        {"watch", &SimRewardedAds::Watch},
        {"close", &SimRewardedAds::Close},
        {"fail-show", &SimRewardedAds::FailShow}};
    for (const auto& [name, end] : kEnds) {
        if (args == name) {
            return (ads->*end)() ? Ok() : Fail("no advert is on screen");
        }
    }
    return Fail("usage: ads load ok|load fail|watch|close|fail-show");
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
    if (args == "ticket" || (verb == "error" && ParseNumber(rest, error) && error != 0)) {
        return review->CompleteRequest(error) ? Ok() : Fail("no review request is pending");
    }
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
        json list = json::array();
        for (const SimNotifications::Entry& entry : service->Entries()) {
            json item = NotificationJson(entry);
            item["state"] = entry.displayed ? "displayed" : "scheduled";
            list.push_back(std::move(item));
        }
        json reply = Ok();
        reply["notifications"] = std::move(list);
        reply["permission"] = PermissionText(service->permission());
        const auto opened = service->LastOpened();
        reply["opened"] = opened ? json(opened->id) : json(nullptr);
        return reply;
    }
    int id = 0;
    if (verb == "open" && ParseNumber(rest, id)) {
        return service->Open(id) ? Ok() : Fail("no notification " + std::string(rest));
    }
    if (verb == "permission" && (rest == "allowed" || rest == "denied")) {
        if (service->mode() != NotificationsMode::Manual) {
            return Fail("the permission is answered by itself; start with --notifications manual");
        }
        const auto answer = rest == "allowed" ? NotificationService::Permission::Allowed
                                              : NotificationService::Permission::Denied;
        return service->AnswerPermission(answer) ? Ok() : Fail("no permission request is pending");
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
    if (verb.empty()) {
        json reply = Ok();
        reply["open"] = sheet->Open().has_value();
        return reply;
    }
    if (verb == "completed" && !rest.empty()) {
        return sheet->End({"completed", std::string(rest)}) ? Ok() : Fail("no share sheet is open");
    }
    if (verb == "dismissed" && rest.empty()) {
        return sheet->End({"dismissed", ""}) ? Ok() : Fail("no share sheet is open");
    }
    return Fail("usage: share | share completed APP | share dismissed");
}

json Driver::RunField(std::string_view args) {
    const FieldRef ref = ResolveField(engine_.scene(), args);
    if (!ref) {
        return Fail("no field " + std::string(args));
    }
    json reply = Ok();
    reply["value"] = ref.field->get(*ref.component);
    return reply;
}

}  // namespace lumika
