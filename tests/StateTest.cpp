// The state layer on its own: the names of the numbered key families, and the wallet with its
// count-up, on an in-memory store and a bare scheduler.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Prefs.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "state/CoinPayout.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace lumika {
namespace {

TEST(SavedKeysTest, FamiliesNameEachNumberWithoutLeadingZerosAndRefuseOthers) {
    EXPECT_EQ(keys::OptionLetter(1).name, "Letter1Saved");
    EXPECT_EQ(keys::OptionState(10).name, "Letter10SavedState");
    EXPECT_EQ(keys::AnswerLetter(8).name, "UserAnswerLetter8Saved");
    EXPECT_EQ(keys::AnswerColor(3).name, "UserAnswerLetter3SavedColor");
    EXPECT_EQ(keys::AnswerPosition(2).name, "UserAnswerLetter2SavedPosition");
    EXPECT_EQ(keys::RevealedLetter(4).name, "Revealed4Letter");
    EXPECT_THROW(keys::OptionLetter(0), std::out_of_range);
    EXPECT_THROW(keys::OptionLetter(13), std::out_of_range);
    EXPECT_THROW(keys::AnswerLetter(9), std::out_of_range);
    EXPECT_THROW(keys::RevealedLetter(5), std::out_of_range);
}

// A flag is "true" or "false"; anything else, a missing key included, is neither.
TEST(SavedKeysTest, FlagsAreOnlyTheirTwoWords) {
    auto prefs = Prefs::InMemory();
    const FlagKey flag{"Probe"};
    EXPECT_FALSE(flag.IsTrue(*prefs));
    EXPECT_FALSE(flag.IsFalse(*prefs));
    for (const char* text : {"True", "1", "", "false "}) {
        prefs->SetString("Probe", text);
        EXPECT_FALSE(flag.IsTrue(*prefs)) << text;
        EXPECT_FALSE(flag.IsFalse(*prefs)) << text;
    }
    flag.Set(*prefs, true);
    EXPECT_EQ(prefs->GetString("Probe"), "true");
    EXPECT_TRUE(keys::NoCodeDataMigrated.IsFalse(*prefs));  // its reader's default
}

TEST(WalletTest, AddStopsAtTheLimitsAndSpendNeverGoesBelowZero) {
    auto prefs = Prefs::InMemory();
    Wallet wallet(*prefs);
    EXPECT_EQ(wallet.Balance(), 0);
    wallet.Add(std::numeric_limits<int32_t>::max() - 1);
    wallet.Add(5);
    EXPECT_EQ(wallet.Balance(), std::numeric_limits<int32_t>::max());

    prefs->SetInt("BalanceCoins", 30);
    EXPECT_FALSE(wallet.Spend(31));
    EXPECT_EQ(wallet.Balance(), 30);
    EXPECT_FALSE(wallet.Spend(-5));
    EXPECT_TRUE(wallet.Spend(30));
    EXPECT_EQ(wallet.Balance(), 0);

    // A balance saved as text counts as 0 and is replaced.
    prefs->SetString("BalanceCoins", "много");
    wallet.Add(4);
    EXPECT_EQ(prefs->TypeOf("BalanceCoins"), Prefs::ValueType::Int);
    EXPECT_EQ(wallet.Balance(), 4);
}

// Runs a count-up at 60 frames a second and notes each change of the balance: its frame
// time and the new balance.
class CountUpTest : public ::testing::Test {
protected:
    std::vector<std::pair<double, int32_t>> Run(const CountUpPlan& plan, int frames = 120) {
        std::vector<std::pair<double, int32_t>> steps;
        Note(steps);
        SequenceRunner runner(scheduler_);
        bool done = false;
        runner.StartSequence([](CoinPayout payout, bool& finished) -> Sequence {
            co_await CountUp(payout);
            finished = true;
        }(CoinPayout::Owe(*prefs_, plan), done));
        Note(steps);
        for (int i = 0; i < frames && !done; ++i) {
            clock_.Advance(1.0 / 60);
            scheduler_.BeginFrame(clock_.Time(), clock_.FrameCount());
            scheduler_.RunPass();
            Note(steps);
        }
        finishedAt_ = clock_.Time();
        return steps;
    }
    void Note(std::vector<std::pair<double, int32_t>>& steps) {
        const int32_t balance = Wallet(*prefs_).Balance();
        if (steps.empty() || steps.back().second != balance) {
            steps.emplace_back(clock_.Time(), balance);
        }
    }

    std::unique_ptr<Prefs> prefs_ = Prefs::InMemory();
    Scheduler scheduler_;
    FrameClock clock_;
    double finishedAt_ = 0;
};

TEST_F(CountUpTest, PaysEqualPartsThenTheRemainderWithTheGivenWaits) {
    struct Case {
        const char* label;
        CountUpPlan plan;
        std::vector<int32_t> balances;  // after each change, from 100
        double lastChange;              // seconds after the start
        double finished;
    };
    const Case cases[] = {
        // Four parts 0.1 s apart and the rest, then the same wait again.
        {"remainder with a wait", {22, 4, 0.1, true, 0.1}, {105, 110, 115, 120, 122}, 0.4, 0.5},
        // The rest comes at once after the last part's wait, and the caller goes on with it.
        {"remainder at once",
         {50, 4, 0.1, true, std::nullopt},
         {112, 124, 136, 148, 150},
         0.4,
         0.4},
        // Six parts of 3 and a last step of 2, as a larger reward pays.
        {"six parts", {20, 6, 0.2, true, 0.1}, {103, 106, 109, 112, 115, 118, 120}, 1.2, 1.3},
        // Five equal parts and no remainder step: what does not divide is not paid.
        {"no remainder", {103, 5, 0.1, false, std::nullopt}, {120, 140, 160, 180, 200}, 0.4, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prefs_->SetInt("BalanceCoins", 100);
        const double start = clock_.Time();
        const auto steps = Run(c.plan);
        ASSERT_EQ(steps.size(), c.balances.size() + 1);
        for (size_t i = 0; i < c.balances.size(); ++i) {
            EXPECT_EQ(steps[i + 1].second, c.balances[i]) << i;
        }
        EXPECT_NEAR(steps[1].first, start, 1e-9);  // the first part at once
        EXPECT_NEAR(steps.back().first - start, c.lastChange, 1.0 / 60 + 1e-9);
        EXPECT_NEAR(finishedAt_ - start, c.finished, 1.0 / 60 + 1e-9);
    }
}

// Coins spent or added by other code between two steps stay counted.
TEST_F(CountUpTest, EachStepReadsTheBalanceAgain) {
    prefs_->SetInt("BalanceCoins", 100);
    SequenceRunner runner(scheduler_);
    runner.StartSequence(CountUp(CoinPayout::Owe(*prefs_, {8, 4, 0.1, true, std::nullopt})));
    EXPECT_EQ(Wallet(*prefs_).Balance(), 102);
    ASSERT_TRUE(Wallet(*prefs_).Spend(50));
    for (int i = 0; i < 60; ++i) {
        clock_.Advance(1.0 / 60);
        scheduler_.BeginFrame(clock_.Time(), clock_.FrameCount());
        scheduler_.RunPass();
    }
    EXPECT_EQ(Wallet(*prefs_).Balance(), 58);
}

}  // namespace
}  // namespace lumika
