// lumika-pack as a child process: `validate` on the shipped pack and on a broken one.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

struct PackRun {
    int status = -1;     // exit status, or -1 when it did not exit normally
    std::string output;  // standard output, then standard error
};

PackRun RunPack(const std::vector<std::string>& args) {
    const testing::ChildRun child = testing::RunChild(LUMIKA_PACK_BINARY, args);
    return {child.code, child.out + child.err};
}

class LevelPackToolTest : public ::testing::Test {
protected:
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    testing::TempFolder folder_{"lumika-pack"};
    const std::filesystem::path root_ = folder_.path();
};

TEST_F(LevelPackToolTest, ShippedPackIsGood) {
    const std::string pack = LUMIKA_SOURCE_DATA_DIR "/levels.json";
    const PackRun run = RunPack({"validate", pack});
    EXPECT_EQ(run.status, 0) << run.output << "(the pictures come from `make assets`)";
    const auto lines = testing::Lines(run.output);
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines[0].find(pack + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" levels and their "), std::string::npos) << lines[0];
}

// Every problem of a broken pack is listed with its file and item; the good level is not.
TEST_F(LevelPackToolTest, BrokenPackListsEveryProblem) {
    Write("levels/pack.json", R"({"NumOfItems":[
        {"num":1,"word":"КОТ"}, {"num":1,"word":"ДОМ"}, {"num":3,"word":"МОРОЖЕНОЕ"},
        {"num":4,"word":"CЫР"}, {"num":5,"word":"КОТ"}, {"num":6,"word":"ЛЕС"},
        {"num":7,"word":"МЯЧ"}, {"num":8,"word":"ЛУНА"}]})");
    std::string sprites;
    for (const char* word : {"КОТ", "ДОМ", "МОРОЖЕНОЕ", "CЫР", "ЛЕС", "МЯЧ", "ЛУНА"}) {
        for (int n = 1; n <= 4; ++n) {
            const std::string file = std::string("pics/") + word + std::to_string(n) + ".svg";
            const std::string name = std::string("_LevelsImages/") + word + "_" + std::to_string(n);
            if (name == "_LevelsImages/ЛУНА_4") {
                continue;  // not listed
            }
            if (name != "_LevelsImages/ЛЕС_3") {  // listed, but no file
                Write(file, "<svg/>");
            }
            const std::string listed = name == "_LevelsImages/МЯЧ_4" ? "pics/./МЯЧ2.svg" : file;
            sprites +=
                std::string(sprites.empty() ? "" : ",") + "\"" + name + "\":\"" + listed + "\"";
        }
    }
    // Manifest paths are relative to the manifest folder's parent: root_ here.
    Write("manifest/resources.json", "{\"sprites\":{" + sprites + "}}");

    const std::string pack = (root_ / "levels/pack.json").string();
    const std::string manifest = (root_ / "manifest/resources.json").string();
    const PackRun run = RunPack({"validate", pack, "--manifest", manifest});
    EXPECT_EQ(run.status, 2) << run.output;

    const std::string cases[][2] = {
        {pack, "NumOfItems[1] (num 1, \"ДОМ\"): num is used twice"},
        {pack, "NumOfItems[2] (num 3, \"МОРОЖЕНОЕ\"): the word has 9 letters, not 3 to 8"},
        {pack, "NumOfItems[3] (num 4, \"CЫР\"): the word has the letter \"C\""},
        {pack, "NumOfItems[4] (num 5, \"КОТ\"): the word is used twice, first by NumOfItems[0]"},
        {manifest, "NumOfItems[5] (num 6, \"ЛЕС\"): picture \"_LevelsImages/ЛЕС_3\" is the file " +
                       (root_ / "pics/ЛЕС3.svg").string() + ", which does not exist"},
        {manifest,
         "NumOfItems[6] (num 7, \"МЯЧ\"): pictures \"_LevelsImages/МЯЧ_2\" and "
         "\"_LevelsImages/МЯЧ_4\" are the same file"},
        {manifest,
         "NumOfItems[7] (num 8, \"ЛУНА\"): picture \"_LevelsImages/ЛУНА_4\" is not in "
         "the manifest"},
    };
    const auto lines = testing::Lines(run.output);
    for (const auto& [file, problem] : cases) {
        bool found = false;
        for (const auto& line : lines) {
            found = found || line.starts_with("lumika-pack: " + file + ": " + problem);
        }
        EXPECT_TRUE(found) << file << ": " << problem << "\n" << run.output;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "lumika-pack: 7 problem(s)") << run.output;
    EXPECT_EQ(lines.size(), 8u) << run.output;  // nothing about the good level КОТ
}

TEST_F(LevelPackToolTest, UnreadablePackAndBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const std::string missing = (root_ / "nothing.json").string();
    const Case cases[] = {
        {{"validate", missing}, 2, "nothing.json: cannot be read"},
        {{}, 1, "usage: lumika-pack validate PACK"},
        {{"check", missing}, 1, "usage:"},
        {{"validate", missing, "--manifest"}, 1, "usage:"},
        {{"validate", missing, "--verbose"}, 1, "usage:"},
    };
    for (const Case& c : cases) {
        const PackRun run = RunPack(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace lumika
