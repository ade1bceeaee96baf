// modwriter: turns a tune written in the notation of data/music/ into a tracker module (XM) with
// instruments from the game's synthesiser, saved under the file name the tune gives.
//   modwriter <tune.txt> <output folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "game/model/SoundCatalog.h"
#include "tools/modwriter/Arranger.h"
#include "tools/modwriter/Instruments.h"
#include "tools/modwriter/TuneParser.h"
#include "tools/modwriter/XmWriter.h"

// Returns 2 for a wrong argument count, 1 when any step throws and 0 once the module is in place.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: modwriter <tune.txt> <output folder>\n";
        return 2;
    }
    const std::string source = argv[1];
    try {
        // Binary mode hands the parser the bytes as they are, without line-end translation.
        std::ifstream in(source, std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read the tune");
        std::stringstream text;
        text << in.rdbuf();
        const modwriter::Tune tune = modwriter::ParseTune(text.str());

        // These lists run parallel to tune.instruments; WriteXm pairs them by index, so each
        // instrument must add one entry to each.
        std::vector<std::string> names;
        std::vector<modwriter::InstrumentSample> samples;
        std::vector<int> volumes, pans;
        std::vector<bool> sustained;
        for (const modwriter::Instrument& instrument : tune.instruments) {
            samples.push_back(modwriter::MakeInstrument(instrument.voice));
            names.push_back(instrument.id);
            volumes.push_back(instrument.volume);
            pans.push_back(instrument.pan);
            // Whether a voice sustains is known only from its finished sample, so the samples have
            // to be made before Arrange is called.
            sustained.push_back(samples.back().sustained);
        }
        const modwriter::Arrangement arrangement = modwriter::Arrange(tune, sustained);
        // Every tune keeps the catalog's speed: the game's sync times assume it.
        const modwriter::ModuleInfo info{tune.title, tune.tempo, NoNo::SoundCatalog::kTicksPerRow, tune.restart};
        const std::vector<std::uint8_t> bytes = modwriter::WriteXm(info, arrangement, names, samples, volumes, pans);

        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        const std::filesystem::path target = folder / tune.file;
        // The partial file sits in the target's own folder, so the rename stays within one file
        // system.
        const std::filesystem::path partial = target.string() + ".part";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out)
                throw std::runtime_error("cannot write " + partial.string());
        }
        // The inner block has closed the stream by now, which Windows needs before a rename. An
        // older module of the same name is replaced.
        std::filesystem::rename(partial, target);
    } catch (const std::exception& e) {
        // TuneError derives from std::runtime_error, so parse mistakes arrive here too and are
        // printed after the tune's path.
        std::cerr << "modwriter: " << source << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
