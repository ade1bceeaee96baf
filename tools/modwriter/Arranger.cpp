/*
 * Lays a tune's sections out as tracker patterns, one a section, and lists the order they play in.
 * Arrange goes over the sections twice: first to check the chord lengths and find the widest need
 * for channels, then to fill patterns that share that channel count. The part functions write
 * notes into the channels they are handed, in the order of the parts. Dynamics comes last and
 * scales the volumes they left. In a cell, note -1 means nothing happens on that row and volume -1
 * means the instrument's own volume.
 */
#include "tools/modwriter/Arranger.h"

#include <algorithm>

#include "tools/modwriter/TuneParser.h"

namespace modwriter {
namespace {

constexpr int kMaxChannels = 32;

struct Context
{
    const Tune& tune;
    const std::vector<bool>& sustained;
    const Section& section;

    // Instruments count from 1, which leaves 0 to say that the id was not found. Sustained and
    // Softer index with number - 1, so they need a number of at least 1.
    int InstrumentNumber(const std::string& id) const
    {
        for (std::size_t i = 0; i < tune.instruments.size(); ++i)
            if (tune.instruments[i].id == id)
                return int(i) + 1;
        return 0;
    }
    bool Sustained(int number) const { return sustained[std::size_t(number - 1)]; }
    // A softer note of the instrument: its own volume scaled down.
    int Softer(int number, double scale) const
    {
        // Adding a half before the cut to int rounds to the nearest step: volume 50 at 0.75 is
        // 37.5 and becomes 38.
        return int(tune.instruments[std::size_t(number - 1)].volume * scale + 0.5);
    }
    // The chord sounding at a row.
    const Chord& ChordAt(int row, int line) const
    {
        if (section.chords.empty())
            throw TuneError("line " + std::to_string(line) + ": the section \"" + section.id + "\" has no chords");
        // Chords lie end to end from row 0. With two chords of 16 rows, row 15 still belongs to
        // the first and row 16 to the second.
        int start = 0;
        for (const Chord& chord : section.chords) {
            if (row < start + chord.rows)
                return chord;
            start += chord.rows;
        }
        return section.chords.back();
    }
};

// Semitones from the chord's root to the given degree; the chord needs at least three steps. For
// steps 0, 4, 7, degree 10 is the third an octave up, 16, and a degree not listed gives the fifth
// an octave up, 19. A chord without a fourth step answers degree 7 with the octave.
int Degree(const Chord& chord, int degree)
{
    const int third = chord.steps[1], fifth = chord.steps[2];
    const int seventh = chord.steps.size() > 3 ? chord.steps[3] : 12;
    switch (degree) {
    case 1:
        return 0;
    case 3:
        return third;
    case 5:
        return fifth;
    case 7:
        return seventh;
    case 8:
        return 12;
    case 10:
        return third + 12;
    default:
        return fifth + 12;
    }
}

// The tracker's effect commands the touches are played with.
constexpr int kVibrato = 0x4;
constexpr int kVolumeSlide = 0xA;
// Vibrato at speed 5 and depth 3, and a slide down by two volume steps a tick.
constexpr int kVibratoParam = 0x53;
constexpr int kFadeParam = 0x02;

void Touch(const Part::Touch touch, int row, int rows, std::vector<Cell>& cells)
{
    if (touch == Part::Touch::Vibrato) {
        // The note starts plain and the vibrato joins on its third row: a note of 8 rows at row 16
        // gets it on rows 18 to 23. The minimum keeps shorter notes from missing it, so a note of
        // two rows has it on the second and a note of one row on its only row.
        for (int r = row + std::min(2, rows - 1); r < row + rows; ++r) {
            cells[std::size_t(r)].effect = kVibrato;
            cells[std::size_t(r)].param = kVibratoParam;
        }
    } else if (touch == Part::Touch::Fade) {
        // The slide covers the second half, the longer one when the length is odd: a note of 5
        // rows fades over its last three.
        for (int r = row + rows / 2; r < row + rows; ++r) {
            cells[std::size_t(r)].effect = kVolumeSlide;
            cells[std::size_t(r)].param = kFadeParam;
        }
    }
}

void Melody(const Context& context, const Part& part, std::vector<Cell>& cells)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    int row = 0;
    for (std::size_t i = 0; i < part.notes.size(); ++i) {
        const auto [note, rows] = part.notes[i];
        // Tested before anything is written, since both the note's cell and the rows Touch goes
        // over must lie inside the channel. In a section of 64 rows, 8 rows starting at row 60 are
        // refused.
        if (row + rows > context.section.rows)
            throw TuneError("line " + std::to_string(part.line) + ": the melody runs past the section's " +
                            std::to_string(context.section.rows) + " rows");
        // A negative note is a rest. A sustained instrument needs a key-off there or it would
        // sound on through the rest; for the others the cell stays empty.
        if (note >= 0) {
            cells[std::size_t(row)] = {note, instrument, -1};
            Touch(i < part.touches.size() ? part.touches[i] : Part::Touch::Plain, row, rows, cells);
        } else if (context.Sustained(instrument)) {
            cells[std::size_t(row)] = {Cell::kKeyOff, 0, -1};
        }
        row += rows;
    }
    // A held voice stops where the written line ends.
    if (row < context.section.rows && context.Sustained(instrument) && cells[std::size_t(row)].note == -1)
        cells[std::size_t(row)] = {Cell::kKeyOff, 0, -1};
}

void Arpeggio(const Context& context, const Part& part, std::vector<Cell>& cells)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    std::size_t next = 0;
    // The degrees advance by notes played, not by rows, and do not start over when the chord
    // changes. With step 2 and degrees 1, 3, 5, rows 0, 2, 4, 6 play 1, 3, 5, 1. The step must be
    // at least 1 for the loop to move on.
    for (int row = 0; row < context.section.rows; row += part.step) {
        const Chord& chord = context.ChordAt(row, part.line);
        // Octave 4 leaves the root where the chord has it; each octave below or above moves it by
        // 12 semitones. Bass does the same.
        const int root = chord.root + 12 * (part.octave - 4);
        // Notes off the beat a little softer, so the broken chords lilt.
        const int volume = row % 4 == 0 ? -1 : context.Softer(instrument, 0.75);
        cells[std::size_t(row)] = {root + Degree(chord, part.degrees[next % part.degrees.size()]), instrument, volume};
        ++next;
    }
}

// Three voices that keep the chord's tones close together above the lowest note, each moving as little
// as the chord allows.
void Pad(const Context& context, const Part& part, std::vector<std::vector<Cell>*>& voices)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    int row = 0;
    std::vector<int> previous(3, -1);
    for (const Chord& chord : context.section.chords) {
        // There are only three voices, so in a chord of four tones the fifth gives way to the
        // seventh.
        std::vector<int> tones = {chord.steps[0], chord.steps[1],
                                  chord.steps.size() > 3 ? chord.steps[3] : chord.steps[2]};
        std::vector<int> notes;
        for (int step : tones) {
            const int pc = (chord.root + step) % 12;
            // Picks the nearest note of this pitch class at or above the lowest. The + 12 is
            // needed because % keeps the sign of a negative number: for lowest 55 and class 0, -55
            // % 12 is -7, which becomes 5 and gives note 60.
            notes.push_back(part.lowest + ((pc - part.lowest) % 12 + 12) % 12);
        }
        std::sort(notes.begin(), notes.end());
        for (std::size_t v = 0; v < 3; ++v) {
            // Sorting has tied the voices to height, so a voice whose note stays the same is not
            // struck again and rings on. From lowest 55, C major gives 55, 60, 64 and A minor 57,
            // 60, 64, so only the bottom voice moves.
            if (row == 0 || notes[v] != previous[v])
                (*voices[v])[std::size_t(row)] = {notes[v], instrument, -1};
        }
        previous = notes;
        row += chord.rows;
        if (row >= context.section.rows)
            break;
    }
}

void Bass(const Context& context, const Part& part, std::vector<Cell>& cells)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    for (int row = 0; row < context.section.rows; ++row) {
        const char c = part.pattern[std::size_t(row) % part.pattern.size()];
        // Both signs leave the cell empty, so a note already sounding is not cut.
        if (c == '.' || c == '-')
            continue;
        const Chord& chord = context.ChordAt(row, part.line);
        const int root = chord.root + 12 * (part.octave - 4);
        // R is the root, F the fifth an octave down, O the octave above, and any other letter the
        // chord's third. A fifth of 7 semitones thus lies 5 below the root.
        const int step = c == 'R' ? 0 : c == 'F' ? chord.steps[2] - 12 : c == 'O' ? 12 : chord.steps[1];
        cells[std::size_t(row)] = {root + step, instrument, -1};
    }
}

// The melody again, later and softer, on a channel of its own; what would fall past the section's end
// is left out.
void Echo(const Context& context, const Part& part, const std::vector<Cell>& melody, std::vector<Cell>& cells)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    const double scale = part.echoPercent / 100.0;
    // The melody's channel must be complete by now. Key-offs are copied as well, so the echo also
    // stops late. With a delay of 3 in 64 rows, row 60 is the last one heard again, at row 63.
    for (int row = 0; row + part.echoRows < context.section.rows; ++row) {
        const Cell& heard = melody[std::size_t(row)];
        if (heard.note == -1)
            continue;
        Cell& echo = cells[std::size_t(row + part.echoRows)];
        echo = heard;
        if (heard.note >= 0)
            echo.volume = context.Softer(instrument, scale);
        // A touch on a note of one row sits in the note's own cell and came along with the copy,
        // so it is cleared here.
        echo.effect = -1;
        echo.param = 0;
    }
}

void Drum(const Context& context, const Part& part, std::vector<Cell>& cells)
{
    const int instrument = context.InstrumentNumber(part.instrument);
    // The fill takes the place of the pattern on the last rows: 16 characters in a section of 64
    // start at row 48. An empty fill puts the start at the section's end, where no row reaches it,
    // and one longer than the section loses its beginning.
    const int fillFrom = context.section.rows - int(part.fill.size());
    for (int row = 0; row < context.section.rows; ++row) {
        const char c = row >= fillFrom ? part.fill[std::size_t(row - fillFrom)]
                                       : part.pattern[std::size_t(row) % part.pattern.size()];
        // For an instrument of volume 64, x plays at 64, o at 35 and g at 19; other characters
        // leave the row empty.
        if (c == 'x')
            cells[std::size_t(row)] = {60, instrument, -1};
        else if (c == 'o')
            cells[std::size_t(row)] = {60, instrument, context.Softer(instrument, 0.55)};
        else if (c == 'g')
            cells[std::size_t(row)] = {60, instrument, context.Softer(instrument, 0.3)};
    }
}

// The section's dynamics: every note's volume, its own or the instrument's, scaled along the section.
void Dynamics(const Tune& tune, const Section& section, Pattern& pattern)
{
    // At a flat 100 the cells keep volume -1 and go on following their instrument.
    if (section.dynamicsFrom == 100 && section.dynamicsTo == 100)
        return;
    for (auto& cells : pattern.channels) {
        int instrument = 0;
        for (int row = 0; row < section.rows; ++row) {
            Cell& cell = cells[std::size_t(row)];
            // The last instrument seen in the channel is remembered, so a note without a number of
            // its own can still find its volume.
            if (cell.instrument > 0)
                instrument = cell.instrument;
            if (cell.note < 0 || instrument == 0)
                continue;
            const double at = section.rows > 1 ? double(row) / double(section.rows - 1) : 0.0;
            // A straight line from the first row to the last. Over 5 rows from 50 to 100, a note
            // of volume 64 becomes 32 on row 0, 48 on row 2 and 64 on row 4. Volumes softened by
            // Echo or Drum are scaled from their softened value, and the clamp holds percentages
            // above 100 to a volume of 64.
            const double percent = section.dynamicsFrom + (section.dynamicsTo - section.dynamicsFrom) * at;
            const int own = cell.volume >= 0 ? cell.volume : tune.instruments[std::size_t(instrument - 1)].volume;
            cell.volume = std::clamp(int(own * percent / 100.0 + 0.5), 0, 64);
        }
    }
}

} // namespace

// The flags follow the order of tune.instruments, one for each; a set flag makes Melody write
// key-offs at rests and at the line's end.
Arrangement Arrange(const Tune& tune, const std::vector<bool>& sustainedByInstrument)
{
    Arrangement arrangement;
    for (const Section& section : tune.sections) {
        int chordRows = 0;
        for (const Chord& chord : section.chords)
            chordRows += chord.rows;
        if (!section.chords.empty() && chordRows != section.rows)
            throw TuneError("the chords of the section \"" + section.id + "\" last " + std::to_string(chordRows) +
                            " rows, the section " + std::to_string(section.rows));
        int needed = 0;
        // This count must cover what the switch below takes: three channels for a pad, two for a
        // melody with an echo, one for the rest. A part that takes more there has to be counted
        // here too, or it would write past the last channel.
        for (const Part& part : section.parts)
            needed += part.kind == Part::Kind::Pad ? 3 : (part.echoPercent > 0 ? 2 : 1);
        arrangement.channels = std::max(arrangement.channels, needed);
    }
    // Trackers like an even number of channels.
    arrangement.channels += arrangement.channels % 2;
    // Tested after the rounding: 31 channels become 32 and pass, 33 become 34 and are refused.
    if (arrangement.channels > kMaxChannels)
        throw TuneError("the tune needs more than " + std::to_string(kMaxChannels) + " channels");

    for (const Section& section : tune.sections) {
        Context context{tune, sustainedByInstrument, section};
        Pattern pattern;
        pattern.rows = section.rows;
        pattern.channels.assign(std::size_t(arrangement.channels), std::vector<Cell>(std::size_t(section.rows)));
        std::size_t channel = 0;
        for (const Part& part : section.parts) {
            switch (part.kind) {
            case Part::Kind::Melody:
                Melody(context, part, pattern.channels[channel]);
                if (part.echoPercent > 0) {
                    // Echo reads the channel Melody has just filled and writes the one after it,
                    // so the order of the two calls matters.
                    Echo(context, part, pattern.channels[channel], pattern.channels[channel + 1]);
                    ++channel;
                }
                ++channel;
                break;
            case Part::Kind::Arpeggio:
                Arpeggio(context, part, pattern.channels[channel++]);
                break;
            case Part::Kind::Bass:
                Bass(context, part, pattern.channels[channel++]);
                break;
            case Part::Kind::Drum:
                Drum(context, part, pattern.channels[channel++]);
                break;
            case Part::Kind::Pad: {
                // The pointers hold because the channel list is not resized once it has been
                // assigned.
                std::vector<std::vector<Cell>*> voices = {&pattern.channels[channel], &pattern.channels[channel + 1],
                                                          &pattern.channels[channel + 2]};
                Pad(context, part, voices);
                channel += 3;
                break;
            }
            }
        }
        // A section starts clean: a channel it leaves unused, or whose part begins with a rest, releases
        // whatever the section before left ringing in it.
        for (auto& cells : pattern.channels) {
            if (cells[0].note == -1)
                cells[0] = {Cell::kKeyOff, 0, -1};
        }
        // Runs after the parts have written their notes, and passes over the key-offs just placed,
        // whose note is below 0.
        Dynamics(tune, section, pattern);
        arrangement.patterns.push_back(std::move(pattern));
    }
    for (const std::string& id : tune.order) {
        const auto found =
            std::find_if(tune.sections.begin(), tune.sections.end(), [&](const Section& s) { return s.id == id; });
        // Patterns were added in the order of the sections, so a section's position is also its
        // pattern's number. Sections A and B with the order A, B, A give 0, 1, 0.
        arrangement.order.push_back(int(found - tune.sections.begin()));
    }
    return arrangement;
}

} // namespace modwriter
