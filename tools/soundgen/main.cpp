// lumika-soundgen OUTDIR: synthesizes the game's sound clips into OUTDIR as <name>.wav,
// 16-bit PCM mono at 44.1 kHz. The output is the same on every run.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "Clips.h"
#include "Synth.h"
#include "Wav.h"

int main(int argc, char** argv) {
    using namespace lumika::soundgen;
    if (argc != 2) {
        std::cerr << "usage: lumika-soundgen OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (const ClipRecipe& recipe : Recipes()) {
            Clip clip = recipe.make();
            clip.Finish(recipe.loudness);
            WriteWav(dir / (std::string(recipe.name) + ".wav"), clip.Pcm16(), kSampleRate);
        }
    } catch (const std::exception& e) {
        std::cerr << "lumika-soundgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
