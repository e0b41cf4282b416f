/*
 * Plays the part of a phone's share sheet without showing one. Share records the request as an
 * effect and holds it open with its callback until the host calls End. Both a replaced sheet and
 * an ended one close through Finish, which runs the callback, but just End tells the outcome
 * listener.
 */
#include "services/sim/SimShareSheet.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/Effects.h"

namespace lumika {

namespace {

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::optional<std::pair<int, int>> SimShareSheet::PngSize(const std::filesystem::path& file) {
    // The signature, then the IHDR chunk: length, type, width, height.
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<unsigned char, 24> head{};
    std::ifstream in(file, std::ios::binary);
    // A missing file or one under 24 bytes fails the read, so the compares below run on a full
    // header.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size()) ||
        std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    // The size fields are big-endian: the bytes 0, 0, 1, 44 give 256 + 44 = 300.
    return std::pair<int, int>{static_cast<int>(BigEndian(head.data() + 16)),
                               static_cast<int>(BigEndian(head.data() + 20))};
}

void SimShareSheet::Share(const Request& request, std::function<void(const Result&)> done) {
    if (open_) {
        // Finish rather than End, so the outcome listener does not hear of a replaced sheet.
        Finish({"dismissed", ""});
    }
    nlohmann::json fields = {{"subject", request.subject},
                             {"text", request.text},
                             {"url", request.url},
                             {"file", nullptr},
                             {"image", nullptr}};
    if (request.file) {
        fields["file"] = request.file->string();
        // A file that is no PNG is still shared; its "image" stays null.
        if (const auto size = PngSize(*request.file)) {
            fields["image"] = {size->first, size->second};
        }
    }
    effects_.Record({"share", std::move(fields)});
    open_ = request;
    done_ = std::move(done);
    ++count_;
}

bool SimShareSheet::End(const Result& result) {
    // The listener runs before Finish, so it still finds the sheet open.
    if (open_ && outcomes_) {
        nlohmann::json outcome = {{"share", result.outcome}};
        if (!result.target.empty()) {
            outcome["app"] = result.target;
        }
        outcomes_(outcome);
    }
    return Finish(result);
}

bool SimShareSheet::Finish(const Result& result) {
    if (!open_) {
        return false;
    }
    open_.reset();
    // Taken first: the callback may share again.
    auto done = std::move(done_);
    // A moved-from std::function has no specified content, so it is emptied by hand.
    done_ = nullptr;
    if (done) {
        done(result);
    }
    return true;
}

}  // namespace lumika
