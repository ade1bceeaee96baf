#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Text helpers. Strings are Windows-1252 byte strings, as the game's data is.

using TMyAnsiString = std::string;

std::string BoolToString(bool flag);
// Lower-case letters above 9; "-" for negative numbers.
std::string IntToString(int64_t value, int radix = 10);
// printf's "%.<decimals>f".
std::string FloatToString(float value, int decimals);
// 0 to 12 as translated words ("null" … "zwölf" are the source texts), else the digits.
std::string NumberToWord(int64_t value);
std::string UrlEncode(const std::string& text);
std::string EncodeHtmlEntities(const std::string& text);

// Index of the first occurrence, or -1.
int64_t FindInString(const std::string& needle, const std::string& haystack);
std::string ToUpper(const std::string& text);
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);
void SplitString(const std::string& text, char separator, std::vector<std::string>& pieces);
// The start marker is found regardless of case, the end marker only as written.
std::string ExtractBetween(const std::string& text, const std::string& startMarker, const std::string& endMarker);

// Writes the text as lines to the file. Returns false when the file cannot be written;
// a failed ordinary write is not a fatal error.
bool WriteStringToFile(const std::string& text, const std::string& path);
// Reads a whole file as text (lines joined with "\n"). A missing or unreadable file raises
// one TFatalException: "Cannot load file <path>, file does not exist" or "Cannot load file <path>".
std::string LoadFileToString(const std::string& path);
