/*
 * Encodes short sine waves to Ogg Vorbis in memory and checks what the decoder makes of them.
 * EncodeSine returns a whole file as bytes; one test decodes it through DecodeSample and measures
 * the result, another damages it and hands it straight to DecodeOgg. The last test gives
 * DecodeSample a small WAV, bytes of neither format and no data at all.
 */
#include "platform/audio/OggDecoder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vorbis/vorbisenc.h>

#include "platform/audio/SampleDecoder.h"
#include "tests/platform/audio/AudioTestFiles.h"

using namespace platform::audio;
using audiotest::Bytes;

namespace {
// An Ogg Vorbis file of a sine wave, encoded here with libvorbisenc.
Bytes EncodeSine(int channels, long rate, double seconds, double hertz, float amplitude)
{
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    Bytes file;
    // A page only points into the stream's own memory, which the next libogg call may reuse, so
    // its bytes are copied at once.
    const auto append = [&file](const ogg_page& page) {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing forces out even a part-filled page, so the three headers end on a page boundary and
    // the audio starts on a fresh page, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);

    const auto total = long(seconds * double(rate));
    long written = 0;
    bool finished = false;
    while (!finished) {
        const long count = std::min(1024L, total - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = amplitude *
                                   float(std::sin(2.0 * std::numbers::pi * hertz * double(written + i) / double(rate)));
            written += count;
        }
        // A count of 0 tells libvorbis that the input has ended. For 5512 frames that is the
        // seventh pass, after five chunks of 1024 and one of 392.
        vorbis_analysis_wrote(&dsp, int(std::max(count, 0L)));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    finished = ogg_page_eos(&page) != 0;
                }
            }
        }
        // Reached only when no samples are left and no end-of-stream page has come out; it writes
        // what remains and makes sure the loop ends.
        if (count <= 0 && !finished) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                append(page);
                finished = finished || ogg_page_eos(&page) != 0;
            }
            finished = true;
        }
    }
    // libvorbis wants the block cleared before its dsp state, and the info last because the others
    // refer to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}
} // namespace

TEST(OggDecoder, DecodesAnEncodedSineAtItsOwnRate)
{
    struct Case
    {
        int channels;
        long rate;
    };
    const Case cases[] = {{1, 22050}, {2, 44100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const Bytes file = EncodeSine(c.channels, c.rate, 0.25, 441.0, 0.5f);
        const DecodedSample decoded = DecodeSample(file.data(), file.size());
        ASSERT_TRUE(decoded.Ok()) << decoded.message;
        EXPECT_EQ(decoded.pcm.channels, c.channels);
        EXPECT_EQ(decoded.pcm.frequency, c.rate);
        // Both sides round down: 22050 / 4 gives 5512 frames. An exact match also means that the
        // padding of the last Vorbis block was trimmed.
        EXPECT_EQ(decoded.pcm.Frames(), std::size_t(c.rate / 4));
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt 2 of full scale.
        double sum = 0.0;
        // Every channel carries the same sine, so the sum may run over interleaved values. The
        // target is about 0.354, and the margin leaves room for lossy coding.
        for (const std::int16_t value : decoded.pcm.data)
            sum += double(value) * double(value);
        const double rms = std::sqrt(sum / double(decoded.pcm.data.size())) / 32768.0;
        EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.03);
    }
}

TEST(OggDecoder, RejectsDamagedFiles)
{
    const Bytes good = EncodeSine(1, 22050, 0.1, 441.0, 0.5f);
    // Sixty bytes hold the first page, 58 bytes with its identification header, and two bytes of
    // the next, so the other headers are missing.
    Bytes headerOnly(good.begin(), good.begin() + 60);
    Bytes scrambled = good;
    // The first 40 bytes stay intact, so the file still starts as an Ogg page, but the changed
    // bytes no longer match the page checksums.
    for (std::size_t i = 40; i < scrambled.size(); i += 3)
        scrambled[i] ^= 0x5A;
    const Bytes notOgg = {'O', 'g', 'g', 'X', 0, 0, 0};
    struct Case
    {
        const char* name;
        const Bytes* file;
    };
    const Case cases[] = {{"header only", &headerOnly}, {"scrambled", &scrambled}, {"not Ogg", &notOgg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedSample decoded = DecodeOgg(c.file->data(), c.file->size());
        EXPECT_FALSE(decoded.Ok());
        EXPECT_EQ(decoded.error, AudioError::FileFormat);
        // A result of 0 from rfind means the message begins with the prefix.
        EXPECT_EQ(decoded.message.rfind("OGG: ", 0), 0u) << decoded.message;
    }
}

TEST(SampleDecoder, TellsFormatsApartByContentOnly)
{
    const Bytes wav = audiotest::MakeWav16(8000, 1, {5, 6});
    EXPECT_TRUE(DecodeSample(wav.data(), wav.size()).Ok());
    const Bytes text = {'I', 'D', '3', 3, 0, 0, 0, 0};
    const DecodedSample decoded = DecodeSample(text.data(), text.size());
    EXPECT_EQ(decoded.error, AudioError::FileFormat);
    EXPECT_EQ(decoded.message, "neither a WAV nor an Ogg Vorbis file");
    EXPECT_EQ(DecodeSample(nullptr, 0).error, AudioError::FileFormat);
}
