/*
 * Reads the tune texts, parses them and checks that they differ from one another and vary within
 * themselves. The first test compares the parsed instruments and melody voices across the tunes;
 * the second also arranges two of them into patterns and counts volumes, effects, fills and
 * rhythms. Both go through GameTunes, which reads the folder anew on each call.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "tools/modwriter/Arranger.h"
#include "tools/modwriter/Instruments.h"
#include "tools/modwriter/TuneParser.h"

// The game's tunes as written in data/music/: each with instruments of its own, and sections that
// change as they go.
namespace {

using namespace modwriter;

struct WrittenTune
{
    // The text file's name, used in failure messages; the tune's own file field is what selects
    // the level tunes.
    std::string source;
    Tune tune;
};

std::vector<WrittenTune> GameTunes()
{
    std::vector<WrittenTune> tunes;
    // The folder's order is unspecified, so no test may rely on the position of a tune. A missing
    // folder throws.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(MARROWDALE_SOURCE_DIR) / "data/music")) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        tunes.push_back({entry.path().filename().string(), ParseTune(text.str())});
    }
    return tunes;
}

Arrangement Arranged(const Tune& tune)
{
    // One flag per instrument, in the tune's own order, taken from the instrument built for its
    // voice.
    std::vector<bool> sustained;
    for (const Instrument& instrument : tune.instruments)
        sustained.push_back(MakeInstrument(instrument.voice).sustained);
    return Arrange(tune, sustained);
}

TEST(GameTunes, EachHasItsOwnSetOfInstrumentsSampledAt44kHz)
{
    const std::vector<WrittenTune> tunes = GameTunes();
    // Adding or removing a tune text means changing this number.
    ASSERT_EQ(tunes.size(), 5u);
    // Sets of sets: an insert fails only when an earlier tune has exactly the same voices,
    // whatever their order or repetition. Sharing some voices is allowed.
    std::set<std::set<std::string>> sets, melodySets;
    for (const WrittenTune& written : tunes) {
        std::set<std::string> voices, melodyVoices;
        for (const Instrument& instrument : written.tune.instruments) {
            voices.insert(instrument.voice);
            EXPECT_EQ(MakeInstrument(instrument.voice).rate, 44100) << instrument.voice;
        }
        for (const Section& section : written.tune.sections) {
            for (const Part& part : section.parts) {
                if (part.kind != Part::Kind::Melody)
                    continue;
                // A part names its instrument by id, so the voice has to be looked up in the
                // tune's list.
                for (const Instrument& instrument : written.tune.instruments)
                    if (instrument.id == part.instrument)
                        melodyVoices.insert(instrument.voice);
            }
        }
        EXPECT_TRUE(sets.insert(voices).second) << written.source << " plays the same instruments as another tune";
        // The tune is known by the voices that carry its melodies.
        EXPECT_TRUE(melodySets.insert(melodyVoices).second)
            << written.source << " sings with the same voices as another tune";
    }
}

TEST(GameTunes, TheLevelTunesChangeFromSectionToSection)
{
    for (const WrittenTune& written : GameTunes()) {
        if (written.tune.file != "welcome.mo3" && written.tune.file != "Land Of Fantasy.mo3")
            continue;
        SCOPED_TRACE(written.source);
        const Arrangement arrangement = Arranged(written.tune);
        // Dynamics: the volume column takes many values, not just each instrument's own and its soft hit.
        std::set<int> volumes;
        int effects = 0;
        for (const Pattern& pattern : arrangement.patterns) {
            for (const auto& channel : pattern.channels) {
                for (const Cell& cell : channel) {
                    // A negative volume or effect is left out of the counts.
                    if (cell.volume >= 0)
                        volumes.insert(cell.volume);
                    effects += cell.effect >= 0 ? 1 : 0;
                }
            }
        }
        EXPECT_GE(volumes.size(), 20u);
        EXPECT_GT(effects, 50) << "no vibrato or fades";
        // Fills, and rhythm that is not the same in every section.
        int fills = 0;
        std::set<std::string> grooves;
        for (const Section& section : written.tune.sections) {
            std::string groove;
            for (const Part& part : section.parts) {
                // Joins the drum and bass parts in order, as in "instrument:pattern;", so two
                // sections count as the same rhythm only if instruments, patterns and order all
                // agree.
                if (part.kind == Part::Kind::Drum || part.kind == Part::Kind::Bass)
                    groove += part.instrument + ":" + part.pattern + ";";
                fills += part.fill.empty() ? 0 : 1;
            }
            grooves.insert(groove);
        }
        EXPECT_GE(fills, 4);
        // Allows two repeats at most: eight sections need six different rhythms. The subtraction
        // is unsigned, so a tune needs at least two sections here.
        EXPECT_GE(grooves.size(), written.tune.sections.size() - 2);
    }
}

} // namespace
