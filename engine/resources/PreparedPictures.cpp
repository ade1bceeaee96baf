#include "engine/resources/PreparedPictures.h"

#include <FreeImage.h>
#include <algorithm>

#include "engine/render/MyFIPImage.h"

namespace GFX {

namespace {

// Sizes truncated, as every resize of a build.
bool RescaleBy(TMyFIPImage& image, float factor, int32_t filter)
{
    const auto width = static_cast<int>(static_cast<float>(image.GetWidth()) * factor);
    const auto height = static_cast<int>(static_cast<float>(image.GetHeight()) * factor);
    return image.Rescale(width, height, static_cast<FREE_IMAGE_FILTER>(filter));
}

std::size_t BytesOf(const TMyFIPImage& image)
{
    return std::size_t(std::max(image.GetPitch(), 0)) * std::size_t(std::max(image.GetHeight(), 0));
}

} // namespace

TPictureFailure PreparePicture(const TPictureJob& job, TMyFIPImage& image)
{
    switch (job.kind) {
    case TPictureJob::TKind::Color:
        if (!image.ConvertToColorDepth(job.depth))
            return TPictureFailure::Convert;
        if (job.flip)
            image.FlipVertical();
        if (job.factor != 1.0f && !RescaleBy(image, job.factor, job.filter))
            return TPictureFailure::Rescale;
        return TPictureFailure::None;
    case TPictureJob::TKind::Alpha:
        if (image.GetBitsPerPixel() != 8 && !image.ConvertTo8Bits())
            return TPictureFailure::Convert;
        // Resized even at 1.0, and a failed resize leaves the picture as it was: the alpha pictures
        // have always been stored so.
        RescaleBy(image, job.factor, job.filter);
        return TPictureFailure::None;
    case TPictureJob::TKind::ColorSheet:
        if (job.factor != 1.0f && !RescaleBy(image, job.factor, job.filter))
            return TPictureFailure::Rescale;
        return image.ConvertToColorDepth(job.depth) ? TPictureFailure::None : TPictureFailure::Convert;
    case TPictureJob::TKind::AlphaSheet:
        if (job.factor != 1.0f && !RescaleBy(image, job.factor, job.filter))
            return TPictureFailure::Rescale;
        return image.GetBitsPerPixel() == 8 || image.ConvertTo8Bits() ? TPictureFailure::None
                                                                      : TPictureFailure::Convert;
    }
    return TPictureFailure::None;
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

bool TPreparedPictures::CopyInto(const TPictureJob& job, TMyFIPImage& image, int32_t& sourceBitsPerPixel)
{
    m_idleSteps = 0;
    for (TEntry& entry : m_entries) {
        if (entry.job != job)
            continue;
        entry.used = true;
        image = *entry.image;
        sourceBitsPerPixel = entry.sourceBitsPerPixel;
        return image.isValid();
    }
    return false;
}

std::unique_ptr<TMyFIPImage> TPreparedPictures::Take(const TPictureJob& job, int32_t& sourceBitsPerPixel)
{
    m_idleSteps = 0;
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [&job](const TEntry& held) { return held.job == job; });
    if (entry == m_entries.end())
        return nullptr;
    std::unique_ptr<TMyFIPImage> image = std::move(entry->image);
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
