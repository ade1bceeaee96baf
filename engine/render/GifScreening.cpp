/*
 * Checks a GIF's structure from front to back without producing any pixels. IsSoundGif reads the
 * header, then loops over blocks until the trailer, with a Reader that keeps the position in the
 * bytes. Each image's sub-blocks are joined into one buffer, and its codes are replayed with
 * counters in place of a real table. The first violation ends the check with false.
 */
#include "engine/render/GifScreening.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace GFX {
namespace {

constexpr int kMaxCodeBits = 12;

// A forward cursor over bytes it does not own. Byte and Word check nothing themselves, so Has must
// have covered what they read.
class Reader
{
public:
    Reader(const uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    // The position never passes the size, so the subtraction cannot wrap; adding count to the
    // position instead could overflow.
    bool Has(std::size_t count) const { return count <= m_size - m_position; }
    uint8_t Byte() { return m_bytes[m_position++]; }
    uint16_t Word()
    {
        // Low byte first: 0x2C 0x01 gives 300.
        const uint16_t value = uint16_t(m_bytes[m_position] | m_bytes[m_position + 1] << 8);
        m_position += 2;
        return value;
    }
    bool Skip(std::size_t count)
    {
        if (!Has(count))
            return false;
        m_position += count;
        return true;
    }
    const uint8_t* Here() const { return m_bytes + m_position; }

private:
    const uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Sub-blocks up to the empty one, whole inside the file; their bytes are appended when data is given.
bool ReadSubBlocks(Reader& reader, std::vector<uint8_t>* data)
{
    for (;;) {
        if (!reader.Has(1))
            return false;
        const uint8_t length = reader.Byte();
        if (length == 0)
            return true;
        if (!reader.Has(length))
            return false;
        if (data != nullptr)
            data->insert(data->end(), reader.Here(), reader.Here() + length);
        // Cannot fail after the Has above.
        reader.Skip(length);
    }
}

// Walks the code stream as a decoder does: a code may name a table entry or the one entry about to be
// made, never one beyond it; the first code after a clear must be a colour.
bool IsSoundCodeStream(const std::vector<uint8_t>& data, int minimumCodeSize)
{
    // For a minimum code size of 2, clear is 4, end is 5, the first free entry is 6 and codes
    // start 3 bits wide.
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    bool havePrevious = false;
    std::size_t bit = 0;
    const std::size_t bits = data.size() * 8;
    // Stops when fewer bits are left than a whole code needs, so data[bit / 8] stays inside the
    // buffer.
    while (bit + std::size_t(codeSize) <= bits) {
        int code = 0;
        // Codes are packed from the lowest bit of each byte upward and may straddle bytes.
        for (int i = 0; i < codeSize; ++i, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            havePrevious = false;
            continue;
        }
        if (code == end)
            return true;
        // The first code has no predecessor to combine with, so it adds no entry and next stays as
        // it is.
        if (!havePrevious) {
            if (code >= clear)
                return false;
            havePrevious = true;
            continue;
        }
        // Equality is allowed: that is the entry this very code completes.
        if (code > next)
            return false;
        // The table stops growing at 4096 entries. From then on codes are at most 4095 and pass
        // the check above.
        if (next < (1 << kMaxCodeBits)) {
            ++next;
            // The width grows as soon as next no longer fits: from 6, two more codes bring it to
            // 8, and the following code is read with 4 bits.
            if (next == (1 << codeSize) && codeSize < kMaxCodeBits)
                ++codeSize;
        }
    }
    // Data that stops without its end code is cut short; what is there is still sound.
    return true;
}

} // namespace

bool IsSoundGif(const uint8_t* bytes, std::size_t size)
{
    Reader reader(bytes, size);
    // 6 bytes of signature and 7 of screen descriptor, which covers the unchecked reads up to the
    // colour table.
    if (!reader.Has(13))
        return false;
    const std::string signature(reinterpret_cast<const char*>(reader.Here()), 6);
    if (signature != "GIF87a" && signature != "GIF89a")
        return false;
    reader.Skip(6);
    const uint16_t screenWidth = reader.Word();
    const uint16_t screenHeight = reader.Word();
    const uint8_t screenFlags = reader.Byte();
    reader.Skip(2);
    if (screenWidth == 0 || screenHeight == 0)
        return false;
    // The low three bits give the table's size at three bytes a colour: 7 means 3 << 8 = 768
    // bytes, or 256 colours.
    if ((screenFlags & 0x80) != 0 && !reader.Skip(3u << ((screenFlags & 7) + 1)))
        return false;

    int images = 0;
    for (;;) {
        if (!reader.Has(1))
            return false;
        const uint8_t introducer = reader.Byte();
        // Bytes after the trailer are not looked at.
        if (introducer == 0x3B)
            return images > 0;
        if (introducer == 0x21) {
            if (!reader.Has(1))
                return false;
            // The extension's label is skipped unread, since extensions of any kind are walked as
            // sub-blocks.
            reader.Skip(1);
            if (!ReadSubBlocks(reader, nullptr))
                return false;
            continue;
        }
        if (introducer != 0x2C || !reader.Has(9))
            return false;
        const uint16_t left = reader.Word();
        const uint16_t top = reader.Word();
        const uint16_t width = reader.Word();
        const uint16_t height = reader.Word();
        const uint8_t flags = reader.Byte();
        // Added as int, so that 65535 + 1 does not wrap to 0 and pass.
        if (width == 0 || height == 0 || int(left) + width > screenWidth || int(top) + height > screenHeight)
            return false;
        if ((flags & 0x80) != 0 && !reader.Skip(3u << ((flags & 7) + 1)))
            return false;
        if (!reader.Has(1))
            return false;
        const int minimumCodeSize = reader.Byte();
        if (minimumCodeSize < 2 || minimumCodeSize > 8)
            return false;
        std::vector<uint8_t> data;
        if (!ReadSubBlocks(reader, &data) || !IsSoundCodeStream(data, minimumCodeSize))
            return false;
        ++images;
    }
}

bool IsSoundGifFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return IsSoundGif(bytes.data(), bytes.size());
}

} // namespace GFX
