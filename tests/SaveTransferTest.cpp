// Moving a save between folders: export, import, and every file import must refuse.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/Prefs.h"
#include "state/SaveTransfer.h"
#include "support/ChildProcess.h"
#include "support/FileText.h"
#include "support/LogRoom.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using testing::ReadAll;
using testing::WriteAll;

// A snapshot by file name, compared whole before and after an import that must change nothing.
std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        out[entry.path().filename().string()] = ReadAll(entry.path());
    }
    return out;
}

// Compares stores by their content, not by the bytes of the file. The store is looked for as
// prefs.db in the folder, and the opened object is gone again when this returns.
uint64_t DigestOf(const fs::path& folder) {
    return Prefs::Open(folder / "prefs.db")->Digest();
}

// A save played a little by the real game, so the file holds what a player's would.
void PlayInto(const fs::path& save) {
    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void. The 777
    // coins set here are what the tests below expect to find again.
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", save.string(), "--seed", "11"},
        "frame 3\ntap LetterElement3\nframe 2\nprefs set BalanceCoins int 777\nquit\n");
    ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
}

TEST(SaveTransferTest, RoundTripThroughBothGamesGivesTheSameStore) {
    testing::TempFolder root("lumika-transfer");
    const fs::path from = root.path() / "from";
    PlayInto(from);
    const fs::path file = root.path() / "save.json";
    struct Step {
        const char* program;
        std::vector<std::string> args;
    };
    // The order matters: the first step writes the file that the second one reads. One game
    // exports and the other imports, so the format has to be common to both.
    const Step steps[] = {
        {LUMIKA_SIM_BINARY, {"--save", from.string(), "--export", file.string()}},
        {LUMIKA_DESKTOP_BINARY,
         {"--save", (root.path() / "to").string(), "--import", file.string()}},
    };
    // Overwritten by each step, so after the loop it holds what the import printed.
    std::string said;
    for (const Step& step : steps) {
        const testing::ChildRun run = testing::RunChild(step.program, step.args, "");
        ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
        said = run.out;
    }
    // The new folder had no store: nothing of the player's is set aside there.
    EXPECT_NE(said.find("the folder had no store before"), std::string::npos) << said;
    for (const auto& entry : fs::directory_iterator(root.path() / "to")) {
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        EXPECT_EQ(entry.path().filename().string().rfind("prefs.db.before-import-", 0),
                  std::string::npos)
            << entry.path();
    }
    // Exactly read and write for the owner and nothing for group or others; the mask leaves the
    // file type out of the comparison.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(DigestOf(root.path() / "to"), DigestOf(from));
    EXPECT_EQ(Prefs::Open(root.path() / "to" / "prefs.db")->GetInt("BalanceCoins"), 777);

    // A folder with no save (a mistyped path) exports nothing and is left as it was.
    std::ostringstream none, noneErr;
    // From here on the functions are called in this process. Status 2 is the refusal, and the
    // checks after it make sure that looking for a save created neither the folder nor the file.
    EXPECT_EQ(
        ExportSaveFolder(root.path() / "typo", root.path() / "typo.json", "test", none, noneErr),
        2);
    EXPECT_NE(noneErr.str().find("no save in"), std::string::npos) << noneErr.str();
    EXPECT_FALSE(fs::exists(root.path() / "typo"));
    EXPECT_FALSE(fs::exists(root.path() / "typo.json"));

    // Into a folder with a save of its own: that one is kept aside, whole.
    const fs::path other = root.path() / "other";
    {
        // The block closes this store before the digest is taken and the import replaces it.
        auto prefs = Prefs::Open(other / "prefs.db");
        prefs->SetInt("BalanceCoins", 5);
        prefs->SetString("Custom_user_id", "someone-else");
    }
    // Taken before the import, as afterwards prefs.db holds the other save.
    const uint64_t otherDigest = DigestOf(other);
    std::ostringstream out, err;
    ASSERT_EQ(ImportSaveFolder(other, file, "test", out, err), 0) << err.str();
    EXPECT_EQ(DigestOf(other), DigestOf(from));
    fs::path aside;
    for (const auto& entry : fs::directory_iterator(other)) {
        // The rest of the name is not known here, so the file is found by its prefix and then must
        // also be named in the output.
        if (entry.path().filename().string().rfind("prefs.db.before-import-", 0) == 0) {
            aside = entry.path();
        }
    }
    ASSERT_FALSE(aside.empty()) << out.str();
    EXPECT_NE(out.str().find(aside.string()), std::string::npos) << out.str();
    // DigestOf opens prefs.db inside a folder, so the store set aside is copied under that name
    // into a folder of its own.
    fs::create_directories(root.path() / "aside");
    fs::copy_file(aside, root.path() / "aside" / "prefs.db");
    EXPECT_EQ(DigestOf(root.path() / "aside"), otherDigest);
}

// In the driver the export is of what the running game shows; a sound import ends the run,
// and nothing the ending game writes lands on the new store.
TEST(SaveTransferTest, DriverExportsTheRunningGameAndEndsTheRunOnImport) {
    testing::TempFolder root("lumika-transfer");
    const fs::path donor = root.path() / "donor";
    const fs::path file = root.path() / "save.json";
    const testing::ChildRun exported = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", donor.string(), "--seed", "3"},
        "frame 2\nprefs set BalanceCoins int 1234\nsave export " + file.string() + "\nquit\n");
    ASSERT_TRUE(exported.Exited(0)) << exported.err;
    EXPECT_NE(exported.out.find("{\"file\":\"" + file.string()), std::string::npos) << exported.out;
    // Equal counts mean that the export left out no key of the store and added none.
    EXPECT_EQ(ImportRows(ReadAll(file), "x").size(), Prefs::Open(donor / "prefs.db")->KeyCount());

    const fs::path save = root.path() / "save";
    const testing::ChildRun run =
        testing::RunChild(LUMIKA_SIM_BINARY, {"--save", save.string(), "--seed", "9"},
                          "frame 2\nsave import " + (root.path() / "missing.json").string() +
                              "\nclock +7200\nsave import " + file.string() + "\nframe 1\n");
    ASSERT_TRUE(run.Exited(0)) << run.err;
    std::vector<json> replies;
    for (const std::string& line : testing::Lines(run.out)) {
        // The output can hold JSON lines that are not answers to a command; only those with an
        // "ok" field are counted.
        if (const json reply = json::parse(line); reply.contains("ok")) {
            replies.push_back(reply);
        }
    }
    // Checked before the replies are indexed, up to replies[3].
    ASSERT_EQ(replies.size(), 4u) << run.out << "the frame after the import gets no reply";
    EXPECT_EQ(replies[1]["ok"], false);
    EXPECT_NE(replies[1]["error"].get<std::string>().find("missing.json: cannot be read"),
              std::string::npos);
    EXPECT_EQ(replies[3]["ok"], true) << replies[3];
    // The save folder already had this run's own store, so the import must have set it aside and
    // named a file that exists.
    EXPECT_TRUE(fs::exists(replies[3]["aside"].get<std::string>()));
    auto imported = Prefs::Open(save / "prefs.db");
    EXPECT_EQ(imported->GetInt("BalanceCoins"), 1234);
    std::vector<Prefs::Row> rows = ImportRows(ReadAll(file), "x");
    // The digest worked out from the file's rows must equal that of the store on disk, which
    // covers every key and not just the coins.
    EXPECT_EQ(imported->Digest(), Prefs::DigestOf(rows));
    imported.reset();

    // What the old game would still write in the frames it has left lands nowhere.
    const fs::path panel = root.path() / "panel";
    {
        // The same path without a process: one write before the import, two after it. The digest
        // is read once the object is destroyed, so a late write on closing would show as well.
        auto prefs = Prefs::Open(panel / "prefs.db");
        prefs->SetInt("BalanceCoins", 1);
        ImportRunning(*prefs, file);
        prefs->SetInt("BalanceCoins", 2);
        prefs->SetString("sysString", "later");
    }
    EXPECT_EQ(Prefs::Open(panel / "prefs.db")->Digest(), Prefs::DigestOf(rows));
}

// The tester's panel moves the save through export.json in the save folder.
TEST(SaveTransferTest, PanelButtonsExportAndImportThroughTheSaveFolder) {
    testing::TempFolder root("lumika-transfer");
    // Both directions use the same script. The coins are set before the tap, so an export contains
    // 4321, and the frame after the tap shows by its reply whether the game is still running.
    const auto play = [](const fs::path& save, const std::string& button) {
        return testing::RunChild(
            LUMIKA_SIM_BINARY, {"--save", save.string(), "--set", "LevelCheat.PanelShown=true"},
            "frame 200\nprefs set BalanceCoins int 4321\ntap " + button + "\nframe 1\n");
    };
    const fs::path from = root.path() / "from";
    const testing::ChildRun exported = play(from, "DevExport");
    ASSERT_TRUE(exported.Exited(0)) << exported.err;
    EXPECT_NE(exported.out.find("\"hit\":\"DevExport\""), std::string::npos) << exported.out;
    const std::string text = ReadAll(from / std::string(kPanelExportName));
    const std::vector<Prefs::Row> rows = ImportRows(text, "export.json");

    // An unsound file is refused in the log, and the game plays on with its own save.
    const fs::path to = root.path() / "to";
    // No game has run here yet, so the folder must be made before the file can be put in it.
    fs::create_directories(to);
    WriteAll(to / std::string(kPanelExportName), text.substr(0, text.size() - 3));
    const testing::ChildRun refused = play(to, "DevImport");
    ASSERT_TRUE(refused.Exited(0)) << refused.err;
    EXPECT_NE(refused.out.find("DevSaveMove: import refused: "), std::string::npos);
    // The last line is the answer to "frame 1", so the game outlived the refused import.
    EXPECT_EQ(testing::Lines(refused.out).back().find("{\"ok\":true"), 0u) << refused.out;
    EXPECT_NE(DigestOf(to), Prefs::DigestOf(rows));

    // The whole file now takes the place of the cut one, in a folder where the refused run has
    // already left a store.
    WriteAll(to / std::string(kPanelExportName), text);
    const testing::ChildRun imported = play(to, "DevImport");
    ASSERT_TRUE(imported.Exited(0)) << imported.err;
    // Here the tap's answer is the last line: "frame 1" after it got none, because the import
    // ended the run.
    EXPECT_NE(testing::Lines(imported.out).back().find("\"hit\":\"DevImport\""), std::string::npos)
        << "the game ends with the tap: " << imported.out;
    // The coins alone would prove little, since the script sets 4321 in this run too; the digest
    // shows that the whole store is the exported one.
    EXPECT_EQ(DigestOf(to), Prefs::DigestOf(rows));
    EXPECT_EQ(Prefs::Open(to / "prefs.db")->GetInt("BalanceCoins"), 4321);
}

std::vector<std::string> CopiesAside(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("prefs.db.before-import-", 0) == 0) {
            out.push_back(entry.path().filename().string());
        }
    }
    return out;
}

// A save too long for one write of the log imports whole. An import that cannot land (a full
// disk) keeps the folder's own save as it was, with no copy of it left behind, and the store
// keeps working: from the command line, and in a running game, which plays on.
TEST(SaveTransferTest, FailedImportKeepsTheSaveAndLeavesNoCopy) {
    testing::TempFolder root("lumika-transfer");
    const fs::path donor = root.path() / "donor";
    {
        auto prefs = Prefs::Open(donor / "prefs.db");
        prefs->SetInt("BalanceCoins", 900);
        prefs->SetString("Custom_user_id", std::string(300000, 'u'));
    }
    const fs::path file = root.path() / "long.json";
    std::ostringstream ignored;
    ASSERT_EQ(ExportSaveFolder(donor, file, "test", ignored, ignored), 0);

    const fs::path save = root.path() / "save";
    {
        auto prefs = Prefs::Open(save / "prefs.db");
        prefs->SetInt("BalanceCoins", 5);
        prefs->SetString("RightWord", "КОТ");
    }
    const uint64_t own = DigestOf(save);
    {
        testing::LogRoom full(0);
        std::ostringstream out, err;
        EXPECT_EQ(ImportSaveFolder(save, file, "test", out, err), 2);
        EXPECT_NE(err.str().find("test: refused: "), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(CopiesAside(save), std::vector<std::string>{});
    EXPECT_EQ(DigestOf(save), own);

    {
        auto prefs = Prefs::Open(save / "prefs.db");
        {
            testing::LogRoom full(0);
            EXPECT_THROW(ImportRunning(*prefs, file), SaveTransferError);
        }
        EXPECT_EQ(CopiesAside(save), std::vector<std::string>{});
        EXPECT_EQ(prefs->GetInt("BalanceCoins"), 5);
        prefs->SetInt("BalanceCoins", 6);
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 0u) << "the game plays on, its commits landing";
    }
    auto kept = Prefs::Open(save / "prefs.db");
    EXPECT_EQ(kept->GetInt("BalanceCoins"), 6);
    EXPECT_EQ(kept->GetString("RightWord"), "КОТ");
    kept.reset();

    std::ostringstream out, err;
    ASSERT_EQ(ImportSaveFolder(save, file, "test", out, err), 0) << err.str();
    EXPECT_EQ(CopiesAside(save).size(), 1u);
    EXPECT_EQ(DigestOf(save), DigestOf(donor));
}

// The checksum of the key list in its compact dump. Object fields are dumped in sorted order, so
// the layout of the file it was read from makes no difference.
std::string Crc(const json& keys) {
    const std::string text = keys.dump();
    // Eight hex digits and the terminating zero. The format pads with zeros to eight, and the mask
    // keeps the value to 32 bits where unsigned long is wider.
    char hex[9];
    std::snprintf(
        hex, sizeof hex, "%08lx",
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())) &
            0xffffffffUL);
    return hex;
}

// An edit of the key list whose checksum is made to match, so the key checks are reached.
std::string WithKeys(const json& file, const std::function<void(json&)>& edit) {
    // A copy, so that each case starts from the sound file. The checksum has to be computed after
    // the edit, or the import would stop at the mismatch and never look at the keys.
    json out = file;
    edit(out["keys"]);
    out["crc32"] = Crc(out["keys"]);
    return out.dump();
}

// Returns a reference into the list, so callers can change an entry in place or replace it whole.
json& Entry(json& keys, const std::string& name) {
    for (json& entry : keys) {
        if (entry["key"] == name) {
            return entry;
        }
    }
    // A case that names a key missing from the export fails loudly instead of passing its file on
    // unedited.
    throw std::out_of_range(name);
}

TEST(SaveTransferTest, UnsoundFilesAreRefusedWithTheProblemNamedAndNothingChanged) {
    testing::TempFolder root("lumika-transfer");
    const fs::path save = root.path() / "save";
    PlayInto(save);
    const fs::path good = root.path() / "good.json";
    std::ostringstream ignored;
    // Every case below is made from this sound export, so each refusal comes from the one thing
    // that was changed.
    ASSERT_EQ(ExportSaveFolder(save, good, "test", ignored, ignored), 0);
    const std::string text = ReadAll(good);
    const json file = json::parse(text);
    // If this did not hold, the cases built by WithKeys would all be refused for their checksum
    // and not for the key they spoil.
    ASSERT_EQ(file["crc32"], Crc(file["keys"])) << "the checksum is documented as this";
    // Replaces one field beside the key list. The checksum covers only "keys", so it still matches
    // and the refusal must come from the field itself.
    const auto with = [&file](const char* name, const json& value) {
        json out = file;
        out[name] = value;
        return out.dump();
    };

    // Each problem is a piece of the message expected, so a file refused for some other reason
    // fails its case.
    const struct {
        const char* name;
        std::string text;
        std::string problem;
    } cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"foreign JSON", R"({"LevelNumberSaved": 7, "BalanceCoins": 450})",
         "not a save exported by this game"},
        {"older version", with("version", 0), "an older format version 0"},
        {"newer version", with("version", 2), "a newer format version 2"},
        {"no version", with("version", "1"), "no format version"},
        {"edited value, old checksum",
         [&file] {
             // The checksum is deliberately left as it was: the value has changed from 777 to
             // 100000 under the old one.
             json out = file;
             Entry(out["keys"], "BalanceCoins")["value"] = 100000;
             return out.dump();
         }(),
         "the checksum does not match"},
        {"int key given as text",
         WithKeys(file,
                  [](json& keys) {
                      // The entry agrees with itself, as "777" is text and is declared so. What is
                      // wrong is the type for this key, so the import must know which type each
                      // key has.
                      Entry(keys, "BalanceCoins") = {
                          {"key", "BalanceCoins"}, {"type", "text"}, {"value", "777"}};
                  }),
         "\"BalanceCoins\" is an int key, not text"},
        {"value of another kind than its type",
         WithKeys(file, [](json& keys) { Entry(keys, "LevelNumberSaved")["value"] = 1.5; }),
         "(\"LevelNumberSaved\") holds 1.5 as type \"int\""},
        {"out of range",
         WithKeys(file, [](json& keys) { Entry(keys, "BalanceCoins")["value"] = -5; }),
         "\"BalanceCoins\" holds -5, below 0"},
        {"word outside the key's words",
         WithKeys(file, [](json& keys) { Entry(keys, "Sounds")["value"] = "yes"; }),
         "\"Sounds\" holds \"yes\", not \"true\" or \"false\""},
        {"unknown key",
         WithKeys(file,
                  [](json& keys) {
                      // A well-formed entry under a name the game does not have: it must be
                      // refused, not skipped.
                      keys.push_back({{"key", "PlayerName"}, {"type", "text"}, {"value", "x"}});
                  }),
         "\"PlayerName\" is no key of this game"},
        {"key twice",
         WithKeys(file, [](json& keys) { keys.push_back(Entry(keys, "BalanceCoins")); }),
         "\"BalanceCoins\" is listed twice"},
    };
    // Taken once for all cases, so a change made by any of them shows at that case.
    const auto before = FolderContents(save);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bad = root.path() / "bad.json";
        WriteAll(bad, c.text);
        std::ostringstream out, err;
        // The file is refused while the folder holds a good save, and status 2 must come with no
        // normal output.
        EXPECT_EQ(ImportSaveFolder(save, bad, "test", out, err), 2);
        EXPECT_NE(err.str().find("test: refused: " + bad.string() + ": "), std::string::npos)
            << err.str();
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
        // This also rules out a copy set aside: the file must be judged before the old store is
        // touched.
        EXPECT_EQ(FolderContents(save), before);
    }

    // The file that is missing altogether, through the game's own command line.
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_SIM_BINARY, {"--save", save.string(), "--import", "/nonexistent/save.json"}, "");
    // The same status and wording as in the direct calls, with the program's own name in front.
    EXPECT_TRUE(run.Exited(2)) << run.Describe();
    EXPECT_NE(run.err.find("lumika-sim: refused: /nonexistent/save.json: cannot be read"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(FolderContents(save), before);
}

}  // namespace
}  // namespace lumika
