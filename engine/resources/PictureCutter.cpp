/*
 * Turns picture files into the images an archive stores: whole colour and alpha pictures, GIF
 * frames, and pieces cut from sheets for collection items and font characters. While a plan is
 * set, requests are collected as jobs instead of being read; PrepareOnWorkers then makes pictures
 * and cuts ahead, and the build picks them up by an equal job or makes them itself. While a
 * deferral list is set, stores are queued as closures that carry their own images and settings.
 * The current colour and alpha sheets are shared state, so they have to be set before the pieces
 * that come from them are cut. Failures surface as exceptions, with a refused store reported as a
 * full disk.
 */
#include "engine/resources/PictureCutter.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/GifScreening.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/GlyphCut.h"
#include "engine/resources/ResArchiver.h"

namespace GFX {

namespace {

// A multi-page bitmap opened read-only with its pages in memory, closed on every path.
class TMultiPageBitmap
{
public:
    // A damaged file never reaches FreeImage's reader (see GifScreening.h); it is not valid then.
    explicit TMultiPageBitmap(const std::string& path)
        : m_bitmap(IsSoundGifFile(path)
                       ? FreeImage_OpenMultiBitmap(FIF_GIF, path.c_str(), FALSE, TRUE, TRUE, GIF_DEFAULT)
                       : nullptr)
    {
    }
    ~TMultiPageBitmap()
    {
        // The handle is null when the file was screened out or FreeImage could not open it, and
        // then there is nothing to close.
        if (m_bitmap != nullptr)
            FreeImage_CloseMultiBitmap(m_bitmap, 0);
    }
    // A copy would hold the same handle and close it a second time.
    TMultiPageBitmap(const TMultiPageBitmap&) = delete;
    TMultiPageBitmap& operator=(const TMultiPageBitmap&) = delete;

    bool IsValid() const { return m_bitmap != nullptr; }
    int GetPageCount() const { return FreeImage_GetPageCount(m_bitmap); }
    // The job's picture made from the page, which is read where it lies; null when the page cannot be
    // read.
    std::optional<TMadePicture> PreparePage(int index, const TPictureJob& job) const
    {
        // The locked page still belongs to the multi-page bitmap, so it has to be unlocked before
        // the bitmap is closed, and never unloaded on its own.
        FIBITMAP* page = FreeImage_LockPage(m_bitmap, index);
        if (page == nullptr)
            return std::nullopt;
        // FALSE tells FreeImage that the page was not changed.
        const auto unlock = [this](FIBITMAP* locked) { FreeImage_UnlockPage(m_bitmap, locked, FALSE); };
        // The guard unlocks the page even when making the picture throws. On the normal path the
        // returned picture is finished before the guard runs.
        const std::unique_ptr<FIBITMAP, decltype(unlock)> locked(page, unlock);
        return PreparePictureFrom(job, page);
    }

private:
    FIMULTIBITMAP* m_bitmap;
};

} // namespace

TPictureCutter::TPictureCutter(const TScriptParser& parser) : m_parser(parser) {}

TPictureCutter::~TPictureCutter() = default;

// The depth comes from the surface factory, so that factory has to exist before GIF frames are
// stored or sheets are set for building.
int16_t TPictureCutter::ScreenBitDepth()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    if (factory == nullptr)
        throw TGeneralException("The resource builder needs the surface factory");
    return factory->GetSurfaceDepth();
}

std::string TPictureCutter::ImagePath(const std::string& fileName) const
{
    // The parts are joined as they stand, so both folder strings must bring their own separators.
    return m_parser.GetResourceFolder() + m_parser.GetImagesSubFolder() + fileName;
}

TPictureCutter::TCutSettings TPictureCutter::CutSettings() const
{
    // Returned by value so that deferred and worker cuts keep the filter and flip of the moment
    // they were asked for, whatever the cutter is set to later.
    return TCutSettings{m_parser.GetResizeFilter(), m_flipVertically};
}

bool TPictureCutter::RescaleBy(TMyFIPImage& image, float factor, int32_t filter)
{
    // The sides are truncated separately, so the proportions can shift slightly: 101 by 3 at 0.25
    // gives 25 by 1, the second side being lifted from 0.
    return image.Rescale(ResizedSide(static_cast<int>(image.GetWidth()), factor),
                         ResizedSide(static_cast<int>(image.GetHeight()), factor),
                         static_cast<FREE_IMAGE_FILTER>(filter));
}

void TPictureCutter::StoreColorImage(TMyFIPImage& image, const std::string& name, TResArchiver& archive)
{
    // A false return from the archive is taken to mean that the disk is full.
    if (!archive.AddImage(name, image))
        throw TOutOfDiskSpaceException();
}

// Builds a fresh 8-bit image by copying rows and leaves the argument untouched, since that may be
// a prepared picture lent to several users. The name serves the error message alone.
std::unique_ptr<TMyFIPImage> TPictureCutter::MakeAlphaImage(const TMyFIPImage& image, const std::string& name,
                                                            bool flip)
{
    const TMyFIPImage* source = &image;
    TMyFIPImage converted;
    // The conversion runs on a copy because the source is const and may be shared.
    if (image.GetBitsPerPixel() != 8) {
        converted = image;
        // The depth is checked as well as the result, because the row copy below relies on both
        // images having 8 bits per pixel.
        if (!converted.ConvertTo8Bits() || converted.GetBitsPerPixel() != 8)
            throw ParseException("could not convert alpha channel " + name + " to 8 bits");
        source = &converted;
    }
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    auto alpha = std::make_unique<TMyFIPImage>();
    alpha->SetSize(width, height, 8);
    // Rows of the two images need not have the same padding.
    const auto rowBytes = static_cast<std::size_t>(std::min(source->GetPitch(), alpha->GetPitch()));
    for (int row = 0; row < height; ++row) {
        // Flipping reads the rows from the far end: with a height of 4, row 0 is filled from row 3
        // and row 3 from row 0.
        const int from = flip ? height - 1 - row : row;
        std::memcpy(alpha->GetBits() + std::ptrdiff_t(row) * alpha->GetPitch(),
                    source->GetBits() + std::ptrdiff_t(from) * source->GetPitch(), rowBytes);
    }
    return alpha;
}

void TPictureCutter::StoreAlphaImage(const TMyFIPImage& image, const std::string& name, bool flip,
                                     TResArchiver& archive)
{
    StoreColorImage(*MakeAlphaImage(image, name, flip), name, archive);
}

// Queues the store and returns true while a deferral list is set. On false nothing was queued and
// the caller must store at once, which is why callers pass the work here and repeat it in their
// own branch.
bool TPictureCutter::Defer(std::function<void(TResArchiver&)> store, std::size_t pixels)
{
    if (m_deferred == nullptr)
        return false;
    m_deferred->push_back(TDeferredStore{std::move(store), pixels});
    return true;
}

void TPictureCutter::StoreColor(const std::shared_ptr<TMyFIPImage>& image, const std::string& name,
                                TResArchiver& archive)
{
    const std::size_t pixels = std::size_t(image->GetWidth()) * std::size_t(image->GetHeight());
    // The closure shares ownership of the image, so the pixels live until the store runs. The
    // archive is not captured; whoever runs the store passes it in.
    if (!Defer([image, name](TResArchiver& into) { StoreColorImage(*image, name, into); }, pixels))
        StoreColorImage(*image, name, archive);
}

void TPictureCutter::StoreAlpha(const std::shared_ptr<const TMyFIPImage>& image, const std::string& name,
                                TResArchiver& archive)
{
    const std::size_t pixels = std::size_t(image->GetWidth()) * std::size_t(image->GetHeight());
    // Copied into a local so that the closure holds the value and not the cutter, whose setting
    // may have changed by the time the store runs.
    const bool flip = m_flipVertically;
    if (!Defer([image, name, flip](TResArchiver& into) { StoreAlphaImage(*image, name, flip, into); }, pixels))
        StoreAlphaImage(*image, name, flip, archive);
}

TPictureJob TPictureCutter::JobFor(TPictureJob::TKind kind, const std::string& fileName, float factor,
                                   int16_t depth) const
{
    // The job holds all that PreparePictureFrom is given besides the source pixels, so a picture
    // can be made ahead on a worker without asking the parser again.
    return TPictureJob{kind, ImagePath(fileName), factor, depth, m_parser.GetResizeFilter(), m_flipVertically};
}

// True means that planning is on and the caller must not load anything, even if the job was
// already listed. Two requests for the same job leave one entry.
bool TPictureCutter::Plans(const TPictureJob& job)
{
    if (m_plan == nullptr)
        return false;
    if (std::find(m_plan->begin(), m_plan->end(), job) == m_plan->end())
        m_plan->push_back(job);
    return true;
}

// Hands over a prepared picture if there is one and otherwise makes it from its source. A null
// result means the source could not be read; made.failure says nothing then, so callers test the
// pointer first.
std::shared_ptr<TMyFIPImage> TPictureCutter::MakeImage(const TPictureJob& job, TMade& made)
{
    if (std::shared_ptr<TMyFIPImage> prepared = m_prepared.Take(job, made.sourceBitsPerPixel)) {
        // Prepare keeps a picture only if making it succeeded, so a prepared one has no failure to
        // pass on.
        made.failure = TPictureFailure::None;
        return prepared;
    }
    return MakeFromSource(job, made);
}

std::shared_ptr<const TMyFIPImage> TPictureCutter::ReadImage(const TPictureJob& job, TMade& made)
{
    // Lending is limited to stores that run at once. With a deferral list the request goes through
    // MakeImage, which takes the picture for the caller, and the queued closure then keeps it.
    if (m_deferred == nullptr) {
        if (std::shared_ptr<const TMyFIPImage> prepared = m_prepared.Lend(job, made.sourceBitsPerPixel)) {
            made.failure = TPictureFailure::None;
            return prepared;
        }
    }
    return MakeImage(job, made);
}

std::unique_ptr<TMyFIPImage> TPictureCutter::MakeFromSource(const TPictureJob& job, TMade& made)
{
    const std::shared_ptr<const TMyFIPImage> source = m_sources.Read(job.path);
    if (!source)
        return nullptr;
    // This is the depth of the file before any conversion; StoreAlphaPicture bases its warning on
    // it.
    made.sourceBitsPerPixel = source->GetBitsPerPixel();
    TMadePicture picture = PreparePictureFrom(job, *source);
    made.failure = picture.failure;
    return std::move(picture.image);
}

// Makes one picture ahead and keeps it for MakeImage or ReadImage. An unreadable source is passed
// over silently here, since the build will try it again and report it.
void TPictureCutter::Prepare(const TPictureJob& job)
{
    if (m_prepared.Has(job))
        return;
    std::shared_ptr<const TMyFIPImage> source;
    if (m_held.image && m_held.job == job) {
        // This has to come before the image is moved out of the slot, because an empty slot leaves
        // nothing to remember.
        RememberHeldSource();
        source = std::move(m_held.image);
        m_held = THeldSource{};
    } else {
        source = m_sources.Read(job.path);
    }
    if (!source)
        return;
    TMadePicture picture = PreparePictureFrom(job, *source);
    // A picture that fails here fails again where the build needs it, and is told there.
    if (picture.failure == TPictureFailure::None)
        m_prepared.Put(job, std::move(picture.image), source->GetBitsPerPixel());
}

// First half of preparing a picture in two steps: it gets the source in hand so that a later
// Prepare with the same job need not read it. False means there is nothing to go on with, either
// because the picture is already prepared or because its file could not be loaded.
bool TPictureCutter::HoldSource(const TPictureJob& job)
{
    // Whatever was held before is dropped, even if this call then returns false.
    m_held = THeldSource{job, nullptr, false};
    if (m_prepared.Has(job))
        return false;
    m_held.image = m_sources.Lend(job.path);
    if (m_held.image)
        return true;
    auto decoded = std::make_shared<TMyFIPImage>();
    // The flag marks an image decoded here, which m_sources has not been given yet; one lent by
    // m_sources leaves it false.
    m_held.decoded = decoded->Load(job.path);
    if (m_held.decoded)
        m_held.image = std::move(decoded);
    return m_held.decoded;
}

std::size_t TPictureCutter::ReleaseIdleSourceImages()
{
    const std::size_t released = m_sources.ReleaseIfIdle() + m_prepared.ReleaseIfIdle();
    // Prepared cuts go on every call, even when nothing else was idle, and they are not counted in
    // the result.
    m_preparedCuts.clear();
    // A source held for a build in pieces that stopped goes with them.
    if (released > 0)
        m_held = THeldSource{};
    return released;
}

void TPictureCutter::RememberHeldSource()
{
    if (m_held.image && m_held.decoded)
        m_sources.Remember(m_held.job.path, m_held.image);
    // Clearing the flag keeps a second call from handing over the same image again; the image
    // itself stays held.
    m_held.decoded = false;
}

// A list starts planning and null ends it. The list stays the caller's and must outlive the
// planning. Ending the plan keeps the planned cuts, which PrepareCuts still needs.
void TPictureCutter::SetPlan(std::vector<TPictureJob>* plan)
{
    m_plan = plan;
    if (plan != nullptr)
        m_plannedCuts.clear();
}

std::optional<TPictureCutter::TCutJob> TPictureCutter::CutJobFor(const TScriptCoordinates& rect, bool accurate,
                                                                 float scale) const
{
    // There is no job unless SetColorSheet last ran with a file name and with building on, so cuts
    // from other sheets are neither planned nor looked up.
    if (!m_colorSheetJob)
        return std::nullopt;
    return TCutJob{*m_colorSheetJob, m_alphaSheetJob, m_hasAlphaSheet, rect, accurate, scale, CutSettings()};
}

void TPictureCutter::PlanCut(const TScriptCoordinates& rect, bool accurate, float scale)
{
    if (m_plan == nullptr)
        return;
    // Unlike picture jobs, equal cuts are all kept, because CutCollectionItem uses up one prepared
    // cut per item.
    if (std::optional<TCutJob> job = CutJobFor(rect, accurate, scale))
        m_plannedCuts.push_back(std::move(*job));
}

// Works in three steps: the sheets are borrowed on the calling thread, the pieces are cut on
// workers, and the results are gathered on the calling thread again. Members are thus touched
// outside the workers only.
void TPictureCutter::PrepareCuts(unsigned mostThreads)
{
    // Input and result slot of one cut. The sheets are held by shared pointer, so they stay alive
    // while a worker reads them.
    struct TCutWork
    {
        TCutJob job;
        TSheets sheets;
        TItemPictures pictures;
    };
    m_preparedCuts.clear();
    std::vector<TCutWork> works;
    int32_t ignored = 0;
    for (TCutJob& job : m_plannedCuts) {
        TSheets sheets{m_prepared.Lend(job.colorSheet, ignored), nullptr, job.hasAlpha};
        if (job.alphaSheet)
            sheets.alpha = m_prepared.Lend(*job.alphaSheet, ignored);
        // A cut is skipped unless its sheets are all prepared, which includes a job that has an
        // alpha sheet but no job to make it from. The build cuts skipped ones itself.
        if (sheets.color && (!job.hasAlpha || sheets.alpha))
            works.push_back(TCutWork{std::move(job), std::move(sheets), {}});
    }
    m_plannedCuts.clear();
    // Each cut reads its sheets, which other cuts read at the same time, and makes images of its own.
    ShareOutOnWorkers(works.size(), mostThreads, [&works](std::size_t i) {
        // A worker writes to its own element alone and the vector does not grow meanwhile, so no
        // lock is needed.
        TCutWork& work = works[i];
        try {
            // The names stay empty because they are not part of the job; the item that later
            // claims the pictures supplies them when it stores them.
            const TItemCut cut{work.job.rect, "", "", work.job.accurate, work.job.scale};
            work.pictures = MakeItemPictures(work.sheets, cut, work.job.settings);
        } catch (...) {
            // Not made: the build cuts it itself and reports what goes wrong.
            work.pictures = TItemPictures{};
        }
    });
    for (TCutWork& work : works)
        if (work.pictures.color)
            m_preparedCuts.push_back(TPreparedCut{std::move(work.job), std::move(work.pictures)});
}

void TPictureCutter::PrepareOnWorkers(const std::vector<TPictureJob>& jobs)
{
    // Pictures come first, because the cuts borrow their sheets from the prepared ones.
    GFX::PrepareOnWorkers(jobs, m_sources, m_prepared);
    PrepareCuts();
}

void TPictureCutter::DropPreparedCuts()
{
    m_preparedCuts.clear();
}

void TPictureCutter::PlanColorPicture(const std::string& fileName, int16_t screenBitDepth)
{
    // Kind, scale and depth must match what StoreColorPicture asks for, or the prepared picture
    // would not be found. Without a plan this does nothing.
    Plans(JobFor(TPictureJob::TKind::Color, fileName, m_parser.GetScale(), screenBitDepth));
}

void TPictureCutter::PlanAlphaPicture(const std::string& fileName)
{
    Plans(JobFor(TPictureJob::TKind::Alpha, fileName, m_parser.GetScale(), 8));
}

void TPictureCutter::StoreColorPicture(const std::string& fileName, int16_t screenBitDepth, const std::string& name,
                                       TResArchiver& archive)
{
    const TPictureJob job = JobFor(TPictureJob::TKind::Color, fileName, m_parser.GetScale(), screenBitDepth);
    TMade made;
    const std::shared_ptr<TMyFIPImage> image = MakeImage(job, made);
    // A null image is tested first, since the failure value means something only once a source was
    // read.
    if (!image || made.failure == TPictureFailure::Convert)
        throw ParseException("could not load color resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::ProcessJPGDIBResNode");
    StoreColor(image, name, archive);
}

void TPictureCutter::StoreAlphaPicture(const std::string& fileName, const std::string& name, TResArchiver& archive)
{
    const TPictureJob job = JobFor(TPictureJob::TKind::Alpha, fileName, m_parser.GetScale(), 8);
    TMade made;
    // Reading is enough here: StoreAlpha copies the rows into an image of its own, so a lent
    // picture stays unchanged.
    const std::shared_ptr<const TMyFIPImage> image = ReadImage(job, made);
    if (!image)
        throw ParseException("could not load alpha channel " + m_parser.GetImagesSubFolder() + fileName);
    // Another depth is only worth a warning, as the picture has been converted by now: a 24-bit
    // file is logged and still stored.
    if (made.sourceBitsPerPixel != 8) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("Warning: alpha channel " + fileName + " has color resolution of " +
                           std::to_string(made.sourceBitsPerPixel));
    }
    if (made.failure == TPictureFailure::Convert)
        throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
    StoreAlpha(image, name, archive);
}

// Stores the pages one by one as name_frame0, name_frame1 and so on. Frames bypass the plan and
// the prepared pictures, and those stored before a page fails are not taken back.
void TPictureCutter::StoreGifFrames(const std::string& file, const std::string& name, int32_t frameCount,
                                    TResArchiver& archive)
{
    const std::string path = ImagePath(file);
    const TMultiPageBitmap gif(path);
    if (!gif.IsValid())
        throw ParseException("could not load GIF animation: \n" + path);
    const int pageCount = gif.GetPageCount();
    // The script must state the exact number of pages; the message gives the number found in the
    // file.
    if (pageCount != frameCount)
        throw ParseException("nrofframes attribute should be " + std::to_string(pageCount) + " in GIF animation " +
                             name);
    // GIF pages are palette images; colour resources are of the screen depth.
    const TPictureJob job = JobFor(TPictureJob::TKind::Color, file, m_parser.GetScale(), ScreenBitDepth());
    for (int i = 0; i < pageCount; ++i) {
        std::optional<TMadePicture> page = gif.PreparePage(i, job);
        if (!page || page->failure == TPictureFailure::Convert)
            throw ParseException("could not load GIF animation: \n" + path);
        if (page->failure == TPictureFailure::Rescale)
            throw ParseException("could not rescale resource in  TResourceBuilder::ProcessGIFAnimationNode");
        // The finished frame no longer depends on the GIF, so a deferred store may run after the
        // file is closed.
        StoreColor(std::move(page->image), name + "_frame" + std::to_string(i), archive);
    }
}

// Chooses the sheet that later cuts use. An empty name clears it; without building, the job is
// dropped but a loaded sheet is left as it was.
void TPictureCutter::SetColorSheet(const std::string& fileName, float factor, bool building)
{
    m_colorSheetJob.reset();
    if (fileName.empty()) {
        m_colorSheet.reset();
        return;
    }
    if (!building)
        return;
    const TPictureJob job = JobFor(TPictureJob::TKind::ColorSheet, fileName, factor, ScreenBitDepth());
    // Set before the planning check, because PlanCut needs the job although the sheet itself is
    // not loaded while planning.
    m_colorSheetJob = job;
    if (Plans(job))
        return;
    // The old sheet goes before the new one is read, so a failure cannot leave later cuts working
    // on the wrong picture.
    m_colorSheet.reset();
    TMade made;
    std::shared_ptr<const TMyFIPImage> sheet = ReadImage(job, made);
    if (!sheet || made.failure == TPictureFailure::Convert)
        throw ParseException("Could not find resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::SetColorExtractionSource");
    m_colorSheet = std::move(sheet);
}

void TPictureCutter::SetAlphaSheet(const std::string& fileName, float factor, bool building)
{
    m_alphaSheetJob.reset();
    if (fileName.empty()) {
        m_alphaSheet.reset();
        m_hasAlphaSheet = false;
        return;
    }
    // Set even without building, so this flag alone does not prove that an alpha image is loaded.
    m_hasAlphaSheet = true;
    if (!building)
        return;
    const TPictureJob job = JobFor(TPictureJob::TKind::AlphaSheet, fileName, factor, 8);
    m_alphaSheetJob = job;
    if (Plans(job))
        return;
    m_alphaSheet.reset();
    TMade made;
    std::shared_ptr<const TMyFIPImage> sheet = ReadImage(job, made);
    if (!sheet)
        throw ParseException("Could not find resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::SetAlphaExtractionSource");
    if (made.failure == TPictureFailure::Convert)
        throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
    m_alphaSheet = std::move(sheet);
}

// Stores one item, using a cut made ahead if an equal one exists, otherwise queuing the cut or
// making it now. Prepared cuts are not used while stores are deferred.
void TPictureCutter::CutCollectionItem(const TScriptCoordinates& rect, const std::string& itemName,
                                       const std::string& alphaName, bool accurate, float scale, TResArchiver& archive)
{
    const TSheets sheets{m_colorSheet, m_alphaSheet, m_hasAlphaSheet};
    const TItemCut cut{rect, itemName, alphaName, accurate, scale};
    const TCutSettings settings = CutSettings();
    if (m_deferred == nullptr && !m_preparedCuts.empty()) {
        const std::optional<TCutJob> job = CutJobFor(rect, accurate, scale);
        const auto prepared = std::find_if(m_preparedCuts.begin(), m_preparedCuts.end(),
                                           [&job](const TPreparedCut& made) { return job && made.job == *job; });
        if (prepared != m_preparedCuts.end()) {
            // Moved out before the erase, which destroys the element, so that each prepared cut
            // serves one item.
            const TPreparedCut taken = std::move(*prepared);
            m_preparedCuts.erase(prepared);
            StoreItemPictures(taken.pictures, cut, archive);
            return;
        }
    }
    // Reversed edges count as 0 instead of wrapping to a huge unsigned number. The box 10,20,42,52
    // gives 32 * 32 = 1024 pixels, or 2048 with an alpha sheet.
    const std::size_t pixels =
        std::size_t(std::max(rect[2] - rect[0], 0)) * std::size_t(std::max(rect[3] - rect[1], 0));
    if (!Defer([sheets, cut, settings](TResArchiver& into) { CutItem(sheets, cut, settings, into); },
               sheets.hasAlpha ? 2 * pixels : pixels))
        CutItem(sheets, cut, settings, archive);
}

// Cuts the item from its sheets without touching the cutter's members, which lets workers run it
// side by side. A missing sheet and a box that cannot be copied raise the same error.
TPictureCutter::TItemPictures TPictureCutter::MakeItemPictures(const TSheets& sheets, const TItemCut& cut,
                                                               TCutSettings settings)
{
    const TScriptCoordinates& rect = cut.rect;
    const std::string coordinates = std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," +
                                    std::to_string(rect[2]) + "," + std::to_string(rect[3]);
    TItemPictures pictures{std::make_unique<TMyFIPImage>(), nullptr};
    TMyFIPImage& piece = *pictures.color;
    if (!sheets.color || !sheets.color->CopySubImage(piece, rect[0], rect[1], rect[2], rect[3]))
        throw ParseException("Subimage Extraction of COLOR channel failed in "
                             "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute coordinates): " +
                             coordinates);
    if (settings.flip)
        piece.FlipVertical();
    // An accurate item is scaled after cutting, so a piece 32 wide at 0.75 becomes 24; other items
    // keep the size of their box.
    if (cut.accurate && cut.scale != 1.0f)
        RescaleBy(piece, cut.scale, settings.filter);
    if (sheets.hasAlpha) {
        TMyFIPImage alphaPiece;
        if (!sheets.alpha || !sheets.alpha->CopySubImage(alphaPiece, rect[0], rect[1], rect[2], rect[3]))
            throw ParseException("Subimage Extraction of ALPHA channel failed in "
                                 "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute "
                                 "coordinates): " +
                                 coordinates);
        if (cut.accurate && cut.scale != 1.0f)
            RescaleBy(alphaPiece, cut.scale, settings.filter);
        // The alpha piece is flipped here during the row copy, so it ends up the same way round as
        // the colour piece flipped above.
        pictures.alpha = MakeAlphaImage(alphaPiece, cut.alphaName, settings.flip);
    }
    return pictures;
}

void TPictureCutter::StoreItemPictures(const TItemPictures& pictures, const TItemCut& cut, TResArchiver& archive)
{
    StoreColorImage(*pictures.color, cut.itemName, archive);
    // A null alpha picture means the item has no alpha sheet. The colour picture is already stored
    // if this store throws.
    if (pictures.alpha)
        StoreColorImage(*pictures.alpha, cut.alphaName, archive);
}

void TPictureCutter::CutItem(const TSheets& sheets, const TItemCut& cut, TCutSettings settings, TResArchiver& archive)
{
    StoreItemPictures(MakeItemPictures(sheets, cut, settings), cut, archive);
}

void TPictureCutter::CutFontCharacter(const TScriptParser::TGlyphRecord& glyph, const std::string& archiveName,
                                      const std::string& alphaName, TResArchiver& archive)
{
    const TSheets sheets{m_colorSheet, m_alphaSheet, m_hasAlphaSheet};
    const TCutSettings settings = CutSettings();
    // Sides count as at least 1, as in GlyphCutBox: an empty width with a height of 12 gives 12
    // pixels.
    const std::size_t pixels = std::size_t(std::max(glyph.rect[2] - glyph.rect[0], 1)) *
                               std::size_t(std::max(glyph.rect[3] - glyph.rect[1], 1));
    if (!Defer([sheets, glyph, archiveName, alphaName,
                settings](TResArchiver& into) { CutGlyph(sheets, glyph, archiveName, alphaName, settings, into); },
               glyph.alphaSheet.empty() ? pixels : 2 * pixels))
        CutGlyph(sheets, glyph, archiveName, alphaName, settings, archive);
}

void TPictureCutter::CutGlyph(const TSheets& sheets, const TScriptParser::TGlyphRecord& glyph,
                              const std::string& archiveName, const std::string& alphaName, TCutSettings settings,
                              TResArchiver& archive)
{
    const TMyFIPImage* colorSheet = sheets.color.get();
    if (colorSheet == nullptr)
        throw ParseException("Resource for font " + glyph.fontName + " is not wide enough for the coordinates used");
    // The box is fitted to the sheet before the checks below, so one pixel of rounding passes on a
    // resized sheet while a larger overrun still throws.
    const auto [left, top, right, bottom] =
        GlyphCutBox(glyph, static_cast<int>(colorSheet->GetWidth()), static_cast<int>(colorSheet->GetHeight()));
    if (static_cast<int>(colorSheet->GetWidth()) < right)
        throw ParseException("Resource for font " + glyph.fontName + " is not wide enough for the coordinates used");
    if (static_cast<int>(colorSheet->GetHeight()) < bottom)
        throw ParseException("Resource for font " + glyph.fontName + " is not tall enough for the coordinates used");
    TMyFIPImage piece;
    if (!colorSheet->CopySubImage(piece, left, top, right, bottom))
        throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter.");
    if (glyph.accurate)
        RescaleBy(piece, glyph.sizeFactor, settings.filter);
    if (settings.flip)
        piece.FlipVertical();
    StoreColorImage(piece, archiveName, archive);
    if (!glyph.alphaSheet.empty()) {
        TMyFIPImage alphaPiece;
        // The alpha piece uses the box worked out from the colour sheet, so the two sheets have to
        // match in layout and size.
        if (!sheets.alpha || !sheets.alpha->CopySubImage(alphaPiece, left, top, right, bottom))
            throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter");
        if (glyph.accurate)
            RescaleBy(alphaPiece, glyph.sizeFactor, settings.filter);
        // The flip is left to StoreAlphaImage; flipping the piece here as well would turn it back.
        StoreAlphaImage(alphaPiece, alphaName, settings.flip, archive);
    }
}

} // namespace GFX
