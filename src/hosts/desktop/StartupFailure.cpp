/*
 * Turns whatever exception ended the game into a line for the terminal, an exit status and a text
 * for a message box. DescribeStartupFailure rethrows the stored exception to sort it by type;
 * ReportStartupFailure prints, shows and returns the result.
 */
#include "hosts/desktop/StartupFailure.h"

#include "hosts/replay/Recording.h"
#include "platform/Errors.h"

namespace lumika {

StartupFailure DescribeStartupFailure(std::exception_ptr error) {
    StartupFailure failure;
    std::string lead;
    try {
        // The pointer must hold an exception. Handlers are tried in order, so the general ones
        // stand last, where they cannot take what a specific one should.
        std::rethrow_exception(error);
    } catch (const DataError& e) {
        failure = {e.what(), 2, {}};
        lead = "Файлы игры повреждены или не читаются.";
    } catch (const RecordingError& e) {
        failure = {e.what(), 2, {}};
        lead = "Не удалось воспроизвести запись.";
    } catch (const StoreBusyError& e) {
        failure = {e.what(), 3, {}};
        lead = "Эта папка сохранений уже открыта в другой игре.";
    } catch (const StartupError& e) {
        failure = {e.what(), 1, {}};
        lead = "Не получилось открыть сохранения.";
    } catch (const std::exception& e) {
        failure = {e.what(), 1, {}};
        lead = "Игра остановилась из-за ошибки.";
    } catch (...) {
        // One line and a failure, never an abort.
        failure = {"an unknown error", 1, {}};
        lead = "Игра остановилась из-за ошибки.";
    }
    failure.boxText = lead + "\n\n" + failure.line;
    return failure;
}

int ReportStartupFailure(std::exception_ptr error, bool window, std::ostream& err,
                         const std::function<void(const std::string&)>& showBox) {
    const StartupFailure failure = DescribeStartupFailure(error);
    err << "lumika: " << failure.line << "\n";
    // The line is already written by now, so it is out even if showBox throws. An empty showBox is
    // skipped, as calling it would throw.
    if (window && showBox) {
        showBox(failure.boxText);
    }
    return failure.status;
}

}  // namespace lumika
