// lumika-pack: checks a level pack and the pictures its levels take from the manifest.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "PictureSets.h"
#include "Spelling.h"
#include "YoWords.h"
#include "game/levels/LevelPackCheck.h"
#include "platform/Errors.h"
#include "platform/JsonFile.h"
#include "platform/Resources.h"

namespace {

// Command-line entry for validating a level pack: main turns the arguments into a pack path and a
// manifest path, and Validate runs the checks on them. Problems from both inputs gather in one
// list, so a single run reports as much as it can before the exit code is chosen. Only DataError
// counts as a problem with the data; other exceptions reach main and end in exit code 1.
constexpr const char* kUsage =
    "usage: lumika-pack validate PACK [--manifest FILE]\n"
    "  Checks the level pack PACK (such as data/levels.json) and the four pictures of each of\n"
    "  its levels in the manifest FILE (default: resources.json beside PACK): the words'\n"
    "  letters, spelling (hunspell-ru), dictionary form and ё (eyo-kernel's list), and the\n"
    "  pictures: listed, existing, no variants of one emoji in a level, no three shared by two\n"
    "  levels. Lists every problem and exits 2 when there is any; prints one line and exits 0\n"
    "  when all is good (warnings, such as a picture in too many levels, do not fail it).\n"
    "  Exit 1: wrong arguments, or an error that stopped the check (a dictionary missing).\n";

// More levels than this showing one picture make it say little (🌊 was in 23).
constexpr size_t kPictureUseLimit = 12;

int Validate(const std::filesystem::path& pack, const std::filesystem::path& manifest) {
    using namespace lumika;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    const auto add = [&problems](const std::filesystem::path& file,
                                 const std::vector<std::string>& items) {
        for (const auto& item : items) {
            problems.push_back(file.string() + ": " + item);
        }
    };

    // Declared outside both try blocks because the picture checks read it too; if reading the pack
    // throws, it stays empty and the manifest is still loaded and checked.
    LevelPackEntries entries;
    try {
        entries = CheckLevelEntries(ReadJsonFile(pack));
        add(pack, entries.problems);
        add(pack, DuplicateWordProblems(entries));
        add(pack, SpellingCheck().Problems(entries));
        add(pack, YoWords::Load(kYoList).Problems(entries));
        // An empty pack is reported only when the entry check found nothing wrong, so a pack whose
        // entries failed doesn't get a second, misleading message.
        if (entries.isPack && entries.problems.empty() && entries.levels.empty()) {
            add(pack, {"the pack has no levels"});
        }
    } catch (const DataError& e) {
        problems.push_back(e.what());
    }
    // A separate try, so a DataError from the pack doesn't hide one from the manifest.
    try {
        const Resources resources = Resources::LoadManifest(manifest);
        add(manifest, PictureProblems(entries, resources));
        add(manifest, EmojiVariantProblems(entries, resources));
        add(manifest, SharedPictureProblems(entries, resources));
        warnings = OverusedPictureWarnings(entries, resources, kPictureUseLimit);
    } catch (const DataError& e) {
        problems.push_back(e.what());
    }

    for (const auto& warning : warnings) {
        std::cout << "lumika-pack: " << manifest.string() << ": warning: " << warning << "\n";
    }
    // Warnings are already printed and play no part here: a run with warnings alone still returns
    // 0.
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            std::cout << "lumika-pack: " << problem << "\n";
        }
        std::cout << "lumika-pack: " << problems.size() << " problem(s)\n";
        return 2;
    }
    std::cout << "lumika-pack: " << pack.string() << ": " << entries.levels.size()
              << " levels and their " << entries.levels.size() * 4 << " pictures in "
              << manifest.string() << " are good\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    std::filesystem::path pack;
    std::filesystem::path manifest;
    // The emptiness test must come first, since args[0] doesn't exist without arguments.
    bool ok = !args.empty() && args[0] == "validate";
    for (size_t i = 1; ok && i < args.size(); ++i) {
        // A repeated option, or one with no value after it, matches no branch and ends in the
        // usage text.
        if (args[i] == "--manifest" && i + 1 < args.size() && manifest.empty()) {
            manifest = args[++i];
        } else if (args[i].rfind("--manifest=", 0) == 0 && manifest.empty()) {
            // 11 is the length of "--manifest=", so "--manifest=a/b.json" leaves "a/b.json".
            manifest = args[i].substr(11);
        } else if (!args[i].empty() && args[i][0] != '-' && pack.empty()) {
            pack = args[i];
        } else {
            ok = false;
        }
    }
    if (!ok || pack.empty() || (manifest.empty() && args.back() == "--manifest")) {
        std::cerr << kUsage;
        return 1;
    }
    if (manifest.empty()) {
        // "data/levels.json" gives "data/resources.json"; a bare "levels.json" has an empty
        // parent, which gives "resources.json" in the working directory.
        manifest = pack.parent_path() / "resources.json";
    }
    // Whatever escapes the checks is one line and a failure, never an abort.
    try {
        return Validate(pack, manifest);
    } catch (const std::exception& e) {
        std::cerr << "lumika-pack: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "lumika-pack: an unknown error\n";
    }
    return 1;
}
