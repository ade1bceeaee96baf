#include "platform/catalogs/MessageCatalogCheck.h"

#include <cstdint>

namespace platform {
namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderBytes = 28;
constexpr std::string_view kPluralForms = "Plural-Forms:";
// The longest rule gettext's own tables know is well under half of this.
constexpr std::size_t kMaxPluralFormsBytes = 256;

class CatalogReader
{
public:
    CatalogReader(std::string_view bytes, bool swapped) : m_bytes(bytes), m_swapped(swapped) {}

    uint32_t Word(std::size_t at) const
    {
        uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[at + i]);
            value |= uint32_t(byte) << (m_swapped ? 8 * (3 - i) : 8 * i);
        }
        return value;
    }

    // A table of `count` entries of `entryBytes` bytes at `offset` lies inside the file.
    bool TableFits(uint64_t offset, uint64_t count, uint64_t entryBytes) const
    {
        return offset <= m_bytes.size() && count * entryBytes <= m_bytes.size() - offset;
    }

    // Every (length, offset) pair of the string table names bytes inside the file, ended by a zero.
    std::string CheckStrings(uint32_t tableOffset, uint32_t count, const char* which) const
    {
        for (uint32_t index = 0; index < count; ++index) {
            const uint64_t length = Word(tableOffset + std::size_t(index) * 8);
            const uint64_t offset = Word(tableOffset + std::size_t(index) * 8 + 4);
            if (offset > m_bytes.size() || length >= m_bytes.size() - offset)
                return std::string(which) + " string " + std::to_string(index) + " lies outside the file";
            if (m_bytes[std::size_t(offset + length)] != '\0')
                return std::string(which) + " string " + std::to_string(index) + " is not terminated";
        }
        return {};
    }

    std::string_view String(uint32_t tableOffset, uint32_t index) const
    {
        const uint32_t length = Word(tableOffset + std::size_t(index) * 8);
        const uint32_t offset = Word(tableOffset + std::size_t(index) * 8 + 4);
        return m_bytes.substr(offset, length);
    }

private:
    std::string_view m_bytes;
    bool m_swapped;
};

} // namespace

std::string CheckMessageCatalog(std::string_view bytes)
{
    if (bytes.size() > kMaxMessageCatalogBytes)
        return "the file is too large for a catalog";
    if (bytes.size() < kHeaderBytes)
        return "the file is too short for a catalog";
    const CatalogReader little(bytes, false);
    const uint32_t magic = little.Word(0);
    if (magic != kMagic && magic != kSwappedMagic)
        return "the file is no message catalog";
    const CatalogReader reader(bytes, magic == kSwappedMagic);
    if ((reader.Word(4) >> 16) > 1)
        return "the catalog's revision is unknown";
    const uint32_t count = reader.Word(8);
    const uint32_t originals = reader.Word(12);
    const uint32_t translations = reader.Word(16);
    const uint32_t hashSize = reader.Word(20);
    const uint32_t hashOffset = reader.Word(24);
    // The toolkit sets a catalog without texts up only partly: a plural lookup in it crashes.
    if (count == 0)
        return "the catalog holds no texts";
    if (!reader.TableFits(originals, count, 8) || !reader.TableFits(translations, count, 8))
        return "the catalog's string tables lie outside the file";
    if (hashSize != 0 && !reader.TableFits(hashOffset, hashSize, 4))
        return "the catalog's hash table lies outside the file";
    if (std::string problem = reader.CheckStrings(originals, count, "original"); !problem.empty())
        return problem;
    if (std::string problem = reader.CheckStrings(translations, count, "translated"); !problem.empty())
        return problem;
    // The toolkit sets up its plural rule only from a header entry (the empty original, which sorts
    // first): without one, a plural lookup crashes.
    if (!reader.String(originals, 0).empty())
        return "the catalog has no header";
    // The toolkit parses the plural rule recursively: a rule nested deep enough overflows its stack.
    const std::string_view header = reader.String(translations, 0);
    for (std::size_t at = header.find(kPluralForms); at != std::string_view::npos;
         at = header.find(kPluralForms, at + 1)) {
        const std::size_t end = header.find('\n', at);
        const std::size_t length = (end == std::string_view::npos ? header.size() : end) - at;
        if (length > kMaxPluralFormsBytes)
            return "the catalog's plural rule is too long";
    }
    return {};
}

} // namespace platform
