#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

namespace crashreport {

// The game passes byte strings: UTF-8 as a rule, but a path is whatever bytes its folders are named with (a player
// folder "J\xf6rg" made by a Latin-1 system). The toolkit's command line holds text, so each argument goes in as text
// that gives back exactly its bytes: UTF-8 is decoded, and every byte that is not part of UTF-8 becomes a code point
// of its own in a private-use block (U+10FE80 to U+10FEFF). UTF-8 that spells one of those code points is carried
// byte by byte the same way, so no byte string is ever mistaken for another.
wxString ArgumentToText(std::string_view bytes);
std::string ArgumentBytes(const wxString& text);

// A byte string to show: as UTF-8 when it is UTF-8, otherwise as Latin-1 (what a system that does not use UTF-8
// most likely meant), so that it never shows as nothing.
wxString DisplayText(std::string_view bytes);

} // namespace crashreport
