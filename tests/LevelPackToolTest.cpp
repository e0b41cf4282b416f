// lumika-pack as a child process: `validate` on the shipped pack, on a broken one, and on
// copies of the shipped pack with one fault of each kind put back.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
    // The streams are joined one after the other, so lines of standard error come last whatever
    // the order they were written in.
    return {child.code, child.out + child.err};
}

class LevelPackToolTest : public ::testing::Test {
protected:
    // Writes a file below root_, making its folders first because a stream does not create them. A
    // file already there is replaced, which lets the test cases reuse one name.
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    // Must stay above root_: members are initialised in the order of their declaration, and root_
    // takes its path from this one.
    testing::TempFolder folder_{"lumika-pack"};
    const std::filesystem::path root_ = folder_.path();
};

TEST_F(LevelPackToolTest, ShippedPackIsGood) {
    const std::string pack = LUMIKA_SOURCE_DATA_DIR "/levels.json";
    const PackRun run = RunPack({"validate", pack});
    EXPECT_EQ(run.status, 0) << run.output << "(the pictures come from `make assets`)";
    const auto lines = testing::Lines(run.output);
    // A single line also means that the shipped pack draws no warnings.
    ASSERT_EQ(lines.size(), 1u) << run.output;
    EXPECT_NE(lines[0].find(pack + ": "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(" levels and their "), std::string::npos) << lines[0];
}

// Every problem of a broken pack is listed with its file and item; the good level is not.
TEST_F(LevelPackToolTest, BrokenPackListsEveryProblem) {
    // One fault for each entry after the first: a num used twice, nine letters, a Latin C that
    // looks like the Cyrillic С, a word used twice, and three faults that lie in the pictures of
    // ЛЕС, МЯЧ and ЛУНА.
    Write("levels/pack.json", R"({"NumOfItems":[
        {"num":1,"word":"КОТ"}, {"num":1,"word":"ДОМ"}, {"num":3,"word":"МОРОЖЕНОЕ"},
        {"num":4,"word":"CЫР"}, {"num":5,"word":"КОТ"}, {"num":6,"word":"ЛЕС"},
        {"num":7,"word":"МЯЧ"}, {"num":8,"word":"ЛУНА"}]})");
    std::string sprites;
    // Seven words serve eight levels, since КОТ is there twice.
    for (const char* word : {"КОТ", "ДОМ", "МОРОЖЕНОЕ", "CЫР", "ЛЕС", "МЯЧ", "ЛУНА"}) {
        for (int n = 1; n <= 4; ++n) {
            // The file name has no underscore but the sprite name has one: "_LevelsImages/ЛЕС_3"
            // stands for pics/ЛЕС3.svg.
            const std::string file = std::string("pics/") + word + std::to_string(n) + ".svg";
            const std::string name = std::string("_LevelsImages/") + word + "_" + std::to_string(n);
            if (name == "_LevelsImages/ЛУНА_4") {
                continue;  // not listed
            }
            if (name != "_LevelsImages/ЛЕС_3") {  // listed, but no file
                Write(file, "<svg/>");
            }
            // The extra "./" spells the path of МЯЧ's second picture in another way, so comparing
            // the manifest's texts would not show that both are one file.
            const std::string listed = name == "_LevelsImages/МЯЧ_4" ? "pics/./МЯЧ2.svg" : file;
            // The comma goes in front of each entry but the first. An entry that was skipped above
            // therefore leaves no stray comma behind.
            sprites +=
                std::string(sprites.empty() ? "" : ",") + "\"" + name + "\":\"" + listed + "\"";
        }
    }
    // Manifest paths are relative to the manifest folder's parent: root_ here.
    Write("manifest/resources.json", "{\"sprites\":{" + sprites + "}}");

    const std::string pack = (root_ / "levels/pack.json").string();
    // The manifest is not in the pack's folder here, so it is named with --manifest.
    const std::string manifest = (root_ / "manifest/resources.json").string();
    const PackRun run = RunPack({"validate", pack, "--manifest", manifest});
    // The tool exits with 2 when it finds problems and with 1 when its arguments are wrong.
    // Warnings alone leave the status at 0.
    EXPECT_EQ(run.status, 2) << run.output;

    // Faults of a word are reported under the pack's path and faults of a picture under the
    // manifest's, but both name the entry by its position in the pack.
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
            // Compared from the start of the line, so the file and the entry must be right while
            // the message may go on after the text given.
            found = found || line.starts_with("lumika-pack: " + file + ": " + problem);
        }
        EXPECT_TRUE(found) << file << ": " << problem << "\n" << run.output;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "lumika-pack: 7 problem(s)") << run.output;
    // Seven problems and the closing count.
    EXPECT_EQ(lines.size(), 8u) << run.output;  // nothing about the good level КОТ
}

// A copy of the shipped pack and its manifest under data/ of a project folder whose
// node_modules/ is the real one, so the pictures and the ё list are found.
class ShippedPackCopyTest : public LevelPackToolTest {
public:  // for the edits of the table
    // Parsing throws when the file can't be opened or is not JSON, which fails the test at once.
    static nlohmann::json Read(const std::string& path) {
        return nlohmann::json::parse(std::ifstream(path));
    }

    void SetUp() override {
        // The manifest's paths begin with node_modules/ and are resolved from the parent of data/,
        // which is root_. The link makes them reach the real pictures without copying them.
        fs::create_directory_symlink(fs::path(LUMIKA_SOURCE_DATA_DIR) / "../node_modules",
                                     root_ / "node_modules");
    }

    // The shipped files again, without the last case's edit.
    void Reset() {
        pack_ = Read(LUMIKA_SOURCE_DATA_DIR "/levels.json");
        manifest_ = Read(LUMIKA_SOURCE_DATA_DIR "/resources.json");
    }

    // The word of level n (from 1) is the new one, and so are its picture names.
    void Rename(size_t n, const std::string& word) {
        // Copied out before the word is overwritten, as the old picture names are built from it.
        const std::string old = pack_["NumOfItems"][n - 1]["word"];
        pack_["NumOfItems"][n - 1]["word"] = word;
        for (int k = 1; k <= 4; ++k) {
            const std::string suffix = "_" + std::to_string(k);
            auto& sprites = manifest_["sprites"];
            // Only the names move; the files behind them stay the same, so the word is the one
            // thing wrong with the renamed level. The new word must differ from the old one, or
            // the erase below would drop the entry just written.
            sprites["_LevelsImages/" + word + suffix] = sprites["_LevelsImages/" + old + suffix];
            sprites.erase("_LevelsImages/" + old + suffix);
        }
    }

    // Points picture k of the word at another emoji file. Only the file name is passed in; the
    // folder is the one the shipped pictures come from.
    void SetPicture(const std::string& word, int k, const std::string& file) {
        manifest_["sprites"]["_LevelsImages/" + word + "_" + std::to_string(k)] =
            "node_modules/@twemoji/svg/" + file;
    }

    // The reverse of SetPicture: it gives the bare file name, which can be handed straight back to
    // it. A name the manifest lacks gives null, and turning that into a string throws.
    std::string Picture(const std::string& word, int k) {
        const std::string path =
            manifest_["sprites"]["_LevelsImages/" + word + "_" + std::to_string(k)];
        return fs::path(path).filename().string();
    }

    // Writes the edited pair side by side and runs the tool on it. No --manifest is passed, as the
    // tool finds resources.json next to the pack.
    PackRun Validate() {
        Write("data/levels.json", pack_.dump());
        Write("data/resources.json", manifest_.dump());
        return RunPack({"validate", (root_ / "data/levels.json").string()});
    }

    nlohmann::json pack_;
    nlohmann::json manifest_;
};

TEST_F(ShippedPackCopyTest, EachKindOfFaultPutBackIsRefused) {
    struct Case {
        const char* fault;
        // Gets the fixture passed in, so the edits need no capture and can use its public helpers.
        std::function<void(ShippedPackCopyTest&)> edit;
        // Not the same for all rows: the last fault draws just a warning, and the tool still exits
        // with 0.
        int status;
        const char* file;  // "levels.json" or "resources.json"
        std::string says;  // what follows "lumika-pack: FILE: "
    };
    const Case cases[] = {
        {"two levels share three pictures",
         [](ShippedPackCopyTest& t) {
             // Three of the four pictures are taken over from level 1. Going through Picture keeps
             // the case independent of which files КОТ has at the moment.
             for (int k = 1; k <= 3; ++k) {
                 t.SetPicture("ДОМ", k, t.Picture("КОТ", k));
             }
         },
         2, "resources.json",
         "NumOfItems[1] (num 2, \"ДОМ\"): shares 3 pictures with NumOfItems[0] (num 1, \"КОТ\")"},
        {"a gender and a skin tone",
         [](ShippedPackCopyTest& t) {
             // Without the skin tone 1f3fb and the gender part 200d-2642-fe0f the second name
             // comes down to 1f9d6, which is the first.
             t.SetPicture("КОТ", 1, "1f9d6.svg");
             t.SetPicture("КОТ", 3, "1f9d6-1f3fb-200d-2642-fe0f.svg");
         },
         2, "resources.json",
         "NumOfItems[0] (num 1, \"КОТ\"): pictures \"_LevelsImages/КОТ_1\" and "
         "\"_LevelsImages/КОТ_3\" are variants of one emoji"},
        {"a selector inside the sequence",
         [](ShippedPackCopyTest& t) {
             // Here a selector fe0f stands right after the base as well as at the end. Dropping
             // just the last one would leave 1f3cb-fe0f, which does not equal 1f3cb.
             t.SetPicture("ЛЕС", 2, "1f3cb.svg");
             t.SetPicture("ЛЕС", 4, "1f3cb-fe0f-200d-2640-fe0f.svg");
         },
         2, "resources.json",
         "NumOfItems[2] (num 3, \"ЛЕС\"): pictures \"_LevelsImages/ЛЕС_2\" and "
         "\"_LevelsImages/ЛЕС_4\" are variants of one emoji"},
        {"the family and a family of three",
         [](ShippedPackCopyTest& t) {
             // The two names have no code in common, so stripping tones and genders can't match
             // them. A family joined from single people has to be known as a variant of the family
             // sign.
             t.SetPicture("ДОМ", 1, "1f46a.svg");
             t.SetPicture("ДОМ", 2, "1f468-200d-1f469-200d-1f466.svg");
         },
         2, "resources.json",
         "NumOfItems[1] (num 2, \"ДОМ\"): pictures \"_LevelsImages/ДОМ_1\" and "
         "\"_LevelsImages/ДОМ_2\" are variants of one emoji"},
        {"a misspelt word", [](ShippedPackCopyTest& t) { t.Rename(2, "КАРОВА"); }, 2, "levels.json",
         "NumOfItems[1] (num 2, \"КАРОВА\"): the word is not in the Russian"},
        {"an inflected form", [](ShippedPackCopyTest& t) { t.Rename(3, "ЛЕСА"); }, 2, "levels.json",
         "NumOfItems[2] (num 3, \"ЛЕСА\"): the word is a form of \"лес\", not its dictionary "
         "form"},
        {"е for ё", [](ShippedPackCopyTest& t) { t.Rename(1, "ЦЫПЛЕНОК"); }, 2, "levels.json",
         "NumOfItems[0] (num 1, \"ЦЫПЛЕНОК\"): the word is written \"ЦЫПЛЁНОК\", with Ё"},
        {"one picture in many levels",
         [](ShippedPackCopyTest& t) {
             // Thirteen levels are one more than the 12 allowed. The loop relies on the shipped
             // pack having at least that many levels.
             for (size_t n = 1; n <= 13; ++n) {
                 t.SetPicture(t.pack_["NumOfItems"][n - 1]["word"], 1, "1f9ff.svg");
             }
         },
         0, "resources.json", "warning: picture 1f9ff.svg is in 13 levels, more than 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Needed before the first case too, since both documents start out as null. Later it keeps
        // the faults from piling up.
        Reset();
        c.edit(*this);
        const PackRun run = Validate();
        EXPECT_EQ(run.status, c.status) << run.output;
        const std::string prefix = "lumika-pack: " + (root_ / "data" / c.file).string() + ": ";
        bool found = false;
        for (const auto& line : testing::Lines(run.output)) {
            // Other lines may stand beside the wanted one, as an edit of the shipped pack can set
            // off more than one message.
            found = found || line.starts_with(prefix + c.says);
        }
        EXPECT_TRUE(found) << prefix << c.says << "\n" << run.output;
    }
}

// The curation tool: the shipped files are what the list gives, and the list's hard marks are
// measured, never written by hand.
TEST_F(LevelPackToolTest, CurationToolMeasuresTheMarks) {
    const auto build = [](const std::vector<std::string>& args) {
        // The script comes first because the program started is Python; the tool's own arguments
        // follow it.
        std::vector<std::string> all = {LUMIKA_PACK_BUILD_SCRIPT};
        all.insert(all.end(), args.begin(), args.end());
        const testing::ChildRun child = testing::RunChild(LUMIKA_PYTHON, all);
        return PackRun{child.code, child.out + child.err};
    };
    const PackRun shipped = build({"--check"});
    EXPECT_EQ(shipped.status, 0) << shipped.output;

    std::vector<std::string> lines;
    std::ifstream in(fs::path(LUMIKA_PACK_BUILD_SCRIPT).parent_path() / "levels.txt");
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Returns a reference into the list, so that a case edits the line in place; without the
    // written return type the lambda would return a copy. The space after the word keeps ЛЕС from
    // matching a longer word that begins with it.
    const auto level = [&lines](const std::string& word) -> std::string& {
        for (auto& line : lines) {
            if (line.starts_with(word + " ")) {
                return line;
            }
        }
        // There is no line to refer to, so the test ends here instead of editing the wrong one.
        throw std::runtime_error(word + " is not in levels.txt");
    };
    struct Case {
        const char* fault;
        std::function<void()> edit;
        std::string says;
    };
    // The first edit puts "!" before the line, so level("ДОМ") can't find it any more until the
    // list is restored. The second cuts the line off at its last " =", which takes the judgement
    // away and leaves what stands before it.
    const Case cases[] = {
        {"a hard mark by hand", [&] { level("ДОМ") = "!" + level("ДОМ"); },
         "(ДОМ): a hard mark '!' by hand"},
        {"no judgement of the pictures",
         [&] { level("ЛЕС") = level("ЛЕС").substr(0, level("ЛЕС").rfind(" =")); },
         "(ЛЕС): needs =N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Kept so that each case starts from the shipped list.
        const auto saved = lines;
        c.edit();
        std::ofstream out(root_ / "levels.txt");
        for (const auto& line : lines) {
            out << line << "\n";
        }
        // The stream lives until the end of the loop body, so without closing it the tool could
        // read a file whose tail is still in the buffer.
        out.close();
        // Restored as soon as the edited lines are in the file.
        lines = saved;
        // Points the tool at the edited copy; the shipped list is never written to.
        const PackRun run = build({"--check", "--list", (root_ / "levels.txt").string()});
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

TEST_F(LevelPackToolTest, UnreadablePackAndBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Nothing creates this file. The rows with wrong arguments name it as well and still expect 1,
    // so the arguments are judged before the pack is opened.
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
