#pragma once

// The economy simulator: simulated players of a few kinds play the real game in this process,
// level after level, and every level becomes a row of what the player earned and spent.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumika::econ {

// How a kind of player plays. Every kind solves each level without a wrong letter; they differ
// in boosters, adverts and absences.
struct PlayerKind {
    std::string name;
    std::string description;
    bool revealOnHard = false;         // a reveal on hard and very hard levels
    bool removeOnVeryHard = false;     // a remove on very hard levels
    bool shopAdvertWhenShort = false;  // the shop advert when a wanted booster is too dear
    bool watchesEveryAdvert = false;   // the win-screen reward and every shop offer not cooling
    bool leavesForDays = false;        // away for 3..8 days now and then
    // Wall-clock seconds the player spends thinking on a level before solving it.
    double secondsPerLevel = 60;
};

const std::vector<PlayerKind>& PlayerKinds();
const PlayerKind* FindKind(std::string_view name);

// One level of one player. Coins by source are what the balance moved by around the action
// that pays them; spent is what it moved by around the booster press.
struct LevelRow {
    std::string kind;
    int32_t level = 0;
    std::string difficulty;  // "Classic", "Hard" or "SuperHard"
    int64_t balanceBefore = 0;
    int64_t balanceAfter = 0;
    int64_t earnedContinue = 0;
    int64_t earnedWinAdvert = 0;
    int64_t earnedShopAdvert = 0;
    int64_t earnedGift = 0;
    int64_t spentReveal = 0;
    int64_t spentRemove = 0;
    int32_t revealsUsed = 0;
    int32_t removesUsed = 0;
    int32_t advertsWatched = 0;
    int32_t hintLetters = 0;
    int32_t daysAway = 0;
    bool couldNotAfford = false;

    int64_t Earned() const {
        return earnedContinue + earnedWinAdvert + earnedShopAdvert + earnedGift;
    }
    int64_t Spent() const { return spentReveal + spentRemove; }
};

struct RunOptions {
    int levels = 0;  // 0: the whole pack
    uint64_t seed = 1;
    // "Component.field" = value over the scene's, as lumika-sim's --set.
    std::vector<std::pair<std::string, nlohmann::json>> overrides;
    // Where the player's save folder goes; a folder of its own is made in it and removed.
    std::filesystem::path tempDir = std::filesystem::temp_directory_path();
};

// Plays `kind` from a fresh install over the pack. Throws std::runtime_error when the game
// does not move as a player expects (a level that never ends, a tile that is missing).
std::vector<LevelRow> RunKind(const PlayerKind& kind, const RunOptions& options);

void WriteCsvHeader(std::ostream& out);
void WriteCsvRow(std::ostream& out, const LevelRow& row);

}  // namespace lumika::econ
