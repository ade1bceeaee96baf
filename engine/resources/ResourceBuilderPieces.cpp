// A script's build ahead spread over short pieces, and the plan of the source pictures a build makes.

#include <utility>

#include "engine/foundation/StringUtils.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScaleStash.h"

namespace GFX {

namespace {

// The parser's state a plan changes, back however the plan ends.
class TPlanning
{
public:
    TPlanning(TResourceBuilder& builder, bool& planning, bool& buildingAhead)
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
    TResourceBuilder& m_builder;
    bool& m_planning;
    bool& m_buildingAhead;
    float m_scale;
    bool m_wasBuildingAhead;
    TProgressBar* m_progressBar;
};

} // namespace

std::vector<TPictureJob> TResourceBuilder::PlanScript(const std::string& scriptName, float scale)
{
    std::vector<TPictureJob> jobs;
    bool parsed = false;
    {
        const TPlanning planning(*this, m_planning, m_buildingAhead);
        SetScale(scale);
        m_pictures.SetPlan(&jobs);
        parsed = ParseScript(scriptName, true, true);
        m_pictures.SetPlan(nullptr);
    }
    return parsed ? jobs : std::vector<TPictureJob>();
}

TResourceBuilder::TAheadPiece TResourceBuilder::BuildScaleAheadPiece(const std::string& scriptName, float scale)
{
    const std::string scaleText = FloatToString(scale, 7);
    if (!m_pieces || m_pieces->scriptName != scriptName || m_pieces->scaleText != scaleText) {
        m_pieces.reset();
        if (scale <= 0.0f || !TScaleStash(GetCacheFolder(scriptName)).IsUsable() || HasScaleReady(scriptName, scale))
            return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
        m_pieces = TAheadPieces{scriptName, scaleText, PlanScript(scriptName, scale), 0};
        return TAheadPiece::More;
    }
    TAheadPieces& pieces = *m_pieces;
    while (pieces.next < pieces.jobs.size()) {
        const TPictureJob& job = pieces.jobs[pieces.next++];
        if (m_pictures.GetPrepared().Has(job))
            continue;
        m_pictures.Prepare(job);
        return TAheadPiece::More;
    }
    m_pieces.reset();
    return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
}

} // namespace GFX
