#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The bytes of a compiled message catalog (".mo", little-endian, no hash table) holding the pairs
// (original, translation); the pairs must be sorted by original, as msgfmt sorts them. Tests damage
// the fields at the offsets named below.
struct MessageCatalogLayout
{
    static constexpr std::size_t kCount = 8;
    static constexpr std::size_t kOriginalsTable = 12;
    static constexpr std::size_t kTranslationsTable = 16;
    static constexpr std::size_t kHashSize = 20;
    static constexpr std::size_t kHashOffset = 24;
    static constexpr std::size_t kFirstTableEntry = 28;
};

inline void PutWord(std::string& bytes, std::size_t at, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

inline std::string MessageCatalogBytes(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    const std::size_t count = pairs.size();
    const std::size_t originals = 28;
    const std::size_t translations = originals + 8 * count;
    std::size_t text = translations + 8 * count;
    std::string bytes(text, '\0');
    PutWord(bytes, 0, 0x950412de);
    PutWord(bytes, 4, 0);
    PutWord(bytes, MessageCatalogLayout::kCount, uint32_t(count));
    PutWord(bytes, MessageCatalogLayout::kOriginalsTable, uint32_t(originals));
    PutWord(bytes, MessageCatalogLayout::kTranslationsTable, uint32_t(translations));
    PutWord(bytes, MessageCatalogLayout::kHashSize, 0);
    PutWord(bytes, MessageCatalogLayout::kHashOffset, uint32_t(text));
    const auto place = [&](std::size_t table, std::size_t index, const std::string& value) {
        PutWord(bytes, table + 8 * index, uint32_t(value.size()));
        PutWord(bytes, table + 8 * index + 4, uint32_t(bytes.size()));
        bytes += value;
        bytes += '\0';
    };
    for (std::size_t i = 0; i < count; ++i)
        place(originals, i, pairs[i].first);
    for (std::size_t i = 0; i < count; ++i)
        place(translations, i, pairs[i].second);
    return bytes;
}

// A catalog with the usual header entry and one translation.
inline std::string SmallGermanCatalog()
{
    return MessageCatalogBytes({{"", "Content-Type: text/plain; charset=UTF-8\n"}, {"Quit", "Beenden"}});
}

} // namespace testsupport
