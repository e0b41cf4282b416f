/*
 * Runs ReadJsonFile over a table of good, missing and malformed files, expecting either the parsed
 * document or a DataError that opens with the path and the problem.
 */
#include "platform/JsonFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/Errors.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(JsonFileTest, ReadsADocumentOrNamesTheFileAndTheProblem) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("lumika-jsonfile-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "data.json";
    struct Case {
        std::optional<std::string> content;  // nullopt: no file at all
        const char* problem;                 // nullptr: reads
    };
    // An empty file counts as bad JSON, not as unreadable, and "{} {}" fails for what follows a
    // complete document.
    const Case cases[] = {
        {R"({"a": [1, "b"]})", nullptr},      {"[]", nullptr},
        {std::nullopt, ": cannot be read"},   {"", ": not valid JSON: "},
        {"{\"a\": 1,", ": not valid JSON: "}, {"{} {}", ": not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.value_or("(no file)"));
        // Without this the nullopt case would read the previous case's file.
        fs::remove(file);
        if (c.content) {
            std::ofstream(file, std::ios::binary) << *c.content;
        }
        try {
            const nlohmann::json document = ReadJsonFile(file);
            EXPECT_EQ(c.problem, nullptr) << "read";
            EXPECT_EQ(document, nlohmann::json::parse(c.content.value_or("null")));
        } catch (const DataError& error) {
            ASSERT_NE(c.problem, nullptr) << error.what();
            // rfind from position 0 matches only at the start, so the parser's own wording after
            // the prefix stays free.
            EXPECT_EQ(std::string(error.what()).rfind(file.string() + c.problem, 0), 0u)
                << error.what();
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lumika
