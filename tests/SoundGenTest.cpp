// lumika-soundgen as a child process: the clips it writes for the resource manifest.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/ChildProcess.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

constexpr double kFullScale = 32767.0;

// `lumika-soundgen dir` exits with 0; else what it said.
::testing::AssertionResult RunSoundGen(const fs::path& dir) {
    // Returns a result and doesn't assert, so the caller's ASSERT_TRUE can stop the test before it
    // reads clips that were never written, with the child's error output in the message.
    const testing::ChildRun run = testing::RunChild(LUMIKA_SOUNDGEN_BINARY, {dir.string()});
    if (run.Exited(0)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "lumika-soundgen " << dir.string() << ": " << run.Describe() << "\n"
           << run.err;
}

std::string ReadBytes(const fs::path& file) {
    // Binary mode keeps the bytes untouched. A file that can't be opened reads as an empty string,
    // which the check for at least 44 bytes reports.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const std::string& bytes, size_t at, int size) {
    // Little-endian: starts at the last byte and shifts it up, so 44 AC 00 00 gives 0xAC44, or
    // 44100. The cast to unsigned char stops bytes from 0x80 up from being sign-extended over the
    // others. The caller must make sure that at + size lies within the string.
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return v;
}

// Clip name -> file name, as the manifest lists them.
std::map<std::string, std::string> ManifestClipFiles() {
    std::ifstream in(fs::path(LUMIKA_SOURCE_DATA_DIR) / "resources.json");
    const auto manifest = nlohmann::json::parse(in);
    std::map<std::string, std::string> files;
    // Keeps just the file name, as the generator writes its clips straight into the directory it
    // is given, without the manifest's folders.
    for (const auto& [name, path] : manifest.at("clips").items()) {
        files[name] = fs::path(path.get<std::string>()).filename().string();
    }
    return files;
}

class SoundGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates test processes running side by side, and the counter separates
        // tests within one process, so none deletes another's files.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("lumika-soundgen-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    }
    // Also fine when the generator failed before creating anything, since remove_all doesn't treat
    // a missing path as an error.
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(SoundGenTest, WritesEveryManifestClipAsAShortCleanMonoWav) {
    ASSERT_TRUE(RunSoundGen(root_ / "sounds"));
    const auto clips = ManifestClipFiles();
    ASSERT_EQ(clips.size(), 14u);

    size_t filesWritten = 0;
    // Counts what is really on disk. Together with reading each listed file below, this catches a
    // stray file as well as a missing one.
    for (const auto& entry : fs::directory_iterator(root_ / "sounds")) {
        ++filesWritten;
        EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
    }
    EXPECT_EQ(filesWritten, clips.size());

    std::set<std::string> distinctData;
    for (const auto& [name, file] : clips) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadBytes(root_ / "sounds" / file);
        // Stops here if the file is too short, because the checks below read fixed offsets up to
        // byte 43.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 4 bytes each.
        EXPECT_EQ(Le(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(Le(bytes, 16, 4), 16u);     // PCM format chunk
        EXPECT_EQ(Le(bytes, 20, 2), 1u);      // PCM
        EXPECT_EQ(Le(bytes, 22, 2), 1u);      // mono
        EXPECT_EQ(Le(bytes, 24, 4), 44100u);  // sample rate
        // 44100 samples × 1 channel × 2 bytes.
        EXPECT_EQ(Le(bytes, 28, 4), 88200u);  // bytes per second
        EXPECT_EQ(Le(bytes, 32, 2), 2u);      // block align
        EXPECT_EQ(Le(bytes, 34, 2), 16u);     // bits per sample
        EXPECT_EQ(bytes.substr(36, 4), "data");
        // The data chunk must run to the end of the file, which is what lets the loop below take
        // everything from byte 44 on as samples.
        ASSERT_EQ(Le(bytes, 40, 4), bytes.size() - 44);

        std::vector<double> samples;
        for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
            // Le gives 0 to 65535; the cast to 16 bits brings back the sign, so 0xFFFF is -1 and
            // not a near-full-scale peak.
            samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)) / kFullScale);
        }
        const double seconds = static_cast<double>(samples.size()) / 44100.0;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 1.5);

        double peak = 0.0;
        double energy = 0.0;
        for (const double s : samples) {
            peak = std::max(peak, std::abs(s));
            energy += s * s;
        }
        const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
        EXPECT_LT(peak, 0.9);   // headroom, never clipped
        EXPECT_GT(peak, 0.1);   // and not left inaudible
        EXPECT_GT(rms, 0.005);  // sound throughout, not one stray spike
        // Faded at both ends, so starting and stopping never click.
        EXPECT_LT(std::abs(samples.front()), 0.01);
        EXPECT_LT(std::abs(samples.back()), 0.01);

        // Stores the samples without the header. A set drops duplicates, so its size equals the
        // number of clips only if no two sound the same.
        distinctData.insert(bytes.substr(44));
    }
    EXPECT_EQ(distinctData.size(), clips.size()) << "some clips are identical";
}

// How loud a written clip sounds: the energy of its loudest 50 ms (half-overlapping windows),
// in dB of full scale.
double LoudnessOf(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    std::vector<double> samples;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(Le(bytes, at, 2)) / kFullScale);
    }
    // 2205 samples. The step of half a window keeps a short burst from being split between two
    // windows and measured too low.
    const size_t window = 44100 / 20;
    double loudest = 0.0;
    for (size_t at = 0; at < samples.size(); at += window / 2) {
        double energy = 0.0;
        for (size_t i = at; i < std::min(samples.size(), at + window); ++i) {
            energy += samples[i] * samples[i];
        }
        // Divides by the full window even where the clip ends inside it, so a short tail counts as
        // if padded with silence and can't pass for a loud one.
        loudest = std::max(loudest, energy / static_cast<double>(window));
    }
    // The factor is 10 because the value is already squared: a steady half of full scale has
    // energy 0.25 and gives about -6 dB. Pure silence would give minus infinity.
    return 10.0 * std::log10(loudest);
}

// The mix: the clicks that answer every tap sit well under the win and the coins, and the
// wrong answer's buzz, heard often, is not the loudest.
TEST_F(SoundGenTest, ClicksSitWellUnderTheWinAndTheCoins) {
    ASSERT_TRUE(RunSoundGen(root_ / "sounds"));
    const auto clips = ManifestClipFiles();
    const auto loud = [&](const std::string& name) {
        return LoudnessOf(root_ / "sounds" / clips.at(name));
    };
    struct Under {
        const char* quieter;
        const char* louder;
        // Measured on energy: 10 dB is ten times as much, 3 dB about twice.
        double byAtLeast;  // dB
    };
    // The rows don't follow from one another: the option click 4 dB under the buzz and the buzz 3
    // dB under the win make 7 dB, short of the 10 demanded directly.
    const Under mix[] = {
        {"OptionLetterClick", "WinScreenOpening", 10},
        {"AnswerLetterClick", "WinScreenOpening", 10},
        {"OdinaryClick", "WinScreenOpening", 10},
        {"OptionLetterClick", "PlusCoins", 8},
        {"AnswerLetterClick", "PlusCoins", 8},
        {"OdinaryClick", "PlusCoins", 8},
        {"WrongWordEntered", "WinScreenOpening", 3},
        {"WrongWordEntered", "PlusCoins", 2},
        {"RewardIncreasedNumber", "PlusCoins", 4},
        {"OptionLetterClick", "WrongWordEntered", 4},
    };
    for (const Under& m : mix) {
        SCOPED_TRACE(std::string(m.quieter) + " under " + m.louder);
        EXPECT_GE(loud(m.louder) - loud(m.quieter), m.byAtLeast)
            << loud(m.quieter) << " dB against " << loud(m.louder) << " dB";
    }
}

TEST_F(SoundGenTest, EveryRunWritesTheSameBytes) {
    // Two separate directories, so the second run can't reuse or overwrite the first one's files.
    // A time stamp or an unseeded random number in the generator would show up here as differing
    // bytes.
    ASSERT_TRUE(RunSoundGen(root_ / "a"));
    ASSERT_TRUE(RunSoundGen(root_ / "b"));
    for (const auto& [name, file] : ManifestClipFiles()) {
        EXPECT_EQ(ReadBytes(root_ / "a" / file), ReadBytes(root_ / "b" / file)) << name;
    }
}

}  // namespace
}  // namespace lumika
