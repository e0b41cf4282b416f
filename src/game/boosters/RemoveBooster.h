#pragma once

#include <cstdint>

#include "game/boosters/LockTip.h"
#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class BoardMoves;
class BoosterCharge;
class GameObject;
class SceneBinder;

// The remove booster, once a level: afterwards the tiles on offer are exactly one for each
// letter of the word not yet revealed, and every answer slot that is not green is empty. A use
// costs a free use while any are left, else RemoveBoosterPriceCost coins; it is locked until
// the remove-booster tutorial has been played.
class RemoveBooster : public FeatureUnit {
public:
    RemoveBooster(Component& owner, const UnitPeers& peers, BoardMoves& board,
                  BoosterCharge& charge)
        : FeatureUnit(owner),
          peers_(peers),
          board_(board),
          charge_(charge),
          lockTip_(owner, peers) {}
    static void Describe(UnitTable<RemoveBooster>& table);
    void Bind(SceneBinder& binder);

    void RemoveButtonCoreClick();
    // The remove step, free of charge.
    void RemoveBoosterClicked();
    void RemoveBoosterUI();

    int32_t RemoveBoosterPriceCost = 80;  // a scene value

    GameObject* CoinRemove = nullptr;
    GameObject* RemoveFreeAmount = nullptr;
    GameObject* RemoveBoosterPrice = nullptr;
    GameObject* ButtonRemoveLock = nullptr;
    GameObject* ButtonRemoveLockIcon = nullptr;

private:
    // The tiles on offer follow the word, not the answer: one may be the tile a revealed letter
    // came from. That letter then names another used tile of its letter, so every used tile
    // still names the slot it is in.
    void KeepRevealedOnUsedTiles();

    const UnitPeers& peers_;
    BoardMoves& board_;
    BoosterCharge& charge_;
    LockTip lockTip_;
};

}  // namespace lumika
