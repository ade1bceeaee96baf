#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace crashreport {

// The game's crash report as the "crashlog" form field wants it: UTF-8, its lines joined by line feeds ("\r\n",
// "\n" and a lone "\r" each end a line; the last line end is dropped). The encoding is detected: UTF-8 with or
// without a mark, UTF-16 or UTF-32 with a mark, otherwise Latin-1; what cannot be decoded becomes U+FFFD.
// The file is read in small pieces and the text handed to the sink piece by piece, so a report of any size takes
// little memory. False when the file cannot be read (the sink may have had part of the text then).
bool ConvertCrashLogText(const std::string& path, const std::function<void(std::string_view)>& sink);

} // namespace crashreport
