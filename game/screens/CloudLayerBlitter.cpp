/*
 * Spares drawing work for cloud layers by working from the alpha masks of pictures. A layer's
 * rectangle is shrunk to the part of its image that shows at all, and its drawing leaves out areas
 * lying under solid parts of the pictures in front. FindSkyCovers measures those solid parts once,
 * in picture coordinates, and TSkyCovers keeps them; HiddenBy then checks at every draw whether a
 * picture still hides anything and where it stands. When in doubt the code errs towards drawing
 * more: an unreadable mask counts as fully visible for a layer and as hiding nothing for a cover.
 */
#include "game/screens/CloudLayerBlitter.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/BlitSource.h"
#include "engine/render/CompositeBlitter.h"
#include "engine/resources/VisResource.h"

namespace NoNo {

// Finds the smallest box around all nonzero weights by scanning each row from both ends. A mask
// that cannot be loaded gives the full size, so nothing visible is cut off; a mask of zeros gives
// an empty rectangle.
GFX::TMyRect ShownBoxOfMask(GFX::TBlitSource& mask)
{
    const GFX::TMyRect whole(0, 0, mask.GetWidth(), mask.GetHeight());
    if (mask.IsUnloaded() && !mask.Load())
        return whole;
    mask.LockForBlit();
    const uint8_t* pixels = mask.GetDIB();
    int32_t left = mask.GetWidth(), top = mask.GetHeight(), right = -1, bottom = -1;
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        const uint8_t* row = pixels + std::ptrdiff_t(y) * mask.GetPitch();
        const uint8_t* end = row + mask.GetWidth();
        const uint8_t* first = std::find_if(row, end, [](uint8_t weight) { return weight != 0; });
        if (first == end)
            continue;
        // Searches backwards from the row's end. base() of the reverse iterator points one past
        // the pixel found, hence the step back by one. The search cannot fail, because the range
        // still includes first.
        const uint8_t* last = std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first),
                                           [](uint8_t weight) { return weight != 0; })
                                  .base() -
                              1;
        left = std::min(left, int32_t(first - row));
        right = std::max(right, int32_t(last - row));
        top = std::min(top, y);
        bottom = y;
    }
    mask.UnlockForBlit();
    if (right < 0)
        return GFX::TMyRect();
    // The edges are inclusive, so columns 3 to 7 make a width of 5.
    return GFX::TMyRect(left, top, right - left + 1, bottom - top + 1);
}

// Finds the largest rectangle made up entirely of weight 255. A failed load yields an empty
// rectangle here, not the full size: claiming too much would leave holes in the sky, claiming too
// little only costs drawing time.
GFX::TMyRect OpaqueCoreOfMask(GFX::TBlitSource& mask)
{
    if (mask.IsUnloaded() && !mask.Load())
        return GFX::TMyRect();
    mask.LockForBlit();
    const uint8_t* pixels = mask.GetDIB();
    const int32_t width = mask.GetWidth();
    // Per column the run of 255 ending in the current row; the largest rectangle under that skyline.
    std::vector<int32_t> heights(std::size_t(width) + 1, 0);
    std::vector<int32_t> starts;
    GFX::TMyRect best;
    int64_t bestArea = 0;
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        const uint8_t* row = pixels + std::ptrdiff_t(y) * mask.GetPitch();
        for (int32_t x = 0; x < width; ++x)
            heights[std::size_t(x)] = row[x] == 255 ? heights[std::size_t(x)] + 1 : 0;
        starts.clear();
        // The stack holds columns of rising height. A column that is not lower than the current
        // one ends here, and its rectangle reaches back to just after the next column on the
        // stack. Heights 2, 3, 1 give area 3 for the second column, then 2 * 2 = 4 for the first
        // when the 1 is reached. The extra column at index width stays 0 and flushes what is left.
        for (int32_t x = 0; x <= width; ++x) {
            int32_t start = x;
            while (!starts.empty() && heights[std::size_t(starts.back())] >= heights[std::size_t(x)]) {
                start = starts.back();
                starts.pop_back();
                const int32_t height = heights[std::size_t(start)];
                const int32_t left = starts.empty() ? 0 : starts.back() + 1;
                const int64_t area = int64_t(height) * (x - left);
                if (area > bestArea) {
                    bestArea = area;
                    best = GFX::TMyRect(left, y - height + 1, x - left, height);
                }
            }
            starts.push_back(x);
        }
    }
    mask.UnlockForBlit();
    return best;
}

// Collects covers from the children listed before the sky. A picture without a frame yet clears
// complete, so that the caller asks again; entries in known spare a second scan of the same mask.
std::vector<TSkyCover> FindSkyCovers(GFX::TCompositeBlitter& screen, const GFX::TBlitter& sky, bool* complete,
                                     const std::vector<TSkyCover>& known)
{
    std::vector<TSkyCover> covers;
    if (complete != nullptr)
        *complete = true;
    for (std::size_t index = 0; index < screen.GetChildCount(); ++index) {
        GFX::TBlitter* child = screen.GetChild(index);
        if (child == &sky)
            break;
        auto* picture = dynamic_cast<GFX::TDIBBlitter*>(child);
        // The exact type is required because a derived blitter may draw differently from its mask.
        // The tag is required because HiddenBy finds the picture again by it.
        if (picture == nullptr || typeid(*picture) != typeid(GFX::TDIBBlitter) || picture->GetTag().empty())
            continue;
        GFX::TVisResource* frame =
            static_cast<const GFX::TDIBBlitter&>(*picture).GetAnimatorContainer().GetFrameResource();
        if (frame == nullptr && complete != nullptr)
            *complete = false;
        const auto measured = std::find_if(known.begin(), known.end(), [&](const TSkyCover& cover) {
            return cover.frame == frame && cover.tag == picture->GetTag();
        });
        if (frame != nullptr && measured != known.end()) {
            covers.push_back(*measured);
            continue;
        }
        auto* source = dynamic_cast<GFX::TBlitSource*>(frame);
        GFX::TBlitSource* mask = source != nullptr ? source->FindAlphaSource() : nullptr;
        // The core is used in picture coordinates, so a mask of another size would not fit.
        if (mask == nullptr || mask->GetWidth() != source->GetWidth() || mask->GetHeight() != source->GetHeight())
            continue;
        const GFX::TMyRect core = OpaqueCoreOfMask(*mask);
        if (!GFX::IsRectEmpty(core))
            covers.push_back(TSkyCover{picture->GetTag(), frame, core});
    }
    return covers;
}

// Repeats the search until it was complete, then keeps the list for good. A later change of frame
// is left to HiddenBy to notice.
const std::vector<TSkyCover>& TSkyCovers::Get()
{
    // Measured once every picture in front holds its frame: from the first drawing on.
    if (!m_found)
        m_covers = FindSkyCovers(m_screen, m_sky, &m_found, m_covers);
    return m_covers;
}

void TCloudLayerBlitter::SetCovers(std::shared_ptr<TSkyCovers> covers)
{
    m_covers = std::move(covers);
}

// Returns the area hidden right now, or an empty rectangle. The first child with the cover's tag
// decides, and its position is read afresh, so a moved picture needs no new measurement.
GFX::TMyRect TSkyCovers::HiddenBy(const TSkyCover& cover) const
{
    for (std::size_t index = 0; index < m_screen.GetChildCount(); ++index) {
        auto* picture = dynamic_cast<GFX::TDIBBlitter*>(m_screen.GetChild(index));
        if (picture == nullptr || picture->GetTag() != cover.tag)
            continue;
        const GFX::TBlitAnimatorContainer& animators =
            static_cast<const GFX::TDIBBlitter&>(*picture).GetAnimatorContainer();
        const GFX::TMyRect placed = picture->GetHitRect();
        // Hidden, fading, changing its picture or cut by its parent: it hides nothing for sure.
        if (!picture->IsShown() || picture->IsObsolete() || picture->GetAlpha() != 1.0f ||
            animators.GetFrameResource() != cover.frame || placed.width != animators.GetWidth() ||
            placed.height != animators.GetHeight())
            return GFX::TMyRect();
        return GFX::OffsetRectByPoint(cover.core, placed.origin);
    }
    return GFX::TMyRect();
}

void TCloudLayerBlitter::Draw(const GFX::TMyRect& clip)
{
    // The parts of the clip that no cover hides, each drawn once.
    std::vector<GFX::TMyRect> parts{clip};
    static const std::vector<TSkyCover> none;
    for (const TSkyCover& cover : m_covers ? m_covers->Get() : none) {
        const GFX::TMyRect hidden = m_covers->HiddenBy(cover);
        if (GFX::IsRectEmpty(hidden))
            continue;
        std::vector<GFX::TMyRect> left;
        for (const GFX::TMyRect& part : parts) {
            const GFX::TMyRect in = GFX::IntersectRects(part, hidden);
            if (GFX::IsRectEmpty(in)) {
                left.push_back(part);
                continue;
            }
            const GFX::TMyPoint partEnd(part.origin.x + part.width, part.origin.y + part.height);
            const GFX::TMyPoint inEnd(in.origin.x + in.width, in.origin.y + in.height);
            // Above and below take the full width, left and right only the height of the cut, so
            // no pixel is drawn twice. Cutting 30 x 20 at (20, 10) out of 100 x 50 leaves 100 x
            // 10, 100 x 20, 20 x 20 and 50 x 20.
            const GFX::TMyRect pieces[4] = {
                GFX::TMyRect(part.origin.x, part.origin.y, part.width, in.origin.y - part.origin.y),
                GFX::TMyRect(part.origin.x, inEnd.y, part.width, partEnd.y - inEnd.y),
                GFX::TMyRect(part.origin.x, in.origin.y, in.origin.x - part.origin.x, in.height),
                GFX::TMyRect(inEnd.x, in.origin.y, partEnd.x - inEnd.x, in.height)};
            for (const GFX::TMyRect& piece : pieces)
                if (!GFX::IsRectEmpty(piece))
                    left.push_back(piece);
        }
        parts = std::move(left);
    }
    for (const GFX::TMyRect& part : parts)
        TDIBBlitter::Draw(part);
}

GFX::TMyRect TCloudLayerBlitter::ShownBox(int32_t width, int32_t height)
{
    const GFX::TMyRect whole(0, 0, width, height);
    // The const container: asking for the mutable one would wake the blitter.
    GFX::TVisResource* frame = static_cast<const TDIBBlitter&>(*this).GetAnimatorContainer().GetFrameResource();
    if (frame == nullptr)
        return whole;
    // The mask is scanned again only when the frame changes, since RecalcRect asks for the box on
    // each call.
    if (frame != m_measured) {
        // A frame drawn in some other way than a plain masked image counts whole.
        auto* source = dynamic_cast<GFX::TBlitSource*>(frame);
        GFX::TBlitSource* mask = source != nullptr ? source->FindAlphaSource() : nullptr;
        m_shownBox =
            mask != nullptr && mask->GetWidth() == width && mask->GetHeight() == height ? ShownBoxOfMask(*mask) : whole;
        m_measured = frame;
    }
    return m_shownBox;
}

void TCloudLayerBlitter::RecalcRect()
{
    const GFX::TBlitAnimatorContainer& animators = static_cast<const TDIBBlitter&>(*this).GetAnimatorContainer();
    const int32_t width = animators.GetWidth();
    const int32_t height = animators.GetHeight();
    // The hotspot is applied to the full image size, and the box's origin is added afterwards;
    // using the shrunken size here would shift the rectangle away from the picture.
    const GFX::TMyPoint offset = GFX::HotspotOffset(GFX::TMyPoint(width, height), GetHotspot());
    const GFX::TMyRect box = ShownBox(width, height);
    const GFX::TMyPoint origin(GetPosition().x + offset.x + box.origin.x, GetPosition().y + offset.y + box.origin.y);
    SetCurrentRect(LocalToGlobalRect(GFX::TMyRect(origin, box.width, box.height), true));
}

} // namespace NoNo
