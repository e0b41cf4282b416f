#pragma once

#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class GameObject;
class Image;
class RevealBooster;
class SceneBinder;
class TutorialOverlay;

// Level 4's tutorial: the hand on the reveal button's copy, whose tap reveals a letter for one
// free use and unlocks the booster for good.
class RevealTutorial : public FeatureUnit {
public:
    RevealTutorial(Component& owner, const UnitPeers& peers, TutorialOverlay& overlay,
                   RevealBooster& reveal)
        : FeatureUnit(owner), peers_(peers), overlay_(overlay), reveal_(reveal) {}
    static void Describe(UnitTable<RevealTutorial>& table);
    void Bind(SceneBinder& binder);

    void TutorialReveal();
    // The reveal click box; inert while the remove-booster tutorial is up.
    void FinishTutorReveal();

    GameObject* TutorButtons = nullptr;
    GameObject* TutorButtonReveal = nullptr;
    GameObject* TutorTipReveal = nullptr;
    GameObject* TutorTipRemoveBooster = nullptr;
    GameObject* TutorRevealRemoveBoosterElements = nullptr;
    GameObject* TutorRevealHand = nullptr;
    GameObject* TutorButtonsClickBox = nullptr;
    GameObject* TutorButtonRevealClickBox = nullptr;
    GameObject* TutorButtonRemoveClickBox = nullptr;
    Image* TutorButtonRemove_New = nullptr;
    GameObject* TutorButtonRemoveContent = nullptr;
    GameObject* ButtonRevealLock = nullptr;
    GameObject* RevealFreeAmount = nullptr;

private:
    const UnitPeers& peers_;
    TutorialOverlay& overlay_;
    RevealBooster& reveal_;
};

}  // namespace lumika
