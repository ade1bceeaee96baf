// soundgen: synthesises every sample the game plays and writes them as Ogg Vorbis files.
//   soundgen <folder>            every sample of the catalog
//   soundgen <folder> <name>...  only these
//   soundgen --list              the file names, one a line
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/model/SoundCatalog.h"
#include "tools/soundgen/AudioFiles.h"
#include "tools/soundgen/LoudnessTable.h"
#include "tools/soundgen/Recipes.h"

namespace {

// The recipes and the game's list must name the same files, or the data would miss a sound or carry
// one nobody plays.
bool RecipesMatchCatalog()
{
    std::set<std::string> catalog;
    for (const auto& sample : NoNo::SoundCatalog::kSamples) {
        catalog.insert(std::string(sample.file));
        const auto recipe = soundgen::Recipes().find(std::string(sample.file));
        if (recipe != soundgen::Recipes().end() && recipe->second.looping != sample.looping) {
            std::cerr << "soundgen: \"" << sample.file << "\" loops in one list and not in the other\n";
            return false;
        }
    }
    bool same = true;
    for (const auto& [name, recipe] : soundgen::Recipes()) {
        if (!catalog.contains(name)) {
            std::cerr << "soundgen: \"" << name << "\" has a recipe but the game never plays it\n";
            same = false;
        }
    }
    for (const std::string& name : catalog) {
        if (!soundgen::Recipes().contains(name)) {
            std::cerr << "soundgen: no recipe for \"" << name << "\"\n";
            same = false;
        }
        if (soundgen::LoudnessOf(name) == nullptr) {
            std::cerr << "soundgen: no row in the loudness table for \"" << name << "\"\n";
            same = false;
        }
    }
    return same;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!RecipesMatchCatalog())
        return 2;
    if (args.size() == 1 && args[0] == "--list") {
        for (const auto& sample : NoNo::SoundCatalog::kSamples)
            std::cout << sample.file << "\n";
        return 0;
    }
    if (args.empty()) {
        std::cerr << "usage: soundgen <folder> [sample name...] | soundgen --list\n";
        return 2;
    }
    const std::filesystem::path folder = args[0];
    std::vector<std::string> names(args.begin() + 1, args.end());
    if (names.empty()) {
        for (const auto& sample : NoNo::SoundCatalog::kSamples)
            names.emplace_back(sample.file);
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    // The longest sounds first, on a few threads, so the whole set is ready in a moment.
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex report;
    auto work = [&] {
        for (std::size_t i = next++; i < names.size(); i = next++) {
            try {
                const soundgen::Sound sound = soundgen::MakeSample(names[i]);
                soundgen::WriteOgg((folder / names[i]).string(), sound);
            } catch (const std::exception& e) {
                std::lock_guard lock(report);
                std::cerr << "soundgen: " << names[i] << ": " << e.what() << "\n";
                failed = true;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();
    return failed ? 1 : 0;
}
