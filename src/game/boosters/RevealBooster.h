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
class Text;

// The reveal booster: the first answer slot that does not hold its right letter gets it, green
// and fixed. A use costs a free use while any are left, else RevealBoosterPriceCost coins; it
// is locked until the reveal tutorial has been played. The reveal step itself is free: the
// tutorial and the hint letters use it too.
class RevealBooster : public FeatureUnit {
public:
    RevealBooster(Component& owner, const UnitPeers& peers, BoardMoves& board,
                  BoosterCharge& charge)
        : FeatureUnit(owner),
          peers_(peers),
          board_(board),
          charge_(charge),
          lockTip_(owner, peers) {}
    static void Describe(UnitTable<RevealBooster>& table);
    void Bind(SceneBinder& binder);

    void ReveaButtonCoreClick();
    // The reveal step, free of charge.
    void RevealBoosterClicked();
    // Whether the last reveal step placed its letter with a tile's tap, which judged the
    // answer already: its callers judge it again only when it did not, so a full answer is
    // judged (and reported, and sounded) once.
    bool LastStepJudged() const { return lastStepJudged_; }
    // What the callers do after the step: "word_formed" false, and the judgement if still due.
    void JudgeAfterStep();
    // The right letter into answer slot `AnswerLetterNum` (1..8), which turns green.
    void FindRevealLetterNumInOptionLetters(int AnswerLetterNum);
    void RevealBoosterUI();

    int32_t RevealBoosterPriceCost = 50;  // a scene value

    GameObject* RevealBoosterCoin = nullptr;
    GameObject* RevealFreeAmount = nullptr;
    GameObject* RevealBoosterPrice = nullptr;
    GameObject* ButtonRevealLock = nullptr;

private:
    // Whether a tile placed now lands in answer slot n: its first free shown slot, not green.
    bool LandsIn(int n) const;

    const UnitPeers& peers_;
    BoardMoves& board_;
    BoosterCharge& charge_;
    LockTip lockTip_;
    bool lastStepJudged_ = false;
};

}  // namespace lumika
