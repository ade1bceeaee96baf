/*
 * Serialises an arranged tune into one byte vector, field by field in the order an XM reader
 * expects. WriteXm checks the table sizes, then emits the file header, the patterns and the
 * instruments; PackPattern compresses a pattern's cells, with XmNote translating the pitches, and
 * WriteInstrument emits an instrument followed at once by its sample. The output is built by
 * appending to Bytes, so the order of the calls is the layout of the file, and the length fields
 * must agree with what is written after them.
 */
#include "tools/modwriter/XmWriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace modwriter {
namespace {

// Numbers are split by shifting, so the result is little-endian on any host. Each write keeps only
// the low bits that fit its field; range checks are up to the caller.
class Bytes
{
public:
    void U8(int value) { m_bytes.push_back(std::uint8_t(value)); }
    void U16(int value)
    {
        U8(value & 0xFF);
        U8((value >> 8) & 0xFF);
    }
    void U32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            U8(int((value >> (8 * i)) & 0xFF));
    }
    // A fixed-width text field, padded with `pad`.
    void Text(const std::string& text, std::size_t width, char pad = '\0')
    {
        // Longer text is cut at the width, and text that fills the field gets no terminator.
        for (std::size_t i = 0; i < width; ++i)
            U8(i < text.size() ? text[i] : pad);
    }
    void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    void Append(const std::vector<std::uint8_t>& more) { m_bytes.insert(m_bytes.end(), more.begin(), more.end()); }
    std::size_t Size() const { return m_bytes.size(); }
    std::vector<std::uint8_t>& Data() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// In XM note 49 is C-4, which the file format plays at 8363 Hz; MIDI's middle C (60) is that note.
constexpr int kXmKeyOff = 97;
constexpr double kXmMiddleCRate = 8363.0;

// MIDI 60 becomes 60 - 11 = 49, and the accepted results 1 to 96 stand for MIDI 12 to 107. Key-off
// is handled first because it is a marker, not a pitch to shift and range-check.
int XmNote(int midi)
{
    if (midi == Cell::kKeyOff)
        return kXmKeyOff;
    const int note = midi - 11;
    if (note < 1 || note > 96)
        throw std::runtime_error("the note " + std::to_string(midi) + " lies outside the tracker's eight octaves");
    return note;
}

// Cells go row by row and, within a row, channel by channel, so every channel needs at least
// pattern.rows cells. A mask byte says which fields follow: note 60 on instrument 3 with nothing
// else gives 0x83, 49, 3, and an empty cell is the single byte 0x80.
std::vector<std::uint8_t> PackPattern(const Pattern& pattern)
{
    Bytes packed;
    for (int row = 0; row < pattern.rows; ++row) {
        for (const auto& channel : pattern.channels) {
            const Cell& cell = channel[std::size_t(row)];
            int mask = 0x80;
            if (cell.note != -1)
                mask |= 0x01;
            if (cell.instrument > 0)
                mask |= 0x02;
            if (cell.volume >= 0)
                mask |= 0x04;
            // Effect and parameter are flagged together, so a parameter of 0 is still written out.
            if (cell.effect >= 0)
                mask |= 0x08 | 0x10;
            packed.U8(mask);
            if (mask & 0x01)
                packed.U8(XmNote(cell.note));
            if (mask & 0x02)
                packed.U8(cell.instrument);
            // The volume column shares its byte with other commands; 0x10 to 0x50 is the range
            // that sets volume 0 to 64.
            if (mask & 0x04)
                packed.U8(0x10 + std::clamp(cell.volume, 0, 64));
            if (mask & 0x08) {
                packed.U8(cell.effect);
                packed.U8(cell.param);
            }
        }
    }
    return packed.Data();
}

void WriteInstrument(Bytes& out, const std::string& name, const InstrumentSample& sample, int volume, int pan)
{
    // This size counts its own four bytes and everything up to the 22 reserved bytes before the
    // sample header, so it must change with any field in between.
    out.U32(263);
    out.Text(name, 22);
    out.U8(0);
    out.U16(1);
    // Size of the sample header, which runs from the data length to the second copy of the name.
    out.U32(40);
    out.Zeros(96); // every note plays sample 0
    // Volume envelope: up to 12 points of (tick, value); the panning envelope stays empty.
    for (std::size_t i = 0; i < 12; ++i) {
        const auto point = i < sample.envelope.size() ? sample.envelope[i] : std::pair<int, int>{0, 0};
        out.U16(point.first);
        out.U16(point.second);
    }
    out.Zeros(48);
    out.U8(int(sample.envelope.size()));
    out.U8(0);
    out.U8(sample.sustainPoint);
    out.U8(0); // envelope loop start
    out.U8(0); // envelope loop end
    out.Zeros(3);
    out.U8(sample.envelope.empty() ? 0 : 0x01 | 0x02); // on, with a sustain point
    out.U8(0);
    out.U8(0); // vibrato: sine
    out.U8(sample.vibratoSweep);
    out.U8(sample.vibratoDepth);
    out.U8(sample.vibratoRate);
    out.U16(sample.fadeout);
    out.Zeros(22);

    // Tuning: the sample's base note must play at its own rate.
    const double semitones = 12.0 * std::log2(sample.rate / kXmMiddleCRate) - (sample.baseNote - 60);
    // Rounding down keeps the finetune, in 1/128 semitones, from going negative. A 44100 Hz sample
    // with base note 69 gives 28.78 - 9 = 19.78 semitones: relative note 19, finetune 100.
    int relative = int(std::floor(semitones));
    int finetune = int(std::lround((semitones - relative) * 128.0));
    // A fraction just below a whole semitone can round up to 128, which a signed byte cannot hold,
    // so it carries into the relative note.
    if (finetune >= 128) {
        ++relative;
        finetune -= 128;
    }
    // Lengths and loop points are held in 16-bit frames but stored in bytes, hence the doubling.
    out.U32(std::uint32_t(sample.data.size() * 2));
    out.U32(std::uint32_t(sample.loopStart * 2));
    out.U32(std::uint32_t(sample.loopLength * 2));
    out.U8(std::clamp(volume, 0, 64));
    out.U8(finetune & 0xFF);
    out.U8(0x10 | (sample.loopLength > 0 ? 0x01 : 0x00));
    // Maps -100, 0 and 100 to 1, 128 and 255.
    out.U8(std::clamp(128 + pan * 127 / 100, 0, 255));
    out.U8(relative & 0xFF);
    out.U8(0);
    out.Text(name, 22);
    // 16-bit samples are stored as differences between neighbours.
    std::int16_t previous = 0;
    for (std::int16_t value : sample.data) {
        // The difference may wrap: from -30000 to 30000 it is 60000, stored as -5536. The reader's
        // 16-bit sum wraps back to the same value.
        out.U16(std::uint16_t(std::int16_t(value - previous)));
        previous = value;
    }
}

} // namespace

std::vector<std::uint8_t> WriteXm(const ModuleInfo& info, const Arrangement& arrangement,
                                  const std::vector<std::string>& instrumentNames,
                                  const std::vector<InstrumentSample>& samples, const std::vector<int>& volumes,
                                  const std::vector<int>& pans)
{
    // An order entry is one byte in a table of 256, which bounds both the order and the pattern
    // count.
    if (arrangement.order.empty() || arrangement.order.size() > 256 || arrangement.patterns.size() > 256 ||
        samples.size() > 128)
        throw std::runtime_error("the tune is too big for the tracker's tables");
    Bytes out;
    out.Text("Extended Module: ", 17);
    out.Text(info.title, 20, ' ');
    out.U8(0x1A);
    out.Text("marrowdale modwriter", 20, ' ');
    out.U16(0x0104);
    // Header size counted from this field: 4 bytes, eight 16-bit values and the 256-byte order
    // table.
    out.U32(276);
    out.U16(int(arrangement.order.size()));
    out.U16(info.restart);
    out.U16(arrangement.channels);
    out.U16(int(arrangement.patterns.size()));
    out.U16(int(samples.size()));
    out.U16(1); // linear frequencies
    out.U16(info.ticksPerRow);
    out.U16(info.tempo);
    for (std::size_t i = 0; i < 256; ++i)
        out.U8(i < arrangement.order.size() ? arrangement.order[i] : 0);
    for (const Pattern& pattern : arrangement.patterns) {
        const std::vector<std::uint8_t> packed = PackPattern(pattern);
        // The packed size is stored in 16 bits; a larger one would lose its high bits and misplace
        // everything after it.
        if (packed.size() > 0xFFFF)
            throw std::runtime_error("a pattern is too big for the tracker");
        out.U32(9);
        out.U8(0);
        out.U16(pattern.rows);
        out.U16(int(packed.size()));
        out.Append(packed);
    }
    // The four lists are matched by index, so names, volumes and pans must be at least as long as
    // samples.
    for (std::size_t i = 0; i < samples.size(); ++i)
        WriteInstrument(out, instrumentNames[i], samples[i], volumes[i], pans[i]);
    return out.Data();
}

} // namespace modwriter
