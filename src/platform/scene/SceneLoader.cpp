/*
 * Builds a scene from a JSON document: each node becomes an object with its parts and components,
 * and its children follow by recursion. Only when all objects stand are buttons, attractors and
 * field overrides resolved, because any of these may name something that comes later in the
 * document; binding the components comes last. Problems are mostly gathered as text rather than
 * thrown, file problems apart from override problems, so that one run reports as many as it can.
 * Any entry in either list makes the load end in a DataError, with the objects made so far still
 * in the scene.
 */
#include "platform/scene/SceneLoader.h"

#include <array>
#include <optional>
#include <set>

#include "platform/Errors.h"
#include "platform/JsonFile.h"

namespace lumika {

using nlohmann::json;

namespace {

// Too few elements, or one that is text, throws a json exception, which LoadObject turns into an
// error for the object being read. Elements past the second are ignored.
Vec2 ReadVec2(const json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>()};
}

// Alpha may be left out and is then opaque: [1, 0, 0] gives r 1, g 0, b 0, a 1.
Color ReadColor(const json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(),
            v.size() > 3 ? v.at(3).get<float>() : 1.0f};
}

// The order is that of the Padding members, left, right, top, bottom: [10, 20, 5, 0] leaves 10 at
// the left, 20 at the right, 5 above and nothing below. All four are required.
Padding ReadPadding(const json& v) {
    return {v.at(0).get<int>(), v.at(1).get<int>(), v.at(2).get<int>(), v.at(3).get<int>()};
}

// The position of the text in `names` is cast straight to the enum, so the table must list the
// enumerators in their declared order, counting from 0. The match is exact, case included, and a
// text that is not in the table throws.
template <class Enum, size_t N>
Enum ReadEnum(const json& v, const std::array<const char*, N>& names) {
    const auto text = v.get<std::string>();
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            return static_cast<Enum>(i);
        }
    }
    throw std::invalid_argument("unknown value \"" + text + "\"");
}

// Must keep the order of Alignment: "MiddleCenter" stands at index 4, the value of
// Alignment::MiddleCenter.
constexpr std::array<const char*, 9> kAlignNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

// Records each unknown key instead of throwing, so a misspelt optional key is reported rather than
// silently replaced by its default, and reading goes on. A key added to a reader must be added to
// its list here too.
void CheckKeys(const json& node, std::initializer_list<const char*> allowed,
               const std::string& path, std::vector<std::string>& errors) {
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (const char* a : allowed) {
            known = known || key == a;
        }
        if (!known) {
            errors.push_back(path + ": unknown key \"" + key + "\"");
        }
    }
}

// ReadEnum casts the index to Tween::Kind, so a new kind needs its name at the same position as
// its enumerator.
constexpr std::array<const char*, 7> kTweenKinds = {"shake", "fade", "scale", "move",
                                                    "pulse", "spin", "bob"};

// Only "kind" is required; a missing or unknown one throws, and the object's animator is then not
// attached at all.
Tween ReadTween(const json& node, const std::string& path, std::vector<std::string>& errors) {
    CheckKeys(node,
              {"on", "kind", "delay", "duration", "from", "to", "offset", "amplitude", "frequency"},
              path + " tween", errors);
    Tween tween;
    tween.trigger = node.value("on", "@active");
    tween.kind = ReadEnum<Tween::Kind>(node.at("kind"), kTweenKinds);
    tween.delay = node.value("delay", 0.0f);
    tween.duration = node.value("duration", 0.3f);
    // The default start depends on the kind: a fade without "from" and "to" runs from 0 to 1,
    // while a scale starts at 1, its normal size.
    tween.from = node.value("from", tween.kind == Tween::Kind::Fade ? 0.0f : 1.0f);
    tween.to = node.value("to", 1.0f);
    if (node.contains("offset")) {
        tween.offset = ReadVec2(node["offset"]);
    }
    // The fallback is the member's own initial value, so this default is kept in Tween alone.
    tween.amplitude = node.value("amplitude", tween.amplitude);
    tween.frequency = node.value("frequency", tween.frequency);
    // A move starts from 0 unless told otherwise; this replaces the 1 that the general default
    // above has just given it.
    if (tween.kind == Tween::Kind::Move && !node.contains("from")) {
        tween.from = 0;
    }
    return tween;
}

}  // namespace

// Both callbacks may be empty: without a sprite check no sprite name is questioned, and without a
// setup the components are attached as they are.
SceneLoader::SceneLoader(const ComponentRegistry& registry, SpriteCheck spriteExists,
                         ComponentSetup setup)
    : registry_(registry), spriteExists_(std::move(spriteExists)), setup_(std::move(setup)) {}

// The path doubles as the label that opens the list of the file's problems.
void SceneLoader::Load(const std::filesystem::path& file, Scene& scene,
                       const FieldOverrides& overrides) {
    LoadJson(ReadJsonFile(file), file.string(), scene, overrides);
}

void SceneLoader::LoadJson(const json& document, const std::string& fileLabel, Scene& scene,
                           const FieldOverrides& overrides) {
    // The lists belong to the loader, so they are emptied first; otherwise a second load would
    // report the problems of the first and blame its overrides.
    errors_.clear();
    overrideErrors_.clear();
    overridden_.clear();
    // Without an "objects" array there is nothing to go on with, so this throws at once, before
    // the scene or the root size is touched.
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw DataError(fileLabel + ": expected an object with an \"objects\" array");
    }
    // The root size is static, shared by all rect transforms. Both numbers are read before it is
    // set, so a bad one leaves the size unchanged; one that is left out counts as 1290 wide or
    // 2796 high.
    if (const auto canvas = document.find("canvas"); canvas != document.end()) {
        try {
            RectTransform::SetRootSize({canvas->value("referenceWidth", 1290.0f),
                                        canvas->value("referenceHeight", 2796.0f)});
        } catch (const json::exception&) {
            errors_.push_back("\"canvas\" must be an object of numbers");
        }
    }
    // Errors in one object do not stop the next, and the steps after the loop run even when some
    // were found, so a component's Bind must cope with a scene that has gaps.
    for (size_t i = 0; i < document["objects"].size(); ++i) {
        LoadObject(document["objects"][i], nullptr, "objects[" + std::to_string(i) + "]", scene);
    }
    ResolveButtons(scene);
    ResolveAttractors(scene);
    ApplyOverrides(scene, overrides);
    BindComponents(scene);
    // File problems come under one heading with their count, each indented on its own line.
    // Override problems follow without the file's label, since they come from the command line;
    // when they are the only ones, the message starts directly with the first.
    std::string message;
    if (!errors_.empty()) {
        message = fileLabel + ": " + std::to_string(errors_.size()) + " problem(s):";
        for (const auto& e : errors_) {
            message += "\n  " + e;
        }
    }
    for (const auto& e : overrideErrors_) {
        message += (message.empty() ? "" : "\n") + e;
    }
    if (!message.empty()) {
        throw DataError(message);
    }
}

// Loads one node and, by recursion, its subtree. A node without a name or with a name already
// taken is dropped along with all its children, whose own problems then go unreported. `where` is
// the node's place in the document and serves the messages only.
void SceneLoader::LoadObject(const json& node, GameObject* parent, const std::string& where,
                             Scene& scene) {
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        errors_.push_back(where + ": an object needs a \"name\"");
        return;
    }
    const auto name = node["name"].get<std::string>();
    const std::string path = where + " \"" + name + "\"";
    // "comment" is accepted but read nowhere here, which lets a scene file carry notes.
    CheckKeys(node, {"name",      "active", "rect",        "image",       "text",
                     "animator",  "button", "canvas",      "grid",        "hlayout",
                     "vlayout",   "fit",    "eventSystem", "audioSource", "particles",
                     "attractor", "camera", "components",  "children",    "comment"},
              path, errors_);
    // The object joins the scene before its parts are read, so parents come before children and
    // siblings keep the order of the file.
    GameObject* object = scene.Create(name, parent);
    if (object == nullptr) {
        errors_.push_back(path + ": the name is used twice");
        return;
    }
    // A part that throws ends the reading of this object's parts: those before it stay, it and
    // those after it are mostly absent. Components and children are still loaded, so their
    // problems show in the same run.
    try {
        object->SetActive(node.value("active", true));
        LoadParts(node, *object, path);
    } catch (const std::exception& e) {
        errors_.push_back(path + ": " + e.what());
    }
    LoadComponents(node, *object, path);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) {
            errors_.push_back(path + ": \"children\" must be an array");
            return;
        }
        for (size_t i = 0; i < children.size(); ++i) {
            // The label starts again from this object's name instead of growing with depth: the
            // first child of "Menu" is Menu.children[0]. Names are unique in the scene, so this is
            // enough to find it.
            LoadObject(children[i], object, name + ".children[" + std::to_string(i) + "]", scene);
        }
    }
}

// The presence of a key creates its part, even with an empty value {}. Most parts are filled aside
// and moved into the object at the end, so an exception midway leaves the object without the part
// rather than with half of it. The rect is the exception: every object has one, and it is changed
// in place.
void SceneLoader::LoadParts(const json& node, GameObject& object, const std::string& path) {
    if (const auto it = node.find("rect"); it != node.end()) {
        RectTransform& rt = object.rectTransform();
        const json& r = *it;
        CheckKeys(r, {"anchorMin", "anchorMax", "pivot", "pos", "size", "scale", "rotation"},
                  path + " rect", errors_);
        if (r.contains("anchorMin"))
            rt.anchorMin = ReadVec2(r["anchorMin"]);
        if (r.contains("anchorMax"))
            rt.anchorMax = ReadVec2(r["anchorMax"]);
        if (r.contains("pivot"))
            rt.pivot = ReadVec2(r["pivot"]);
        if (r.contains("pos"))
            rt.anchoredPosition = ReadVec2(r["pos"]);
        if (r.contains("size"))
            rt.sizeDelta = ReadVec2(r["size"]);
        if (r.contains("scale"))
            rt.localScale = ReadVec2(r["scale"]);
        rt.rotationZ = r.value("rotation", 0.0f);
    }
    if (const auto it = node.find("image"); it != node.end()) {
        CheckKeys(*it, {"sprite", "color", "enabled", "raycastTarget", "preserveAspect"},
                  path + " image", errors_);
        auto image = std::make_unique<Image>();
        image->sprite = it->value("sprite", "");
        if (it->contains("color"))
            image->color = ReadColor((*it)["color"]);
        image->enabled = it->value("enabled", true);
        image->raycastTarget = it->value("raycastTarget", true);
        image->preserveAspect = it->value("preserveAspect", false);
        // No sprite is valid, as the image then draws its colour. An unknown one is recorded, yet
        // the image is still attached, so components that look for it do not report it as missing
        // as well.
        if (!image->sprite.empty() && spriteExists_ && !spriteExists_(image->sprite)) {
            errors_.push_back(path + ": unknown sprite \"" + image->sprite + "\"");
        }
        object.image = std::move(image);
    }
    if (const auto it = node.find("text"); it != node.end()) {
        CheckKeys(*it, {"text", "color", "font", "size", "align", "enabled", "raycastTarget"},
                  path + " text", errors_);
        auto text = std::make_unique<Text>();
        text->text = it->value("text", "");
        if (it->contains("color"))
            text->color = ReadColor((*it)["color"]);
        text->font = it->value("font", "");
        text->fontSize = it->value("size", 48.0f);
        if (it->contains("align"))
            text->align = ReadEnum<Alignment>((*it)["align"], kAlignNames);
        text->enabled = it->value("enabled", true);
        // Unlike an image, a text is no raycast target unless the file asks for it.
        text->raycastTarget = it->value("raycastTarget", false);
        object.text = std::move(text);
    }
    if (const auto it = node.find("animator"); it != node.end()) {
        CheckKeys(*it, {"flags", "state", "tweens"}, path + " animator", errors_);
        auto animator = std::make_unique<Animator>();
        if (it->contains("tweens")) {
            for (const json& t : (*it)["tweens"]) {
                animator->tweens.push_back(ReadTween(t, path, errors_));
            }
        }
        if (it->contains("flags")) {
            for (const auto& [flag, value] : (*it)["flags"].items()) {
                // Flags must be true or false; a number such as 1 throws.
                animator->flags[flag] = value.get<bool>();
            }
        }
        animator->state = it->value("state", "");
        object.animator = std::move(animator);
    }
    if (const auto it = node.find("button"); it != node.end()) {
        CheckKeys(*it, {"onClick", "interactable"}, path + " button", errors_);
        auto button = std::make_unique<Button>();
        // Only the text is kept here. ResolveButtons turns it into a call once all components
        // exist.
        button->binding = it->value("onClick", "");
        button->interactable = it->value("interactable", true);
        object.button = std::move(button);
    }
    if (const auto it = node.find("canvas"); it != node.end()) {
        CheckKeys(*it, {"overrideSorting", "sortingOrder"}, path + " canvas", errors_);
        auto canvas = std::make_unique<Canvas>();
        canvas->overrideSorting = it->value("overrideSorting", false);
        canvas->sortingOrder = it->value("sortingOrder", 0);
        object.canvas = std::move(canvas);
    }
    if (const auto it = node.find("grid"); it != node.end()) {
        CheckKeys(*it, {"cellSize", "spacing", "padding", "alignment", "columns"}, path + " grid",
                  errors_);
        auto grid = std::make_unique<GridLayoutGroup>();
        if (it->contains("cellSize"))
            grid->cellSize = ReadVec2((*it)["cellSize"]);
        if (it->contains("spacing"))
            grid->spacing = ReadVec2((*it)["spacing"]);
        if (it->contains("padding"))
            grid->padding = ReadPadding((*it)["padding"]);
        if (it->contains("alignment"))
            grid->childAlignment = ReadEnum<Alignment>((*it)["alignment"], kAlignNames);
        grid->constraintCount = it->value("columns", 0);
        object.grid = std::move(grid);
    }
    if (const auto it = node.find("hlayout"); it != node.end()) {
        CheckKeys(*it, {"spacing", "padding", "alignment", "controlChildSize"}, path + " hlayout",
                  errors_);
        auto layout = std::make_unique<HorizontalLayoutGroup>();
        layout->spacing = it->value("spacing", 0.0f);
        if (it->contains("padding"))
            layout->padding = ReadPadding((*it)["padding"]);
        if (it->contains("alignment"))
            layout->childAlignment = ReadEnum<Alignment>((*it)["alignment"], kAlignNames);
        layout->controlChildSize = it->value("controlChildSize", false);
        object.horizontalLayout = std::move(layout);
    }
    if (const auto it = node.find("vlayout"); it != node.end()) {
        CheckKeys(*it, {"spacing", "padding", "alignment"}, path + " vlayout", errors_);
        auto layout = std::make_unique<VerticalLayoutGroup>();
        layout->spacing = it->value("spacing", 0.0f);
        if (it->contains("padding"))
            layout->padding = ReadPadding((*it)["padding"]);
        if (it->contains("alignment"))
            layout->childAlignment = ReadEnum<Alignment>((*it)["alignment"], kAlignNames);
        object.verticalLayout = std::move(layout);
    }
    if (const auto it = node.find("fit"); it != node.end()) {
        CheckKeys(*it, {"minWidth", "minHeight"}, path + " fit", errors_);
        auto fit = std::make_unique<ScaleToFit>();
        fit->minWidth = it->value("minWidth", 0.0f);
        fit->minHeight = it->value("minHeight", 0.0f);
        // Written as a negated >= so that a NaN, for which every comparison is false, is refused
        // along with negative sizes. Zero passes and sets no minimum.
        if (!(fit->minWidth >= 0) || !(fit->minHeight >= 0)) {
            errors_.push_back(path + " fit: the least sizes must not be negative");
        }
        object.fit = std::move(fit);
    }
    if (const auto it = node.find("particles"); it != node.end()) {
        CheckKeys(*it, {"sprite", "count", "duration", "attractTo", "startColor"},
                  path + " particles", errors_);
        auto effect = std::make_unique<ParticleEffect>();
        effect->sprite = it->value("sprite", "");
        if (it->contains("startColor"))
            effect->startColor = ReadColor((*it)["startColor"]);
        effect->count = it->value("count", 12);
        effect->duration = it->value("duration", 1.0f);
        // A name only; ResolveAttractors looks up the object after the whole document is loaded,
        // so it may stand later in the file.
        effect->attractTo = it->value("attractTo", "");
        if (!effect->sprite.empty() && spriteExists_ && !spriteExists_(effect->sprite)) {
            errors_.push_back(path + ": unknown sprite \"" + effect->sprite + "\"");
        }
        object.particleEffect = std::move(effect);
    }
    if (const auto it = node.find("attractor"); it != node.end()) {
        CheckKeys(*it, {"delayRate", "maxSpeed"}, path + " attractor", errors_);
        auto attractor = std::make_unique<ParticleAttractor>();
        attractor->delayRate = it->value("delayRate", 0.3f);
        attractor->maxSpeed = it->value("maxSpeed", 1.0f);
        object.particleAttractor = std::move(attractor);
    }
    // A plain boolean, not an object: false and a missing key both leave the object without an
    // event system.
    if (node.value("eventSystem", false)) {
        object.eventSystem = std::make_unique<EventSystem>();
    }
    if (const auto it = node.find("audioSource"); it != node.end()) {
        CheckKeys(*it, {"enabled"}, path + " audioSource", errors_);
        object.audioSource = std::make_unique<AudioSource>(it->value("enabled", true));
    }
    if (const auto it = node.find("camera"); it != node.end()) {
        CheckKeys(*it, {"background"}, path + " camera", errors_);
        object.camera = std::make_unique<Camera>();
        if (it->contains("background"))
            object.camera->background = ReadColor((*it)["background"]);
    }
}

// Creates each listed component, sets its fields, attaches it and then runs the setup. An unknown
// type is skipped; a bad field costs only that field. nlohmann::json keeps keys sorted, so
// components are added, and fields set, in alphabetical order and not in the order of the file: no
// setter may count on another having run before it.
void SceneLoader::LoadComponents(const json& node, GameObject& object, const std::string& path) {
    const auto it = node.find("components");
    if (it == node.end()) {
        return;
    }
    for (const auto& [typeName, values] : it->items()) {
        const ComponentType* type = registry_.Find(typeName);
        if (type == nullptr) {
            errors_.push_back(path + ": unknown component " + typeName);
            continue;
        }
        auto component = type->create();
        component->type_ = type;
        for (const auto& [field, value] : values.items()) {
            const FieldBinding* binding = type->FindField(field);
            // A field that is registered without a setter is refused just like an unknown one.
            if (binding == nullptr || !binding->set) {
                errors_.push_back(path + ": " + typeName + " has no settable field " + field);
                continue;
            }
            try {
                binding->set(*component, value);
            } catch (const std::exception& e) {
                errors_.push_back(path + ": " + typeName + "." + field + ": " + e.what());
            }
        }
        // The object now owns the component. Setup runs on it with its scene values already in
        // place, but before overrides and Bind.
        Component& added = object.AddComponent(std::move(component));
        if (setup_) {
            setup_(added);
        }
    }
}

// Turns a binding text into a call. On failure it returns an empty function and fills `error`, so
// callers test the function itself.
std::function<void()> SceneLoader::ResolveBinding(const Scene& scene, std::string_view binding,
                                                  std::string& error) {
    const OperationRef ref = ResolveOperation(scene, binding, true);
    // An operation and its binding must agree on the argument: one that takes an integer fails
    // without it, and one that takes none fails when given one. The test of `ref` comes first
    // because a failed lookup has no operation to ask.
    if (ref && ref.operation->takesInt != ref.argument.has_value()) {
        error = "binding \"" + std::string(binding) + "\": " + ref.component->Type().name + "." +
                ref.operation->name +
                (ref.operation->takesInt ? " takes one integer" : " takes no argument");
        return {};
    }
    if (!ref) {
        error = "binding \"" + std::string(binding) + "\": " + ref.error;
        return {};
    }
    // The 0 only fills the parameter of an operation that takes no argument; the check above has
    // ruled out a missing integer.
    const int arg = ref.argument.value_or(0);
    // The function holds bare pointers, so the component must still exist whenever the button
    // calls it.
    return [component = ref.component, operation = ref.operation, arg] {
        operation->call(*component, arg);
    };
}

void SceneLoader::ResolveButtons(const Scene& scene) {
    for (GameObject* object : scene.Objects()) {
        // A button without a binding is no error; it simply gets no click handler here.
        if (!object->button || object->button->binding.empty()) {
            continue;
        }
        std::string error;
        object->button->onClick = ResolveBinding(scene, object->button->binding, error);
        if (!object->button->onClick) {
            errors_.push_back("\"" + object->Name() + "\": " + error);
        }
    }
}

// Replaces each effect's attractTo name with a pointer to the object. An effect that names none
// keeps a null attractor and so remains one that repeats while shown.
void SceneLoader::ResolveAttractors(const Scene& scene) {
    for (GameObject* object : scene.Objects()) {
        if (!object->particleEffect || object->particleEffect->attractTo.empty()) {
            continue;
        }
        const std::string& name = object->particleEffect->attractTo;
        GameObject* attractor = scene.Find(name);
        // The name must belong to an object that carries the attractor part; existing alone is not
        // enough.
        if (attractor == nullptr || !attractor->particleAttractor) {
            errors_.push_back("\"" + object->Name() + "\": particles attracted to \"" + name +
                              "\", which is no object with an attractor");
            continue;
        }
        object->particleEffect->attractor = attractor;
    }
}

// After every component has its scene values and before any binds: a component checks its
// values in Bind, and one check serves both.
void SceneLoader::ApplyOverrides(const Scene& scene, const FieldOverrides& overrides) {
    for (const auto& [target, value] : overrides) {
        const FieldRef ref = ResolveField(scene, target);
        if (!ref || !ref.field->set) {
            overrideErrors_.push_back("--set " + target + ": no such settable field");
            continue;
        }
        // The value is printed as JSON, so a text shows in quotes. The same string serves a
        // refusal here and a complaint from Bind later.
        const std::string given = "--set " + target + "=" + value.dump();
        try {
            ref.field->set(*ref.component, value);
        } catch (const std::exception& e) {
            overrideErrors_.push_back(given + ": " + e.what());
            continue;
        }
        // Noted only once the setter has accepted the value; after a refused override, a later
        // complaint about the field still counts as the file's. The key uses the field's
        // registered name, the one a component reports its problem under, and the component
        // itself, which keeps two of the same type apart. A later override of the same field
        // replaces the entry.
        overridden_[{ref.component, ref.field->name}] = given;
    }
}

// A bad value is the file's unless an override set that field of that component.
void SceneLoader::BindComponents(const Scene& scene) {
    // One binder serves all components, so its lists grow from one Bind to the next.
    SceneBinder binder(scene);
    std::vector<std::string> fileProblems;
    for (Component* c : scene.AllComponents()) {
        binder.SetOwner(c->Type().name);
        // Marks where this component's problems begin: with 2 in the list and one more added by
        // Bind, only index 2 is looked at below. Without it, earlier problems would be reported
        // again and looked up under the wrong component.
        const size_t before = binder.Problems().size();
        c->Bind(binder);
        for (size_t i = before; i < binder.Problems().size(); ++i) {
            const SceneBinder::ValueProblem& problem = binder.Problems()[i];
            const auto given = overridden_.find({c, problem.field});
            if (given != overridden_.end()) {
                overrideErrors_.push_back(given->second + ": " + problem.what);
            } else {
                fileProblems.push_back(problem.owner + "." + problem.field + ": " + problem.what);
            }
        }
    }
    // Read once after the loop, as the list spans all components. The file's bad values were held
    // back so that they follow the missing elements in the message.
    for (const auto& missing : binder.Missing()) {
        errors_.push_back("missing scene element: " + missing);
    }
    errors_.insert(errors_.end(), fileProblems.begin(), fileProblems.end());
}

}  // namespace lumika
