#include "engine/resources/PictureCutter.h"

#include <FreeImage.h>
#include <algorithm>
#include <cstring>

#include "engine/foundation/Exceptions.h"
#include "engine/foundation/LogFile.h"
#include "engine/render/BlitSurfaceFactory.h"
#include "engine/render/GifScreening.h"
#include "engine/render/MyFIPImage.h"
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
        if (m_bitmap != nullptr)
            FreeImage_CloseMultiBitmap(m_bitmap, 0);
    }
    TMultiPageBitmap(const TMultiPageBitmap&) = delete;
    TMultiPageBitmap& operator=(const TMultiPageBitmap&) = delete;

    bool IsValid() const { return m_bitmap != nullptr; }
    int GetPageCount() const { return FreeImage_GetPageCount(m_bitmap); }
    // A copy of the page; false when it cannot be read.
    bool CopyPage(int index, TMyFIPImage& image) const
    {
        FIBITMAP* page = FreeImage_LockPage(m_bitmap, index);
        if (page == nullptr)
            return false;
        FIBITMAP* copy = FreeImage_Clone(page);
        FreeImage_UnlockPage(m_bitmap, page, FALSE);
        if (copy == nullptr)
            return false;
        static_cast<fipImage&>(image) = copy;
        image.RefreshInfo();
        return true;
    }

private:
    FIMULTIBITMAP* m_bitmap;
};

} // namespace

TPictureCutter::TPictureCutter(const TScriptParser& parser) : m_parser(parser) {}

TPictureCutter::~TPictureCutter() = default;

int16_t TPictureCutter::ScreenBitDepth()
{
    const TAbstractBlitSurfaceFactory* factory = TAbstractBlitSurfaceFactory::GetSingleton();
    if (factory == nullptr)
        throw TGeneralException("The resource builder needs the surface factory");
    return factory->GetSurfaceDepth();
}

std::string TPictureCutter::ImagePath(const std::string& fileName) const
{
    return m_parser.GetResourceFolder() + m_parser.GetImagesSubFolder() + fileName;
}

bool TPictureCutter::RescaleBy(TMyFIPImage& image, float factor) const
{
    const auto width = static_cast<int>(static_cast<float>(image.GetWidth()) * factor);
    const auto height = static_cast<int>(static_cast<float>(image.GetHeight()) * factor);
    return image.Rescale(width, height, static_cast<FREE_IMAGE_FILTER>(m_parser.GetResizeFilter()));
}

void TPictureCutter::StoreColorImage(TMyFIPImage& image, const std::string& name, TResArchiver& archive)
{
    if (!archive.AddImage(name, image))
        throw TOutOfDiskSpaceException();
}

void TPictureCutter::StoreAlphaImage(const TMyFIPImage& image, const std::string& name, TResArchiver& archive) const
{
    const TMyFIPImage* source = &image;
    TMyFIPImage converted;
    if (image.GetBitsPerPixel() != 8) {
        converted = image;
        if (!converted.ConvertTo8Bits() || converted.GetBitsPerPixel() != 8)
            throw ParseException("could not convert alpha channel " + name + " to 8 bits");
        source = &converted;
    }
    const int width = source->GetWidth();
    const int height = source->GetHeight();
    TMyFIPImage alpha;
    alpha.SetSize(width, height, 8);
    // Rows of the two images need not have the same padding.
    const auto rowBytes = static_cast<std::size_t>(std::min(source->GetPitch(), alpha.GetPitch()));
    for (int row = 0; row < height; ++row) {
        const int from = m_flipVertically ? height - 1 - row : row;
        std::memcpy(alpha.GetBits() + std::ptrdiff_t(row) * alpha.GetPitch(),
                    source->GetBits() + std::ptrdiff_t(from) * source->GetPitch(), rowBytes);
    }
    if (!archive.AddImage(name, alpha))
        throw TOutOfDiskSpaceException();
}

TPictureJob TPictureCutter::JobFor(TPictureJob::TKind kind, const std::string& fileName, float factor,
                                   int16_t depth) const
{
    return TPictureJob{kind, ImagePath(fileName), factor, depth, m_parser.GetResizeFilter(), m_flipVertically};
}

bool TPictureCutter::Plans(const TPictureJob& job)
{
    if (m_plan == nullptr)
        return false;
    if (std::find(m_plan->begin(), m_plan->end(), job) == m_plan->end())
        m_plan->push_back(job);
    return true;
}

bool TPictureCutter::Make(const TPictureJob& job, TMyFIPImage& image, TMade& made)
{
    if (m_prepared.CopyInto(job, image, made.sourceBitsPerPixel)) {
        made.failure = TPictureFailure::None;
        return true;
    }
    if (!m_sources.Load(job.path, image))
        return false;
    made.sourceBitsPerPixel = image.GetBitsPerPixel();
    made.failure = PreparePicture(job, image);
    return true;
}

void TPictureCutter::Prepare(const TPictureJob& job)
{
    if (m_prepared.Has(job))
        return;
    auto image = std::make_unique<TMyFIPImage>();
    TMade made;
    // A picture that fails here fails again where the build needs it, and is told there.
    if (Make(job, *image, made) && made.failure == TPictureFailure::None)
        m_prepared.Put(job, std::move(image), made.sourceBitsPerPixel);
}

void TPictureCutter::PlanColorPicture(const std::string& fileName, int16_t screenBitDepth)
{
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
    TMyFIPImage image;
    TMade made;
    if (!Make(job, image, made) || made.failure == TPictureFailure::Convert)
        throw ParseException("could not load color resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::ProcessJPGDIBResNode");
    StoreColorImage(image, name, archive);
}

void TPictureCutter::StoreAlphaPicture(const std::string& fileName, const std::string& name, TResArchiver& archive)
{
    const TPictureJob job = JobFor(TPictureJob::TKind::Alpha, fileName, m_parser.GetScale(), 8);
    TMyFIPImage image;
    TMade made;
    if (!Make(job, image, made))
        throw ParseException("could not load alpha channel " + m_parser.GetImagesSubFolder() + fileName);
    if (made.sourceBitsPerPixel != 8) {
        if (TMainLogFile* log = TMainLogFile::GetSingleton())
            log->WriteLine("Warning: alpha channel " + fileName + " has color resolution of " +
                           std::to_string(made.sourceBitsPerPixel));
    }
    if (made.failure == TPictureFailure::Convert)
        throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
    StoreAlphaImage(image, name, archive);
}

void TPictureCutter::StoreGifFrames(const std::string& file, const std::string& name, int32_t frameCount,
                                    TResArchiver& archive)
{
    const std::string path = ImagePath(file);
    const TMultiPageBitmap gif(path);
    if (!gif.IsValid())
        throw ParseException("could not load GIF animation: \n" + path);
    const int pageCount = gif.GetPageCount();
    if (pageCount != frameCount)
        throw ParseException("nrofframes attribute should be " + std::to_string(pageCount) + " in GIF animation " +
                             name);
    for (int i = 0; i < pageCount; ++i) {
        TMyFIPImage page;
        // GIF pages are palette images; colour resources are of the screen depth.
        if (!gif.CopyPage(i, page) || !page.ConvertToColorDepth(ScreenBitDepth()))
            throw ParseException("could not load GIF animation: \n" + path);
        if (m_flipVertically)
            page.FlipVertical();
        if (m_parser.GetScale() != 1.0f && !RescaleBy(page, m_parser.GetScale()))
            throw ParseException("could not rescale resource in  TResourceBuilder::ProcessGIFAnimationNode");
        StoreColorImage(page, name + "_frame" + std::to_string(i), archive);
    }
}

void TPictureCutter::SetColorSheet(const std::string& fileName, float factor, bool building)
{
    if (fileName.empty()) {
        m_colorSheet.reset();
        return;
    }
    if (!building)
        return;
    const TPictureJob job = JobFor(TPictureJob::TKind::ColorSheet, fileName, factor, ScreenBitDepth());
    if (Plans(job))
        return;
    m_colorSheet.reset();
    auto sheet = std::make_unique<TMyFIPImage>();
    TMade made;
    if (!Make(job, *sheet, made) || made.failure == TPictureFailure::Convert)
        throw ParseException("Could not find resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::SetColorExtractionSource");
    m_colorSheet = std::move(sheet);
}

void TPictureCutter::SetAlphaSheet(const std::string& fileName, float factor, bool building)
{
    if (fileName.empty()) {
        m_alphaSheet.reset();
        m_hasAlphaSheet = false;
        return;
    }
    m_hasAlphaSheet = true;
    if (!building)
        return;
    const TPictureJob job = JobFor(TPictureJob::TKind::AlphaSheet, fileName, factor, 8);
    if (Plans(job))
        return;
    m_alphaSheet.reset();
    auto sheet = std::make_unique<TMyFIPImage>();
    TMade made;
    if (!Make(job, *sheet, made))
        throw ParseException("Could not find resource " + m_parser.GetImagesSubFolder() + fileName);
    if (made.failure == TPictureFailure::Rescale)
        throw ParseException("could not rescale resource in  TResourceBuilder::SetAlphaExtractionSource");
    if (made.failure == TPictureFailure::Convert)
        throw ParseException("could not convert alpha channel " + fileName + " to 8 bits");
    m_alphaSheet = std::move(sheet);
}

void TPictureCutter::CutCollectionItem(const TScriptCoordinates& rect, const std::string& itemName,
                                       const std::string& alphaName, bool accurate, float scale, TResArchiver& archive)
{
    const std::string coordinates = std::to_string(rect[0]) + "," + std::to_string(rect[1]) + "," +
                                    std::to_string(rect[2]) + "," + std::to_string(rect[3]);
    TMyFIPImage piece;
    if (!m_colorSheet || !m_colorSheet->CopySubImage(piece, rect[0], rect[1], rect[2], rect[3]))
        throw ParseException("Subimage Extraction of COLOR channel failed in "
                             "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute coordinates): " +
                             coordinates);
    if (m_flipVertically)
        piece.FlipVertical();
    if (accurate && scale != 1.0f)
        RescaleBy(piece, scale);
    StoreColorImage(piece, itemName, archive);
    if (m_hasAlphaSheet) {
        TMyFIPImage alphaPiece;
        if (!m_alphaSheet || !m_alphaSheet->CopySubImage(alphaPiece, rect[0], rect[1], rect[2], rect[3]))
            throw ParseException("Subimage Extraction of ALPHA channel failed in "
                                 "TResourceBuilder::ProcessCollectionItem - trying to extract (absolute "
                                 "coordinates): " +
                                 coordinates);
        if (accurate && scale != 1.0f)
            RescaleBy(alphaPiece, scale);
        StoreAlphaImage(alphaPiece, alphaName, archive);
    }
}

void TPictureCutter::CutFontCharacter(const TScriptParser::TGlyphRecord& glyph, const std::string& archiveName,
                                      const std::string& alphaName, TResArchiver& archive)
{
    const int left = glyph.rect[0];
    const int top = glyph.rect[1];
    int right = std::max(glyph.rect[2], left + 1);
    int bottom = std::max(glyph.rect[3], top + 1);
    // A resized sheet is cut down to whole pixels while the glyph's edges are rounded: a glyph
    // at the sheet's edge may reach one pixel past it, which is the same edge.
    if (m_colorSheet && !glyph.accurate && glyph.sizeFactor != 1.0f) {
        const int width = static_cast<int>(m_colorSheet->GetWidth());
        const int height = static_cast<int>(m_colorSheet->GetHeight());
        if (right == width + 1 && left < width)
            right = width;
        if (bottom == height + 1 && top < height)
            bottom = height;
    }
    if (!m_colorSheet || m_colorSheet->GetWidth() < right)
        throw ParseException("Resource for font " + glyph.fontName + " is not wide enough for the coordinates used");
    if (m_colorSheet->GetHeight() < bottom)
        throw ParseException("Resource for font " + glyph.fontName + " is not tall enough for the coordinates used");
    TMyFIPImage piece;
    if (!m_colorSheet->CopySubImage(piece, left, top, right, bottom))
        throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter.");
    if (glyph.accurate)
        RescaleBy(piece, glyph.sizeFactor);
    if (m_flipVertically)
        piece.FlipVertical();
    StoreColorImage(piece, archiveName, archive);
    if (!glyph.alphaSheet.empty()) {
        TMyFIPImage alphaPiece;
        if (!m_alphaSheet || !m_alphaSheet->CopySubImage(alphaPiece, left, top, right, bottom))
            throw ParseException("Subimage Extraction failed in TResourceBuilder::ProcessFontCharacter");
        if (glyph.accurate)
            RescaleBy(alphaPiece, glyph.sizeFactor);
        StoreAlphaImage(alphaPiece, alphaName, archive);
    }
}

} // namespace GFX
