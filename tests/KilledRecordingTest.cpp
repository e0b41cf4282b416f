// The recording of a killed run stops wherever the kill fell; played back it must end where
// the run's store may have been left, with nothing reported as going another way.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run whose pause commits on the spot: past the start flow, the pause writes the time the
// player was last seen.
std::vector<json> RecordPausingRun(const fs::path& root) {
    const fs::path file = root / "run.jsonl";
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", (root / "save").string(), "--record", file.string()},
        "frame\nwait 3\nclock +120\npause\nquit\n");
    EXPECT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

size_t IndexOf(const std::vector<json>& lines, const char* key) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(key)) {
            return i;
        }
    }
    ADD_FAILURE() << "no \"" << key << "\" line";
    return 0;
}

// The digest of the last commit line before `end`.
std::string CommitBefore(const std::vector<json>& lines, size_t end) {
    std::string digest;
    for (size_t i = 1; i < end; ++i) {
        if (lines[i].contains("digest") && !lines[i].contains("end")) {
            digest = lines[i]["digest"];
        }
    }
    return digest;
}

TEST(KilledRecordingTest, ReplayEndsOnTheLastCommitRecorded) {
    testing::TempFolder root("lumika-killed-recording");
    const std::vector<json> lines = RecordPausingRun(root.path());
    const size_t pause = IndexOf(lines, "pause");
    ASSERT_TRUE(lines.at(pause + 1).contains("digest")) << "the pause must commit";
    struct Case {
        const char* killed;
        size_t kept;  // lines of the recording left on disk
    };
    const Case cases[] = {
        // The commit the pause made may or may not be on disk; its line is not.
        {"after the pause's line", pause + 1},
        {"after the pause's commit line", pause + 2},
        {"with half a line written", pause + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        const fs::path cut = root.path() / "cut.jsonl";
        {
            std::ofstream out(cut);
            for (size_t i = 0; i < c.kept; ++i) {
                out << lines[i].dump() << "\n";
            }
            if (std::string(c.killed).starts_with("with half")) {
                out << R"({"f":)";
            }
        }
        const testing::ChildRun replay =
            testing::RunChild(LUMIKA_SIM_BINARY, {"--replay", cut.string(), "--check"});
        EXPECT_TRUE(replay.Exited(0)) << replay.Describe() << "\n" << replay.err;
        const json result = json::parse(replay.out);
        EXPECT_EQ(result["digest"], CommitBefore(lines, c.kept)) << replay.out;
        EXPECT_TRUE(result["divergence"].is_null()) << replay.out;
        EXPECT_FALSE(result["ended"].get<bool>());
    }
}

}  // namespace
}  // namespace lumika
