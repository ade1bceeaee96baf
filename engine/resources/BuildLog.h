#pragma once

#include <cstdint>
#include <string>

namespace GFX {

// "extracted.log", the one line a script's graphics-cache folder keeps of the build that filled it:
// the script and its file's date, the screen depth, the scale, the game version, how many elements
// the script had and the language. A cache is reused only while its log matches the conditions of
// this run.
class TBuildLog
{
public:
    // The one line of "extracted.log" for a build.
    static std::string MakeLine(const std::string& scriptName, int32_t bitDepth, float scale,
                                const std::string& version, int32_t totalNodes, int64_t scriptDate,
                                const std::string& language);
    // The text of a build log; empty when there is none.
    static std::string Read(const std::string& logPath);
    // The build log's conditions hold for the script (any scale when scaleText is empty, else exactly
    // that scale text).
    static bool Matches(const std::string& logText, const std::string& scriptName, int64_t scriptDate,
                        const std::string& scaleText);
    // The number of a logged scale's text as atof reads it, independent of the C locale.
    static float ReadScale(const std::string& scaleText);
    // The file's last-write time in seconds since 1970; 0 when it does not exist.
    static int64_t FileDate(const std::string& path);
};

} // namespace GFX
