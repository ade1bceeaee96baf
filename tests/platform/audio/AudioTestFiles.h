#pragma once

// Small sound files written byte by byte, so the audio tests need no files from outside.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace audiotest {
using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& out, unsigned value)
{
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

inline void PutU32(Bytes& out, std::uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

inline void PutTag(Bytes& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(tag[i]));
}

// A RIFF/WAVE file with one fmt chunk (plain, or extensible with the tag as its sub-format) and one data chunk.
inline Bytes MakeWav(unsigned tag, int channels, std::uint32_t rate, int bits, const Bytes& payload,
                     bool extensible = false)
{
    Bytes fmt;
    PutU16(fmt, extensible ? 0xFFFE : tag);
    PutU16(fmt, unsigned(channels));
    PutU32(fmt, rate);
    PutU32(fmt, rate * std::uint32_t(channels * bits / 8));
    PutU16(fmt, unsigned(channels * bits / 8));
    PutU16(fmt, unsigned(bits));
    if (extensible) {
        PutU16(fmt, 22);
        PutU16(fmt, unsigned(bits));
        PutU32(fmt, channels == 1 ? 4u : 3u);
        PutU16(fmt, tag);
        // The rest of the sub-format GUID.
        const std::uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    Bytes file;
    PutTag(file, "RIFF");
    PutU32(file, std::uint32_t(4 + 8 + fmt.size() + 8 + payload.size()));
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, std::uint32_t(fmt.size()));
    file.insert(file.end(), fmt.begin(), fmt.end());
    PutTag(file, "data");
    PutU32(file, std::uint32_t(payload.size()));
    file.insert(file.end(), payload.begin(), payload.end());
    if (payload.size() % 2 != 0)
        file.push_back(0);
    return file;
}

// 16-bit PCM from interleaved values.
inline Bytes MakeWav16(std::uint32_t rate, int channels, const std::vector<std::int16_t>& values)
{
    Bytes payload;
    for (const std::int16_t value : values)
        PutU16(payload, std::uint16_t(value));
    return MakeWav(1, channels, rate, 16, payload);
}

// `frames` frames of one constant stereo value.
inline Bytes ConstantStereoWav(std::uint32_t rate, std::size_t frames, std::int16_t left, std::int16_t right)
{
    std::vector<std::int16_t> values;
    for (std::size_t i = 0; i < frames; ++i) {
        values.push_back(left);
        values.push_back(right);
    }
    return MakeWav16(rate, 2, values);
}

// A four-channel ProTracker module: one looping square-wave sample started on row 0 of the first order, two
// orders of four rows each (a pattern break ends each pattern after row 3), speed 6 and tempo 125 (rows of
// 120 ms), and a tempo change to 150 on the first row of the second order (rows of 100 ms from there).
inline Bytes MakeModule()
{
    Bytes file(20, 0);
    std::memcpy(file.data(), "marrowdale test", 15);
    for (int sample = 0; sample < 31; ++sample) {
        Bytes header(22, 0);
        const bool used = sample == 0;
        header.push_back(0);
        header.push_back(used ? 32 : 0); // length in words, big-endian
        header.push_back(0);             // finetune
        header.push_back(used ? 64 : 0); // volume
        header.push_back(0);
        header.push_back(0); // loop start
        header.push_back(0);
        header.push_back(used ? 32 : 1); // loop length in words
        file.insert(file.end(), header.begin(), header.end());
    }
    file.push_back(2);   // song length
    file.push_back(127); // restart byte
    Bytes orders(128, 0);
    orders[1] = 1;
    file.insert(file.end(), orders.begin(), orders.end());
    PutTag(file, "M.K.");

    for (int pattern = 0; pattern < 2; ++pattern) {
        Bytes cells(64 * 4 * 4, 0);
        const auto cell = [&cells](int row, int channel) { return cells.data() + (row * 4 + channel) * 4; };
        if (pattern == 0) {
            // C-3 (period 428) with sample 1.
            std::uint8_t* note = cell(0, 0);
            note[0] = 0x01;
            note[1] = 0xAC;
            note[2] = 0x10;
        } else {
            std::uint8_t* tempo = cell(0, 1);
            tempo[2] = 0x0F;
            tempo[3] = 150;
        }
        cell(3, 1)[2] = 0x0D; // pattern break to row 0 of the next order
        file.insert(file.end(), cells.begin(), cells.end());
    }
    for (int i = 0; i < 64; ++i)
        file.push_back(std::uint8_t(i < 32 ? 64 : 256 - 64));
    return file;
}
} // namespace audiotest
