#include "hosts/desktop/WindowPlacement.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace lumika {

namespace {

constexpr int kLeastWidth = 240;
constexpr int kLeastHeight = 320;

int Overlap(const WindowPlacement& p, const DisplayBounds& d) {
    const int w = std::min(p.x + p.width, d.x + d.width) - std::max(p.x, d.x);
    const int h = std::min(p.y + p.height, d.y + d.height) - std::max(p.y, d.y);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        WindowPlacement p{j.at("x").get<int>(), j.at("y").get<int>(), j.at("width").get<int>(),
                          j.at("height").get<int>(), j.value("fullscreen", false)};
        if (p.width > 0 && p.height > 0) {
            return p;
        }
    } catch (const nlohmann::json::exception&) {
    }
    Log::Line(file.string() + ": not a window placement; the window opens at its default");
    return std::nullopt;
}

void SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& p) {
    const nlohmann::json j = {{"x", p.x},
                              {"y", p.y},
                              {"width", p.width},
                              {"height", p.height},
                              {"fullscreen", p.fullscreen}};
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << j.dump() << "\n";
        if (!out.flush()) {
            Log::Line("cannot write " + part.string() + "; the window's place is not kept");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    if (error) {
        Log::Line("cannot write " + file.string() + ": " + error.message());
    }
}

WindowPlacement FitOnDisplays(WindowPlacement p, const std::vector<DisplayBounds>& displays) {
    if (displays.empty()) {
        return p;
    }
    const auto best = std::max_element(displays.begin(), displays.end(),
                                       [&p](const DisplayBounds& a, const DisplayBounds& b) {
                                           return Overlap(p, a) < Overlap(p, b);
                                       });
    const bool onOne = Overlap(p, *best) > 0;
    const DisplayBounds& d = onOne ? *best : displays.front();
    p.width = std::clamp(p.width, std::min(kLeastWidth, d.width), d.width);
    p.height = std::clamp(p.height, std::min(kLeastHeight, d.height), d.height);
    if (!onOne) {
        p.x = d.x + (d.width - p.width) / 2;
        p.y = d.y + (d.height - p.height) / 2;
    }
    p.x = std::clamp(p.x, d.x, d.x + d.width - p.width);
    p.y = std::clamp(p.y, d.y, d.y + d.height - p.height);
    return p;
}

}  // namespace lumika
