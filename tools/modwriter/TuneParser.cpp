/*
 * Reads the text of a tune line by line into a Tune. The first word of a line picks its reader; a
 * section line opens a section, and the chords, parts, echoes, fills and dynamics after it go
 * there until the next section or order line. Instruments have to be declared above the lines that
 * use them, while the order and the restart position are checked only when the whole text is read.
 * Errors are thrown as TuneError, with the line number wherever one line is to blame.
 */
#include "tools/modwriter/TuneParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace modwriter {
namespace {

// Caps sections, notes, chords and echo delays alike.
constexpr int kMaxRows = 256;

// Strips "\r" too, because getline leaves it at the end of a line from a file with Windows line
// ends. A blank text gives an empty string.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// ParseTune recognises a message that already has its number by the leading "line ", so the two
// have to change together.
[[noreturn]] void Fail(int line, const std::string& message)
{
    throw TuneError("line " + std::to_string(line) + ": " + message);
}

int ParseInt(const std::string& token, int low, int high, int line, const char* what)
{
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    // from_chars stops at the first character it can't use, so the end is compared too: "12x" is
    // refused, and so are an empty token, a leading "+" and a number too big for an int.
    if (error != std::errc() || end != token.data() + token.size() || value < low || value > high)
        Fail(line, std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not \"" + token + "\"");
    return value;
}

// The pitch class of a letter name with its accidentals, or -1.
int PitchClass(const std::string& token, std::size_t& used)
{
    static const std::map<char, int> kLetters = {{'c', 0}, {'d', 2}, {'e', 4}, {'f', 5}, {'g', 7}, {'a', 9}, {'b', 11}};
    if (token.empty())
        return -1;
    // The cast matters: tolower is undefined for a negative char, which a byte of a non-ASCII
    // letter can be.
    const auto letter = kLetters.find(char(std::tolower(static_cast<unsigned char>(token[0]))));
    if (letter == kLetters.end())
        return -1;
    int pc = letter->second;
    used = 1;
    // "b" after the letter is a flat only when more follows it (so "b" alone, or "bb3", read right).
    while (used < token.size() && (token[used] == '#' || (token[used] == 'b' && used + 1 < token.size()))) {
        // Accidentals add up. In "bb3" the first b is the letter, 11, the second a flat because
        // the 3 follows, which makes 10. The sum isn't wrapped at the octave: "b#" gives 12, so
        // "b#3" comes out as the same note as "c4".
        pc += token[used] == '#' ? 1 : -1;
        ++used;
    }
    return pc;
}

Part NewPart(Part::Kind kind, const std::string& instrument, int line)
{
    Part part;
    part.kind = kind;
    part.instrument = instrument;
    part.line = line;
    return part;
}

} // namespace

// Takes exactly one digit as the octave, and nothing after it. The error has no line number, since
// only ParseTune knows it and adds it.
int ParseNote(const std::string& token)
{
    std::size_t used = 0;
    const int pc = PitchClass(token, used);
    if (pc < 0 || used >= token.size() || !std::isdigit(static_cast<unsigned char>(token[used])) ||
        used + 1 != token.size())
        throw TuneError("\"" + token + "\" is not a note (a letter, # or b, an octave 0 … 9: \"f#4\")");
    const int octave = token[used] - '0';
    // The octave is raised by one so that "c4" is 60, MIDI's middle C; "f#4" gives 12 × 5 + 6 =
    // 66.
    return 12 * (octave + 1) + pc;
}

Chord ParseChord(const std::string& token)
{
    // Keyed by whatever follows the root, so a bare letter is a major chord. The steps are
    // semitones, and the 14 of "add9" is a second an octave up.
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},     {"7", {0, 4, 7, 10}},    {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},  {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},
        {"6", {0, 4, 7, 9}},     {"m6", {0, 3, 7, 9}}, {"add9", {0, 4, 7, 14}},
    };
    Chord chord;
    std::string name = token;
    // Without a colon the chord keeps the default of 16 rows. Unlike a note's length in a melody,
    // a chord's length doesn't carry over to the next one.
    const auto colon = token.find(':');
    if (colon != std::string::npos) {
        name = token.substr(0, colon);
        const std::string rows = token.substr(colon + 1);
        int value = 0;
        // Parsed here and not with ParseInt, which needs a line number for its message.
        const auto [end, error] = std::from_chars(rows.data(), rows.data() + rows.size(), value);
        if (error != std::errc() || end != rows.data() + rows.size() || value < 1 || value > kMaxRows)
            throw TuneError("the chord \"" + token + "\" has no length in rows after its colon");
        chord.rows = value;
    }
    std::size_t used = 0;
    // Chord roots are upper case: "Bb" is B flat.
    if (name.empty() || !std::isupper(static_cast<unsigned char>(name[0])))
        throw TuneError("\"" + token + "\" is not a chord (\"Am\", \"F#7\", \"Bbmaj7:8\")");
    std::string lowered = name;
    lowered[0] = char(std::tolower(static_cast<unsigned char>(lowered[0])));
    // PitchClass reads a flat only when something follows it, so the added "0" lets "Bb" count as
    // B flat. The "0" is never consumed itself, so used stays within the name: "Bbmaj7" gives 2
    // and leaves "maj7" as the quality.
    int pc = PitchClass(lowered + "0", used);
    const auto quality = kQualities.find(name.substr(used));
    if (pc < 0 || quality == kQualities.end())
        throw TuneError("\"" + token + "\" is not a chord (\"Am\", \"F#7\", \"Bbmaj7:8\")");
    // Brings the root into the octave from 60 to 71: "A" gives 69, and "B#", whose pitch class is
    // 12, wraps to 60.
    chord.root = 60 + ((pc % 12) + 12) % 12;
    chord.steps = quality->second;
    return chord;
}

namespace {

using TuneWords = std::vector<std::string>;

Part ReadMelody(const TuneWords& words, int line)
{
    Part part = NewPart(Part::Kind::Melody, words[1], line);
    // A length holds until another is given: "c4:8 d4 r:2 e4" lasts 8, 8, 2 and 2 rows. A melody
    // that gives none starts with 4.
    int rows = 4;
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "|")
            continue;
        std::string token = words[i];
        Part::Touch touch = Part::Touch::Plain;
        // The mark stands at the very end, after the length, as in "c5:6~". It has to come off
        // first, or ParseInt would refuse "6~". A lone "~" is left as it is and fails as a note.
        if (token.size() > 1 && (token.back() == '~' || token.back() == '>')) {
            touch = token.back() == '~' ? Part::Touch::Vibrato : Part::Touch::Fade;
            token.pop_back();
        }
        const auto colon = token.find(':');
        const std::string name = token.substr(0, colon);
        if (colon != std::string::npos)
            rows = ParseInt(token.substr(colon + 1), 1, kMaxRows, line, "a note's rows");
        if (name == "r" && touch != Part::Touch::Plain)
            Fail(line, "a rest is not played: \"" + words[i] + "\" takes no ~ or >");
        part.notes.emplace_back(name == "r" ? -1 : ParseNote(name), rows);
        // Pushed for rests as well, so that touches[i] goes with notes[i].
        part.touches.push_back(touch);
    }
    return part;
}

Part ReadArpeggio(const TuneWords& words, int line)
{
    Part part = NewPart(Part::Kind::Arpeggio, words[1], line);
    part.octave = ParseInt(words[2], 1, 7, line, "the octave");
    part.step = ParseInt(words[3], 1, 64, line, "the rows a note");
    for (std::size_t i = 4; i < words.size(); ++i) {
        // The range check catches numbers outside 1 to 12; the test below then drops the degrees
        // in between, such as 2 or 9.
        const int degree = ParseInt(words[i], 1, 12, line, "a chord degree");
        if (degree != 1 && degree != 3 && degree != 5 && degree != 7 && degree != 8 && degree != 10 && degree != 12)
            Fail(line, "a chord degree is 1, 3, 5, 7, 8, 10 or 12");
        part.degrees.push_back(degree);
    }
    return part;
}

Part ReadBass(const TuneWords& words, int line)
{
    Part part = NewPart(Part::Kind::Bass, words[1], line);
    part.octave = ParseInt(words[2], 0, 6, line, "the octave");
    // The pattern is a single word; a space would end it.
    part.pattern = words[3];
    if (part.pattern.find_first_not_of("RFOT.-") != std::string::npos)
        Fail(line, "a bass pattern is made of R (root), F (fifth), O (octave), T (third) and .");
    return part;
}

Part ReadDrum(const TuneWords& words, int line)
{
    Part part = NewPart(Part::Kind::Drum, words[1], line);
    part.pattern = words[2];
    if (part.pattern.find_first_not_of("xog.") != std::string::npos)
        Fail(line, "a drum pattern is made of x (hit), o (soft hit), g (ghost) and .");
    return part;
}

// The words of a part after its key, at least: the instrument and what the part needs.
const std::map<std::string, std::size_t> kPartWords = {{"melody", 3}, {"arp", 5}, {"pad", 3}, {"bass", 4}, {"drum", 3}};

// A part of a section: a melody, an arpeggio, a pad, a bass or a drum.
Part ReadPart(const std::string& key, const TuneWords& words, int line)
{
    // Reads the words by index without checking how many there are, so the caller has to compare
    // them with kPartWords first.
    if (key == "melody")
        return ReadMelody(words, line);
    if (key == "arp")
        return ReadArpeggio(words, line);
    if (key == "bass")
        return ReadBass(words, line);
    if (key == "drum")
        return ReadDrum(words, line);
    // Whatever key is left is taken for a pad, so a new kind in kPartWords needs a branch of its
    // own above.
    Part part = NewPart(Part::Kind::Pad, words[1], line);
    part.lowest = ParseNote(words[2]);
    return part;
}

// An echo repeats the section's last melody.
void ReadEcho(const TuneWords& words, int line, Section& section)
{
    // Searches from the back, so other parts may stand between the melody and its echo. A second
    // echo for the same melody overwrites the first.
    auto melody = std::find_if(section.parts.rbegin(), section.parts.rend(),
                               [](const Part& p) { return p.kind == Part::Kind::Melody; });
    if (melody == section.parts.rend())
        Fail(line, "an echo follows the melody it repeats");
    melody->echoRows = ParseInt(words[1], 1, kMaxRows, line, "the echo's rows");
    melody->echoPercent = ParseInt(words[2], 1, 100, line, "the echo's volume");
}

// A fill replaces the end of the instrument's drum pattern, or is the whole of a new, silent one.
void ReadFill(const TuneWords& words, int line, Section& section)
{
    if (words[2].find_first_not_of("xog.") != std::string::npos)
        Fail(line, "a fill is made of x (hit), o (soft hit), g (ghost) and .");
    // The fill is laid over the last rows, so it can't be longer than the section: 8 characters in
    // 64 rows cover rows 56 to 63, counted from 0.
    if (int(words[2].size()) > section.rows)
        Fail(line, "the fill is longer than the section");
    // Finds only parts already read, so the drum line has to come before its fill; otherwise the
    // fill gets a part of its own and the later drum line adds another.
    auto drum = std::find_if(section.parts.begin(), section.parts.end(),
                             [&](const Part& p) { return p.kind == Part::Kind::Drum && p.instrument == words[1]; });
    if (drum == section.parts.end()) {
        section.parts.push_back(NewPart(Part::Kind::Drum, words[1], line));
        // push_back may move the parts and always invalidates the end iterator, so the new one is
        // looked up again.
        drum = std::prev(section.parts.end());
        drum->pattern = ".";
    }
    drum->fill = words[2];
}

void CheckInstrument(const std::set<std::string>& instrumentIds, const std::string& id, int line)
{
    if (!instrumentIds.contains(id))
        Fail(line, "no instrument \"" + id + "\" has been declared");
}

void AddInstrument(const TuneWords& words, int line, Tune& tune, std::set<std::string>& instrumentIds)
{
    Instrument instrument{words[1], words[2], ParseInt(words[3], 0, 64, line, "the volume"),
                          ParseInt(words[4], -100, 100, line, "the pan")};
    // The set mirrors the ids in tune.instruments; insert reports a duplicate by returning false.
    // The voice is stored as written and not looked up here.
    if (!instrumentIds.insert(instrument.id).second)
        Fail(line, "the instrument \"" + instrument.id + "\" is declared twice");
    tune.instruments.push_back(instrument);
}

// The new section, which the lines after it fill.
Section& AddSection(const TuneWords& words, int line, Tune& tune)
{
    for (const Section& other : tune.sections)
        if (other.id == words[1])
            Fail(line, "the section \"" + words[1] + "\" is declared twice");
    Section added;
    added.id = words[1];
    added.rows = ParseInt(words[2], 1, kMaxRows, line, "the rows");
    tune.sections.push_back(added);
    // The reference points into the vector and holds only until another section is added.
    // ParseTune replaces its pointer on each section line, the one place where sections are added.
    return tune.sections.back();
}

// The section's loudness from its start to its end; one value keeps it.
void ReadDynamics(const TuneWords& words, int line, Section& section)
{
    section.dynamicsFrom = ParseInt(words[1], 0, 200, line, "the dynamics");
    section.dynamicsTo = words.size() > 2 ? ParseInt(words[2], 0, 200, line, "the dynamics") : section.dynamicsFrom;
}

// What the whole tune must hold once it is read.
void CheckTune(const Tune& tune)
{
    if (tune.file.empty())
        throw TuneError("the tune names no file");
    if (tune.order.empty())
        throw TuneError("the tune has no order");
    // Checked here and not on the order line, so the order may stand above the sections it names.
    for (const std::string& id : tune.order) {
        if (std::none_of(tune.sections.begin(), tune.sections.end(), [&](const Section& s) { return s.id == id; }))
            throw TuneError("the order names the unknown section \"" + id + "\"");
    }
    // The order has at least one entry by now, so the default restart of 0 passes. With 4 entries,
    // 3 is the highest allowed.
    if (tune.restart >= int(tune.order.size()))
        throw TuneError("the restart position lies beyond the order");
}

} // namespace

Tune ParseTune(const std::string& text)
{
    Tune tune;
    std::istringstream in(text);
    int line = 0;
    Section* section = nullptr;
    std::set<std::string> instrumentIds;
    for (std::string raw; std::getline(in, raw);) {
        ++line;
        // A "#" starts a comment only in the first column or after a space, so the sharp in "f#4"
        // survives: "melody lead f#4 # hook" keeps "melody lead f#4". With no comment, find gives
        // npos and substr takes the whole line.
        const std::string content = Trim(raw.substr(0, raw.find('#') == 0 ? 0 : raw.find(" #")));
        if (content.empty())
            continue;
        const std::vector<std::string> words = Words(content);
        const std::string& key = words[0];
        // Keeps the spaces inside the text, which a title needs and the split words have lost.
        const std::string rest = Trim(content.substr(key.size()));
        // The count includes the key itself, hence the one less in the message. It has to run
        // before words is indexed.
        auto need = [&](std::size_t count) {
            if (words.size() < count)
                Fail(line, "\"" + key + "\" needs " + std::to_string(count - 1) + " values");
        };
        auto inSection = [&] {
            if (section == nullptr)
                Fail(line, "\"" + key + "\" belongs inside a section");
        };
        try {
            if (key == "file") {
                // An empty name gets through here and is refused by CheckTune.
                tune.file = rest;
            } else if (key == "title") {
                tune.title = rest;
            } else if (key == "tempo") {
                need(2);
                tune.tempo = ParseInt(words[1], 32, 255, line, "the tempo");
            } else if (key == "restart") {
                need(2);
                tune.restart = ParseInt(words[1], 0, 255, line, "the restart position");
            } else if (key == "instrument") {
                need(5);
                AddInstrument(words, line, tune, instrumentIds);
            } else if (key == "section") {
                need(3);
                section = &AddSection(words, line, tune);
            } else if (key == "chords") {
                inSection();
                // Appends, so a long progression may be spread over several chords lines.
                for (std::size_t i = 1; i < words.size(); ++i)
                    section->chords.push_back(ParseChord(words[i]));
            } else if (kPartWords.contains(key)) {
                inSection();
                need(kPartWords.at(key));
                CheckInstrument(instrumentIds, words[1], line);
                section->parts.push_back(ReadPart(key, words, line));
            } else if (key == "dynamics") {
                inSection();
                need(2);
                ReadDynamics(words, line, *section);
            } else if (key == "echo") {
                inSection();
                need(3);
                ReadEcho(words, line, *section);
            } else if (key == "fill") {
                inSection();
                need(3);
                CheckInstrument(instrumentIds, words[1], line);
                ReadFill(words, line, *section);
            } else if (key == "order") {
                need(2);
                // A second order line replaces the first.
                tune.order.assign(words.begin() + 1, words.end());
                // Closes the section: a part or chords line after the order is refused until a new
                // section begins.
                section = nullptr;
            } else {
                Fail(line, "unknown word \"" + key + "\"");
            }
        } catch (const TuneError& error) {
            const std::string message = error.what();
            if (message.rfind("line ", 0) == 0)
                throw;
            Fail(line, message);
        }
    }
    CheckTune(tune);
    return tune;
}

} // namespace modwriter
