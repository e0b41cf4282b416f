/*
 * Moves the running save out to, or in from, one fixed file in the save folder, and logs the
 * outcome. Each button first asks PanelFile for the path and does nothing more when there is none;
 * a transfer that throws SaveTransferError is logged rather than passed on to the caller.
 */
#include "game/devtools/DevSaveMove.h"

#include <filesystem>
#include <optional>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SaveTransfer.h"

namespace lumika {

namespace {

// The panel's file, or none for a game without a save folder.
std::optional<std::filesystem::path> PanelFile(const Engine& engine) {
    const auto& folder = engine.Options().saveDir;
    if (!folder) {
        Log::Line("DevSaveMove: this game keeps no save folder");
        return std::nullopt;
    }
    return *folder / kPanelExportName;
}

}  // namespace

void DevSaveMove::Describe(UnitTable<DevSaveMove>& table) {
    table.Operation("DEV_ExportSave", &DevSaveMove::DEV_ExportSave)
        .Operation("DEV_ImportSave", &DevSaveMove::DEV_ImportSave);
}

void DevSaveMove::DEV_ExportSave() {
    if (const auto file = PanelFile(engine())) {
        try {
            Log::Line("DevSaveMove: exported " + ExportRunning(prefs(), *file).dump());
        } catch (const SaveTransferError& e) {
            Log::Line(std::string("DevSaveMove: export refused: ") + e.what());
        }
    }
}

void DevSaveMove::DEV_ImportSave() {
    if (const auto file = PanelFile(engine())) {
        try {
            Log::Line("DevSaveMove: imported " + ImportRunning(prefs(), *file).dump() +
                      "; the game closes and starts on it next time");
            // Reached only when the import has returned without throwing, so a refused import
            // leaves the game running.
            engine().RequestQuit();
        } catch (const SaveTransferError& e) {
            Log::Line(std::string("DevSaveMove: import refused: ") + e.what());
        }
    }
}

}  // namespace lumika
