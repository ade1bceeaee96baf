#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/resources/FontMetricsScript.h"

namespace GFX {

// The font metrics read last (TFontMetricsScript::Read), a few scales of a few scripts: a fit tries a
// few candidates and comes back to them, and reading one again gives the same. A script is read
// anew once its file or the language changed (a script may name its sheets by the language), and
// its owner forgets it when the script's graphics cache is built anew. A failed read is kept too: it
// is told once.
class TFontMetricsMemo
{
public:
    std::shared_ptr<const TFontMetricsScript> At(const std::string& resourceFolder, const std::string& scriptName,
                                                 float scale);
    void Forget(const std::string& scriptName);
    void ForgetAll() { m_kept.clear(); }

private:
    struct TKept
    {
        std::string resourceFolder;
        std::string scriptName;
        std::filesystem::file_time_type written;
        std::string language;
        uint32_t scaleBits = 0;
        std::shared_ptr<const TFontMetricsScript> script;

        bool IsFor(const TKept& wanted) const
        {
            return resourceFolder == wanted.resourceFolder && scriptName == wanted.scriptName &&
                   written == wanted.written && language == wanted.language && scaleBits == wanted.scaleBits;
        }
    };

    std::deque<TKept> m_kept;
};

} // namespace GFX
