// A script's build ahead spread over short pieces, and the plan of the source pictures a build makes.

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/foundation/StringUtils.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScaleAhead.h"
#include "engine/resources/ScaleStash.h"

namespace GFX {

namespace {

namespace fs = std::filesystem;

// What a piece of a build ahead decodes at most, in bytes of picture files: small pictures share a
// piece until they come to this, a larger one has a piece of its own (its decoding alone takes the
// better part of a short frame).
constexpr std::uintmax_t kPieceFileBytes = 256 * 1024;

// The parser's state a plan changes, back however the plan ends.
class TPlanning
{
public:
    TPlanning(TScriptParser& builder, bool& planning, bool& buildingAhead)
        : m_builder(builder), m_planning(planning), m_buildingAhead(buildingAhead), m_scale(builder.GetScale()),
          m_wasBuildingAhead(buildingAhead), m_progressBar(builder.GetProgressBar())
    {
        m_planning = true;
        // A script that cannot be read is not rebuilt for a plan.
        m_buildingAhead = true;
        // Reading for a plan is no progress the player should see.
        m_builder.SetProgressBar(nullptr);
    }
    ~TPlanning()
    {
        m_planning = false;
        m_buildingAhead = m_wasBuildingAhead;
        m_builder.SetScale(m_scale);
        m_builder.SetProgressBar(m_progressBar);
    }
    TPlanning(const TPlanning&) = delete;
    TPlanning& operator=(const TPlanning&) = delete;

private:
    TScriptParser& m_builder;
    bool& m_planning;
    bool& m_buildingAhead;
    float m_scale;
    bool m_wasBuildingAhead;
    TProgressBar* m_progressBar;
};

} // namespace

std::vector<TPictureJob> TScaleAhead::PlanScript(const std::string& scriptName, float scale)
{
    std::vector<TPictureJob> jobs;
    bool parsed = false;
    {
        const TPlanning planning(m_parser, m_planning, m_buildingAhead);
        m_parser.SetScale(scale);
        m_pictures.SetPlan(&jobs);
        parsed = m_parser.ParseScript(scriptName, true, true);
        m_pictures.SetPlan(nullptr);
    }
    return parsed ? jobs : std::vector<TPictureJob>();
}

TScaleAhead::TAheadPiece TScaleAhead::BuildScaleAheadPiece(const std::string& scriptName, float scale)
{
    const std::string scaleText = FloatToString(scale, 7);
    const bool planning = !m_pieces || m_pieces->scriptName != scriptName || m_pieces->scaleText != scaleText;
    if (planning) {
        m_pieces.reset();
        if (scale <= 0.0f || !TScaleStash(TResourceBuilder::GetCacheFolder(scriptName)).IsUsable() ||
            HasScaleReady(scriptName, scale))
            return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
        m_pieces = TAheadPieces{scriptName, scaleText, PlanScript(scriptName, scale), 0};
        // The plan reads only the script's text: the first pictures share its piece.
    }
    TAheadPieces& pieces = *m_pieces;
    std::uintmax_t bytesRead = 0;
    bool made = false;
    while (pieces.next < pieces.jobs.size()) {
        const TPictureJob& job = pieces.jobs[pieces.next];
        if (m_pictures.GetPrepared().Has(job)) {
            ++pieces.next;
            continue;
        }
        std::error_code error;
        const std::uintmax_t bytes = fs::file_size(job.path, error);
        if (made && (error || bytesRead + bytes > kPieceFileBytes))
            break;
        ++pieces.next;
        m_pictures.Prepare(job);
        made = true;
        bytesRead += error ? kPieceFileBytes : bytes;
    }
    if (made || planning)
        return TAheadPiece::More;
    m_pieces.reset();
    return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
}

} // namespace GFX
