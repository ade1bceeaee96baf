#include "engine/resources/PreparedPictures.h"

#include <FreeImage.h>
#include <algorithm>
#include <utility>

#include "engine/render/ColorDepth.h"
#include "engine/render/MyFIPImage.h"
#include "engine/resources/GlyphCut.h"

namespace GFX {

namespace {

// The picture a job works on. Made from a source, it reads the source itself until a step makes a new
// bitmap, which a conversion or a resize does anyway; only a step that changes pixels in place (a
// flip) copies the source first. Each step gives the bytes the TMyFIPImage operation of its name gives.
class TWorkingPicture
{
public:
    // Works on the image itself.
    explicit TWorkingPicture(TMyFIPImage& image) : m_source(image), m_image(&image) {}
    // Reads the source, which FreeImage's converters and resizers take as non-const but leave as it is.
    explicit TWorkingPicture(FIBITMAP* source) : m_source(source) {}

    int GetWidth() const { return static_cast<int>(FreeImage_GetWidth(Bitmap())); }
    int GetHeight() const { return static_cast<int>(FreeImage_GetHeight(Bitmap())); }
    int GetBitsPerPixel() const { return static_cast<int>(FreeImage_GetBPP(Bitmap())); }
    // The picture to change in place.
    TMyFIPImage& Own()
    {
        if (m_image == nullptr)
            Keep(FreeImage_Clone(m_source));
        return *m_image;
    }
    // The picture made; a copy of the source when no step made a new one.
    std::unique_ptr<TMyFIPImage> Release()
    {
        Own();
        return std::move(m_made);
    }

    bool ConvertToColorDepth(int depth)
    {
        if (ColorDepthOf(Bitmap()) == depth)
            return true;
        return Replace([depth](FIBITMAP* dib) { return ConvertedToColorDepth(dib, depth); });
    }
    bool ConvertTo8Bits() { return Replace(FreeImage_ConvertTo8Bits); }
    // Sizes truncated, as every resize of a build, and raised to at least 1.
    bool RescaleBy(float factor, int32_t filter)
    {
        const int width = ResizedSide(static_cast<int>(GetWidth()), factor);
        const int height = ResizedSide(static_cast<int>(GetHeight()), factor);
        return Replace([width, height, filter](FIBITMAP* dib) {
            return FreeImage_Rescale(dib, width, height, static_cast<FREE_IMAGE_FILTER>(filter));
        });
    }

private:
    FIBITMAP* Bitmap() const { return m_image != nullptr ? static_cast<FIBITMAP*>(*m_image) : m_source; }
    // The bitmap the step makes of the current one takes its place; false, and the picture as it was,
    // when the step makes none.
    template <typename TStep> bool Replace(const TStep& step)
    {
        FIBITMAP* made = step(Bitmap());
        if (made == nullptr)
            return false;
        if (m_image == nullptr) {
            Keep(made);
            return true;
        }
        static_cast<fipImage&>(*m_image) = made;
        m_image->RefreshInfo();
        return true;
    }
    // Owns the bitmap from here on.
    void Keep(FIBITMAP* made)
    {
        m_made = std::make_unique<TMyFIPImage>();
        static_cast<fipImage&>(*m_made) = made;
        m_made->RefreshInfo();
        m_image = m_made.get();
    }

    FIBITMAP* m_source;
    TMyFIPImage* m_image = nullptr;
    std::unique_ptr<TMyFIPImage> m_made;
};

TPictureFailure Prepare(const TPictureJob& job, TWorkingPicture& picture)
{
    switch (job.kind) {
    case TPictureJob::TKind::Color:
        if (!picture.ConvertToColorDepth(job.depth))
            return TPictureFailure::Convert;
        if (job.flip)
            picture.Own().FlipVertical();
        if (job.factor != 1.0f && !picture.RescaleBy(job.factor, job.filter))
            return TPictureFailure::Rescale;
        return TPictureFailure::None;
    case TPictureJob::TKind::Alpha:
        if (picture.GetBitsPerPixel() != 8 && !picture.ConvertTo8Bits())
            return TPictureFailure::Convert;
        // Resized even at 1.0, and a failed resize leaves the picture as it was: the alpha pictures
        // have always been stored so.
        picture.RescaleBy(job.factor, job.filter);
        return TPictureFailure::None;
    case TPictureJob::TKind::ColorSheet:
        if (job.factor != 1.0f && !picture.RescaleBy(job.factor, job.filter))
            return TPictureFailure::Rescale;
        return picture.ConvertToColorDepth(job.depth) ? TPictureFailure::None : TPictureFailure::Convert;
    case TPictureJob::TKind::AlphaSheet:
        if (job.factor != 1.0f && !picture.RescaleBy(job.factor, job.filter))
            return TPictureFailure::Rescale;
        return picture.GetBitsPerPixel() == 8 || picture.ConvertTo8Bits() ? TPictureFailure::None
                                                                          : TPictureFailure::Convert;
    }
    return TPictureFailure::None;
}

std::size_t BytesOf(const TMyFIPImage& image)
{
    return std::size_t(std::max(image.GetPitch(), 0)) * std::size_t(std::max(image.GetHeight(), 0));
}

} // namespace

TPictureFailure PreparePicture(const TPictureJob& job, TMyFIPImage& image)
{
    TWorkingPicture picture(image);
    return Prepare(job, picture);
}

TMadePicture PreparePictureFrom(const TPictureJob& job, FIBITMAP* source)
{
    TWorkingPicture picture(source);
    const TPictureFailure failure = Prepare(job, picture);
    return TMadePicture{picture.Release(), failure};
}

TMadePicture PreparePictureFrom(const TPictureJob& job, const TMyFIPImage& source)
{
    // Only read, as above.
    return PreparePictureFrom(job, static_cast<FIBITMAP*>(const_cast<TMyFIPImage&>(source)));
}

TPreparedPictures::TPreparedPictures() = default;

TPreparedPictures::~TPreparedPictures() = default;

void TPreparedPictures::Put(const TPictureJob& job, std::unique_ptr<TMyFIPImage> image, int32_t sourceBitsPerPixel)
{
    m_idleSteps = 0;
    if (!image || !image->isValid() || Has(job))
        return;
    const std::size_t bytes = BytesOf(*image);
    m_entries.push_back(TEntry{job, std::move(image), sourceBitsPerPixel, bytes});
    m_bytes += bytes;
}

bool TPreparedPictures::Has(const TPictureJob& job) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&job](const TEntry& entry) { return entry.job == job; });
}

std::shared_ptr<const TMyFIPImage> TPreparedPictures::Lend(const TPictureJob& job, int32_t& sourceBitsPerPixel)
{
    m_idleSteps = 0;
    for (TEntry& entry : m_entries) {
        if (entry.job != job)
            continue;
        entry.used = true;
        sourceBitsPerPixel = entry.sourceBitsPerPixel;
        return entry.image;
    }
    return nullptr;
}

std::shared_ptr<TMyFIPImage> TPreparedPictures::Take(const TPictureJob& job, int32_t& sourceBitsPerPixel)
{
    m_idleSteps = 0;
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [&job](const TEntry& held) { return held.job == job; });
    if (entry == m_entries.end())
        return nullptr;
    std::shared_ptr<TMyFIPImage> image = std::move(entry->image);
    sourceBitsPerPixel = entry->sourceBitsPerPixel;
    m_bytes -= entry->bytes;
    m_entries.erase(entry);
    return image;
}

void TPreparedPictures::DropUsed()
{
    std::erase_if(m_entries, [this](const TEntry& entry) {
        if (entry.used)
            m_bytes -= entry.bytes;
        return entry.used;
    });
}

void TPreparedPictures::Clear()
{
    m_entries.clear();
    m_bytes = 0;
}

std::size_t TPreparedPictures::ReleaseIfIdle()
{
    if (m_entries.empty() || ++m_idleSteps < kIdleSteps)
        return 0;
    const std::size_t released = m_bytes;
    Clear();
    return released;
}

} // namespace GFX
