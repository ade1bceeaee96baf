#pragma once

#include <map>
#include <string>
#include <vector>

// A tune as written in data/music/*.txt, before it becomes a tracker module.
namespace modwriter {

struct Instrument
{
    std::string id;
    std::string voice; // a voice of the synthesiser, see Instruments.h
    int volume = 48;   // 0 … 64
    int pan = 0;       // −100 … 100
};

// A chord: its root (MIDI note of the root in octave 4) and its tones as steps above the root.
struct Chord
{
    int root = 60;
    std::vector<int> steps;
    int rows = 16;
};

// One line of a section: what to play on its channels.
struct Part
{
    enum class Kind
    {
        Melody,
        Arpeggio,
        Pad,
        Bass,
        Drum,
    };
    Kind kind = Kind::Melody;
    std::string instrument;
    int line = 0; // in the tune file, for messages
    // Melody: (MIDI note or -1 for a rest, rows) in turn, and how each note is played.
    std::vector<std::pair<int, int>> notes;
    enum class Touch
    {
        Plain,
        Vibrato, // "~": a vibrato that sets in after the note's start
        Fade,    // ">": the note fades over its second half
    };
    std::vector<Touch> touches;
    // Melody: an echo on a channel of its own, `echoRows` later at `echoPercent` of the volume (0 none).
    int echoRows = 0;
    int echoPercent = 0;
    // Arpeggio: its octave, rows per note and the chord degrees it walks (1 3 5 7 8 10).
    int octave = 4;
    int step = 2;
    std::vector<int> degrees;
    // Pad: the lowest note its three voices may take.
    int lowest = 55;
    // Bass and drum: one character a row, repeated through the section.
    std::string pattern;
    // Drum: a fill played over the section's last rows instead of the pattern.
    std::string fill;
};

struct Section
{
    std::string id;
    int rows = 64;
    // Dynamics: every note's volume is scaled from `dynamicsFrom` % at the start to `dynamicsTo` % at
    // the end of the section.
    int dynamicsFrom = 100;
    int dynamicsTo = 100;
    std::vector<Chord> chords;
    std::vector<Part> parts;
};

struct Tune
{
    std::string file;
    std::string title;
    int tempo = 125;
    int restart = 0; // index into the order where a looping tune starts again
    std::vector<Instrument> instruments;
    std::vector<Section> sections;
    std::vector<std::string> order;
};

} // namespace modwriter
