/*
 * Keeps a window's place between runs as a small JSON file and corrects it for the displays
 * present. Loading turns bad content into no placement and a log line; saving goes through a
 * neighbouring file and a rename. The fitting touches no file: it picks a display, then the size,
 * then the position, each step leaning on the one before. Positions are the frame's and sizes the
 * window's own, so sums on the screen use the outer size.
 */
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

// The window with its frame.
int OuterWidth(const WindowPlacement& p) {
    return p.width + p.frame.left + p.frame.right;
}
int OuterHeight(const WindowPlacement& p) {
    return p.height + p.frame.top + p.frame.bottom;
}

// The shared area in pixels, 0 when the two lie apart or only touch. Both sides are tested first,
// since two negative ones would multiply to a positive area.
int Overlap(const WindowPlacement& p, const DisplayBounds& d) {
    const int w = std::min(p.x + OuterWidth(p), d.x + d.width) - std::max(p.x, d.x);
    const int h = std::min(p.y + OuterHeight(p), d.y + d.height) - std::max(p.y, d.y);
    return w > 0 && h > 0 ? w * h : 0;
}

WindowFrame FrameOf(const nlohmann::json& j) {
    const auto side = [&j](const char* name) {
        const auto it = j.find(name);
        // A missing or non-integer side counts as 0, so a file without the frame's keys still
        // gives a placement.
        return it != j.end() && it->is_number_integer() ? std::clamp(it->get<int>(), 0, 200) : 0;
    };
    return {side("frameTop"), side("frameLeft"), side("frameBottom"), side("frameRight")};
}

}  // namespace

std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        WindowPlacement p{j.at("x").get<int>(),
                          j.at("y").get<int>(),
                          j.at("width").get<int>(),
                          j.at("height").get<int>(),
                          j.value("fullscreen", false),
                          j.value("maximized", false),
                          FrameOf(j)};
        // A size of zero or less falls through to the same log line as a parse error or a missing
        // key.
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
                              {"fullscreen", p.fullscreen},
                              {"maximized", p.maximized},
                              {"frameTop", p.frame.top},
                              {"frameLeft", p.frame.left},
                              {"frameBottom", p.frame.bottom},
                              {"frameRight", p.frame.right}};
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << j.dump() << "\n";
        // A failed open or write shows here, before the rename, so the earlier file stays as it
        // was.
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
    const int frameWidth = p.frame.left + p.frame.right;
    const int frameHeight = p.frame.top + p.frame.bottom;
    // The lower bound shrinks with the display, because clamp needs it no higher than the upper:
    // on 200 pixels with 20 of frame, both are 180.
    p.width =
        std::clamp(p.width, std::min(kLeastWidth, d.width - frameWidth), d.width - frameWidth);
    p.height = std::clamp(p.height, std::min(kLeastHeight, d.height - frameHeight),
                          d.height - frameHeight);
    if (!onOne) {
        p.x = d.x + (d.width - OuterWidth(p)) / 2;
        p.y = d.y + (d.height - OuterHeight(p)) / 2;
    }
    // The outer width is now at most the display's, so these bounds are in order. On a display
    // 1920 wide starting at 0, an outer width of 800 at x 1500 moves to 1120.
    p.x = std::clamp(p.x, d.x, d.x + d.width - OuterWidth(p));
    p.y = std::clamp(p.y, d.y, d.y + d.height - OuterHeight(p));
    return p;
}

}  // namespace lumika
