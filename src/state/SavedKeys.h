#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumika {

class Prefs;

// A saved text: its name in the store and what it reads as while it is missing.
struct TextKey {
    std::string_view name;
    std::string_view missing = "";

    std::string Get(const Prefs& prefs) const;
    void Set(Prefs& prefs, std::string_view value) const;
    bool Is(const Prefs& prefs, std::string_view value) const;
    bool Exists(const Prefs& prefs) const;
};

// A saved 32-bit integer.
struct IntKey {
    std::string_view name;
    int32_t missing = 0;

    int32_t Get(const Prefs& prefs) const;
    void Set(Prefs& prefs, int32_t value) const;
    bool Exists(const Prefs& prefs) const;
};

// A saved text that holds "true" or "false". Any other text is neither: readers ask for the
// one word they act on, so a missing flag is not "true" and not "false" either.
struct FlagKey {
    std::string_view name;
    std::string_view missing = "";

    bool IsTrue(const Prefs& prefs) const;
    bool IsFalse(const Prefs& prefs) const;
    void Set(Prefs& prefs, bool value) const;
    bool Exists(const Prefs& prefs) const;
    TextKey AsText() const { return {name, missing}; }
};

std::string_view FlagText(bool value);

// What a letter tile is: on offer, or used or cleared away.
enum class TileState { Active, Inactive };
// What an answer slot's letter is: placed, or revealed and fixed there for good.
enum class SlotColor { White, Green };

// The texts the store holds them as ("active", "inactive"; "white", "green").
std::string_view TileStateText(TileState state);
std::string_view SlotColorText(SlotColor color);

// A tile's saved state. Any other text (a damaged save) is neither state.
struct TileStateKey {
    std::string_view name;

    bool IsActive(const Prefs& prefs) const;
    bool IsInactive(const Prefs& prefs) const;
    void Set(Prefs& prefs, TileState state) const;
    std::string Get(const Prefs& prefs) const;  // as stored
};

// A slot's saved colour. Only "green" fixes a letter; any other text counts as placed.
struct SlotColorKey {
    std::string_view name;

    bool IsGreen(const Prefs& prefs) const;
    void Set(Prefs& prefs, SlotColor color) const;
    TextKey AsText() const { return {name}; }
};

// Every key of the save store, named once (docs/save-format.md has the table with what each
// holds). Numbered families are functions of their number; their numbers are decimal without
// leading zeros ("Letter10Saved").
namespace keys {

inline constexpr int kOptionSlots = 12;  // the letter tiles, 1..12
inline constexpr int kAnswerSlots = 8;   // the answer box's slots, 1..8 from the left
inline constexpr int kRevealedFlags = 4;

// The board. `n` is a tile 1..12, `k` an answer slot 1..8; anything else throws
// std::out_of_range (callers check numbers that come from outside).
TextKey OptionLetter(int n);      // "Letter<n>Saved": the letter on tile n
TileStateKey OptionState(int n);  // "Letter<n>SavedState"
TextKey AnswerLetter(int k);      // "UserAnswerLetter<k>Saved": a letter or ""
SlotColorKey AnswerColor(int k);  // "UserAnswerLetter<k>SavedColor"
TextKey AnswerPosition(int k);    // "UserAnswerLetter<k>SavedPosition": the tile it came from
FlagKey RevealedLetter(int i);    // "Revealed<i>Letter", i = 1..4: written, never read

// Level play.
inline constexpr IntKey LevelNumberSaved{"LevelNumberSaved"};
inline constexpr FlagKey LevelVariablesSet{"LevelVariablesSet"};
inline constexpr TextKey RightWord{"RightWord"};
inline constexpr TextKey UserFullAnswer{"UserFullAnswer"};
inline constexpr FlagKey IsLevelCompleted{"IsLevelCompleted"};
inline constexpr FlagKey word_formed{"word_formed"};
inline constexpr TextKey EventLevelDifficulty{"EventLevelDifficulty"};
inline constexpr FlagKey NoCodeDataMigrated{"NoCodeDataMigrated", "false"};
inline constexpr FlagKey level_start{"level_start"};  // written, never read

// Boosters and tutorials.
inline constexpr IntKey FreeRevealBoosterLeft{"FreeRevealBoosterLeft"};
inline constexpr IntKey FreeRemoveBoosterLeft{"FreeRemoveBoosterLeft"};
inline constexpr FlagKey IsRemoveBoosterUsed{"IsRemoveBoosterUsed"};
inline constexpr FlagKey IsTutorInputCompleted{"IsTutorInputCompleted"};
inline constexpr FlagKey IsTutorRevealCompleted{"IsTutorRevealCompleted"};
inline constexpr FlagKey IsTutorRemoveBoosterCompleted{"IsTutorRemoveBoosterCompleted"};
inline constexpr FlagKey IsTutorRemoveLetterCompleted{"IsTutorRemoveLetterCompleted"};

// Coins, rewards and timers.
inline constexpr IntKey BalanceCoins{"BalanceCoins"};
inline constexpr IntKey NextClassicLevelNumRewardButton{"NextClassicLevelNumRewardButton"};
inline constexpr IntKey ad_rewarded_viewed{"ad_rewarded_viewed"};
inline constexpr TextKey ad_rewarded_viewed_placement{"ad_rewarded_viewed_placement"};
// A local date and time (GameDates.h); the date alone reads as that day's midnight.
inline constexpr TextKey ShopRewordTimeBlockFinish{"ShopRewordTimeBlockFinish", "2000-12-16"};
inline constexpr FlagKey Event_rewarded_ad_timer{"Event_rewarded_ad_timer"};
inline constexpr IntKey NumWelcomeBack{"NumWelcomeBack"};
inline constexpr TextKey sysString{"sysString"};  // the last-seen moment (GameDates.h)
// Coins a decided payout has not yet counted into the balance (CoinPayout.h).
inline constexpr IntKey CoinsOwed{"CoinsOwed"};
// The won level whose win screen has chosen its payout; 0 when none (CoinPayout.h).
inline constexpr IntKey LevelBeingLeft{"LevelBeingLeft"};

// Settings, identity and analytics.
inline constexpr FlagKey Sounds{"Sounds"};
inline constexpr TextKey DoYouLoveTheGame{"DoYouLoveTheGame"};  // "yes" or "no"
inline constexpr TextKey Custom_user_id{"Custom_user_id"};
inline constexpr IntKey word_formed__attempts_used_count{"word_formed__attempts_used_count"};

}  // namespace keys

// Names the earlier version kept in its own store (GraphVariables) that are no keys of ours.
namespace legacy {
// Taken over into keys::NextClassicLevelNumRewardButton.
inline constexpr std::string_view RewardWhenItWillBeOfferedNextTime =
    "RewardWhenItWillBeOfferedNextTime";
// Raised for the old scripts once analytics is ready; never saved.
inline constexpr std::string_view AnalyticsIsReady = "AnalyticsIsReady";
}  // namespace legacy

}  // namespace lumika
