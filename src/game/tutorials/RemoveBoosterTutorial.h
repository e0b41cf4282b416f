#pragma once

#include <array>

#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class GameObject;
class Image;
class RemoveBooster;
class SceneBinder;
class TutorialOverlay;

// Level 9's tutorial: the hand on the remove button's copy, whose tap clears the board of the
// letters the word does not need, for one free use, and unlocks the booster for good.
class RemoveBoosterTutorial : public FeatureUnit {
public:
    RemoveBoosterTutorial(Component& owner, const UnitPeers& peers, TutorialOverlay& overlay,
                          RemoveBooster& remove)
        : FeatureUnit(owner), peers_(peers), overlay_(overlay), remove_(remove) {}
    static void Describe(UnitTable<RemoveBoosterTutorial>& table);
    void Bind(SceneBinder& binder);

    void TutorRemoveBooster();
    // The remove click box; inert on any level but 9, so during the reveal tutorial too.
    void FinishTutorRemoveBooster();

    GameObject* TutorTipRemoveBooster = nullptr;
    GameObject* TutorButtonRemove = nullptr;
    GameObject* TutorButtons = nullptr;
    GameObject* TutorButtonReveal = nullptr;
    GameObject* TutorRevealRemoveBoosterElements = nullptr;
    GameObject* TutorRemoveBoosterHand = nullptr;
    GameObject* TutorButtonsClickBox = nullptr;
    GameObject* TutorButtonRevealClickBox = nullptr;
    GameObject* TutorButtonRemoveClickBox = nullptr;
    GameObject* TutorButtonRevealContent = nullptr;
    GameObject* TutorButtonRemoveContent = nullptr;
    GameObject* TutorButtonRemoveContentCoinsFree = nullptr;
    GameObject* TutorRevealFreeAmount = nullptr;
    Image* TutorButtonRemove_New = nullptr;
    // Tiles 2 to 6 of the first line, which the input tutorial leaves out.
    std::array<Image*, 5> TutorLetterFaces{};

private:
    // The look of the first line: all six tiles with their letters, or the input tutorial's.
    void SetFullLinesShown(bool shown);

    const UnitPeers& peers_;
    TutorialOverlay& overlay_;
    RemoveBooster& remove_;
};

}  // namespace lumika
