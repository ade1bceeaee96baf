/*
 * Turns a text file of unknown encoding into UTF-8 with line feeds while holding only a piece of
 * it in memory. Detect looks for a byte order mark and, without one, scans the whole file to
 * choose between UTF-8 and Latin-1, so such a file is read twice. The second pass starts behind
 * the mark: each chunk is appended to a carry string, DecodeComplete takes the finished characters
 * from it and leaves a split one for the next chunk, and LineJoiner evens out the line ends before
 * the sink sees the text. A last DecodeComplete call with atEnd set flushes the carry.
 */
#include "crashreport/CrashLogText.h"

#include "crashreport/Utf8.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace crashreport {

namespace {
constexpr std::size_t ChunkSize = 64 * 1024;
constexpr char32_t Replacement = 0xfffd;

enum class Encoding
{
    Utf8,
    Latin1,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian
};

struct Detected
{
    Encoding encoding;
    std::size_t markLength;
};

// Reads the file piece by piece; false when reading fails.
template <typename Visit> bool ForEachChunk(const std::string& path, std::size_t skip, Visit visit)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    file.seekg(static_cast<std::streamoff>(skip));
    std::string chunk(ChunkSize, '\0');
    for (;;) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(file.gcount());
        // A visitor that returns false ends the reading early, and that still counts as success;
        // IsWholeFileUtf8 stops this way at the first bad byte and reports its finding through
        // valid.
        if (got > 0 && !visit(std::string_view(chunk.data(), got)))
            return true;
        // The last read normally comes up short and puts the stream in a failed state although it
        // delivered bytes, so the bytes are visited before this test. Only eof() tells the normal
        // end from a read error.
        if (!file)
            return file.eof();
    }
}

// The result says whether the file could be read; whether it is UTF-8 is left in valid. An empty
// file counts as valid.
bool IsWholeFileUtf8(const std::string& path, std::size_t skip, bool& valid)
{
    valid = true;
    std::string carry;
    const bool read = ForEachChunk(path, skip, [&](std::string_view chunk) {
        carry.append(chunk);
        std::string_view rest = carry;
        while (!rest.empty()) {
            const Utf8Sequence sequence = ReadUtf8Sequence(rest);
            if (sequence.kind == Utf8Sequence::Kind::Truncated)
                break;
            if (sequence.kind == Utf8Sequence::Kind::Invalid) {
                valid = false;
                return false;
            }
            rest.remove_prefix(sequence.length);
        }
        // A sequence cut by the chunk's end stays for the next round: of E2 82 AC split after 82,
        // the two bytes E2 82 are kept. The view points into carry, hence the separate copy.
        carry = std::string(rest);
        return true;
    });
    // Bytes left over here mean that the file ends in the middle of a sequence, which makes it
    // Latin-1 for Detect.
    valid = valid && carry.empty();
    return read;
}

bool StartsWith(std::string_view bytes, std::string_view mark)
{
    return bytes.substr(0, mark.size()) == mark;
}

bool Detect(const std::string& path, Detected& detected)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::array<char, 4> start{};
    file.read(start.data(), start.size());
    const std::string_view bytes(start.data(), static_cast<std::size_t>(file.gcount()));
    using namespace std::string_view_literals;
    // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so it must be tested first.
    // The sv suffix keeps the zero bytes, at which a plain C string would end.
    if (StartsWith(bytes, "\xff\xfe\x00\x00"sv))
        detected = {Encoding::Utf32LittleEndian, 4};
    else if (StartsWith(bytes, "\x00\x00\xfe\xff"sv))
        detected = {Encoding::Utf32BigEndian, 4};
    else if (StartsWith(bytes, "\xef\xbb\xbf"sv))
        detected = {Encoding::Utf8, 3};
    else if (StartsWith(bytes, "\xff\xfe"sv))
        detected = {Encoding::Utf16LittleEndian, 2};
    else if (StartsWith(bytes, "\xfe\xff"sv))
        detected = {Encoding::Utf16BigEndian, 2};
    else {
        bool valid = false;
        if (!IsWholeFileUtf8(path, 0, valid))
            return false;
        detected = {valid ? Encoding::Utf8 : Encoding::Latin1, 0};
    }
    return true;
}

// Turns "\r\n", "\n" and "\r" into "\n" and holds each line end back until more text follows it.
class LineJoiner
{
public:
    // Only a reference to the sink is kept, so the sink must outlive the joiner.
    explicit LineJoiner(const std::function<void(std::string_view)>& sink) : sink_(sink) {}

    void Put(std::string_view text)
    {
        std::string out;
        out.reserve(text.size() + 1);
        for (const char c : text) {
            // The two flags are members because a "\r\n" may be split between two calls. For
            // "a\r\n\nb", the "\r" sets a pending end, the first "\n" is skipped, the second
            // writes the pending end and sets a new one, and "b" writes that: "a\n\nb". An end
            // still pending after the last call is never written.
            const bool secondHalfOfCrLf = afterCarriageReturn_ && c == '\n';
            afterCarriageReturn_ = false;
            if (secondHalfOfCrLf)
                continue;
            if (pendingLineEnd_)
                out += '\n';
            pendingLineEnd_ = c == '\r' || c == '\n';
            afterCarriageReturn_ = c == '\r';
            if (!pendingLineEnd_)
                out += c;
        }
        if (!out.empty())
            sink_(out);
    }

private:
    const std::function<void(std::string_view)>& sink_;
    bool pendingLineEnd_ = false;
    bool afterCarriageReturn_ = false;
};

// Puts the most significant byte first into the result: 3D D8 read as little-endian gives 0xD83D.
// The caller makes sure that width bytes exist from position at.
char32_t CodeUnit(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    char32_t unit = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]);
        unit = (unit << 8) | byte;
    }
    return unit;
}

// Decodes as much of carry as is complete into UTF-8; what is left waits for the next piece.
std::string DecodeComplete(Encoding encoding, std::string& carry, bool atEnd)
{
    std::string text;
    std::string_view rest = carry;
    if (encoding == Encoding::Latin1) {
        for (const char c : rest)
            AppendUtf8(text, static_cast<unsigned char>(c));
        rest = {};
    } else if (encoding == Encoding::Utf8) {
        while (!rest.empty()) {
            const Utf8Sequence sequence = ReadUtf8Sequence(rest);
            // At the end of the file no more bytes can complete the sequence, so it is handled as
            // invalid instead of being kept.
            if (sequence.kind == Utf8Sequence::Kind::Truncated && !atEnd)
                break;
            const bool valid = sequence.kind == Utf8Sequence::Kind::Valid;
            AppendUtf8(text, valid ? sequence.codePoint : Replacement);
            // After a bad byte only that one byte is skipped, so that intact text right behind it
            // is still decoded.
            rest.remove_prefix(valid ? sequence.length : 1);
        }
    } else {
        const bool wide = encoding == Encoding::Utf32LittleEndian || encoding == Encoding::Utf32BigEndian;
        const bool bigEndian = encoding == Encoding::Utf16BigEndian || encoding == Encoding::Utf32BigEndian;
        const std::size_t width = wide ? 4 : 2;
        while (rest.size() >= width) {
            char32_t unit = CodeUnit(rest, 0, width, bigEndian);
            std::size_t used = width;
            if (!wide && unit >= 0xd800 && unit <= 0xdbff) {
                // The second half of the pair may be in the next chunk, so the first half waits in
                // carry.
                if (rest.size() < 4 && !atEnd)
                    break;
                const char32_t low = rest.size() >= 4 ? CodeUnit(rest, 2, 2, bigEndian) : 0;
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Without a fitting
                // second half only the first unit is used up; it then fails the range test below
                // and becomes U+FFFD, and the next unit is decoded by itself.
                if (low >= 0xdc00 && low <= 0xdfff) {
                    unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
                    used = 4;
                }
            }
            const bool valid = unit < 0x110000 && !(unit >= 0xd800 && unit <= 0xdfff);
            AppendUtf8(text, valid ? unit : Replacement);
            rest.remove_prefix(used);
        }
        // Fewer bytes than one code unit are left, for example one odd byte in UTF-16; together
        // they become a single U+FFFD.
        if (atEnd && !rest.empty()) {
            AppendUtf8(text, Replacement);
            rest = {};
        }
    }
    carry = std::string(rest);
    return text;
}
} // namespace

bool ConvertCrashLogText(const std::string& path, const std::function<void(std::string_view)>& sink)
{
    // With an error code, a path that cannot be examined gives false here instead of throwing.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    Detected detected{};
    if (!Detect(path, detected))
        return false;
    LineJoiner joiner(sink);
    std::string carry;
    const bool read = ForEachChunk(path, detected.markLength, [&](std::string_view chunk) {
        carry.append(chunk);
        joiner.Put(DecodeComplete(detected.encoding, carry, false));
        return true;
    });
    // This runs even after a failed read, so the sink still gets what had been collected.
    joiner.Put(DecodeComplete(detected.encoding, carry, true));
    return read;
}

} // namespace crashreport
