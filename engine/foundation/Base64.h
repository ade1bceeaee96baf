#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Base64 with the standard alphabet and "=" as the fill character, no line breaks.

std::string Base64Encode(const unsigned char* data, std::size_t count);
std::string Base64Encode(std::string_view bytes);

// Decoding is forgiving on purpose: it stops at the first "=" or at the first character outside
// the alphabet (a line break, for instance) and returns what it decoded so far. A final group of
// k characters (1 to 3) gives k - 1 bytes.
std::string Base64Decode(std::string_view text);
