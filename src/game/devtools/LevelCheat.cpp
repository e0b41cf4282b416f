#include "game/devtools/LevelCheat.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Int32.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "state/SavedKeys.h"

namespace lumika {

ComponentType LevelCheat::Describe() {
    return ComponentTypeBuilder<LevelCheat>("LevelCheat")
        .Operation("minus100", &LevelCheat::minus100)
        .Operation("minus10", &LevelCheat::minus10)
        .Operation("minus1", &LevelCheat::minus1)
        .Operation("plus1", &LevelCheat::plus1)
        .Operation("plus10", &LevelCheat::plus10)
        .Operation("plus100", &LevelCheat::plus100)
        .Field("PanelShown", &LevelCheat::PanelShown)
        .Build();
}

void LevelCheat::Bind(SceneBinder& binder) {
    currentlevel = binder.TextOf("DevLevelNumber");
}

void LevelCheat::Start() {
    gameObject().SetActive(PanelShown);
    ShowLevel();
}

void LevelCheat::Update() {
    ShowLevel();
}

void LevelCheat::Shift(int32_t step) {
    Prefs& prefs = engine().prefs();
    // Stops at the 32-bit limits instead of wrapping round; a number below 1 is mended by the
    // level start, which plays level 1.
    const int64_t shifted = int64_t{keys::LevelNumberSaved.Get(prefs)} + step;
    keys::LevelNumberSaved.Set(prefs, SaturatedInt32(shifted));
    // Shown at once, so the panel and the store agree within the frame of the tap.
    ShowLevel();
}

void LevelCheat::ShowLevel() {
    currentlevel->text = std::to_string(keys::LevelNumberSaved.Get(engine().prefs()));
}

}  // namespace lumika
