#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Prefs.h"

namespace lumika {

// A save file that cannot be written or brought in; the message names the file and the
// problem. Nothing in the store was changed.
class SaveTransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one version of the export format this game writes and reads (docs/save-format.md).
inline constexpr int kSaveExportVersion = 1;
// The name the developer panel exports to and imports from, in the save folder.
inline constexpr std::string_view kPanelExportName = "export.json";

// The store as the text of an export file. Throws SaveTransferError when a key would not
// import again (not a key of ours, wrong type, out of range), naming every such key.
std::string ExportText(const Prefs& prefs);
// The rows of an export file's text, every check passed; `source` names it in errors.
std::vector<Prefs::Row> ImportRows(std::string_view text, std::string_view source);

// Writes ExportText to `file` (owner-only, replacing it whole or not at all).
void ExportSave(const Prefs& prefs, const std::filesystem::path& file);
// Checks `file` and, when it is sound, puts it in place of the store's content after
// copying the store aside; returns the copy's name (empty for an in-memory store).
std::filesystem::path ImportSave(Prefs& prefs, const std::filesystem::path& file);

// The driver's and the developer panel's forms on the running game's store. The export
// commits first, so the file holds what the player sees; the import freezes the store, since
// the running game's memory is the old save's and must end without writing over the new one.
// Both return the reply's fields ("file", "keys", and "aside" for the import).
nlohmann::json ExportRunning(Prefs& prefs, const std::filesystem::path& file);
nlohmann::json ImportRunning(Prefs& prefs, const std::filesystem::path& file);

// The command-line forms: open the store in `saveDir` (so a folder another game holds is
// refused), do the one operation, print one line to `out` or the problem to `err`, and
// return the exit status: 0 done, 2 refused.
int ExportSaveFolder(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                     std::string_view program, std::ostream& out, std::ostream& err);
int ImportSaveFolder(const std::filesystem::path& saveDir, const std::filesystem::path& file,
                     std::string_view program, std::ostream& out, std::ostream& err);

}  // namespace lumika
