#pragma once

// Whole files as text, for tests that read what a program wrote or hand it a changed copy.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lumika::testing {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

}  // namespace lumika::testing
