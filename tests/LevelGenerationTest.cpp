// Generation of a level's letters and the drawing of the board from the saved keys.
#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "game/levels/Alphabet.h"
#include "platform/Errors.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika::testing {
namespace {

using LevelGenerationTest = GameFixture;

// The letters in slot order: slot names count from 1, the vector from 0, so slot n is element n -
// 1. Callers that care about order must read it before sorting.
std::vector<std::string> DealtLetters(Prefs& prefs) {
    std::vector<std::string> out;
    for (int n = 1; n <= 12; ++n) {
        out.push_back(prefs.GetString(keys::OptionLetter(n).name));
    }
    return out;
}

// Level 1 is dealt unshuffled: the three letters of КОТ take slots 1 to 3 and the nine fillers
// slots 4 to 12, in the order RandomLetters holds them. Lengths go through LetterCount because a
// Cyrillic letter takes two bytes in UTF-8, so size() would count 18 for nine fillers.
TEST_F(LevelGenerationTest, LevelOneSpellsItsWordThenTheFillersInDrawingOrder) {
    Launch();
    const LevelVariables& lv = level();
    const auto dealt = DealtLetters(prefs());
    EXPECT_EQ(JoinLetters({dealt.begin(), dealt.begin() + 3}), "КОТ");
    EXPECT_EQ(lv.generation.RandomLetters, JoinLetters({dealt.begin() + 3, dealt.end()}));
    EXPECT_EQ(lv.generation.WordAndRandomLettersDefault, "КОТ" + lv.generation.RandomLetters);
    EXPECT_EQ(lv.generation.WordAndRandomLetters, "");
    EXPECT_EQ(lv.generation.LetterNum, 13);
    EXPECT_EQ(lv.generation.WordLen, 3);
    EXPECT_EQ(LetterCount(lv.generation.RandomLetters), 9u);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_TRUE(IsAlphabetLetter(dealt[n - 1])) << n;
        // One name serves as both the saved key and the scene object, so this ties the drawn tile
        // to the stored letter.
        EXPECT_EQ(Object(keys::OptionLetter(n).name).text->text, dealt[n - 1]);
    }
}

TEST_F(LevelGenerationTest, LaterLevelsDealWordAndFillersAsOneMultiset) {
    // WriteLevels numbers from 1, which makes КОЛОКОЛА level 2, the level seeded below. Options
    // copies levels_, so the pack has to be set before the launch.
    levels_ = WriteLevels({"КОТ", "КОЛОКОЛА"});
    std::set<std::vector<std::string>> distinctDeals;
    std::set<std::string> fillersSeen;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        // Each seed starts from an emptied save, so no deal of the seed before it can be picked up
        // again.
        std::filesystem::remove_all(root_ / "save");
        Seed([](Prefs& p) {
            p.SetString("NoCodeDataMigrated", "true");
            p.SetInt("LevelNumberSaved", 2);
            p.SetString("LevelVariablesSet", "false");
        });
        Launch(Options(seed));
        const LevelVariables& lv = level();
        auto dealt = DealtLetters(prefs());
        // Stored before the sort below, since the set is there to tell orders apart.
        distinctDeals.insert(dealt);
        // Eight letters of the word and four fillers make up the twelve slots. Sorting both sides
        // compares them with repeats counted, so the three О of КОЛОКОЛА must all be dealt.
        auto expected = SplitLetters("КОЛОКОЛА" + lv.generation.RandomLetters);
        ASSERT_EQ(LetterCount(lv.generation.RandomLetters), 4u);
        for (const auto& f : SplitLetters(lv.generation.RandomLetters)) {
            fillersSeen.insert(f);
        }
        std::sort(dealt.begin(), dealt.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(dealt, expected) << "seed " << seed;
    }
    // The deal is shuffled and the fillers range over the alphabet.
    EXPECT_GT(distinctDeals.size(), 140u);
    // 150 deals of four fillers give 600 draws to find more than 25 different letters in.
    EXPECT_GT(fillersSeen.size(), 25u);
}

TEST_F(LevelGenerationTest, AnswerBoxFitsEveryWordLength) {
    struct Case {
        const char* word;
        float width;
    };
    // The widths don't grow by a fixed step (156, 172, 164, 156, 156), so each length from 3 to 8
    // has its own row; the two six-letter words show that only the length counts.
    const Case cases[] = {{"КОТ", 536},     {"РЫБА", 692},     {"ЗЕБРА", 864},    {"ЗВЕЗДА", 1028},
                          {"ЯБЛОНЯ", 1028}, {"ВЕРБЛЮД", 1184}, {"КОЛОКОЛА", 1340}};
    Launch();
    for (const Case& c : cases) {
        prefs().SetString("RightWord", c.word);
        level().board.SetUserAnswerLetterNum();
        const size_t length = LetterCount(c.word);
        EXPECT_EQ(Object("AnswerGridPosition").rectTransform().sizeDelta, (Vec2{c.width, 256}))
            << c.word;
        for (size_t k = 1; k <= 8; ++k) {
            EXPECT_EQ(Object("ObjAnswerLetter" + std::to_string(k)).ActiveSelf(), k <= length)
                << c.word << " slot " << k;
        }
    }
    // A length the box has no size for leaves the size as it was.
    prefs().SetString("RightWord", "КОЛОКОЛЬНЯ");
    level().board.SetUserAnswerLetterNum();
    // The ten-letter word keeps 1340 from the table's last row, so reordering the cases changes
    // what is expected here.
    EXPECT_EQ(Object("AnswerGridPosition").rectTransform().sizeDelta, (Vec2{1340, 256}));
}

TEST_F(LevelGenerationTest, AnswerTextJoinsFilledSlotsAndRedrawClearsRed) {
    Launch();
    prefs().SetString(keys::AnswerLetter(1).name, "К");
    prefs().SetString(keys::AnswerLetter(3).name, "Т");
    prefs().SetString(keys::AnswerColor(3).name, "green");
    // Painted straight onto the text with no color saved for slot 1, so the redraw has to bring it
    // back to white, while slot 3 takes its green from the saved key. Slot 2 stays empty and
    // leaves no gap in "КТ".
    Object("UserAnswerLetter1Txt").text->color = {0.99215686f, 0.17254902f, 0.22745098f, 1};
    level().board.UpdUserAnswerLettersTxt();
    EXPECT_EQ(prefs().GetString("UserFullAnswer"), "КТ");
    EXPECT_EQ(Object("UserAnswerLetter1Txt").text->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Object("UserAnswerLetter3Txt").text->color, (Color{0.5882353f, 0.81960785f, 0, 1}));
}

TEST_F(LevelGenerationTest, PicturesComeFromTheWordsResourcesOrStayEmpty) {
    Launch();
    EXPECT_EQ(Object("Pic2").image->sprite, "_LevelsImages/КОТ_2");
    // A word without pictures must clear all four sprites, or those of КОТ would stay on the
    // board.
    prefs().SetString("RightWord", "НЕТТАКОГО");
    level().board.PastPics();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(Object("Pic" + std::to_string(i)).image->sprite, "") << i;
    }
}

// The level pack is checked when it is loaded; every bad entry is named.
TEST(LevelPackTest, BadEntriesAreAllReported) {
    // Only the first entry is good. The others repeat a num, have two letters, have nine, use
    // characters outside the alphabet, use lower case, or lack a word. Indexes in the messages
    // count from 0, so num 7 is NumOfItems[6].
    const auto pack = nlohmann::json::parse(R"({"NumOfItems":[
        {"num":1,"word":"КОТ"}, {"num":1,"word":"ДОМ"}, {"num":3,"word":"КТ"},
        {"num":4,"word":"МОРОЖЕНОЕ"}, {"num":5,"word":"CAT"}, {"num":6,"word":"кот"},
        {"num":7}]})");
    try {
        NewDict::FromJson(pack, "levels.json");
        FAIL() << "a broken pack loaded";
    } catch (const DataError& e) {
        const std::string message = e.what();
        // All the texts are looked for in one exception, so the loader has to gather faults
        // instead of stopping at the first.
        for (const char* item :
             {"levels.json", "NumOfItems[1] (num 1, \"ДОМ\"): num is used twice",
              "NumOfItems[2] (num 3, \"КТ\")", "МОРОЖЕНОЕ", "\"C\"", "\"к\"", "NumOfItems[6]"}) {
            EXPECT_NE(message.find(item), std::string::npos) << item << "\n" << message;
        }
    }
}

TEST(LevelPackTest, ShippedPackLoadsAndLevelNIsEntryNMinusOne) {
    const NewDict dict = NewDict::LoadFile(LUMIKA_SOURCE_DATA_DIR "/levels.json");
    const LevelMap map = dict.ToDictionary();
    ASSERT_GE(map.Count(), 3u);
    EXPECT_EQ(map.WordOfLevel(1), dict.NumOfItems[0].word);
    EXPECT_EQ(map.WordOfLevel(static_cast<int32_t>(map.Count())), dict.NumOfItems.back().word);
    // Levels run from 1 to Count(); just outside either end the result is empty rather than a
    // neighboring word.
    EXPECT_FALSE(map.WordOfLevel(0));
    EXPECT_FALSE(map.WordOfLevel(static_cast<int32_t>(map.Count()) + 1));
}

// The entry with num 10 comes first and is level 1. Nums may have gaps and be out of order, but
// may not repeat.
TEST(LevelPackTest, WordOfLevelFollowsPositionNotNum) {
    const auto pack = nlohmann::json::parse(R"({"NumOfItems":[{"num":10,"word":"КОТ"},
        {"num":2,"word":"ДОМ"}]})");
    const LevelMap map = NewDict::FromJson(pack, "levels.json").ToDictionary();
    EXPECT_EQ(map.WordOfLevel(1), "КОТ");
    EXPECT_EQ(map.WordOfLevel(2), "ДОМ");
}

}  // namespace
}  // namespace lumika::testing
