/*
 * Encodes a Sound as Ogg Vorbis or 16-bit WAV and puts the result on disk through a temporary
 * file. WriteOgg streams: it feeds the encoder in chunks, and WritePages passes finished Ogg pages
 * to an OutputFile. WriteWav builds the whole file in memory with PutLE and writes it in one go.
 * Both must end with Commit, since an OutputFile destroyed without it deletes what was written.
 * Errors are thrown, and the destructors of OutputFile and VorbisEncoder do the cleaning up.
 */
#include "tools/soundgen/AudioFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace soundgen {
namespace {

// Written beside the target and renamed, so an interrupted build never leaves half a file.
class OutputFile
{
public:
    explicit OutputFile(const std::string& path) : m_path(path), m_temporary(path + ".part")
    {
        m_stream.open(m_temporary, std::ios::binary | std::ios::trunc);
        if (!m_stream)
            throw std::runtime_error("cannot write " + m_temporary);
    }
    // Reached without a commit when an exception unwinds the writer. The stream is closed first
    // because Windows will not remove an open file, and the error code overload keeps the
    // destructor from throwing.
    ~OutputFile()
    {
        if (!m_committed) {
            m_stream.close();
            std::error_code ignored;
            std::filesystem::remove(m_temporary, ignored);
        }
    }
    void Write(const void* bytes, std::size_t size)
    {
        // A failed write is not reported here; the stream remembers it and Commit checks.
        m_stream.write(static_cast<const char*>(bytes), std::streamsize(size));
    }
    void Commit()
    {
        // Closing flushes the last buffered bytes, so the check has to come after it to catch a
        // full disk.
        m_stream.close();
        if (!m_stream)
            throw std::runtime_error("cannot write " + m_temporary);
        std::filesystem::rename(m_temporary, m_path);
        // Set only after the rename has succeeded; if that throws, the destructor still removes
        // the temporary file.
        m_committed = true;
    }

private:
    std::string m_path;
    std::string m_temporary;
    std::ofstream m_stream;
    bool m_committed = false;
};

// The libvorbis encoder's state, freed in the right order whatever happens.
struct VorbisEncoder
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These flags record how far the setup got, so the destructor clears only what was
    // initialised, for instance when the encoder refuses the format.
    bool analysing = false;
    bool streaming = false;

    VorbisEncoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~VorbisEncoder()
    {
        // Teardown runs in reverse order of setup: the block belongs to the dsp state, and that
        // refers to info, so info goes last.
        if (streaming)
            ogg_stream_clear(&stream);
        if (analysing) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// Without flush only pages that are full enough come out and the rest waits in the stream; with
// flush the remainder is forced out as a short page.
void WritePages(VorbisEncoder& encoder, OutputFile& file, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&encoder.stream, &page) : ogg_stream_pageout(&encoder.stream, &page)) {
        file.Write(page.header, std::size_t(page.header_len));
        file.Write(page.body, std::size_t(page.body_len));
    }
}

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

} // namespace

void WriteOgg(const std::string& path, const Sound& sound, float quality)
{
    const int channels = sound.Stereo() ? 2 : 1;
    VorbisEncoder encoder;
    if (vorbis_encode_init_vbr(&encoder.info, channels, sound.rate, quality) != 0)
        throw std::runtime_error("the Vorbis encoder refuses the format of " + path);
    vorbis_comment_add_tag(&encoder.comment, "ENCODER", "marrowdale soundgen");
    vorbis_analysis_init(&encoder.dsp, &encoder.info);
    vorbis_block_init(&encoder.dsp, &encoder.block);
    encoder.analysing = true;
    ogg_stream_init(&encoder.stream, 0x4d617277);
    encoder.streaming = true;

    // Opened only after the encoder has accepted the format, so a refusal creates no file.
    OutputFile file(path);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&encoder.stream, &header);
    ogg_stream_packetin(&encoder.stream, &commentHeader);
    ogg_stream_packetin(&encoder.stream, &codeHeader);
    // Vorbis in Ogg requires the audio to start on a fresh page, so the header pages are flushed
    // here.
    WritePages(encoder, file, true);

    constexpr std::size_t kChunk = 4096;
    // The loop has no condition because it needs one extra pass with count 0 after the last
    // frames. 10000 frames go in as 4096, 4096, 1808 and 0.
    for (std::size_t start = 0;; start += kChunk) {
        const std::size_t count = start < sound.Frames() ? std::min(kChunk, sound.Frames() - start) : 0;
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&encoder.dsp, int(count));
            std::copy_n(sound.left.begin() + std::ptrdiff_t(start), count, buffer[0]);
            if (channels == 2)
                std::copy_n(sound.right.begin() + std::ptrdiff_t(start), count, buffer[1]);
        }
        // A count of 0 tells the encoder that the input has ended; it then releases its remaining
        // blocks and marks the last packet as end of stream.
        vorbis_analysis_wrote(&encoder.dsp, int(count));
        while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
            vorbis_analysis(&encoder.block, nullptr);
            vorbis_bitrate_addblock(&encoder.block);
            ogg_packet packet;
            // With bitrate management, a block goes in and its packets are collected separately,
            // so this drains whatever is ready.
            while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet)) {
                ogg_stream_packetin(&encoder.stream, &packet);
                WritePages(encoder, file, false);
            }
        }
        if (count == 0)
            break;
    }
    WritePages(encoder, file, true);
    file.Commit();
}

void WriteWav(const std::string& path, const Sound& sound)
{
    const int channels = sound.Stereo() ? 2 : 1;
    // Two bytes per sample: 1000 stereo frames take 1000 * 2 * 2 = 4000 bytes.
    const std::uint32_t dataBytes = std::uint32_t(sound.Frames() * std::size_t(channels) * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        bytes.push_back(std::uint8_t(c));
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data.
    PutLE(bytes, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        bytes.push_back(std::uint8_t(c));
    PutLE(bytes, 16, 4);
    PutLE(bytes, 1, 2);
    PutLE(bytes, std::uint32_t(channels), 2);
    PutLE(bytes, std::uint32_t(sound.rate), 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for 44100 Hz stereo.
    PutLE(bytes, std::uint32_t(sound.rate * channels * 2), 4);
    PutLE(bytes, std::uint32_t(channels * 2), 2);
    PutLE(bytes, 16, 2);
    for (char c : std::string("data"))
        bytes.push_back(std::uint8_t(c));
    PutLE(bytes, dataBytes, 4);
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        for (int c = 0; c < channels; ++c) {
            const float x = c == 0 ? sound.left[i] : sound.right[i];
            // Clamping first keeps loud samples from wrapping round to the opposite sign; full
            // scale becomes 32767 or -32767.
            const long value = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
            PutLE(bytes, std::uint32_t(std::uint16_t(std::int16_t(value))), 2);
        }
    }
    OutputFile file(path);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

} // namespace soundgen
