#pragma once

#include <cstdint>

namespace GFX {

// What a blit implementation needs of the image it draws: pixels that may be dropped and reloaded,
// and a lock that keeps them in memory while a blit runs. Colour and alpha resources implement it;
// the blit code sees nothing else of the resource pipeline.
//
// Pixels: GetDIB() points at the picture's top row; row y starts GetPitch() × y bytes further.
class TBlitSource
{
public:
    virtual ~TBlitSource() = default;

    virtual bool IsUnloaded() const = 0;
    // Brings the pixels into memory (and counts them).
    virtual bool Load() = 0;
    // Raises the lock count by one and stamps the use time.
    virtual void LockForBlit() = 0;
    // Lowers the lock count by one unless it is 0.
    virtual void UnlockForBlit() = 0;
    virtual void StampUseTime() = 0;
    // Raises TFatalException "GetDIB called on disposed resource" when the pixels are not in memory.
    virtual uint8_t* GetDIB() = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetPitch() const = 0;
    // The alpha mask this image is drawn through, as known right now; null when it has none.
    virtual TBlitSource* FindAlphaSource() { return nullptr; }
};

} // namespace GFX
