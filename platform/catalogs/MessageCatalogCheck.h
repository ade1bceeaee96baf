#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The compiled message catalogs (".mo" files) are read by the toolkit, which trusts their tables: a
// string offset that points outside the file makes it read outside its buffer. Every catalog is
// checked here first. Plain C++ without the toolkit, so the crash-report program shares it.
namespace platform {

// Catalogs are a few hundred kilobytes at most; anything this large is not one.
constexpr std::size_t kMaxMessageCatalogBytes = std::size_t(16) << 20;

// Empty when the bytes are a catalog the toolkit may read: the magic number in either byte order, a
// known major revision, at least one text, both string tables and the hash table inside the file,
// every string inside the file and followed by its terminating zero byte, a header entry first, and a
// plural rule of sensible length. Otherwise what is wrong, in a few words.
std::string CheckMessageCatalog(std::string_view bytes);

} // namespace platform
