/*
 * Appends analytics effects to a file as JSON lines, opened on the first Send, and records each
 * one. After a failed write only the recording goes on.
 */
#include "hosts/sim/AnalyticsOutbox.h"

#include "platform/Log.h"

namespace lumika {

void AnalyticsOutbox::Send(Effect effect) {
    if (file_ && !failed_) {
        if (!out_.is_open()) {
            std::error_code ec;
            std::filesystem::create_directories(file_->parent_path(), ec);
            out_.open(*file_, std::ios::app | std::ios::binary);
        }
        nlohmann::json line = effect.fields;
        line["event"] = effect.kind;
        // Flushed per line: a killed process keeps everything it reported.
        out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
             << std::flush;
        if (!out_) {
            failed_ = true;
            Log::Line("analytics outbox " + file_->string() + " cannot be written");
        }
    }
    // This comes last because it moves from `effect`, whose fields and kind are read above.
    effects_.Record(std::move(effect));
}

}  // namespace lumika
