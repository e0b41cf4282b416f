/*
 * Moves a whole save between the key store and a checksummed JSON text file. Export reads the rows
 * in key order, checks them against the key table and replaces the target file in one step; import
 * runs the checks in reverse and touches the store only after the entire file has passed. The
 * running-game functions work on a store that is already open, while the folder functions open one
 * themselves and turn refusals into a message and exit code 2. Both pairs share ExportSave and
 * ImportSave, which report refusals as SaveTransferError.
 */
#include "state/SaveTransfer.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/Errors.h"
#include "platform/JsonFile.h"
#include "state/SavedKeyTable.h"

namespace lumika {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::string_view kFormatName = "lumika-save";
constexpr std::string_view kAsideLabel = ".before-import-";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// zlib's CRC-32 over the compact text of the key list: catches a file cut short or edited
// by hand. zlib is on every machine the game runs on, phones included.
std::string Checksum(const json& keyList) {
    // Import hashes the parsed list dumped again, not the bytes of the file, so line breaks and
    // indentation do not affect the checksum. Changing how entries are dumped would make earlier
    // exports fail the check.
    const std::string text = keyList.dump();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    // Eight hex digits and the terminator. Small values are padded, so 0x1a2b becomes "00001a2b",
    // and the mask keeps 32 bits where uLong is wider.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", crc & 0xffffffffUL);
    return hex;
}

// Every row that does not fit the key table, one problem each, in key order.
std::vector<std::string> TableProblems(const std::vector<Prefs::Row>& rows) {
    std::vector<std::string> problems;
    for (const Prefs::Row& row : rows) {
        // An empty problem text means the row fits; a key missing from the table is itself a
        // problem.
        const SavedKeyRule* rule = FindSavedKey(row.key);
        const std::string problem =
            rule == nullptr ? "is no key of this game" : SavedValueProblem(*rule, row);
        if (!problem.empty()) {
            problems.push_back(Quoted(row.key) + " " + problem);
        }
    }
    return problems;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) {
        out += (out.empty() ? "" : "; ") + item;
    }
    return out;
}

[[noreturn]] void Refuse(std::string_view source, const std::string& problem) {
    throw SaveTransferError(std::string(source) + ": " + problem);
}

Prefs::Row RowOf(const json& entry, size_t index, std::string_view source) {
    const std::string where = "key entry " + std::to_string(index + 1);
    // The presence of a field is tested before it is read, because operator[] on a const json must
    // not be given a missing key. The size test turns away entries with additional fields.
    if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string() ||
        !entry.contains("type") || !entry.contains("value") || entry.size() != 3) {
        Refuse(source, where + " is not {\"key\", \"type\", \"value\"}");
    }
    Prefs::Row row;
    row.key = entry["key"].get<std::string>();
    const json& type = entry["type"];
    const json& value = entry["value"];
    // The range is tested before the conversion, which would narrow silently: 2147483648 ends in
    // the refusal below instead of becoming a negative number. A value written as 3.0 is parsed as
    // floating point and is refused as well.
    if (type == "text" && value.is_string()) {
        row.type = Prefs::ValueType::Text;
        row.text = value.get<std::string>();
    } else if (type == "int" && value.is_number_integer() &&
               value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max()) {
        row.type = Prefs::ValueType::Int;
        row.number = value.get<int32_t>();
    } else {
        Refuse(source, where + " (" + Quoted(row.key) + ") holds " + value.dump() + " as type " +
                           type.dump() +
                           ": a text needs a string, an int a whole number of 32 bits");
    }
    return row;
}

json EntryOf(const Prefs::Row& row) {
    if (row.type == Prefs::ValueType::Int) {
        return {{"key", row.key}, {"type", "int"}, {"value", row.number}};
    }
    return {{"key", row.key}, {"type", "text"}, {"value", row.text}};
}

std::vector<Prefs::Row> RowsOf(const Prefs& prefs) {
    std::vector<Prefs::Row> rows;
    prefs.ForEach(
        [&rows](std::string_view key, Prefs::ValueType type, std::string_view text, int32_t value) {
            rows.push_back({std::string(key), type, std::string(text), value});
        });
    // Sorting makes the text independent of the order in which the store hands out its rows, so
    // equal stores export equal files.
    std::sort(rows.begin(), rows.end(),
              [](const Prefs::Row& a, const Prefs::Row& b) { return a.key < b.key; });
    return rows;
}

// Written next to the file and renamed over it: a failed export leaves the old one whole.
void WriteWhole(const fs::path& file, const std::string& text) {
    // The temporary file sits in the target's own folder because a rename can only replace a file
    // within one file system.
    fs::path temporary = file;
    temporary += ".part";
    // O_TRUNC empties a part file left by an interrupted export, O_NOFOLLOW fails if that name is
    // a symbolic link, and 0600 lets only the owner read the save.
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        throw SaveTransferError(file.string() + ": cannot be written: " + std::strerror(errno));
    }
    size_t written = 0;
    // One write may take fewer bytes than asked, so the loop continues from where the last one
    // stopped; a call interrupted by a signal is simply repeated.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // The reason is copied first, since close and unlink may overwrite errno.
            const std::string reason = std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            throw SaveTransferError(file.string() + ": cannot be written: " + reason);
        }
        written += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name pointing at incomplete contents.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    std::error_code ec;
    if (synced) {
        fs::rename(temporary, file, ec);
    }
    if (!synced || ec) {
        ::unlink(temporary.c_str());
        throw SaveTransferError(file.string() + ": cannot be written: " +
                                (synced ? ec.message() : std::string("not synced")));
    }
}

}  // namespace

std::string ExportText(const Prefs& prefs) {
    const std::vector<Prefs::Row> rows = RowsOf(prefs);
    // Import applies the same table check, so a store that fails it is refused now rather than
    // producing a file that cannot be read back.
    if (const auto problems = TableProblems(rows); !problems.empty()) {
        throw SaveTransferError("the store would not import again: " + Joined(problems));
    }
    json keyList = json::array();
    for (const Prefs::Row& row : rows) {
        keyList.push_back(EntryOf(row));
    }
    // One key a line, so two exports compare well in a diff.
    std::string text = "{\n  \"format\": " + json(kFormatName).dump() +
                       ",\n  \"version\": " + std::to_string(kSaveExportVersion) +
                       ",\n  \"crc32\": " + json(Checksum(keyList)).dump() + ",\n  \"keys\": [";
    for (size_t i = 0; i < keyList.size(); ++i) {
        text += (i == 0 ? "\n    " : ",\n    ") + keyList[i].dump();
    }
    return text + "\n  ]\n}\n";
}

// Works on the text alone and changes no store, which lets ImportSaveFolder use it as a trial run.
// The checks go from the outside in: format, version, checksum, single entries, then the key
// table, so each step can rely on the ones before it.
std::vector<Prefs::Row> ImportRows(std::string_view text, std::string_view source) {
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    const json file = json::parse(text, nullptr, false);
    if (file.is_discarded()) {
        Refuse(source, "not valid JSON (damaged or cut short)");
    }
    // A missing field reads as null, which never equals the format name, so it is refused along
    // with a wrong one.
    if (!file.is_object() || file.value("format", json()) != kFormatName) {
        Refuse(source, "not a save exported by this game (no \"format\": \"lumika-save\")");
    }
    const json version = file.value("version", json());
    if (!version.is_number_integer()) {
        Refuse(source, "no format version");
    }
    if (version != kSaveExportVersion) {
        Refuse(source, std::string(version < kSaveExportVersion ? "an older" : "a newer") +
                           " format version " + version.dump() + "; this game reads version " +
                           std::to_string(kSaveExportVersion));
    }
    const json keyList = file.value("keys", json());
    const json checksum = file.value("crc32", json());
    if (!keyList.is_array() || !checksum.is_string()) {
        Refuse(source, "no \"keys\" list or no \"crc32\"");
    }
    if (checksum != Checksum(keyList)) {
        Refuse(source, "the checksum does not match the keys (crc32 " + checksum.dump() +
                           ", the keys give \"" + Checksum(keyList) + "\"): damaged or edited");
    }
    std::vector<Prefs::Row> rows;
    std::set<std::string> seen;
    for (size_t i = 0; i < keyList.size(); ++i) {
        rows.push_back(RowOf(keyList[i], i, source));
        // The table check looks at rows one at a time and would not notice a repeated key; insert
        // reports false for the second one.
        if (!seen.insert(rows.back().key).second) {
            Refuse(source, "the key " + Quoted(rows.back().key) + " is listed twice");
        }
    }
    if (const auto problems = TableProblems(rows); !problems.empty()) {
        Refuse(source, Joined(problems));
    }
    return rows;
}

void ExportSave(const Prefs& prefs, const fs::path& file) {
    WriteWhole(file, ExportText(prefs));
}

fs::path ImportSave(Prefs& prefs, const fs::path& file) {
    std::string text;
    try {
        text = ReadDataFile(file);
    } catch (const DataError& e) {
        throw SaveTransferError(e.what());
    }
    // All rows are read and checked before ReplaceAll is called, so a refused file leaves the
    // store as it was.
    const auto rows = ImportRows(text, file.string());
    try {
        return prefs.ReplaceAll(rows, kAsideLabel);
    } catch (const StartupError& e) {
        throw SaveTransferError(e.what());
    }
}

json ExportRunning(Prefs& prefs, const fs::path& file) {
    prefs.Commit();
    ExportSave(prefs, file);
    return {{"file", file.string()}, {"keys", prefs.KeyCount()}};
}

json ImportRunning(Prefs& prefs, const fs::path& file) {
    const fs::path aside = ImportSave(prefs, file);
    // Reached only when the import succeeded; a refusal throws earlier and the store is not
    // frozen.
    prefs.Freeze();
    return {{"file", file.string()}, {"keys", prefs.KeyCount()}, {"aside", aside.string()}};
}

namespace {

template <typename Operation>
int OnFolder(const fs::path& saveDir, std::string_view program, std::ostream& err,
             Operation&& operation) {
    // Returns 0 on success and 2 on either kind of refusal; other exceptions pass through to the
    // caller.
    try {
        auto prefs = Prefs::Open(saveDir / "prefs.db");
        operation(*prefs);
        return 0;
    } catch (const SaveTransferError& e) {
        err << program << ": refused: " << e.what() << "\n";
    } catch (const StartupError& e) {
        // A folder another game holds among them: that game would write over the import.
        err << program << ": refused: " << e.what() << "\n";
    }
    return 2;
}

}  // namespace

int ExportSaveFolder(const fs::path& saveDir, const fs::path& file, std::string_view program,
                     std::ostream& out, std::ostream& err) {
    // Opening would make an empty store there, and a mistyped folder would export nothing.
    std::error_code ec;
    // With the error code overload a folder that cannot be examined does not throw; it counts as
    // having no save.
    if (!fs::exists(saveDir / "prefs.db", ec)) {
        err << program << ": refused: no save in " << saveDir.string() << "\n";
        return 2;
    }
    return OnFolder(saveDir, program, err, [&](Prefs& prefs) {
        ExportSave(prefs, file);
        out << program << ": exported " << prefs.KeyCount() << " keys to " << file.string() << "\n";
    });
}

int ImportSaveFolder(const fs::path& saveDir, const fs::path& file, std::string_view program,
                     std::ostream& out, std::ostream& err) {
    // Checked before the folder is opened, so a bad file leaves no trace there at all.
    try {
        std::string text = ReadDataFile(file);
        // The rows are dropped here, as only the checks matter; ImportSave reads the file again
        // once the store is open.
        ImportRows(text, file.string());
    } catch (const DataError& e) {
        err << program << ": refused: " << e.what() << "\n";
        return 2;
    } catch (const SaveTransferError& e) {
        err << program << ": refused: " << e.what() << "\n";
        return 2;
    }
    // A folder with no store gets one by the opening: its copy aside would be an empty store
    // the player never had.
    std::error_code ec;
    // This has to be asked before OnFolder, whose opening creates prefs.db and would make the
    // answer true every time.
    const bool hadStore = fs::exists(saveDir / "prefs.db", ec);
    return OnFolder(saveDir, program, err, [&](Prefs& prefs) {
        const fs::path aside = ImportSave(prefs, file);
        out << program << ": imported " << prefs.KeyCount() << " keys from " << file.string();
        if (!hadStore) {
            // A failed removal is ignored: the import itself has already succeeded, and at worst
            // an empty copy stays behind.
            fs::remove(aside, ec);
            out << "; the folder had no store before\n";
            return;
        }
        out << "; the old store is " << aside.string() << "\n";
    });
}

}  // namespace lumika
