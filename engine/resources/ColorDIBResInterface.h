#pragma once

#include <memory>
#include <string>

#include "engine/render/BlitMode.h"
#include "engine/render/BlitSource.h"
#include "engine/resources/VisResource.h"

namespace GFX {

class TBlitImp;

// A colour image as the rest of the engine draws it: its size and pixels, its blit mode, its
// optional alpha channel (another resource, named), and the blit implementation it hands out.
class TColorDIBResInterface : public TVisResource, public TBlitSource
{
public:
    // Stores the alpha channel's name (empty: none). A channel other than the resource itself that
    // the manager knows must have the same width and height, else ParseException.
    virtual void SetAlphaName(const std::string& name);
    virtual const std::string& GetAlphaName() const { return m_alphaName; }
    int32_t GetWidth() const override = 0;
    int32_t GetHeight() const override = 0;
    // Reserved: does nothing.
    virtual void ColorReservedHook() {}
    int32_t GetPitch() const override = 0;
    uint8_t* GetDIB() override = 0;
    virtual bool HasAlphaChannel() const { return m_hasAlpha; }

    TBlitMode GetBlitMode() const { return m_blitMode; }
    void SetBlitMode(TBlitMode mode) { m_blitMode = mode; }

    bool IsUnloaded() const override { return TVisResource::IsUnloaded(); }
    bool Load() override { return TVisResource::Load(); }
    void LockForBlit() override { Lock(); }
    void UnlockForBlit() override { Unlock(); }
    void StampUseTime() override { StampUse(); }

protected:
    std::shared_ptr<TBlitImp>& CachedBlitImp() { return m_blitImp; }

private:
    bool m_hasAlpha = false;
    TBlitMode m_blitMode = TBlitMode::Normal;
    std::shared_ptr<TBlitImp> m_blitImp;
    std::string m_alphaName;
};

} // namespace GFX
