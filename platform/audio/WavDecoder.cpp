/*
 * Walks the chunks of a RIFF/WAVE file in memory and turns its samples into interleaved signed
 * 16-bit values. The first fmt chunk goes through CheckFormat, which fills a Format; the first
 * data chunk is only remembered by pointer and size, so the two may come in either order. Once
 * both are found, DecodeWav counts the complete frames and ConvertValue reduces them value by
 * value. That conversion relies on the block size and bit depth without testing them, so
 * CheckFormat must have passed first.
 */
#include "platform/audio/WavDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::audio {
namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Builds the value low byte first, as RIFF stores it, so neither the host's byte order nor the
// alignment matters: 34 12 gives 0x1234.
std::uint16_t ReadU16(const std::uint8_t* at)
{
    return std::uint16_t(at[0] | (at[1] << 8));
}

std::uint32_t ReadU32(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
           (std::uint32_t(at[3]) << 24);
}

// Values beyond full scale saturate instead of wrapping: 1.5 becomes 32767, -1.0 becomes -32767
// and 0.5 becomes 16384.
std::int16_t FromFloat(double value)
{
    // Only NaN differs from itself. The clamp would let it through, and lround has no meaningful
    // result for it.
    if (!(value == value))
        return 0; // NaN
    const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
    return std::int16_t(std::lround(scaled));
}

// One stored sample value, reduced to 16 bits (the high bits are kept; lower bits are dropped).
std::int16_t ConvertValue(const std::uint8_t* at, std::uint16_t format, int bits)
{
    if (format == kFormatFloat) {
        if (bits == 32) {
            float value;
            // Copied instead of read through a cast pointer, because a sample may lie at an
            // unaligned address.
            std::memcpy(&value, at, sizeof value);
            return FromFloat(value);
        }
        double value;
        std::memcpy(&value, at, sizeof value);
        return FromFloat(value);
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        return std::int16_t((int(at[0]) - 128) * 256);
    case 16:
        return std::int16_t(ReadU16(at));
    case 24:
        // Skips the lowest byte: 56 34 12 gives 0x1234.
        return std::int16_t(ReadU16(at + 1));
    // Only 32 bits are left here, since CheckFormat admits no other size; the two low bytes are
    // skipped.
    default:
        return std::int16_t(ReadU16(at + 2));
    }
}

struct Format
{
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Fills format from the chunk and returns the problem, or an empty text when the values may be
// used. The caller must have made sure that size bytes are really there.
std::string CheckFormat(Format& format, const std::uint8_t* chunk, std::uint32_t size)
{
    if (size < 16)
        return "WAV: the fmt chunk is too short (" + std::to_string(size) + " bytes)";
    format.tag = ReadU16(chunk);
    format.channels = ReadU16(chunk + 2);
    format.rate = ReadU32(chunk + 4);
    format.blockAlign = ReadU16(chunk + 12);
    format.bits = ReadU16(chunk + 14);
    if (format.tag == kFormatExtensible) {
        // The test for 16 bytes does not cover the sub-format at offset 24.
        if (size < 40)
            return "WAV: the extensible fmt chunk is too short (" + std::to_string(size) + " bytes)";
        // The sub-format GUID starts with the plain format tag.
        format.tag = ReadU16(chunk + 24);
    }
    if (format.tag != kFormatPcm && format.tag != kFormatFloat)
        return "WAV: unsupported encoding " + std::to_string(format.tag) + " (only PCM and float)";
    if (format.channels != 1 && format.channels != 2)
        return "WAV: " + std::to_string(format.channels) + " channels (only mono and stereo)";
    if (format.rate < std::uint32_t(kMinSampleRate) || format.rate > std::uint32_t(kMaxSampleRate))
        return "WAV: unsupported sample rate " + std::to_string(format.rate);
    const bool pcmBits = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
    const bool floatBits = format.bits == 32 || format.bits == 64;
    if ((format.tag == kFormatPcm && !pcmBits) || (format.tag == kFormatFloat && !floatBits))
        return "WAV: unsupported sample size of " + std::to_string(format.bits) + " bits";
    // Stereo at 24 bits needs 2 * 24 / 8 = 6 bytes. A larger block, such as 8, is accepted and its
    // extra bytes are skipped in decoding.
    const int minimumAlign = format.channels * format.bits / 8;
    // Some writers leave the block size 0; a smaller block than the frame would overlap frames.
    if (format.blockAlign == 0)
        format.blockAlign = minimumAlign;
    if (format.blockAlign < minimumAlign)
        return "WAV: block size " + std::to_string(format.blockAlign) + " is smaller than one frame";
    return std::string();
}
} // namespace

DecodedSample DecodeWav(const std::uint8_t* bytes, std::size_t size)
{
    // The size field at offset 4 is not consulted; the walk goes by the real length of the buffer.
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return DecodedSample::Failure(AudioError::FileFormat, "WAV: not a RIFF/WAVE file");

    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t at = 12;
    // A chunk header takes 8 bytes; going on only while one fits keeps the subtraction for
    // available from wrapping.
    while (at + 8 <= size) {
        const std::uint8_t* header = bytes + at;
        const std::uint32_t chunkSize = ReadU32(header + 4);
        const std::size_t available = size - at - 8;
        if (std::memcmp(header, "fmt ", 4) == 0 && !haveFormat) {
            if (chunkSize > available)
                return DecodedSample::Failure(AudioError::FileFormat, "WAV: the fmt chunk is cut off");
            const std::string problem = CheckFormat(format, header + 8, chunkSize);
            if (!problem.empty())
                return DecodedSample::Failure(AudioError::Format, problem);
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0 && data == nullptr) {
            // Streamed recordings often leave the size unset or too large: take what the file holds.
            data = header + 8;
            dataSize = std::min<std::size_t>(chunkSize, available);
        }
        // A chunk that claims more than the file holds leaves no place where another could start.
        if (chunkSize > available)
            break;
        // Chunks are padded to an even length: one of 5 bytes moves the position by 8 + 5 + 1 =
        // 14.
        at += 8 + std::size_t(chunkSize) + (chunkSize & 1u);
    }

    if (!haveFormat)
        return DecodedSample::Failure(AudioError::FileFormat, "WAV: no fmt chunk");
    if (data == nullptr)
        return DecodedSample::Failure(AudioError::FileFormat, "WAV: no data chunk");

    // An incomplete last frame is dropped: 10 bytes in blocks of 4 give 2 frames. CheckFormat has
    // replaced a block size of 0, so the division is defined.
    const std::size_t frames = dataSize / std::size_t(format.blockAlign);
    if (frames == 0)
        return DecodedSample::Failure(AudioError::Empty, "WAV: the data chunk holds no complete frame");
    // Tested before the resize, so that an overlong file costs no allocation.
    if (frames > kMaxSampleFrames)
        return DecodedSample::Failure(AudioError::Memory, "WAV: too long (" + std::to_string(frames) + " frames)");

    DecodedSample result;
    result.pcm.frequency = int(format.rate);
    result.pcm.channels = format.channels;
    result.pcm.data.resize(frames * std::size_t(format.channels));
    const int valueBytes = format.bits / 8;
    std::int16_t* out = result.pcm.data.data();
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::uint8_t* in = data + frame * std::size_t(format.blockAlign);
        for (int channel = 0; channel < format.channels; ++channel)
            *out++ = ConvertValue(in + channel * valueBytes, format.tag, format.bits);
    }
    return result;
}
} // namespace platform::audio
