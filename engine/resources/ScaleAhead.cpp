// Building a script's pictures at a second scale beside the one in use (the next board's scale while
// the screen on show still draws at the current one).

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/BuildLog.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScaleAhead.h"
#include "engine/resources/ScaleStash.h"
#include "engine/resources/ScratchRegistry.h"

namespace GFX {

namespace {

namespace fs = std::filesystem;

void WriteLog(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton())
        log->WriteLine(line);
}

} // namespace

TScaleAhead::TScaleAhead(TScriptParser& parser, TPictureCutter& pictures, TScriptState state)
    : m_parser(parser), m_pictures(pictures), m_cacheFolder(state.cacheFolder), m_archive(state.archive),
      m_buildMode(state.buildMode), m_buildingAhead(state.buildingAhead), m_planning(state.planning)
{
}

TResManager& TScaleAhead::Manager() const
{
    TResManager* manager = TResManager::GetSingleton();
    if (manager == nullptr)
        throw TGeneralException("The resource builder needs the resource manager");
    return *manager;
}

// Comes back however the work at the other scale ends.
struct TScaleAhead::TInUse
{
    explicit TInUse(TScaleAhead& owner)
        : builder(owner), cacheFolder(owner.m_cacheFolder), archive(owner.m_archive), buildMode(owner.m_buildMode),
          scale(owner.m_parser.GetScale())
    {
    }
    ~TInUse()
    {
        builder.m_cacheFolder = std::move(cacheFolder);
        builder.m_archive = std::move(archive);
        builder.m_buildMode = buildMode;
        builder.m_parser.SetScale(scale);
        builder.m_buildingAhead = false;
    }
    TInUse(const TInUse&) = delete;
    TInUse& operator=(const TInUse&) = delete;

    TScaleAhead& builder;
    std::string cacheFolder;
    std::shared_ptr<TResArchiver> archive;
    bool buildMode;
    float scale;
};

bool TScaleAhead::HasScaleReady(const std::string& scriptName, float scale) const
{
    const std::string folder = TResourceBuilder::GetCacheFolder(scriptName);
    const std::string scaleText = FloatToString(scale, 7);
    const int64_t scriptDate = TBuildLog::FileDate(m_parser.GetResourceFolder() + scriptName);
    if (TBuildLog::Matches(TBuildLog::Read(folder + "extracted.log"), scriptName, scriptDate, scaleText))
        return true;
    const TScaleStash stash(folder);
    return stash.Has(scaleText) && TBuildLog::Matches(TBuildLog::Read(stash.FolderFor(scaleText) + "extracted.log"),
                                                      scriptName, scriptDate, scaleText);
}

bool TScaleAhead::BuildScaleAhead(const std::string& scriptName, float scale)
{
    const std::string folder = TResourceBuilder::GetCacheFolder(scriptName);
    TScaleStash stash(folder);
    const std::string scaleText = FloatToString(scale, 7);
    std::error_code error;
    if (scale <= 0.0f || !stash.IsUsable())
        return false;
    if (HasScaleReady(scriptName, scale)) {
        // Wanted again: it counts as kept last, so the bound keeps it over older scales.
        if (stash.Has(scaleText))
            fs::last_write_time(fs::path(stash.FolderFor(scaleText)).parent_path(), fs::file_time_type::clock::now(),
                                error);
        return false;
    }
    // Built beside the kept scales under a name that is none of theirs, and moved among them whole
    // once its log is written: a build cut short never passes for a kept scale.
    const fs::path building = fs::path(folder).parent_path().string() + "#ahead";
    fs::remove_all(building, error);
    fs::create_directories(building, error);
    if (error)
        return false;

    bool parsed = false;
    {
        const TInUse inUse(*this);
        m_cacheFolder = building.string() + "/";
        m_archive = std::make_shared<TResArchiver>(m_cacheFolder);
        m_archive->Open();
        m_buildMode = true;
        m_buildingAhead = true;
        m_parser.SetScale(scale);
        {
            const TScratchRegistry scratch(Manager(), scriptName);
            parsed = m_parser.ParseScript(scriptName, true, true);
        }
        m_pictures.SetColorSheet("", 1.0f, m_buildMode || m_planning);
        m_pictures.SetAlphaSheet("", 1.0f, m_buildMode || m_planning);
        m_pictures.GetPrepared().DropUsed();
        if (parsed) {
            TMyStringList lines;
            lines.Add(TBuildLog::MakeLine(scriptName, TPictureCutter::ScreenBitDepth(), m_parser.GetScale(),
                                          GetVersionString(), m_parser.GetProcessedCount(),
                                          TBuildLog::FileDate(m_parser.GetResourceFolder() + scriptName),
                                          GetLanguageCode()));
            lines.SaveToFile(m_cacheFolder + "extracted.log");
            m_archive->SaveIndex();
        }
        // Closes the archive's files before the folder moves.
        m_archive.reset();
    }
    if (!parsed) {
        WriteLog("The graphics of " + scriptName + " could not be built ahead at scale " + scaleText);
        fs::remove_all(building, error);
        return false;
    }
    const fs::path kept = fs::path(stash.FolderFor(scaleText)).parent_path();
    fs::remove_all(kept, error);
    fs::rename(building, kept, error);
    if (error) {
        fs::remove_all(building, error);
        return false;
    }
    fs::last_write_time(kept, fs::file_time_type::clock::now(), error);
    stash.Prune();
    ++m_builtAhead;
    WriteLog("built " + scriptName + " ahead at scale " + scaleText);
    return true;
}

std::shared_ptr<TResArchiver> TScaleAhead::LoadKeptScaleIntoScratch(const std::string& scriptName, float scale)
{
    if (!Manager().HasScratchRegistry())
        return nullptr;
    const TScaleStash stash(TResourceBuilder::GetCacheFolder(scriptName));
    const std::string scaleText = FloatToString(scale, 7);
    const std::string folder = stash.FolderFor(scaleText);
    if (!stash.Has(scaleText) ||
        !TBuildLog::Matches(TBuildLog::Read(folder + "extracted.log"), scriptName,
                            TBuildLog::FileDate(m_parser.GetResourceFolder() + scriptName), scaleText))
        return nullptr;
    std::shared_ptr<TResArchiver> kept = std::make_shared<TResArchiver>(folder);
    bool parsed = false;
    {
        const TInUse inUse(*this);
        if (!kept->Open())
            return nullptr;
        Manager().HideScriptInScratch(scriptName);
        m_cacheFolder = folder;
        m_archive = kept;
        m_buildMode = false;
        m_buildingAhead = true;
        m_parser.SetScale(scale);
        parsed = m_parser.ParseScript(scriptName, true, false);
        m_pictures.SetColorSheet("", 1.0f, m_buildMode || m_planning);
        m_pictures.SetAlphaSheet("", 1.0f, m_buildMode || m_planning);
    }
    return parsed ? kept : nullptr;
}

} // namespace GFX
