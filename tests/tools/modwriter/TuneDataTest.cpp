#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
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
    std::string source;
    Tune tune;
};

std::vector<WrittenTune> GameTunes()
{
    std::vector<WrittenTune> tunes;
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
    std::vector<bool> sustained;
    for (const Instrument& instrument : tune.instruments)
        sustained.push_back(MakeInstrument(instrument.voice).sustained);
    return Arrange(tune, sustained);
}

TEST(GameTunes, EachHasItsOwnSetOfInstrumentsSampledAt44kHz)
{
    const std::vector<WrittenTune> tunes = GameTunes();
    ASSERT_EQ(tunes.size(), 5u);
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

// The voice that carries most of a tune's melody rows.
std::string LeadOf(const Tune& tune)
{
    std::map<std::string, int> rows;
    for (const Section& section : tune.sections) {
        for (const Part& part : section.parts) {
            if (part.kind != Part::Kind::Melody)
                continue;
            for (const auto& [note, length] : part.notes)
                rows[part.instrument] += note >= 0 ? length : 0;
        }
    }
    std::string lead;
    for (const auto& [id, count] : rows)
        if (lead.empty() || count > rows[lead])
            lead = id;
    for (const Instrument& instrument : tune.instruments)
        if (instrument.id == lead)
            return instrument.voice;
    return lead;
}

// A tune is known by its lead: no two share one, and no tune plays another's lead at all.
TEST(GameTunes, EachIsLedByAVoiceNoOtherTunePlays)
{
    const std::vector<WrittenTune> tunes = GameTunes();
    for (const WrittenTune& led : tunes) {
        const std::string lead = LeadOf(led.tune);
        for (const WrittenTune& other : tunes) {
            if (&other == &led)
                continue;
            for (const Instrument& instrument : other.tune.instruments)
                EXPECT_NE(instrument.voice, lead) << other.source << " plays " << led.source << "'s lead";
        }
    }
}

// The chords a section walks through, as pitch classes and shapes, set apart from their key: two
// sections that hold the same chords in another key or another order are one progression.
std::set<std::pair<int, std::vector<int>>> Harmony(const Section& section, int transpose)
{
    std::set<std::pair<int, std::vector<int>>> chords;
    for (const Chord& chord : section.chords)
        chords.emplace(((chord.root + transpose) % 12 + 12) % 12, chord.steps);
    return chords;
}

TEST(GameTunes, NoTwoShareAProgressionInAnyKeyOrOrder)
{
    const std::vector<WrittenTune> tunes = GameTunes();
    for (std::size_t a = 0; a < tunes.size(); ++a) {
        for (std::size_t b = a + 1; b < tunes.size(); ++b) {
            for (const Section& one : tunes[a].tune.sections) {
                if (Harmony(one, 0).size() < 3)
                    continue;
                for (const Section& two : tunes[b].tune.sections) {
                    for (int transpose = 0; transpose < 12; ++transpose) {
                        EXPECT_NE(Harmony(one, transpose), Harmony(two, 0))
                            << tunes[a].source << " " << one.id << " and " << tunes[b].source << " " << two.id;
                    }
                }
            }
        }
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
                if (part.kind == Part::Kind::Drum || part.kind == Part::Kind::Bass)
                    groove += part.instrument + ":" + part.pattern + ";";
                fills += part.fill.empty() ? 0 : 1;
            }
            grooves.insert(groove);
        }
        EXPECT_GE(fills, 4);
        EXPECT_GE(grooves.size(), written.tune.sections.size() - 2);
    }
}

} // namespace
