#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class BoardView;
class InputTutorial;
class LevelDifficulty;
class RemoveBooster;
class RemoveBoosterTutorial;
class RevealBooster;
class RevealTutorial;

// The tutorials a level's set-up checks, in the order it checks them.
struct TutorialChecks {
    InputTutorial& input;
    RevealTutorial& reveal;
    RemoveBoosterTutorial& removeBooster;
};

// Deals the current level: its word and filler letters onto the twelve tiles, saved, then
// drawn. The fields hold the last deal; they mean something only while it runs.
class LevelGeneration : public FeatureUnit {
public:
    LevelGeneration(Component& owner, const LevelPeers& peers, BoardView& board,
                    LevelDifficulty& difficulty, RevealBooster& reveal, RemoveBooster& remove,
                    TutorialChecks tutorials);
    static void Describe(UnitTable<LevelGeneration>& table);

    void LevelGenerateData();

    std::vector<std::string> AlphabetES;  // the filler letters' pool
    std::string Word;
    int32_t WordLen = 0;
    std::string RandomLetters;
    std::string WordAndRandomLettersDefault;
    std::string WordAndRandomLetters;
    int32_t LetterNum = 0;

private:
    // Deals the twelve letters onto the tiles, from LetterNum on.
    void Deal(int32_t level);

    const LevelPeers& peers_;
    BoardView& board_;
    LevelDifficulty& difficulty_;
    RevealBooster& reveal_;
    RemoveBooster& remove_;
    TutorialChecks tutorials_;
};

}  // namespace lumika
