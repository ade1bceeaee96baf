/*
 * Turns a colour source into a treated image and keeps a matching alpha mask beside it. Load has
 * the base compute the pixels, which calls back into PostProcess for the colour shifts, and then
 * attaches a mask copy with the same geometry. The resource manager owns that copy; this image
 * holds its name and one lock, tracked by m_alphaCopyLocked. Unload and the destructor both end in
 * ReleaseAlphaCopy, whose flag tells a pause from a final parting.
 */
#include "engine/resources/TransformedColorDIBRes.h"

#include <memory>

#include "engine/foundation/Exceptions.h"
#include "engine/render/AbstractVectorCFuncsImpl.h"
#include "engine/render/RasterOpKind.h"
#include "engine/resources/ResManager.h"
#include "engine/resources/TransformedAlpha8DIBRes.h"

namespace GFX {

namespace {

bool IsColourShiftInRange(int32_t shift)
{
    return shift >= -255 && shift <= 255;
}

// Gives back the lock a load takes on its own resource, however the load ends.
class TSelfLock
{
public:
    explicit TSelfLock(TVisResource& resource) : m_resource(resource) { m_resource.Lock(); }
    ~TSelfLock() { m_resource.Unlock(); }
    TSelfLock(const TSelfLock&) = delete;
    TSelfLock& operator=(const TSelfLock&) = delete;

private:
    TVisResource& m_resource;
};

} // namespace

TTransformedColorDIBRes::TTransformedColorDIBRes(float rotation, const std::string& sourceName, float scale,
                                                 float saturationShift, float hueShift, float valueShift,
                                                 int32_t redShift, int32_t greenShift, int32_t blueShift,
                                                 const std::string& flipMode)
    : TTransformedDIBRes(TTransformedSource::ColourImage, rotation, sourceName, scale, flipMode),
      m_saturationShift(saturationShift), m_hueShift(hueShift), m_valueShift(valueShift), m_redShift(redShift),
      m_greenShift(greenShift), m_blueShift(blueShift)
{
    if (!IsColourShiftInRange(redShift) || !IsColourShiftInRange(greenShift) || !IsColourShiftInRange(blueShift))
        throw ParseException("Out of bounds Color shift value (<-255 or >255) in Transformedresource");
    UpdateFromSource();
}

TTransformedColorDIBRes::~TTransformedColorDIBRes()
{
    TColorDIBRes::Unload();
    ReleaseAlphaCopy(true);
}

bool TTransformedColorDIBRes::Load()
{
    // Locked while it works, so that the alpha copy's registration cannot evict it again.
    const TSelfLock lock(*this);
    // Must come before the alpha copy is attached: when there are pixels already, Regenerate calls
    // Unload, which would give back the lock just taken on the copy.
    Regenerate();
    TResManager& manager = Manager();
    auto& source = dynamic_cast<TColorDIBResInterface&>(manager.GetResource(GetSourceName(), false));
    // Only a mask can be copied; a source drawn without one (no alpha name, or a name that finds
    // itself or another colour image) gives an image without one.
    if (!source.GetAlphaName().empty() && source.FindAlphaSource() != nullptr)
        AttachAlphaCopy(source.GetAlphaName());
    else if (GetRotation() != 0.0f)
        SetAlphaName("");
    return true;
}

void TTransformedColorDIBRes::Unload()
{
    TColorDIBRes::Unload();
    ReleaseAlphaCopy(false);
}

// An earlier copy is reused when the manager still finds it under its name and it was made from
// the same source mask. Otherwise it is let go for good and a new one is made under a new name.
void TTransformedColorDIBRes::AttachAlphaCopy(const std::string& sourceAlphaName)
{
    TResManager& manager = Manager();
    if (!m_alphaCopyName.empty()) {
        auto* copy = dynamic_cast<TTransformedAlpha8DIBRes*>(manager.FindResource(m_alphaCopyName));
        if (copy != nullptr && copy->GetSourceName() == sourceAlphaName) {
            copy->SetDisposable(false);
            if (GetAlphaName() != m_alphaCopyName)
                SetAlphaName(m_alphaCopyName);
            // Computes the copy's pixels again when they were freed.
            manager.GetResource(m_alphaCopyName, true);
            manager.LockResource(m_alphaCopyName);
            m_alphaCopyLocked = true;
            return;
        }
        ReleaseAlphaCopy(true);
    }

    const std::string name = manager.MakeUniqueName("transalpha");
    SetAlphaName(name);
    // Same scale, rotation and flips as this image, so that the mask lines up with the colour
    // pixels.
    auto copy = std::make_unique<TTransformedAlpha8DIBRes>(sourceAlphaName, GetScale(), GetRotation(), GetFlipMode());
    // Needed before the copy computes its pixels: Regenerate throws when the script names of a
    // result and its source differ.
    copy->SetScriptName(GetScriptName());
    // Ownership passes to the manager here, so later calls look the copy up by name and keep no
    // pointer to it.
    manager.InsertResource(name, std::move(copy), true);
    m_alphaCopyName = name;
    manager.LockResource(name);
    m_alphaCopyLocked = true;
}

void TTransformedColorDIBRes::ReleaseAlphaCopy(bool forGood)
{
    TResManager* manager = TResManager::GetSingleton();
    // A manager being destroyed deletes the copy itself.
    if (m_alphaCopyName.empty() || manager == nullptr || manager->IsDestroying())
        return;
    // This image's own lock goes first, or the lock count tested below could not reach 0. With one
    // other holder the count falls from 2 to 1 and the pixels stay.
    if (m_alphaCopyLocked) {
        manager->UnlockResource(m_alphaCopyName);
        m_alphaCopyLocked = false;
    }
    TVisResource* copy = manager->FindResource(m_alphaCopyName);
    if (copy == nullptr)
        return;
    if (forGood) {
        copy->SetDisposable(true);
        // Forgetting the name makes a later AttachAlphaCopy create a new copy and turns a second
        // release into a no-op.
        m_alphaCopyName.clear();
    } else if (copy->GetLockCount() == 0) {
        copy->Unload();
    }
}

void TTransformedColorDIBRes::SetImageSize(int width, int height, int depth)
{
    TColorDIBRes::SetImageSize(width, height, depth);
}

void TTransformedColorDIBRes::PostProcess()
{
    // Width times height covers the whole image in one run because a 32-bit row is a multiple of 4
    // bytes and needs no padding.
    const int32_t pixels = GetWidth() * GetHeight();
    uint8_t* bits = GetBits();
    if (m_hueShift != 0.0f || m_saturationShift != 0.0f || m_valueShift != 0.0f) {
        AbstractVectorCFuncsImpl& hsv = GetRasterOp(TRasterOpKind::AdjustHSV);
        // Truncated to whole degrees and cut to a byte: 300 acts as 44, −30 as 226.
        hsv.SetHueShift(static_cast<uint8_t>(static_cast<int32_t>(m_hueShift)));
        hsv.SetSaturationDelta(m_saturationShift);
        hsv.SetValueDelta(m_valueShift);
        hsv.SetPixelCount(pixels);
        hsv.AdjustHSV(bits);
    }
    if (m_redShift != 0 || m_greenShift != 0 || m_blueShift != 0) {
        AbstractVectorCFuncsImpl& channels = GetRasterOp(TRasterOpKind::AddPerChannel);
        channels.SetChannelOffsets(m_redShift, m_greenShift, m_blueShift);
        channels.SetPixelCount(pixels);
        channels.AddPerChannel(bits);
    }
}

void TTransformedColorDIBRes::SetImageInfo(const TMyRect& rect, int depth)
{
    SetCachedGeometry(rect.width, rect.height, AlignedPitch(rect.width, depth), GetArchiveOffset(), depth);
}

} // namespace GFX
