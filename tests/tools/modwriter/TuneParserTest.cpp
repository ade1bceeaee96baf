/*
 * Feeds short tune texts to ParseTune and checks the parsed result, or passes it on to Arrange and
 * checks the cells of the finished patterns. Parser cases also look at the text of the TuneError a
 * mistake causes; arranger cases read notes, volumes and effects row by row. Every text starts
 * with the same header, so the line numbers, instrument numbers and volumes expected below depend
 * on it.
 */
#include "tools/modwriter/TuneParser.h"

#include <gtest/gtest.h>

#include "tools/modwriter/Arranger.h"

using namespace modwriter;

namespace {

const std::string kHead = "file a b.mo3\ntempo 120\ninstrument lead flute 40 0\ninstrument drum kick 40 0\n";

TEST(TuneParser, ReadsNotesChordsAndTheFileNameWithSpaces)
{
    const Tune tune = ParseTune(kHead + "section A 32\nchords Am:16 F#7:8 Bbmaj7:8\n"
                                        "melody lead e5:4 f#5 | r:8 bb4:16 # a comment\norder A A\n");
    EXPECT_EQ(tune.file, "a b.mo3");
    EXPECT_EQ(tune.tempo, 120);
    ASSERT_EQ(tune.sections.size(), 1u);
    const Section& section = tune.sections[0];
    ASSERT_EQ(section.chords.size(), 3u);
    EXPECT_EQ(section.chords[0].root, 69);
    EXPECT_EQ(section.chords[0].steps, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(section.chords[1].root, 66);
    EXPECT_EQ(section.chords[1].rows, 8);
    EXPECT_EQ(section.chords[2].root, 70);
    EXPECT_EQ(section.chords[2].steps, (std::vector<int>{0, 4, 7, 11}));
    // Pairs of note number and rows, with -1 for a rest. f#5 gives no length and takes the 4 of
    // e5; the bar line and the comment add no notes. The lengths fill the section: 4 + 4 + 8 + 16
    // = 32.
    const std::vector<std::pair<int, int>> notes = {{76, 4}, {78, 4}, {-1, 8}, {70, 16}};
    EXPECT_EQ(section.parts[0].notes, notes);
    EXPECT_EQ(tune.order, (std::vector<std::string>{"A", "A"}));
}

TEST(TuneParser, NamesTheLineOfEveryMistake)
{
    const struct
    {
        std::string body;
        std::string message;
    } cases[] = {
        {"section A 16\nmelody lead h5:4\norder A\n", "line 6: \"h5\" is not a note"},
        {"section A 16\nmelody nobody c5:4\norder A\n", "line 6: no instrument \"nobody\""},
        {"section A 16\nchords Xm\norder A\n", "line 6: \"Xm\" is not a chord"},
        {"section A 300\norder A\n", "line 5: the rows must be a whole number from 1 to 256"},
        {"section A 16\ndrum drum x.y.\norder A\n", "line 6: a drum pattern"},
        {"melody lead c5\n", "line 5: \"melody\" belongs inside a section"},
        {"section A 16\nsection A 16\norder A\n", "line 6: the section \"A\" is declared twice"},
        {"section A 16\norder B\n", "the order names the unknown section \"B\""},
        {"section A 16\nwobble\norder A\n", "line 6: unknown word \"wobble\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            ParseTune(kHead + c.body);
            // Reached only when the parser took the faulty text; without this line a missing
            // exception would let the case pass.
            ADD_FAILURE() << "accepted";
        } catch (const TuneError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(Arranger, RefusesLinesThatDoNotFitTheirSection)
{
    // One flag per instrument in header order: the lead holds its notes, the drum does not.
    const std::vector<bool> sustained = {true, false};
    const char* bodies[] = {
        "section A 16\nmelody lead c5:8 d5:12\norder A\n", // the melody runs on
        "section A 32\nchords C:16\norder A\n",            // the chords stop early
        "section A 16\narp lead 4 2 1 3 5\norder A\n",     // broken chords without chords
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // Parsing runs inside the macro too, so a TuneError from either step satisfies the check.
        // The first melody needs 8 + 12 = 20 rows of 16.
        EXPECT_THROW(Arrange(ParseTune(kHead + body), sustained), TuneError);
    }
}

TEST(Arranger, ReleasesHeldNotesAtRestsAndAtTheStartOfASection)
{
    const std::vector<bool> sustained = {true, false};
    // A drum pattern has one character per row and repeats through the section, so x.o. hits on
    // rows 0, 2, 4, 6 and so on. The melody covers only 12 of the 16 rows, which is accepted,
    // while one that runs over is refused.
    const Tune tune = ParseTune(kHead + "section A 16\nchords C\nmelody lead c5:4 r:4 e5:4\ndrum drum x.o.\n"
                                        "section B 16\ndrum drum .x\norder A B\n");
    const Arrangement arrangement = Arrange(tune, sustained);
    ASSERT_EQ(arrangement.channels, 2);
    const auto& lead = arrangement.patterns[0].channels[0];
    EXPECT_EQ(lead[0].note, 72);
    EXPECT_EQ(lead[4].note, Cell::kKeyOff);
    EXPECT_EQ(lead[8].note, 76);
    EXPECT_EQ(lead[12].note, Cell::kKeyOff);
    const auto& drum = arrangement.patterns[0].channels[1];
    EXPECT_EQ(drum[4].instrument, 2);
    EXPECT_EQ(drum[4].volume, -1) << "a hit at the instrument's own volume";
    EXPECT_EQ(drum[2].volume, 22) << "a soft hit at 55 % of the instrument's 40";
    // B starts clean: its drum, now on the first channel, begins with a rest, and the second channel is
    // unused; both release the lead's last note.
    EXPECT_EQ(arrangement.patterns[1].channels[0][0].note, Cell::kKeyOff);
    EXPECT_EQ(arrangement.patterns[1].channels[0][1].instrument, 2);
    EXPECT_EQ(arrangement.patterns[1].channels[1][0].note, Cell::kKeyOff);
    EXPECT_EQ(arrangement.order, (std::vector<int>{0, 1}));
}

TEST(Arranger, PlaysTouchesEchoesFillsAndDynamics)
{
    const std::vector<bool> sustained = {true, false};
    const Tune tune = ParseTune(kHead + "section A 16\ndynamics 50 100\nmelody lead c5:8~ e5:8>\necho 2 50\n"
                                        "drum drum x...\nfill drum oogx\norder A\n");
    const Arrangement arrangement = Arrange(tune, sustained);
    // Lead, echo and drum take the first three of these channels, in that order.
    ASSERT_EQ(arrangement.channels, 4);
    const auto& lead = arrangement.patterns[0].channels[0];
    const auto& echo = arrangement.patterns[0].channels[1];
    const auto& drum = arrangement.patterns[0].channels[2];
    // The vibrato sets in two rows after the note; the fade slides the volume down over the second half.
    EXPECT_EQ(lead[1].effect, -1);
    EXPECT_EQ(lead[2].effect, 0x4);
    EXPECT_EQ(lead[7].effect, 0x4);
    EXPECT_EQ(lead[11].effect, -1);
    EXPECT_EQ(lead[12].effect, 0xA);
    EXPECT_EQ(lead[15].effect, 0xA);
    // Dynamics from 50 % to 100 %: the first note at half the instrument's 40, the second louder.
    EXPECT_EQ(lead[0].volume, 20);
    // A straight ramp that reaches 100 % on row 15 puts row 8 near 77 %, about 31 of 40; a flat 75
    // % would give exactly 30 and fail.
    EXPECT_GT(lead[8].volume, 30);
    // The echo: two rows later, at half the volume and the dynamics of its row, without the touches.
    EXPECT_EQ(echo[2].note, 72);
    // Row 2 of the ramp is near 57 %, and 40 x 0.57 x 0.5 comes to about 11.
    EXPECT_EQ(echo[2].volume, 11);
    EXPECT_EQ(echo[10].note, 76);
    EXPECT_EQ(echo[2].effect, -1);
    // The fill takes the last four rows: soft, soft, ghost and a full hit, where the pattern had one.
    EXPECT_EQ(drum[8].note, 60);
    EXPECT_EQ(drum[12].note, 60);
    EXPECT_EQ(drum[13].note, 60);
    // Compared with each other because the rising dynamics scale each row differently: the ghost
    // hit must be quieter than the soft one before it, although its own row is scaled higher.
    EXPECT_LT(drum[14].volume, drum[13].volume);
    EXPECT_GT(drum[15].volume, drum[14].volume);
}

TEST(TuneParser, RefusesTouchesOnRestsAndEchoesWithoutAMelody)
{
    const struct
    {
        std::string body;
        std::string message;
    } cases[] = {
        {"section A 16\nmelody lead c5:8 r:8~\norder A\n", "line 6: a rest is not played"},
        {"section A 16\necho 2 50\norder A\n", "line 6: an echo follows the melody"},
        {"section A 16\nfill drum xxy\norder A\n", "line 6: a fill is made of"},
        {"section A 16\ndynamics 300\norder A\n", "line 6: the dynamics must be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        try {
            ParseTune(kHead + c.body);
            ADD_FAILURE() << "accepted";
        } catch (const TuneError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

} // namespace
