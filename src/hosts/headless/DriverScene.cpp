// The scene as a tester reaches it: calls, objects, sizes and fields.

#include "hosts/headless/Driver.h"

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

json Driver::RunCall(std::string_view args) {
    const auto words = Words(args);
    if (words.empty() || words.size() > 2) {
        return Fail("usage: call Component.Method [INT]");
    }
    const OperationRef ref = ResolveOperation(engine_.scene(), words[0], false);
    // The reference is false when either half of the name fails; miss tells which half, so the
    // reply can name the right one.
    if (!ref) {
        return Fail((ref.miss == MemberMiss::NoMember ? "no operation " : "no component for ") +
                    words[0]);
    }
    int argument = 0;
    // The first test catches both a missing and a surplus argument: with takesInt false and two
    // words, false != true fails. Only then is the second word parsed, and it must be a whole
    // integer.
    if (ref.operation->takesInt != (words.size() == 2) ||
        (words.size() == 2 && !ParseNumber(std::string_view(words[1]), argument))) {
        return Fail(words[0] +
                    (ref.operation->takesInt ? " takes one integer" : " takes no argument"));
    }
    // An operation that takes no integer is still passed one, the initial 0.
    ref.operation->call(*ref.component, argument);
    return Ok();
}

json Driver::RunGet(std::string_view args) {
    const GameObject* object = engine_.scene().Find(args);
    if (object == nullptr) {
        return Fail("no object named " + std::string(args));
    }
    // Without this the reply could show the rectangle from before an earlier size or call command.
    ApplyLayout(engine_.scene());
    json reply = Ok();
    reply.update(DescribeObject(*object));
    return reply;
}

json Driver::RunSize(std::string_view args) {
    const auto words = Words(args);
    Vec2 size;
    // Writing the lower bound as !(>= 0) refuses NaN as well as negative numbers.
    if (words.size() != 3 || !ParseNumber(std::string_view(words[1]), size.x) ||
        !ParseNumber(std::string_view(words[2]), size.y) || !(size.x >= 0) ||
        !(size.x <= kMaxSize) || !(size.y >= 0) || !(size.y <= kMaxSize)) {
        return Fail("usage: size NAME W H, W and H from 0 to 1000000 layout units");
    }
    GameObject* object = engine_.scene().Find(words[0]);
    if (object == nullptr) {
        return Fail("no object named " + words[0]);
    }
    // Only the size is set here. Layout is not run, because get and tap apply it themselves before
    // they read a rectangle.
    object->rectTransform().SetSize(size);
    return Ok();
}

json Driver::RunField(std::string_view args) {
    const FieldRef ref = ResolveField(engine_.scene(), args);
    if (!ref) {
        return Fail("no field " + std::string(args));
    }
    json reply = Ok();
    // The value is read through the field's own getter on the component that ResolveField found.
    reply["value"] = ref.field->get(*ref.component);
    return reply;
}

}  // namespace lumika
