// A script's build ahead spread over short pieces, and the plan of the source pictures a build makes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/foundation/DamagedDataException.h"
#include "engine/foundation/DeveloperLog.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/StopWatch.h"
#include "engine/foundation/StringUtils.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScaleAhead.h"
#include "engine/resources/ScaleAheadBuild.h"
#include "engine/resources/ScaleStash.h"
#include "platform/Environment.h"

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

// With MARROWDALE_AHEAD_LOG set, a line on the standard error per piece: the script, what the piece
// did and how long it took, to find the long ones.
class TPieceLog
{
public:
    explicit TPieceLog(const std::string& scriptName) : m_scriptName(scriptName), m_on(IsOn())
    {
        if (m_on)
            m_watch.Start();
    }
    ~TPieceLog()
    {
        if (!m_on)
            return;
        m_watch.Stop();
        std::fprintf(stderr, "ahead %-28s %-9s %7.1f ms\n", m_scriptName.c_str(), m_name,
                     double(m_watch.GetMicroseconds()) / 1000.0);
    }
    TPieceLog(const TPieceLog&) = delete;
    TPieceLog& operator=(const TPieceLog&) = delete;

    void Name(const char* name) { m_name = name; }

private:
    // Read once: pieces come every tick while building ahead.
    static bool IsOn()
    {
        static const bool on = !platform::GetEnvironment("MARROWDALE_AHEAD_LOG").empty();
        return on;
    }

    const std::string& m_scriptName;
    bool m_on;
    const char* m_name = "finish";
    TStopWatch m_watch;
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

TScaleAhead::TAheadPieces::TAheadPieces(std::string script, std::string scale, std::vector<TPictureJob> planned)
    : scriptName(std::move(script)), scaleText(std::move(scale)), jobs(std::move(planned))
{
}

TScaleAhead::TAheadPieces::~TAheadPieces() = default;
TScaleAhead::TAheadPieces::TAheadPieces(TAheadPieces&&) noexcept = default;
TScaleAhead::TAheadPieces& TScaleAhead::TAheadPieces::operator=(TAheadPieces&&) noexcept = default;

TScaleAhead::TAheadPiece TScaleAhead::BuildScaleAheadPiece(const std::string& scriptName, float scale)
{
    const std::string scaleText = FloatToString(scale, 7);
    const bool planning = !m_pieces || m_pieces->scriptName != scriptName || m_pieces->scaleText != scaleText;
    TPieceLog log(scriptName);
    if (planning) {
        m_pieces.reset();
        if (scale <= 0.0f || !TScaleStash(TResourceBuilder::GetCacheFolder(scriptName)).IsUsable() ||
            HasScaleReady(scriptName, scale)) {
            log.Name("whole");
            return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
        }
        log.Name("plan");
        m_pieces.emplace(scriptName, scaleText, PlanScript(scriptName, scale));
        // The plan reads only the script's text: the first pictures share its piece.
    }
    TAheadPieces& pieces = *m_pieces;
    if (!pieces.build) {
        if (MakePictures()) {
            log.Name(pieces.sourceStep == TAheadPieces::TSourceStep::None ? "pictures" : "source");
            return TAheadPiece::More;
        }
        if (planning)
            return TAheadPiece::More;
        log.Name("parse");
        pieces.build = StartBuild(scriptName, scale, true);
        if (pieces.build)
            return TAheadPiece::More;
        // What registers beside the stores put off may want their pixels (a transformed image): such a
        // script is built whole.
        m_pieces.reset();
        return BuildScaleAhead(scriptName, scale) ? TAheadPiece::Built : TAheadPiece::Nothing;
    }
    log.Name("stores");
    try {
        if (RunStores(*pieces.build))
            return TAheadPiece::More;
    } catch (const TDamagedDataException&) {
        m_pieces.reset();
        throw;
    } catch (const TGeneralException& error) {
        WriteMainLogLine("The graphics of " + scriptName + " could not be built ahead at scale " + scaleText + ": " +
                         error.GetMessage());
        m_pieces.reset();
        return TAheadPiece::Nothing;
    }
    // Made ready meanwhile another way (the board came and built it): this build is let go.
    const bool built = !HasScaleReady(scriptName, scale) && FinishBuild(*pieces.build);
    m_pieces.reset();
    return built ? TAheadPiece::Built : TAheadPiece::Nothing;
}

bool TScaleAhead::MakePictures()
{
    using TSourceStep = TAheadPieces::TSourceStep;
    TAheadPieces& pieces = *m_pieces;
    std::uintmax_t bytesRead = 0;
    bool made = false;
    while (pieces.next < pieces.jobs.size()) {
        const TPictureJob& job = pieces.jobs[pieces.next];
        if (m_pictures.GetPrepared().Has(job)) {
            ++pieces.next;
            pieces.sourceStep = TSourceStep::None;
            continue;
        }
        std::error_code error;
        const std::uintmax_t bytes = fs::file_size(job.path, error);
        const bool large = error || bytes > kPieceFileBytes;
        if (made && (large || bytesRead + bytes > kPieceFileBytes))
            break;
        if (large && pieces.sourceStep == TSourceStep::None && m_pictures.HoldSource(job)) {
            pieces.sourceStep = TSourceStep::Held;
            return true;
        }
        if (large && pieces.sourceStep == TSourceStep::Held) {
            m_pictures.RememberHeldSource();
            pieces.sourceStep = TSourceStep::Remembered;
            return true;
        }
        ++pieces.next;
        pieces.sourceStep = TSourceStep::None;
        m_pictures.Prepare(job);
        made = true;
        bytesRead += large ? kPieceFileBytes : bytes;
    }
    return made;
}

} // namespace GFX
