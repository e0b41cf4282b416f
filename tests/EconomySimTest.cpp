// The economy simulator's rows must add up, or its plots mislead: every coin the balance moved
// by is booked to a source or a booster.
#include <gtest/gtest.h>

#include <sstream>

#include "econ/EconomySim.h"

namespace lumika::econ {
namespace {

// A dear reveal, so the reveal player both spends and
// runs short within a few levels; the hard lists put the first levels on them, with three very
// hard ones so a remove player uses up its two free removes and then pays.
RunOptions ShortRun(int levels) {
    RunOptions options;
    options.levels = levels;
    options.overrides = {{"LevelVariables.RevealBoosterPriceCost", 120},
                         {"LevelVariables.RemoveBoosterPriceCost", 70},
                         {"WinScreenLogic.HardLevels", {2, 3, 4, 5}},
                         {"WinScreenLogic.SuperHardLevels", {6, 7, 8}}};
    return options;
}

TEST(EconomySimTest, EveryRowAddsUpAndFollowsTheLast) {
    for (const char* name : {"stuck-on-hard", "advert-lover", "never-adverts", "both-boosters"}) {
        SCOPED_TRACE(name);
        const std::vector<LevelRow> rows = RunKind(*FindKind(name), ShortRun(8));
        ASSERT_EQ(rows.size(), 8u);
        for (size_t i = 0; i < rows.size(); ++i) {
            const LevelRow& r = rows[i];
            SCOPED_TRACE("level " + std::to_string(r.level));
            EXPECT_EQ(r.balanceAfter, r.balanceBefore + r.Earned() - r.Spent());
            EXPECT_GT(r.earnedContinue + r.earnedWinAdvert, 0) << "every level pays";
            if (i > 0) {
                EXPECT_EQ(r.balanceBefore, rows[i - 1].balanceAfter);
            }
        }
    }
}

// The reveal player pays the price on the hard levels its free uses do not cover, and once short it
// says so and watches the shop advert; the player who never watches stays short.
TEST(EconomySimTest, ShortOfCoinsIsBookedPerKind) {
    const std::vector<LevelRow> stuck = RunKind(*FindKind("stuck-on-hard"), ShortRun(8));
    const std::vector<LevelRow> never = RunKind(*FindKind("never-adverts"), ShortRun(8));
    int64_t shopCoins = 0;
    bool short_ = false;
    for (const LevelRow& r : stuck) {
        EXPECT_TRUE(r.spentReveal == 0 || r.spentReveal == 120) << "level " << r.level;
        // A free use (a new player has a few) costs nothing; a paid one the price.
        if (r.spentReveal > 0) {
            EXPECT_EQ(r.revealsUsed, 1) << "level " << r.level;
        }
        shopCoins += r.earnedShopAdvert;
        short_ = short_ || r.couldNotAfford;
    }
    EXPECT_TRUE(short_);
    EXPECT_GT(shopCoins, 0);
    int neverShort = 0;
    for (const LevelRow& r : never) {
        EXPECT_EQ(r.advertsWatched, 0);
        neverShort += r.couldNotAfford ? 1 : 0;
    }
    EXPECT_GT(neverShort, 0);
}

// The remove player removes on very hard levels only, once each: free while the free uses last,
// then at the price.
TEST(EconomySimTest, RemovesAreBookedOnVeryHardLevels) {
    int removes = 0;
    int64_t spent = 0;
    for (const LevelRow& r : RunKind(*FindKind("both-boosters"), ShortRun(8))) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        EXPECT_LE(r.removesUsed, r.difficulty == "SuperHard" ? 1 : 0);
        EXPECT_TRUE(r.spentRemove == 0 || (r.spentRemove == 70 && r.removesUsed == 1));
        removes += r.removesUsed;
        spent += r.spentRemove;
    }
    EXPECT_EQ(removes, 3);
    EXPECT_EQ(spent, 70) << "two free removes, then one paid";
}

TEST(EconomySimTest, CsvHasOneColumnPerHeaderName) {
    std::ostringstream out;
    WriteCsvHeader(out);
    WriteCsvRow(out, LevelRow{.kind = "solver", .level = 1, .difficulty = "Classic"});
    std::istringstream lines(out.str());
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    EXPECT_EQ(std::count(header.begin(), header.end(), ','),
              std::count(row.begin(), row.end(), ','));
}

}  // namespace
}  // namespace lumika::econ
