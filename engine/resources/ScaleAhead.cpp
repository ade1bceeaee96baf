// Building a script's pictures at a second scale beside the one in use (the next board's scale while
// the screen on show still draws at the current one).

#include <algorithm>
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
#include "engine/render/MyFIPImage.h"
#include "engine/resources/BuildLog.h"
#include "engine/resources/PictureCutter.h"
#include "engine/resources/ResArchiver.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/ResourceBuilder.h"
#include "engine/resources/ScaleAhead.h"
#include "engine/resources/ScaleAheadBuild.h"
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

// What the resources registered while a build's stores are put off read from: nothing is stored
// yet, so every image stands in as one pixel (a colour image and its alpha channel agree in size, an
// alpha channel read as it is registered reads one). They serve the parse's own checks only, in the
// scratch registry, and go with it.
class TStandInArchive : public TResArchiver
{
public:
    using TResArchiver::TResArchiver;
    std::optional<TArchivedImageInfo> FindImageInfo(const std::string& /*name*/) const override
    {
        return TArchivedImageInfo{1, 1, 4, -1, 32};
    }
    bool LoadImage(const std::string& /*name*/, TMyFIPImage& image) override
    {
        image.SetSize(1, 1, 8);
        return true;
    }
};

// What a piece of a build's stores works on at most, in pixels cut or stored: a few of the gems'
// cuts, a few milliseconds.
constexpr std::size_t kStorePiecePixels = 64 * 1024;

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
        builder.m_pictures.SetDeferred(nullptr);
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
    // A build in pieces of the script shares the folder a build is made in: it starts anew later.
    if (m_pieces && m_pieces->scriptName == scriptName)
        m_pieces.reset();
    const std::string folder = TResourceBuilder::GetCacheFolder(scriptName);
    const TScaleStash stash(folder);
    const std::string scaleText = FloatToString(scale, 7);
    if (scale <= 0.0f || !stash.IsUsable())
        return false;
    if (HasScaleReady(scriptName, scale)) {
        // Wanted again: it counts as kept last, so the bound keeps it over older scales.
        std::error_code error;
        if (stash.Has(scaleText))
            fs::last_write_time(fs::path(stash.FolderFor(scaleText)).parent_path(), fs::file_time_type::clock::now(),
                                error);
        return false;
    }
    const std::unique_ptr<TAheadBuild> build = StartBuild(scriptName, scale, false);
    return build && FinishBuild(*build);
}

TScaleAhead::TAheadBuild::TAheadBuild(std::string script, float buildScale)
    : scriptName(std::move(script)), scale(buildScale), scaleText(FloatToString(buildScale, 7)),
      folder(fs::path(TResourceBuilder::GetCacheFolder(scriptName)).parent_path().string() + "#ahead")
{
}

TScaleAhead::TAheadBuild::~TAheadBuild()
{
    // Closes the archive's files before the folder goes.
    archive.reset();
    std::error_code error;
    if (!kept)
        fs::remove_all(folder, error);
}

std::unique_ptr<TScaleAhead::TAheadBuild> TScaleAhead::StartBuild(const std::string& scriptName, float scale,
                                                                  bool deferStores)
{
    auto build = std::make_unique<TAheadBuild>(scriptName, scale);
    // Moved among the kept scales whole once its log is written: a build cut short never passes for a
    // kept scale.
    std::error_code error;
    fs::remove_all(build->folder, error);
    fs::create_directories(build->folder, error);
    if (error)
        return nullptr;
    bool parsed = false;
    {
        const TInUse inUse(*this);
        m_cacheFolder = build->folder.string() + "/";
        build->archive = std::make_shared<TResArchiver>(m_cacheFolder);
        build->archive->Open();
        // Never opened: it has no files of its own.
        m_archive = deferStores ? std::make_shared<TStandInArchive>(m_cacheFolder) : build->archive;
        m_buildMode = true;
        m_buildingAhead = true;
        m_parser.SetScale(scale);
        m_pictures.SetDeferred(deferStores ? &build->stores : nullptr);
        {
            const TScratchRegistry scratch(Manager(), scriptName);
            parsed = m_parser.ParseScript(scriptName, true, true);
        }
        m_pictures.SetColorSheet("", 1.0f, m_buildMode || m_planning);
        m_pictures.SetAlphaSheet("", 1.0f, m_buildMode || m_planning);
        m_pictures.GetPrepared().DropUsed();
        if (parsed)
            build->logLine =
                TBuildLog::MakeLine(scriptName, TPictureCutter::ScreenBitDepth(), m_parser.GetScale(),
                                    GetVersionString(), m_parser.GetProcessedCount(),
                                    TBuildLog::FileDate(m_parser.GetResourceFolder() + scriptName), GetLanguageCode());
    }
    if (!parsed) {
        WriteLog("The graphics of " + scriptName + " could not be built ahead at scale " + build->scaleText);
        return nullptr;
    }
    return build;
}

bool TScaleAhead::RunStores(TAheadBuild& build)
{
    std::size_t pixels = 0;
    while (build.nextStore < build.stores.size()) {
        TPictureCutter::TDeferredStore& next = build.stores[build.nextStore];
        if (pixels > 0 && pixels + next.pixels > kStorePiecePixels)
            break;
        pixels += std::max<std::size_t>(next.pixels, 1);
        // Let go once done: the sheets go with the last cut out of them.
        const TPictureCutter::TDeferredStore store = std::move(next);
        ++build.nextStore;
        store.store(*build.archive);
    }
    return build.nextStore < build.stores.size();
}

bool TScaleAhead::FinishBuild(TAheadBuild& build)
{
    TMyStringList lines;
    lines.Add(build.logLine);
    lines.SaveToFile(build.folder.string() + "/extracted.log");
    build.archive->SaveIndex();
    // Closes the archive's files before the folder moves.
    build.archive.reset();
    TScaleStash stash(TResourceBuilder::GetCacheFolder(build.scriptName));
    const fs::path kept = fs::path(stash.FolderFor(build.scaleText)).parent_path();
    std::error_code error;
    fs::remove_all(kept, error);
    fs::rename(build.folder, kept, error);
    if (error)
        return false;
    build.kept = true;
    fs::last_write_time(kept, fs::file_time_type::clock::now(), error);
    stash.Prune();
    ++m_builtAhead;
    WriteLog("built " + build.scriptName + " ahead at scale " + build.scaleText);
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
