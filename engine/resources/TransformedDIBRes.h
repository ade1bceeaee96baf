#pragma once

#include <FreeImage.h>
#include <cstdint>
#include <string>

#include "engine/foundation/Point.h"
#include "engine/foundation/Rect.h"

namespace GFX {

class TResManager;

// What a transformed resource can be computed from.
enum class TTransformedSource
{
    ColourImage,
    AlphaMask,
};

// An image resource whose pixels are computed from another resource (its source, held by name in
// the resource manager): rotated, scaled, colour-treated and flipped. The pixels are made at every
// load and thrown away at every unload; only the result's size is known in between.
//
// This base holds the transformation and the recipe; each concrete class supplies the image
// operations on its own image part (a colour image or an 8-bit mask).
class TTransformedDIBRes
{
public:
    // Rotation in degrees, scale as a size factor. Flip mode "x" mirrors left-right, "y" top-bottom,
    // "xy" both; any other text (case matters) mirrors nothing. The source must be of the given kind.
    TTransformedDIBRes(TTransformedSource kind, float rotation, const std::string& sourceName, float scale,
                       const std::string& flipMode);
    TTransformedDIBRes(const TTransformedDIBRes&) = delete;
    TTransformedDIBRes& operator=(const TTransformedDIBRes&) = delete;
    virtual ~TTransformedDIBRes() = default;

    // Allocates the image, keeping the manager's loaded-bytes count exact.
    virtual void SetImageSize(int width, int height, int depth) = 0;
    // TFatalException "GetDIB called on disposed resource" while the pixels are freed.
    virtual uint8_t* GetBits() = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetPitch() const = 0;
    virtual bool IsUnloaded() const = 0;
    virtual void Unload() = 0;
    virtual bool Rotate(double degrees) = 0;
    virtual bool FlipHorizontal() = 0;
    virtual bool FlipVertical() = 0;
    virtual bool Rescale(int width, int height, FREE_IMAGE_FILTER filter) = 0;
    // The colour treatment of the class, run once over the freshly computed pixels.
    virtual void PostProcess() = 0;
    // Records the result's size without allocating: width and height of the rectangle, the depth, and
    // a pitch of width × depth / 8 rounded up to 4 bytes.
    virtual void SetImageInfo(const TMyRect& rect, int depth) = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetScriptName() const = 0;

    // Reads the source's depth and size and records the result's size (not its pixels). A loaded
    // result is unloaded first: its pixels would no longer match the recorded size. A source of the
    // wrong kind (a mask for a colour image, an animation, a font) is a ParseException: its pixels
    // would be read with the wrong size.
    void UpdateFromSource();
    // Computes the pixels from the source (loading and locking it meanwhile). A source from another
    // resource script is a ParseException. Pixels no source sample reaches are transparent black.
    void Regenerate();

    const std::string& GetSourceName() const { return m_sourceName; }
    const TMatrix2x2& GetMatrix() const { return m_matrix; }
    int16_t GetDepth() const { return m_depth; }
    float GetScale() const { return m_scale; }
    float GetRotation() const { return m_rotation; }
    const std::string& GetFlipMode() const { return m_flipMode; }
    // The source's size at the last computation; 0 before the first.
    int32_t GetSourceWidth() const { return m_sourceWidth; }
    int32_t GetSourceHeight() const { return m_sourceHeight; }

protected:
    // The resource manager; TGeneralException when there is none.
    static TResManager& Manager();
    // Pitch of a row of `width` pixels at `depth` bits, rounded up to 4 bytes.
    static int32_t AlignedPitch(int32_t width, int depth);

private:
    TTransformedSource m_kind;
    TMatrix2x2 m_matrix;
    std::string m_sourceName;
    int16_t m_depth = -1;
    float m_scale;
    float m_rotation;
    int32_t m_sourceWidth = 0;
    int32_t m_sourceHeight = 0;
    std::string m_flipMode;
};

} // namespace GFX
