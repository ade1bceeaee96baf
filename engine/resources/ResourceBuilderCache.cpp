#include "engine/resources/ResourceBuilder.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/foundation/DataFolders.h"
#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/foundation/StringList.h"
#include "engine/foundation/StringUtils.h"
#include "engine/foundation/SystemHelpers.h"
#include "engine/render/MyFIPImage.h"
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

} // namespace

int64_t TResourceBuilder::ScriptDate(const std::string& scriptName) const
{
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(GetResourceFolder() + scriptName, error);
    if (error)
        return 0;
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::string TResourceBuilder::GetCacheFolder(const std::string& scriptName)
{
    return GetAppDataPath() + "marrowdale" + "extractedgfx/" + scriptName + "/";
}

std::string TResourceBuilder::MakeBuildLogLine(const std::string& scriptName, int32_t bitDepth, float scale,
                                               const std::string& version, int32_t totalNodes, int64_t scriptDate,
                                               const std::string& language)
{
    return "<extracted>" + scriptName + "</extracted><bpp>" + std::to_string(bitDepth) + "</bpp><scale>" +
           FloatToString(scale, 7) + "</scale><version>" + version + "</version>" + "<totalnodes>" +
           std::to_string(totalNodes) + "</totalnodes>" + "<scriptdate>" + std::to_string(scriptDate) +
           "</scriptdate>" + "<language>" + language + "</language>";
}

float TResourceBuilder::LoadResourceScript(const std::string& scriptName, bool forceRebuild, float scale)
{
    m_cacheFolder = GetCacheFolder(scriptName);
    const int64_t scriptDate = ScriptDate(scriptName);
    WriteLog("building " + scriptName + " in temp dir " + m_cacheFolder);

    std::error_code error;
    if (!MakeCacheFolder(GetAppDataPath(), m_cacheFolder))
        throw TFatalException("Cannot create the temporary resource directory " + GetResourceFolder() + "extracted/" +
                              scriptName + " .");
    SetAsideAllButPlainFiles(m_cacheFolder, kCacheFiles);

    const std::string logPath = m_cacheFolder + "extracted.log";
    std::string logText = ReadBuildLog(logPath);
    const std::string wantedScale = scale == -1.0f ? std::string() : FloatToString(scale, 7);
    if (forceRebuild)
        TScaleStash(m_cacheFolder).Discard(wantedScale);
    else if (MatchBuildLog(logText, scriptName, scriptDate, "") &&
             !MatchBuildLog(logText, scriptName, scriptDate, wantedScale))
        logText = SwitchScale(scriptName, ExtractBetween(logText, "<scale>", "</scale>"), wantedScale, scriptDate);
    else if (!wantedScale.empty() && !MatchBuildLog(logText, scriptName, scriptDate, "") &&
             TakeKeptScale(scriptName, wantedScale, scriptDate))
        logText = ReadBuildLog(logPath);

    SetScale(scale);
    m_archive = Container().GetArchive(scriptName);
    if (!m_archive) {
        m_archive = std::make_shared<TResArchiver>(m_cacheFolder);
        Container().AddArchive(scriptName, m_archive);
    }

    const std::string loggedScale = ExtractBetween(logText, "<scale>", "</scale>");
    const bool valid = !forceRebuild && MatchBuildLog(logText, scriptName, scriptDate, wantedScale);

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
        SetScale(ReadLoggedScale(loggedScale));
    }

    const bool parsed = ParseScript(scriptName, true, m_buildMode);
    SetColorExtractionSource("", 1.0f);
    SetAlphaExtractionSource("", 1.0f);

    if (parsed && m_buildMode) {
        // Through a temporary file: a build cut short must not leave a log that claims a whole cache.
        TMyStringList lines;
        lines.Add(MakeBuildLogLine(scriptName, TPictureCutter::ScreenBitDepth(), GetScale(), GetVersionString(),
                                   GetProcessedCount(), scriptDate, GetLanguageCode()));
        const std::string temporary = logPath + ".tmp";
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

bool TResourceBuilder::MatchBuildLog(const std::string& logText, const std::string& scriptName, int64_t scriptDate,
                                     const std::string& scaleText) const
{
    const std::string loggedScale = ExtractBetween(logText, "<scale>", "</scale>");
    return !logText.empty() && ExtractBetween(logText, "<extracted>", "</extracted>") == scriptName &&
           ExtractBetween(logText, "<bpp>", "</bpp>") == std::to_string(TPictureCutter::ScreenBitDepth()) &&
           ExtractBetween(logText, "<version>", "</version>") == GetVersionString() &&
           ExtractBetween(logText, "<scriptdate>", "</scriptdate>") == std::to_string(scriptDate) &&
           (scaleText.empty() || loggedScale == scaleText) && IsUsableLoggedScale(ReadLoggedScale(loggedScale)) &&
           ExtractBetween(logText, "<language>", "</language") == GetLanguageCode();
}

std::string TResourceBuilder::ReadBuildLog(const std::string& logPath)
{
    std::string text = ReadSmallPlainFile(logPath, kLargestBuildLog).value_or(std::string());
    // Read as the line list reads it: "\r\n" ends a line, and the last line break ends no further line.
    text = ReplaceAll(text, "\r\n", "\n");
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

std::string TResourceBuilder::SwitchScale(const std::string& scriptName, const std::string& currentScale,
                                          const std::string& wantedScale, int64_t scriptDate)
{
    TScaleStash stash(m_cacheFolder);
    if (!stash.IsUsable())
        return ReadBuildLog(m_cacheFolder + "extracted.log");
    // Whatever still draws from the current pictures lets go of them first, as before a rebuild; the
    // archive's release writes its index into the folder before the folder moves.
    ReleaseScriptCache(scriptName);
    if (!stash.StashCurrent(currentScale))
        return ReadBuildLog(m_cacheFolder + "extracted.log");
    if (stash.Has(wantedScale)) {
        if (MatchBuildLog(ReadBuildLog(stash.FolderFor(wantedScale) + "extracted.log"), scriptName, scriptDate,
                          wantedScale)) {
            stash.Restore(wantedScale);
        } else {
            WriteLog("The graphics cache of " + scriptName + " kept for scale " + wantedScale +
                     " is out of date and is rebuilt");
            stash.Discard(wantedScale);
        }
    }
    stash.Prune();
    if (!MakeCacheFolder(GetAppDataPath(), m_cacheFolder))
        throw TFatalException("Cannot create the temporary resource directory " + GetResourceFolder() + "extracted/" +
                              scriptName + " .");
    return ReadBuildLog(m_cacheFolder + "extracted.log");
}

bool TResourceBuilder::TakeKeptScale(const std::string& scriptName, const std::string& wantedScale, int64_t scriptDate)
{
    TScaleStash stash(m_cacheFolder);
    if (!stash.Has(wantedScale) || !MatchBuildLog(ReadBuildLog(stash.FolderFor(wantedScale) + "extracted.log"),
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
