/*
 * Turns an Ogg Vorbis file in memory into interleaved 16-bit PCM through libvorbisfile. The
 * library sees the memory as a file through three callbacks that share one cursor in MemoryFile,
 * and VorbisFile ties that cursor and the library's state to one scope. DecodeOgg opens the
 * stream, checks channels and rate, then appends decoded blocks until the data ends; apart from
 * gaps, the first problem ends it with a failure and a message.
 */
#include "platform/audio/OggDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <vorbis/vorbisfile.h>

namespace platform::audio {
namespace {
// ov_read takes the byte order as an argument; asking for the host's own lets DecodeOgg copy the
// bytes straight into 16-bit values.
constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;

struct MemoryFile
{
    const std::uint8_t* bytes;
    std::size_t size;
    // Stays between 0 and size, so that size - at in ReadMemory cannot wrap around.
    std::size_t at;
};

// Works like fread: hands over whole items only and moves the cursor past them. With 10 bytes left
// and an item size of 4 it copies 8 bytes and returns 2.
size_t ReadMemory(void* target, size_t itemSize, size_t count, void* source)
{
    auto* file = static_cast<MemoryFile*>(source);
    if (itemSize == 0)
        return 0;
    const std::size_t items = std::min(count, (file->size - file->at) / itemSize);
    std::memcpy(target, file->bytes + file->at, items * itemSize);
    file->at += items * itemSize;
    return items;
}

// Works like fseek: an unknown whence or a target outside the data gives -1 and leaves the cursor
// where it was. The end itself is a valid target, because the library seeks there to learn the
// length.
int SeekMemory(void* source, ogg_int64_t offset, int whence)
{
    auto* file = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = ogg_int64_t(file->at);
    else if (whence == SEEK_END)
        base = ogg_int64_t(file->size);
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > ogg_int64_t(file->size))
        return -1;
    file->at = std::size_t(target);
    return 0;
}

long TellMemory(void* source)
{
    return long(static_cast<MemoryFile*>(source)->at);
}

const char* DescribeVorbisError(int code)
{
    switch (code) {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not Vorbis data";
    case OV_EVERSION:
        return "Vorbis version mismatch";
    case OV_EBADHEADER:
        return "invalid Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    case OV_EBADLINK:
        return "damaged stream link";
    default:
        return "damaged stream";
    }
}

// Owns the decoder state so that every return path clears it.
class VorbisFile
{
public:
    VorbisFile(const std::uint8_t* bytes, std::size_t size) : m_source{bytes, size, 0}
    {
        // There is no close callback: the bytes belong to the caller and must outlive this object.
        const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
        m_openResult = ov_open_callbacks(&m_source, &m_file, nullptr, 0, callbacks);
    }
    ~VorbisFile()
    {
        // After a failed open the library has already released its state, so only an opened file
        // is cleared here.
        if (m_openResult == 0)
            ov_clear(&m_file);
    }
    // The library keeps the address of m_source, so a copy would move the first object's cursor
    // and clear the same state twice.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    int OpenResult() const { return m_openResult; }
    OggVorbis_File* Get() { return &m_file; }

private:
    MemoryFile m_source;
    OggVorbis_File m_file{};
    int m_openResult = OV_EFAULT;
};
} // namespace

DecodedSample DecodeOgg(const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr || size < 4 || std::memcmp(bytes, "OggS", 4) != 0)
        return DecodedSample::Failure(AudioError::FileFormat, "OGG: not an Ogg file");
    VorbisFile file(bytes, size);
    if (file.OpenResult() != 0)
        return DecodedSample::Failure(AudioError::FileFormat,
                                      std::string("OGG: ") + DescribeVorbisError(file.OpenResult()));
    // -1 asks for the stream at the current position, which is the first one right after opening.
    const vorbis_info* info = ov_info(file.Get(), -1);
    if (info == nullptr)
        return DecodedSample::Failure(AudioError::FileFormat, "OGG: no stream information");
    if (info->channels != 1 && info->channels != 2)
        return DecodedSample::Failure(AudioError::Format,
                                      "OGG: " + std::to_string(info->channels) + " channels (only mono and stereo)");
    if (info->rate < kMinSampleRate || info->rate > kMaxSampleRate)
        return DecodedSample::Failure(AudioError::Format, "OGG: unsupported sample rate " + std::to_string(info->rate));

    DecodedSample result;
    result.pcm.frequency = int(info->rate);
    result.pcm.channels = info->channels;
    const std::size_t frameBytes = std::size_t(info->channels) * 2;
    char buffer[8192];
    for (;;) {
        int section = 0;
        // The 2 and 1 ask for signed 16-bit values. The result counts bytes and may be well below
        // the buffer size; section receives the index of the chained stream they came from.
        const long got = ov_read(file.Get(), buffer, int(sizeof buffer), kBigEndian, 2, 1, &section);
        if (got == 0)
            break;
        if (got == OV_HOLE)
            continue; // a gap in the data: the decoder resumes after it
        if (got < 0)
            return DecodedSample::Failure(AudioError::FileFormat, std::string("OGG: ") + DescribeVorbisError(int(got)));
        // Checked before the block is stored: a chain that goes from 44100 to 48000 Hz cannot be
        // described by the one frequency in the result.
        const vorbis_info* now = ov_info(file.Get(), section);
        if (now == nullptr || now->channels != result.pcm.channels || now->rate != result.pcm.frequency)
            return DecodedSample::Failure(AudioError::Format, "OGG: chained streams change their format");
        // A stereo block of 4096 bytes holds 2048 values, which are 1024 frames.
        const std::size_t values = std::size_t(got) / 2;
        const std::size_t old = result.pcm.data.size();
        result.pcm.data.resize(old + values);
        std::memcpy(result.pcm.data.data() + old, buffer, values * 2);
        // Tested after each block, so the data exceeds the limit by one buffer at most before
        // decoding stops.
        if (result.pcm.data.size() * 2 / frameBytes > kMaxSampleFrames)
            return DecodedSample::Failure(AudioError::Memory, "OGG: too long");
    }
    // A partial frame at the end cannot be played.
    result.pcm.data.resize(result.pcm.Frames() * std::size_t(result.pcm.channels));
    if (result.pcm.data.empty())
        return DecodedSample::Failure(AudioError::Empty, "OGG: the stream holds no sound");
    return result;
}
} // namespace platform::audio
