#include "engine/resources/FontMetricsMemo.h"

#include <bit>
#include <system_error>

#include "engine/foundation/DataFolders.h"

namespace GFX {

namespace {

// The last scales read, as one fit tries them: a few candidates and the board's own scale.
constexpr std::size_t kScriptsKept = 8;

} // namespace

std::shared_ptr<const TFontMetricsScript> TFontMetricsMemo::At(const std::string& resourceFolder,
                                                               const std::string& scriptName, float scale)
{
    std::error_code error;
    // A script that is not there is told by the read, once.
    const std::filesystem::file_time_type written =
        std::filesystem::last_write_time(resourceFolder + scriptName, error);
    TKept wanted{resourceFolder, scriptName, written, GetLanguageCode(), std::bit_cast<uint32_t>(scale), nullptr};
    for (const TKept& kept : m_kept)
        if (kept.IsFor(wanted))
            return kept.script;
    wanted.script = TFontMetricsScript::Read(resourceFolder, scriptName, scale);
    m_kept.push_back(std::move(wanted));
    if (m_kept.size() > kScriptsKept)
        m_kept.pop_front();
    return m_kept.back().script;
}

void TFontMetricsMemo::Forget(const std::string& scriptName)
{
    std::erase_if(m_kept, [&scriptName](const TKept& kept) { return kept.scriptName == scriptName; });
}

} // namespace GFX
