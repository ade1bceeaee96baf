#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace GFX {

// The named texts and integers the resource scripts define beside their resources, for game code
// to read.
class TScriptValues
{
public:
    void SetString(const std::string& name, const std::string& text);
    // Empty when the name is not set.
    std::string GetString(const std::string& name) const;
    void SetInt(const std::string& name, int32_t value);
    // A missing integer is a script error: ParseException.
    int32_t GetInt(const std::string& name) const;
    void Clear();

private:
    std::map<std::string, std::string> m_strings;
    std::map<std::string, int32_t> m_integers;
};

} // namespace GFX
