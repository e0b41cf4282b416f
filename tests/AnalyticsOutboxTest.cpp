// The analytics outbox file in the save folder: private like the store, and bounded.
#include "services/sim/AnalyticsOutbox.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 0777;
}

std::vector<nlohmann::json> LinesOf(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        out.push_back(nlohmann::json::parse(line));  // every line whole
    }
    return out;
}

// A report with a custom user id in it, numbered.
Effect Report(int n) {
    return {"analytics.param",
            {{"name", "level_start"}, {"custom_user_id", "CdSthX17092836000333333"}, {"n", n}}};
}

class AnalyticsOutboxTest : public ::testing::Test {
protected:
    testing::TempFolder folder_{"lumika-outbox"};
    const fs::path file_ = folder_.path() / "save" / "analytics.jsonl";
    const fs::path old_ = folder_.path() / "save" / "analytics.jsonl.1";
    EffectRecorder effects_;
};

TEST_F(AnalyticsOutboxTest, FilesAreTheOwnersOnly) {
    const mode_t saved = ::umask(0);  // an ofstream would create 0666 under this
    {
        AnalyticsOutbox outbox(effects_, file_, 600);
        for (int n = 0; n < 12; ++n) {
            outbox.Send(Report(n));
        }
    }
    ::umask(saved);
    EXPECT_EQ(ModeOf(file_), 0600u);
    ASSERT_TRUE(fs::exists(old_));
    EXPECT_EQ(ModeOf(old_), 0600u);

    // An outbox left readable by an older build is tightened when it is next written.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
    AnalyticsOutbox(effects_, file_).Send(Report(12));
    EXPECT_EQ(ModeOf(file_), 0600u);
}

// The newest reports are kept, in order, in at most two files of at most the bound each, and a
// restart goes on from the size the file has.
TEST_F(AnalyticsOutboxTest, RotatesToOneOldFileAtTheBound) {
    constexpr uintmax_t kBound = 1000;
    const size_t lineBytes = Report(10).fields.dump().size() + 30;  // with "event", roughly
    int sent = 0;
    for (int run = 0; run < 3; ++run) {
        AnalyticsOutbox outbox(effects_, file_, kBound);
        for (int i = 0; i < 20; ++i) {
            outbox.Send(Report(sent++));
            EXPECT_LE(fs::file_size(file_), kBound);
        }
    }
    EXPECT_EQ(effects_.Recorded().size(), static_cast<size_t>(sent));
    EXPECT_LE(fs::file_size(old_), kBound);
    EXPECT_GT(fs::file_size(old_), kBound - 2 * lineBytes) << "rotated at the bound, not early";
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
        ++files;
        EXPECT_TRUE(entry.path() == file_ || entry.path() == old_) << entry.path();
    }
    EXPECT_EQ(files, 2u);

    std::vector<nlohmann::json> kept = LinesOf(old_);
    for (nlohmann::json& line : LinesOf(file_)) {
        kept.push_back(std::move(line));
    }
    ASSERT_FALSE(kept.empty());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i]["n"], sent - static_cast<int>(kept.size()) + static_cast<int>(i));
        EXPECT_EQ(kept[i]["event"], "analytics.param");
    }
}

}  // namespace
}  // namespace lumika
