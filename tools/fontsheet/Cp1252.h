#pragma once

// The game's texts are Windows-1252 bytes; fonts are addressed by Unicode. These map between them.

#include <cstdint>
#include <string>

namespace FontSheet {

// The Unicode character of a Windows-1252 byte; 0 for the five bytes the code page leaves unused.
char32_t Cp1252ToUnicode(std::uint8_t byte);
// UTF-8 text to Windows-1252 bytes; a character the code page lacks raises std::runtime_error.
std::string Utf8ToCp1252(const std::string& utf8);
// Is the byte one of the printable characters a font sheet carries (0x20-0x7E, 0x80-0xFF less the
// unused bytes)?
bool IsPrintableCp1252(std::uint8_t byte);

} // namespace FontSheet
