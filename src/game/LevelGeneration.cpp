// Generation of a level's twelve option letters.
#include <algorithm>

#include "analytics/EventsAnalytics.h"
#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "game/LevelsDic.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace lumika {

// Deals a new board: pads the level's word with random letters, spreads them over the option slots
// in Prefs, then redraws from the saved keys.
void LevelVariables::LevelGenerateData() {
    Prefs& store = prefs();
    Random& random = engine().random();
    const int32_t level = store.GetInt("LevelNumberSaved");
    const auto word = levelsDic->LevelsList.WordOfLevel(level);
    // Leaves before anything is changed, so the previous word and saved letters stay as they were.
    if (!word) {
        Log::Line("LevelGenerateData: level " + std::to_string(level) + " is not in the catalogue");
        return;
    }
    Word = *word;
    store.SetString("RightWord", Word);
    const std::vector<std::string> wordLetters = SplitLetters(Word);
    WordLen = static_cast<int32_t>(wordLetters.size());
    RandomLetters.clear();
    WordAndRandomLetters.clear();
    WordAndRandomLettersDefault.clear();

    // A word of 5 letters in 12 slots gets 7 random ones, which may repeat each other or letters
    // of the word.
    for (int32_t i = 0; i < kOptionSlots - WordLen; ++i) {
        RandomLetters += AlphabetES[random.Range(0, static_cast<int32_t>(AlphabetES.size()))];
    }
    WordAndRandomLettersDefault = Word + RandomLetters;
    WordAndRandomLetters = WordAndRandomLettersDefault;
    LetterNum = 1;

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
            // Removes one copy only, so a letter that occurs twice is still dealt twice.
            left.erase(std::find(left.begin(), left.end(), letter));
        }
        WordAndRandomLetters = JoinLetters(left);
        store.SetString(OptionLetterKey(LetterNum), letter);
        ++LetterNum;
    }

    eventsAnalytics->Event_level_start();
    // Set after the last letter is stored: while it is "false", LevelsDic deals the board anew
    // instead of restoring it.
    store.SetString("LevelVariablesSet", "true");
    PasteOptionLettersUI();
    PastPics();
    PasteLevelNum();
    SetUserAnswerLetterNum();
    UpdUserAnswerLettersTxt();
    HardLevelCheck();
}

}  // namespace lumika
