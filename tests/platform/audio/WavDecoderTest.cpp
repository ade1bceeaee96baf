/*
 * Checks DecodeWav against WAV files built in memory: what it turns into 16-bit samples, which
 * irregularities it tolerates, and how it refuses the rest. The helpers lay out float and double
 * samples as raw bytes, which audiotest::MakeWav receives as sample data. Two tests run tables of
 * cases under SCOPED_TRACE, so a failure names its row; the third edits one file by hand. Byte
 * offsets count on a 44-byte header: fmt chunk at 12, data chunk at 36, samples at 44.
 */
#include "platform/audio/WavDecoder.h"

#include <cstring>
#include <gtest/gtest.h>

#include "tests/platform/audio/AudioTestFiles.h"

using namespace platform::audio;
using audiotest::Bytes;

namespace {
// Copies the floats as they lie in memory, four bytes each. WAV stores its samples low byte first,
// so the result suits a file only on a little-endian machine.
Bytes FloatBytes(const std::vector<float>& values)
{
    Bytes out(values.size() * 4);
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}

Bytes DoubleBytes(const std::vector<double>& values)
{
    Bytes out(values.size() * 8);
    std::memcpy(out.data(), values.data(), out.size());
    return out;
}
} // namespace

TEST(WavDecoder, ConvertsEveryStoredFormatTo16Bits)
{
    struct Case
    {
        const char* name;
        Bytes file;
        int channels;
        int frequency;
        std::vector<std::int16_t> expected;
    };
    // Expected values follow the scaling: 8-bit is centred on 128, so 255 gives 127 * 256 = 32512.
    // Wider integers keep their top 16 bits: 0x1234FF becomes 0x1234. Floats are multiplied by
    // 32767 and rounded, so 0.5 gives 16384 and -1.0 gives -32767, while 2.0 is clipped to 32767.
    const Case cases[] = {
        {"8-bit unsigned mono", audiotest::MakeWav(1, 1, 11025, 8, {0, 128, 255}), 1, 11025, {-32768, 0, 32512}},
        {"16-bit stereo",
         audiotest::MakeWav16(44100, 2, {1000, -1000, 32767, -32768}),
         2,
         44100,
         {1000, -1000, 32767, -32768}},
        {"24-bit keeps the high bits",
         audiotest::MakeWav(1, 1, 48000, 24, {0xFF, 0x34, 0x12, 0x00, 0x00, 0x80}),
         1,
         48000,
         {0x1234, -32768}},
        {"32-bit integer",
         audiotest::MakeWav(1, 1, 22050, 32, {0, 0, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}),
         1,
         22050,
         {0x1234, -1}},
        {"32-bit float, clipped",
         audiotest::MakeWav(3, 1, 44100, 32, FloatBytes({0.5f, -1.0f, 2.0f})),
         1,
         44100,
         {16384, -32767, 32767}},
        {"64-bit float", audiotest::MakeWav(3, 2, 44100, 64, DoubleBytes({0.25, -0.25})), 2, 44100, {8192, -8192}},
        {"extensible 16-bit", audiotest::MakeWav(1, 2, 32000, 16, {0x10, 0x00, 0xF0, 0xFF}, true), 2, 32000, {16, -16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSample decoded = DecodeWav(c.file.data(), c.file.size());
        // A failed decode ends the whole test here, with the decoder's own message, before any
        // samples are compared.
        ASSERT_TRUE(decoded.Ok()) << decoded.message;
        EXPECT_EQ(decoded.pcm.channels, c.channels);
        EXPECT_EQ(decoded.pcm.frequency, c.frequency);
        EXPECT_EQ(decoded.pcm.data, c.expected);
    }
}

TEST(WavDecoder, SkipsUnknownChunksWithTheirPaddingAndClampsAnOversizedDataChunk)
{
    Bytes file = audiotest::MakeWav16(44100, 1, {7, 8, 9});
    // An odd-sized LIST chunk (padded to even) between fmt and data.
    const std::size_t dataAt = file.size() - 8 - 6;
    // The size field says 3, but the chunk takes 12 bytes: 8 of header, 3 of body, 1 of padding. A
    // decoder that forgot the padding would look for the data chunk one byte too early.
    const Bytes list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    file.insert(file.begin() + std::ptrdiff_t(dataAt), list.begin(), list.end());
    // A recorder that never wrote the final size leaves it at its maximum.
    const std::size_t sizeAt = dataAt + list.size() + 4;
    // With the data chunk moved from 36 to 48, its size field is at 52. It now claims 0xFFFFFFFF
    // bytes while six remain, and exactly those three samples must come out.
    std::memset(file.data() + sizeAt, 0xFF, 4);

    const DecodedSample decoded = DecodeWav(file.data(), file.size());
    ASSERT_TRUE(decoded.Ok()) << decoded.message;
    EXPECT_EQ(decoded.pcm.data, (std::vector<std::int16_t>{7, 8, 9}));
}

TEST(WavDecoder, RejectsBrokenAndUnsupportedFilesWithAReason)
{
    const Bytes good = audiotest::MakeWav16(44100, 1, {1, 2, 3, 4});
    // Works on a copy, so one case's damage never reaches the next. The write is unchecked: offset
    // plus length must stay within the 52 bytes of the good file.
    const auto patched = [&good](std::size_t at, std::vector<std::uint8_t> bytes) {
        Bytes file = good;
        std::memcpy(file.data() + at, bytes.data(), bytes.size());
        return file;
    };
    // fmt fields start at byte 20: tag, channels, rate, byte rate, block align, bits.
    struct Case
    {
        const char* name;
        Bytes file;
        AudioError error;
        const char* messagePart;
    };
    // The cuts follow the layout: 30 bytes leave 10 of the 16 that fmt declares, 36 end just
    // before the data chunk, and 45 leave a single sample byte where a mono frame needs two.
    const Case cases[] = {
        {"empty", {}, AudioError::FileFormat, "not a RIFF/WAVE"},
        {"header only", Bytes(good.begin(), good.begin() + 12), AudioError::FileFormat, "no fmt chunk"},
        {"not WAVE", patched(8, {'A', 'V', 'I', ' '}), AudioError::FileFormat, "not a RIFF/WAVE"},
        {"fmt cut off", Bytes(good.begin(), good.begin() + 30), AudioError::FileFormat, "fmt chunk is cut off"},
        {"fmt too short", patched(16, {8, 0, 0, 0}), AudioError::Format, "too short"},
        {"compressed", patched(20, {2, 0}), AudioError::Format, "unsupported encoding 2"},
        {"six channels", patched(22, {6, 0}), AudioError::Format, "6 channels"},
        {"no channels", patched(22, {0, 0}), AudioError::Format, "0 channels"},
        {"rate zero", patched(24, {0, 0, 0, 0}), AudioError::Format, "sample rate 0"},
        {"12 bits", patched(34, {12, 0}), AudioError::Format, "12 bits"},
        {"block smaller than a frame", patched(32, {1, 0}), AudioError::Format, "block size"},
        {"no data", Bytes(good.begin(), good.begin() + 36), AudioError::FileFormat, "no data chunk"},
        {"half a frame", Bytes(good.begin(), good.begin() + 45), AudioError::Empty, "no complete frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSample decoded = DecodeWav(c.file.data(), c.file.size());
        EXPECT_FALSE(decoded.Ok());
        EXPECT_EQ(decoded.error, c.error);
        // Only a part of the message is compared, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(decoded.message.find(c.messagePart), std::string::npos) << decoded.message;
        EXPECT_TRUE(decoded.pcm.data.empty());
    }
}
