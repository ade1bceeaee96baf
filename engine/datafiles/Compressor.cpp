#include "engine/datafiles/Compressor.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <string>

#include "engine/foundation/Exceptions.h"

namespace GFX {

namespace {
// zlib counts the bytes of one call in unsigned int; longer strings go in pieces.
constexpr std::size_t kMaxPiece = UINT_MAX;

// The fixed text of the self-test: 659 characters.
constexpr const char kSelfTestText[] =
    "BogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValue"
    "BogusValuexBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValue"
    "BogusValueBogusValueBogusValueqBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValue"
    "BogusValueBogusValueBogusValueBogusValueBogusValuezBogusValueBogusValueBogusValueBogusValueBogusValue"
    "BogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValuewBogusValueBogusValueBogusValue"
    "BogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValueBogusValuejBogusValue"
    "BogusValueBogusValueBogusValueBogusValueBogusValuekvyb";

std::string ZlibMessage(const z_stream& stream, int code)
{
    if (stream.msg != nullptr)
        return stream.msg;
    return "zlib error " + std::to_string(code);
}

// Ends the inflate stream however Uncompress leaves.
class InflateStream
{
public:
    InflateStream()
    {
        const int code = inflateInit(&m_stream);
        if (code != Z_OK)
            throw TGeneralException("Uncompress: " + ZlibMessage(m_stream, code));
    }
    ~InflateStream() { inflateEnd(&m_stream); }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    z_stream& Get() { return m_stream; }

private:
    z_stream m_stream{};
};
} // namespace

std::string TGlobalCompressor::Compress(const std::string& data) const
{
    const uLong sourceSize = data.size();
    // Room for incompressible data; zlib's own bound is smaller still, but both are checked.
    const uLong capacity = std::max<uLong>(sourceSize + sourceSize / 100 + 50, compressBound(sourceSize));
    std::string result(capacity, '\0');
    uLongf compressedSize = capacity;
    if (compress2(reinterpret_cast<Bytef*>(result.data()), &compressedSize, reinterpret_cast<const Bytef*>(data.data()),
                  sourceSize, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    result.resize(compressedSize);
    return result;
}

std::string TGlobalCompressor::Uncompress(const std::string& data, std::size_t maxSize) const
{
    if (data.empty())
        throw ParseException("Uncompress: the compressed data is empty");

    InflateStream inflater;
    z_stream& stream = inflater.Get();
    // Start at six times the input and double from there, never beyond the limit.
    std::string result;
    result.resize(std::min(std::max<std::size_t>(data.size() * 6, 64), maxSize));
    std::size_t produced = 0;
    std::size_t consumed = 0;

    for (;;) {
        if (stream.avail_in == 0 && consumed < data.size()) {
            const std::size_t piece = std::min(data.size() - consumed, kMaxPiece);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        if (produced == result.size() && result.size() < maxSize)
            result.resize(std::min(result.size() * 2, maxSize));
        // Full at the limit: only a stream that ends without another byte fits, which a scratch
        // byte tells.
        const bool atLimit = produced == result.size();
        unsigned char probe = 0;
        const std::size_t room = atLimit ? 1 : std::min(result.size() - produced, kMaxPiece);
        stream.next_out = atLimit ? &probe : reinterpret_cast<Bytef*>(result.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        const int code = inflate(&stream, Z_NO_FLUSH);
        if (atLimit && stream.avail_out == 0)
            throw ParseException("Uncompress: the data uncompresses to more than " + std::to_string(maxSize) +
                                 " bytes");
        if (!atLimit)
            produced += room - stream.avail_out;
        if (code == Z_STREAM_END)
            break;
        if (code == Z_DATA_ERROR || code == Z_NEED_DICT)
            throw ParseException("Uncompress: the compressed data is damaged (" + ZlibMessage(stream, code) + ")");
        if (code == Z_MEM_ERROR)
            throw TGeneralException("Uncompress: out of memory");
        // No progress possible: all input used and room left, so the stream stops short of its end.
        if (code == Z_BUF_ERROR && stream.avail_in == 0 && consumed == data.size() && stream.avail_out != 0)
            throw ParseException("Uncompress: the compressed data is incomplete");
        if (code != Z_OK && code != Z_BUF_ERROR)
            throw ParseException("Uncompress: " + ZlibMessage(stream, code));
    }
    result.resize(produced);
    return result;
}

void TGlobalCompressor::RunSelfTest() const
{
    const std::string text(kSelfTestText, sizeof kSelfTestText - 1);
    const std::string compressed = Compress(text);
    if (compressed.empty() || Uncompress(compressed) != text)
        throw TGeneralException("Compressor self-test failed");
}

} // namespace GFX
