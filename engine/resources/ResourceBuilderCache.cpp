#include "engine/resources/ResourceBuilder.h"

#include <filesystem>
#include <system_error>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/resources/BuildLog.h"
#include "engine/resources/CacheEntries.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResArchiveContainer.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ScaleStash.h"

namespace GFX {

namespace {

namespace fs = std::filesystem;

// What the game keeps in a script's cache folder, and the temporary files it writes them through.
constexpr std::initializer_list<const char*> kCacheFiles = {"extracted.log", "extracted.log.tmp", "Indexv2",
                                                            "Indexv2.tmp", "Resources"};

TResArchiveContainer& Container()
{
    TResArchiveContainer* container = TResArchiveContainer::GetSingleton();
    if (container == nullptr)
        throw TGeneralException("The resource builder needs the archive container");
    return *container;
}

void WriteLog(const std::string& line)
{
    if (TMainLogFile* log = TMainLogFile::GetSingleton()) {
        log->WriteLine(line);
        log->Flush();
    }
}

// Why a cache folder whose build log does not hold for this run is rebuilt, as its log line says it;
// `otherwise` for a folder without a log that holds no build either (a first build).
std::string WhyRebuilt(const std::string& folder, const std::string& logText, const std::string& otherwise)
{
    // The log is written last, in one piece, and ends with the language.
    const std::string lastTag = "</language>";
    if (!logText.empty()) {
        const bool whole = logText.size() >= lastTag.size() &&
                           logText.compare(logText.size() - lastTag.size(), lastTag.size(), lastTag) == 0;
        return whole ? "is out of date" : "is damaged: its build log is cut short";
    }
    std::error_code error;
    const bool indexed = fs::exists(fs::symlink_status(folder + "Indexv2", error));
    const uintmax_t stored = fs::file_size(folder + "Resources", error);
    return indexed || (!error && stored > 0) ? "is damaged: it has no build log" : otherwise;
}

// Nothing for a first build.
void LogWhyRebuilt(const std::string& scriptName, const std::string& folder, const std::string& logText)
{
    const std::string why = WhyRebuilt(folder, logText, "");
    if (!why.empty())
        WriteLog("The graphics cache of " + scriptName + " " + why + " and is rebuilt");
}

} // namespace

std::string TResourceBuilder::GetCacheFolder(const std::string& scriptName)
{
    return GetAppDataPath() + "marrowdale" + "extractedgfx/" + scriptName + "/";
}

float TResourceBuilder::LoadResourceScript(const std::string& scriptName, bool forceRebuild, float scale)
{
    m_cacheFolder = GetCacheFolder(scriptName);
    const int64_t scriptDate = TBuildLog::FileDate(GetResourceFolder() + scriptName);
    WriteLog("building " + scriptName + " in temp dir " + m_cacheFolder);

    std::error_code error;
    if (!MakeCacheFolder(GetAppDataPath(), m_cacheFolder))
        throw TFatalException("Cannot create the temporary resource directory " + GetResourceFolder() + "extracted/" +
                              scriptName + " .");
    SetAsideAllButPlainFiles(m_cacheFolder, kCacheFiles);

    const std::string logPath = m_cacheFolder + "extracted.log";
    std::string logText = TBuildLog::Read(logPath);
    const std::string wantedScale = scale == -1.0f ? std::string() : FloatToString(scale, 7);
    ForgetChangedFontMetrics(scriptName, forceRebuild || !TBuildLog::Matches(logText, scriptName, scriptDate, ""));
    if (forceRebuild)
        TScaleStash(m_cacheFolder).Discard(wantedScale);
    else if (TBuildLog::Matches(logText, scriptName, scriptDate, "") &&
             !TBuildLog::Matches(logText, scriptName, scriptDate, wantedScale))
        logText = SwitchScale(scriptName, ExtractBetween(logText, "<scale>", "</scale>"), wantedScale, scriptDate);
    else if (!wantedScale.empty() && !TBuildLog::Matches(logText, scriptName, scriptDate, "") &&
             TakeKeptScale(scriptName, wantedScale, scriptDate))
        logText = TBuildLog::Read(logPath);

    SetScale(scale);
    m_archive = Container().GetArchive(scriptName);
    if (!m_archive) {
        m_archive = std::make_shared<TResArchiver>(m_cacheFolder);
        Container().AddArchive(scriptName, m_archive);
    }

    const std::string loggedScale = ExtractBetween(logText, "<scale>", "</scale>");
    const bool valid = !forceRebuild && TBuildLog::Matches(logText, scriptName, scriptDate, wantedScale);
    if (!valid && !forceRebuild)
        LogWhyRebuilt(scriptName, m_cacheFolder, logText);

    // Damaged pixel bytes would be drawn as they are: a cache whose images do not match their
    // checksums is rebuilt like a stale one.
    m_buildMode = !valid || !m_archive->Open() || !m_archive->VerifyStoredImages();
    if (valid && m_buildMode)
        WriteLog("The graphics cache of " + scriptName + " is damaged and is rebuilt");
    if (m_buildMode) {
        if (scale == -1.0f)
            SetScale(1.0f);
        DiscardScriptCache(scriptName);
    } else {
        SetScale(TBuildLog::ReadScale(loggedScale));
    }

    // Built at once, with no bar to show its progress (a board's pictures at a new scale): its source
    // pictures, then the items cut out of them, are made together on worker threads first.
    if (m_buildMode && GetProgressBar() == nullptr)
        m_pictures.PrepareOnWorkers(m_ahead.PlanScript(scriptName, GetScale()));
    const bool parsed = ParseScript(scriptName, true, m_buildMode);
    SetColorExtractionSource("", 1.0f);
    SetAlphaExtractionSource("", 1.0f);
    m_pictures.GetPrepared().DropUsed();
    m_pictures.DropPreparedCuts();

    if (parsed && m_buildMode) {
        // Through a temporary file: a build cut short must not leave a log that claims a whole cache.
        TMyStringList lines;
        lines.Add(TBuildLog::MakeLine(scriptName, TPictureCutter::ScreenBitDepth(), GetScale(), GetVersionString(),
                                      GetProcessedCount(), scriptDate, GetLanguageCode()));
        const std::string temporary = logPath + ".tmp";
        // A new file, never one found there (it could be a link to another cache folder's file).
        fs::remove(temporary, error);
        lines.SaveToFile(temporary);
        fs::rename(temporary, logPath, error);
        if (error)
            throw TFatalException("could not write file " + logPath);
    }
    if (m_buildMode) {
        m_archive->SaveIndex();
        ++m_builtScripts;
    }
    if (parsed)
        Manager().SetScriptScale(scriptName, GetScale());
    return parsed ? GetScale() : 0.0f;
}

std::string TResourceBuilder::SwitchScale(const std::string& scriptName, const std::string& currentScale,
                                          const std::string& wantedScale, int64_t scriptDate)
{
    TScaleStash stash(m_cacheFolder);
    if (!stash.IsUsable())
        return TBuildLog::Read(m_cacheFolder + "extracted.log");
    // Whatever still draws from the current pictures lets go of them first, as before a rebuild; the
    // archive's release writes its index into the folder before the folder moves.
    ReleaseScriptCache(scriptName);
    if (!stash.StashCurrent(currentScale))
        return TBuildLog::Read(m_cacheFolder + "extracted.log");
    SetAsideUnlessFolder(fs::path(stash.FolderFor(wantedScale)).parent_path().string());
    if (stash.Has(wantedScale)) {
        const std::string keptFolder = stash.FolderFor(wantedScale);
        const std::string keptLog = TBuildLog::Read(keptFolder + "extracted.log");
        if (TBuildLog::Matches(keptLog, scriptName, scriptDate, wantedScale)) {
            stash.Restore(wantedScale);
        } else {
            WriteLog("The graphics cache of " + scriptName + " kept for scale " + wantedScale + " " +
                     WhyRebuilt(keptFolder, keptLog, "holds no build") + " and is rebuilt");
            stash.Discard(wantedScale);
        }
    }
    stash.Prune();
    if (!MakeCacheFolder(GetAppDataPath(), m_cacheFolder))
        throw TFatalException("Cannot create the temporary resource directory " + GetResourceFolder() + "extracted/" +
                              scriptName + " .");
    return TBuildLog::Read(m_cacheFolder + "extracted.log");
}

bool TResourceBuilder::TakeKeptScale(const std::string& scriptName, const std::string& wantedScale, int64_t scriptDate)
{
    TScaleStash stash(m_cacheFolder);
    if (stash.IsUsable())
        SetAsideUnlessFolder(fs::path(stash.FolderFor(wantedScale)).parent_path().string());
    if (!stash.Has(wantedScale) || !TBuildLog::Matches(TBuildLog::Read(stash.FolderFor(wantedScale) + "extracted.log"),
                                                       scriptName, scriptDate, wantedScale))
        return false;
    // The cache folder holds nothing usable (no build yet, or an outdated one): it gives way.
    ReleaseScriptCache(scriptName);
    std::error_code error;
    fs::remove_all(fs::path(m_cacheFolder).parent_path(), error);
    if (stash.Restore(wantedScale))
        return true;
    fs::create_directories(m_cacheFolder, error);
    return false;
}

void TResourceBuilder::ReleaseScriptCache(const std::string& scriptName)
{
    Manager().DestroyScriptResources(scriptName);
    // The last holder's release saves and closes the old archive; that must happen before its files
    // go or move, or the save would bring the old index back.
    const std::shared_ptr<TResArchiver> old = Container().RemoveArchive(scriptName);
    if (old && old == m_archive)
        m_archive.reset();
}

void TResourceBuilder::ForgetChangedFontMetrics(const std::string& scriptName, bool rebuiltForMoreThanScale)
{
    if (rebuiltForMoreThanScale)
        m_fontMetrics.Forget(scriptName);
}

bool TResourceBuilder::DiscardScriptCache(const std::string& scriptName)
{
    ReleaseScriptCache(scriptName);
    m_buildMode = true;

    const std::string folder = GetCacheFolder(scriptName);
    std::error_code error;
    MakeCacheFolder(GetAppDataPath(), folder);
    SetAsideAllButPlainFiles(folder, kCacheFiles);
    fs::remove(folder + "Indexv2", error);
    fs::remove(folder + "extracted.log", error);
    m_archive = std::make_shared<TResArchiver>(folder);
    Container().AddArchive(scriptName, m_archive);
    return m_archive->Open();
}

} // namespace GFX
