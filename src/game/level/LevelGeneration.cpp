/*
 * Turns the saved level number into a board: the level's word plus random filler letters, spread
 * over the option tiles. LevelGenerateData looks up the word, builds the letter string and resets
 * the old board, then Deal writes one key per tile. Only after that are the board, boosters,
 * tutorials and difficulty refreshed, since they work from the stored keys. Deal takes its input
 * from WordAndRandomLetters and LetterNum, so both must be set before it is called.
 */
#include "game/level/LevelGeneration.h"

#include <algorithm>

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardView.h"
#include "game/boosters/RemoveBooster.h"
#include "game/boosters/RevealBooster.h"
#include "game/levels/Alphabet.h"
#include "game/levels/LevelsDic.h"
#include "game/tutorials/InputTutorial.h"
#include "game/tutorials/RemoveBoosterTutorial.h"
#include "game/tutorials/RevealTutorial.h"
#include "game/winscreen/LevelDifficulty.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/BoardResets.h"
#include "state/SavedKeys.h"

namespace lumika {

LevelGeneration::LevelGeneration(Component& owner, const LevelPeers& peers, BoardView& board,
                                 LevelDifficulty& difficulty, RevealBooster& reveal,
                                 RemoveBooster& remove, TutorialChecks tutorials)
    : FeatureUnit(owner),
      AlphabetES(kRussianAlphabet.begin(), kRussianAlphabet.end()),
      peers_(peers),
      board_(board),
      difficulty_(difficulty),
      reveal_(reveal),
      remove_(remove),
      tutorials_(tutorials) {}

void LevelGeneration::Describe(UnitTable<LevelGeneration>& table) {
    table.Operation("LevelGenerateData", &LevelGeneration::LevelGenerateData)
        .Field("Word", &LevelGeneration::Word)
        .Field("WordLen", &LevelGeneration::WordLen)
        .Field("RandomLetters", &LevelGeneration::RandomLetters)
        .Field("WordAndRandomLettersDefault", &LevelGeneration::WordAndRandomLettersDefault)
        .Field("WordAndRandomLetters", &LevelGeneration::WordAndRandomLetters)
        .Field("LetterNum", &LevelGeneration::LetterNum)
        .ReadOnlyField("AlphabetES", [](const LevelGeneration& g) { return g.AlphabetES; });
}

void LevelGeneration::LevelGenerateData() {
    Prefs& store = prefs();
    Random& random = engine().random();
    const int32_t level = keys::LevelNumberSaved.Get(store);
    const auto word = peers_.levelsDic->LevelsList.WordOfLevel(level);
    // Leaves before any key is written, so an unknown level keeps the stored board as it is.
    if (!word) {
        Log::Line("LevelGenerateData: level " + std::to_string(level) + " is not in the catalogue");
        return;
    }
    Word = *word;
    keys::RightWord.Set(store, Word);
    // Counts letters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so size() would
    // double the length and leave too few fillers.
    WordLen = static_cast<int32_t>(LetterCount(Word));
    RandomLetters.clear();
    WordAndRandomLetters.clear();
    WordAndRandomLettersDefault.clear();
    // A five-letter word gets 12 - 5 = 7 fillers. They are drawn independently, so they may repeat
    // each other or letters of the word.
    for (int32_t i = 0; i < keys::kOptionSlots - WordLen; ++i) {
        RandomLetters += AlphabetES[random.Range(0, static_cast<int32_t>(AlphabetES.size()))];
    }
    // The word must come first: level 1 deals this string from the front.
    WordAndRandomLettersDefault = Word + RandomLetters;
    WordAndRandomLetters = WordAndRandomLettersDefault;
    LetterNum = 1;
    // Its callers reset the board first; called on its own (the driver's `call`), a new deal
    // must still not leave slots naming tiles of the old one.
    ResetBoardForRegeneration(store);
    Deal(level);

    peers_.Report(&EventsAnalytics::Event_level_start);
    // Set only after the tiles are stored. If the flag was false and the game stops before this
    // line, the next start deals the level again.
    keys::LevelVariablesSet.Set(store, true);
    board_.PasteOptionLettersUI();
    board_.PastPics();
    board_.PasteLevelNum();
    board_.SetUserAnswerLetterNum();
    board_.UpdUserAnswerLettersTxt();
    reveal_.RevealBoosterUI();
    remove_.RemoveBoosterUI();
    tutorials_.input.TutorialInputLetter();
    tutorials_.reveal.TutorialReveal();
    tutorials_.removeBooster.TutorRemoveBooster();
    difficulty_.HardLevelCheck();
}

// Moves letters one at a time out of a shrinking list until each has a tile. On level 1 a
// three-letter word lands on tiles 1 to 3 and the fillers on 4 to 12; on other levels each letter
// is picked at random from those left.
void LevelGeneration::Deal(int32_t level) {
    Random& random = engine().random();
    std::vector<std::string> left = SplitLetters(WordAndRandomLetters);
    const size_t total = left.size();
    for (size_t i = 0; i < total; ++i) {
        std::string letter;
        if (level == 1) {
            // The first level spells its word in order, so the first tutorial can point at it.
            letter = left.front();
            left.erase(left.begin());
        } else {
            letter = left[random.Range(0, static_cast<int32_t>(left.size()))];
            // Removes one copy only, the first equal one. With two equal letters it doesn't matter
            // which goes, and the other is still dealt later.
            left.erase(std::find(left.begin(), left.end(), letter));
        }
        // Holds the letters still to be dealt and ends empty, while WordAndRandomLettersDefault
        // keeps the full string. LetterNum ends one past the last tile, at 13 for twelve letters.
        WordAndRandomLetters = JoinLetters(left);
        keys::OptionLetter(LetterNum).Set(prefs(), letter);
        ++LetterNum;
    }
}

}  // namespace lumika
