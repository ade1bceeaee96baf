#include "engine/resources/BuildLog.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/CacheEntries.h"
#include "engine/resources/PictureCutter.h"

namespace GFX {

namespace {

namespace fs = std::filesystem;

// The build log is one short line.
constexpr std::size_t kLargestBuildLog = 64 * 1024;

// The leading number of a text as atof reads it, independent of the C locale. The log's scale is
// written by printf, so a decimal comma is read as the decimal point it stands for.
float ReadLoggedScale(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    float value = 0.0f;
    const std::from_chars_result result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

// Scales below 0.05 come from a broken build; infinities and NaN from a damaged log.
bool IsUsableLoggedScale(float scale)
{
    return std::isfinite(scale) && scale >= 0.05f;
}

} // namespace

int64_t TBuildLog::FileDate(const std::string& path)
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(path, error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::string TBuildLog::MakeLine(const std::string& scriptName, int32_t bitDepth, float scale,
                                const std::string& version, int32_t totalNodes, int64_t scriptDate,
                                const std::string& language)
{
    return "<extracted>" + scriptName + "</extracted><bpp>" + std::to_string(bitDepth) + "</bpp><scale>" +
           FloatToString(scale, 7) + "</scale><version>" + version + "</version>" + "<totalnodes>" +
           std::to_string(totalNodes) + "</totalnodes>" + "<scriptdate>" + std::to_string(scriptDate) +
           "</scriptdate>" + "<language>" + language + "</language>";
}

bool TBuildLog::Matches(const std::string& logText, const std::string& scriptName, int64_t scriptDate,
                        const std::string& scaleText)
{
    const std::string loggedScale = ExtractBetween(logText, "<scale>", "</scale>");
    return !logText.empty() && ExtractBetween(logText, "<extracted>", "</extracted>") == scriptName &&
           ExtractBetween(logText, "<bpp>", "</bpp>") == std::to_string(TPictureCutter::ScreenBitDepth()) &&
           ExtractBetween(logText, "<version>", "</version>") == GetVersionString() &&
           ExtractBetween(logText, "<scriptdate>", "</scriptdate>") == std::to_string(scriptDate) &&
           (scaleText.empty() || loggedScale == scaleText) && IsUsableLoggedScale(ReadLoggedScale(loggedScale)) &&
           ExtractBetween(logText, "<language>", "</language") == GetLanguageCode();
}

std::string TBuildLog::Read(const std::string& logPath)
{
    std::string text = ReadSmallPlainFile(logPath, kLargestBuildLog).value_or(std::string());
    // Read as the line list reads it: "\r\n" ends a line, and the last line break ends no further line.
    text = ReplaceAll(text, "\r\n", "\n");
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

float TBuildLog::ReadScale(const std::string& scaleText)
{
    return ReadLoggedScale(scaleText);
}

} // namespace GFX
